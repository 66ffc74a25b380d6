// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's faces draw a few dozen characters out of fonts of thousands of glyphs. FreeType
// maps a font file whole, and every glyph it reads brings the pages around it into the program's
// memory: megabytes a face. So each face is cut down at launch to the glyphs of the machine's
// texts (HarfBuzz's subsetter, outlines and hinting as they are) and handed to Qt from memory
// under a name of its own; the installed face stays next in line, so a character the cut lacks is
// still drawn from the whole face.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace marovel::view {

// Where fontconfig has a family's faces: each face's file and its index in it. None where the
// family is not installed.
struct FontFile {
    QString path;
    int index = 0;
};
std::vector<FontFile> fontFilesOf(const QString& family);

// HarfBuzz's subsetter, a megabyte of code wanted only while the faces are cut at launch: loaded
// while one of these lives, and let go with the last. Without the library there is no cut, and
// the faces are drawn whole.
inline constexpr const char* kSubsetLibrary = "libharfbuzz-subset.so.0";
class Subsetter {
  public:
    struct Calls;
    Subsetter();
    ~Subsetter();
    Subsetter(const Subsetter&) = delete;
    Subsetter& operator=(const Subsetter&) = delete;
    // The library's calls; none where it cannot be loaded.
    const Calls* calls() const { return calls_.get(); }

  private:
    void* library_;
    std::unique_ptr<Calls> calls_;
};

// The face at `file` cut down by `subsetter` to the glyphs `characters` need (with what shaping
// them may bring in), named `family`: a font file in memory, or empty where the face cannot be
// read or cut, or the subsetter was not loaded. Safe on any thread.
QByteArray cutFont(const Subsetter& subsetter, const FontFile& file, const QString& characters,
                   const QString& family);

} // namespace marovel::view
