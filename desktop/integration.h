// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What makes the running window the installed desktop program: the desktop entry it belongs
// to, and the menus and messages in the user's language. The machine's own texts never pass
// through here; they are the same in every language.

class QLocale;
class QString;

namespace marovel::desktop {

// The reverse-DNS application id: the desktop entry's and the metainfo's file name, the
// AppStream id and the icon's name (set in the top CMakeLists.txt).
inline constexpr const char* kApplicationId = MAROVEL_APP_ID;

// Loads the catalogue of `locale`'s language and, only where Marovel has one, Qt's own for the
// same language (for its standard dialogs and the --help option texts). Returns whether Marovel
// has a catalogue for it; without one the program speaks English, its source language, Qt's
// texts included.
bool installCatalogues(const QLocale& locale);

// `text` of `context` in the system locale's language, before the application object exists
// (the catalogues are installed with it): for what is said when it cannot be made.
QString translatedEarly(const char* context, const char* text);

// Called once, right after the application object exists and before any text is made: names
// the desktop entry and installs the catalogues of the system locale.
void integrate();

} // namespace marovel::desktop
