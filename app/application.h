// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object of marovel: a QApplication for the window, or only a QCoreApplication
// where the program ends with a text or a file (--help, --version, a bad value, --export-csv), so
// that those work without a display. Where no display can be opened the program says so in one
// line and ends with status 2, rather than Qt's abort.

#include <QCoreApplication>
#include <memory>

namespace marovel::app {

std::unique_ptr<QCoreApplication> openApplication(int& argc, char** argv, bool window);

} // namespace marovel::app
