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
// Registers the substitutes with QFont; done once, before the first font is made. The faces
// are mapped whole, as fontconfig finds them.
void installFontSubstitutes();

// Sizes are set in pixels (points at 96 dots per inch) so that text keeps its proportion to the
// layout, which is in pixels too, whatever dots per inch the screen reports.
int pixelSize(double points);
QFont fontOf(const FontStyle& style);

} // namespace marovel::view
