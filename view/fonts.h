// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five faces are asked for by the names the system knows them. Where they are missing,
// Qt's font substitution stands in faces of the same style that carry Japanese characters.

#include "layout.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace marovel::view {

// The system's name of a face.
QString faceName(Face face);
// The substitutes tried for a face, in order.
QStringList substitutesOf(Face face);
// Registers the substitutes with QFont; done once, before the first font is made. Starts cutting
// the faces (cutFacesAhead) if that has not begun.
void installFontSubstitutes();
// Starts cutting the faces the window draws with down to its characters (font_subset.h), on a
// thread of their own: called as early as may be, before the application object even, the cuts are
// ready by the first font.
void cutFacesAhead();
// Whether that thread is still at work. The application object waits for it as it goes.
bool cutsUnderWay();
// The family name Qt knows the cut of `family` by.
QString cutFamily(const QString& family);

// Every character the machine's faces draw; their fonts are cut down to these (font_subset.h).
QString machineCharacters();

// Sizes are set in pixels (points at 96 dots per inch) so that text keeps its proportion to the
// layout, which is in pixels too, whatever dots per inch the screen reports.
int pixelSize(double points);
QFont fontOf(const FontStyle& style);

} // namespace marovel::view
