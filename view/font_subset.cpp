// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "font_subset.h"

#include "local_paths.h"

#include <QList>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>
#include <memory>
#include <vector>

namespace marovel::view {
namespace {

// Turns an installed font into a small font file in memory that holds only the glyphs some
// characters need, under a new family name. A family name is first resolved through fontconfig to
// files and face indexes. One such file is then cut with functions looked up at run time, and the
// result is rebuilt table by table with a freshly written naming table. A failure on the way gives
// an empty result instead of an exception, so the caller can keep the whole face. The smart
// pointers here release each library object on every early return.
template <class T, void (*Destroy)(T*)> struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Deleter<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Deleter<hb_face_t, hb_face_destroy>>;
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;
using ObjectSet = std::unique_ptr<FcObjectSet, Deleter<FcObjectSet, FcObjectSetDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>>;

// High byte first, as font files store their numbers: 0x409 is written as 04 09.
void put16(QByteArray& out, unsigned v) {
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

// A naming table of the family alone, in the Windows Unicode records every reader takes.
QByteArray nameTable(const QString& family) {
    QString postScript;
    // A PostScript name may hold no spaces, so only ASCII letters and digits stay: "Marovel cut of
    // IPAPGothic" gives "MarovelcutofIPAPGothic".
    for (QChar c : family)
        if (c.isLetterOrNumber() && c.unicode() < 0x80) postScript += c;
    const std::vector<std::pair<unsigned, QString>> names{
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScript}};
    QByteArray strings;
    QByteArray table;
    put16(table, 0);
    put16(table, static_cast<unsigned>(names.size()));
    // Where the strings begin: a header of 6 bytes and 12 for each record, so 54 with four names.
    put16(table, static_cast<unsigned>(6 + 12 * names.size()));
    for (const auto& [id, text] : names) {
        // Taken before the text is appended, so the size afterwards less this offset is the text's
        // length in bytes: 14 for "Regular".
        const auto offset = static_cast<unsigned>(strings.size());
        for (QChar c : text)
            put16(strings, c.unicode());
        for (unsigned v :
             {3u, 1u, 0x409u, id, static_cast<unsigned>(strings.size()) - offset, offset})
            put16(table, v);
    }
    return table + strings;
}

} // namespace

// The subsetter's four calls, from the library loaded for the cut.
struct Subsetter::Calls {
    // The types come from the header's declarations without calling the functions, so the program
    // needs no link to the library.
    decltype(&hb_subset_input_create_or_fail) createInput;
    decltype(&hb_subset_input_destroy) destroyInput;
    decltype(&hb_subset_input_unicode_set) unicodes;
    decltype(&hb_subset_or_fail) subset;
};

Subsetter::Subsetter() : library_(dlopen(kSubsetLibrary, RTLD_NOW | RTLD_LOCAL)) {
    if (!library_) return;
    const auto find = [this](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library_, name));
        return call != nullptr;
    };
    auto calls = std::make_unique<Calls>();
    // All four or none: if one symbol is missing, calls_ stays null and cutFont returns empty.
    if (find(calls->createInput, "hb_subset_input_create_or_fail") &&
        find(calls->destroyInput, "hb_subset_input_destroy") &&
        find(calls->unicodes, "hb_subset_input_unicode_set") &&
        find(calls->subset, "hb_subset_or_fail"))
        calls_ = std::move(calls);
}

Subsetter::~Subsetter() {
    // The pointers lead into the library, so they are dropped before it is unloaded.
    calls_.reset();
    if (library_) dlclose(library_);
}

std::vector<FontFile> fontFilesOf(const QString& family) {
    const Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(name.constData()));
    const ObjectSet objects(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    const FontSet fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<FontFile> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        // An entry without a file is skipped; one without an index keeps 0, the first face.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        files.push_back({fromLocalBytes(reinterpret_cast<const char*>(file)), index});
    }
    return files;
}

QByteArray cutFont(const Subsetter& subsetter, const FontFile& file, const QString& characters,
                   const QString& family) {
    const Subsetter::Calls* hb = subsetter.calls();
    if (!hb) return {};
    // Declared outside the block so that the cut outlives the source face and its mapping.
    Face subset;
    {
        // The file is mapped only while it is cut: its pages leave with it.
        const Blob blob(hb_blob_create_from_file_or_fail(localBytes(file.path).c_str()));
        if (!blob) return {};
        const Face face(hb_face_create(blob.get(), static_cast<unsigned>(file.index)));
        // HarfBuzz reports an unreadable face as an empty one, not as null, so the glyph count is
        // the test.
        if (hb_face_get_glyph_count(face.get()) == 0) return {};
        const std::unique_ptr<hb_subset_input_t, decltype(hb->destroyInput)> input(
            hb->createInput(), hb->destroyInput);
        if (!input) return {};
        hb_set_t* unicodes = hb->unicodes(input.get());
        // Whole code points, so a character stored as a surrogate pair is added once, not as two
        // halves.
        for (char32_t c : characters.toUcs4())
            hb_set_add(unicodes, c);
        subset.reset(hb->subset(face.get(), input.get()));
        if (!subset) return {};
    }
    // The cut again as a font file, read back for its tables, and built anew with a name of its
    // own: under the installed face's name Qt could take either.
    const Blob cut(hb_face_reference_blob(subset.get()));
    const Face reread(hb_face_create(cut.get(), 0));
    // The first call only asks for the number of tables; the second fills the vector sized by it.
    unsigned count = hb_face_get_table_tags(reread.get(), 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_face_get_table_tags(reread.get(), 0, &count, tags.data());
    if (count == 0) return {};
    const Face builder(hb_face_builder_create());
    for (hb_tag_t tag : tags) {
        // Left out here because the new naming table takes its place below.
        if (tag == HB_TAG('n', 'a', 'm', 'e')) continue;
        const Blob table(hb_face_reference_table(reread.get(), tag));
        hb_face_builder_add_table(builder.get(), tag, table.get());
    }
    const QByteArray names = nameTable(family);
    const Blob name(hb_blob_create(names.constData(), static_cast<unsigned>(names.size()),
                                   HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
    hb_face_builder_add_table(builder.get(), HB_TAG('n', 'a', 'm', 'e'), name.get());
    const Blob font(hb_face_reference_blob(builder.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(font.get(), &length);
    // Copies the bytes, which belong to a blob freed on return.
    return QByteArray(data, static_cast<qsizetype>(length));
}

} // namespace marovel::view
