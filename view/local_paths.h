// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names are bytes to the system, and not every name is valid UTF-8. A name from the command
// line keeps each byte that is not part of a UTF-8 character as a lone surrogate (U+DC80 to
// U+DCFF), and goes back to the system as the very bytes it came as, so a history in a folder
// named in another encoding is written there and nowhere else.

#include <QString>
#include <QStringList>
#include <string>

namespace marovel::view {

QString fromLocalBytes(const char* bytes);
std::string localBytes(const QString& name);
// argv as text, each argument through fromLocalBytes.
QStringList argumentsOf(int argc, char** argv);
// Where a save dialog offers to put `name`: the Documents folder where there is one, else the
// home folder; never the folder the program happened to be started in.
QString inDocuments(const QString& name);

} // namespace marovel::view
