# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an application's accessible tree over AT-SPI, as a screen reader does: one line per
node, role, name and description separated by tabs.

    accessibility_reader.py NAME      (the first application whose name holds NAME)
Exits 3 when no such application shows up within 20 s."""
import sys
import time

import pyatspi


def find(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name and name in app.name.lower():
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


app = find(sys.argv[1])
if app is None:
    sys.exit(3)
for node in walk(app):
    print("\t".join([node.getRoleName(), node.name or "", node.description or ""]))
