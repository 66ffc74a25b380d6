// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include "font_subset.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <vector>

namespace marovel::view {

QString faceName(Face face) {
    switch (face) {
    case Face::PGothic: return QStringLiteral("ＭＳ Ｐゴシック");
    case Face::Brush: return QStringLiteral("HG正楷書体-PRO");
    case Face::HeavyGothic: return QStringLiteral("HG創英角ｺﾞｼｯｸUB");
    case Face::PopS: return QStringLiteral("HGS創英角ﾎﾟｯﾌﾟ体");
    case Face::Pop: return QStringLiteral("HG創英角ﾎﾟｯﾌﾟ体");
    }
    return {};
}

QStringList substitutesOf(Face face) {
    // First the faces the setup step installs, then common Japanese faces of the same style.
    switch (face) {
    case Face::PGothic:
        return {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic"),
                QStringLiteral("IPAGothic")};
    case Face::Brush:
        return {QStringLiteral("KouzanBrushFont"), QStringLiteral("KouzanBrushFontGyousyo"),
                QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP"),
                QStringLiteral("IPAMincho")};
    case Face::HeavyGothic:
        // The face is ultra bold in its regular style: the family of the black weight keeps it.
        return {QStringLiteral("M PLUS 1 Black"), QStringLiteral("Noto Sans CJK JP Black"),
                QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    case Face::PopS:
    case Face::Pop:
        return {QStringLiteral("RocknRoll One"), QStringLiteral("M PLUS Rounded 1c"),
                QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    }
    return {};
}

namespace {

constexpr std::array kFaces{Face::PGothic, Face::Brush, Face::HeavyGothic, Face::PopS, Face::Pop};

// A face cut down to the machine's characters: the installed family it was cut from, and the font.
struct Cut {
    QString from;
    QByteArray font;
};

// The face each of the five draws with (the first of its names installed) cut down, where it is
// a single face. Made on a thread of its own while the window starts.
std::vector<Cut> cutFaces() {
    // The subsetter is loaded once for all the cuts, and let go after the last.
    const Subsetter subsetter;
    std::vector<Cut> cuts;
    const QString characters = machineCharacters();
    for (Face face : kFaces)
        for (const QString& family : QStringList{faceName(face)} + substitutesOf(face)) {
            const std::vector<FontFile> files = fontFilesOf(family);
            if (files.empty()) continue;
            const bool done = std::any_of(cuts.begin(), cuts.end(),
                                          [&](const Cut& c) { return c.from == family; });
            if (files.size() == 1 && !done)
                if (QByteArray font =
                        cutFont(subsetter, files.front(), characters, cutFamily(family));
                    !font.isEmpty())
                    cuts.push_back({family, std::move(font)});
            break;
        }
    return cuts;
}

std::future<std::vector<Cut>>& cutsInHand() {
    static std::future<std::vector<Cut>> cuts;
    return cuts;
}

void finishCuts() {
    if (cutsInHand().valid()) cutsInHand().wait();
}

// The cuts registered with Qt: the cut's family by the family it was cut from.
QHash<QString, QString> registeredCuts() {
    QHash<QString, QString> registered;
    if (!cutsInHand().valid()) return registered;
    for (const Cut& cut : cutsInHand().get()) {
        const int id = QFontDatabase::addApplicationFontFromData(cut.font);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(cutFamily(cut.from)))
            registered.insert(cut.from, cutFamily(cut.from));
    }
    return registered;
}

} // namespace

QString cutFamily(const QString& family) {
    return QStringLiteral("Marovel cut of ") + family;
}

void cutFacesAhead() {
    // Once a run: the first font takes the cuts, and what it found is kept.
    static bool begun = false;
    if (begun) return;
    begun = true;
    cutsInHand() = std::async(std::launch::async, cutFaces);
    // The thread reads fontconfig's configuration, which Qt destroys with the application object,
    // and libraries whose statics go at exit: a program that ends before its first font (which
    // takes the cuts) waits for the thread as the application object goes.
    qAddPostRoutine(finishCuts);
}

bool cutsUnderWay() {
    return cutsInHand().valid() &&
           cutsInHand().wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void installFontSubstitutes() {
    for (Face f : kFaces)
        QFont::insertSubstitutions(faceName(f), substitutesOf(f));
    cutFacesAhead();
}

int pixelSize(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QString machineCharacters() {
    // What the machine's faces draw: the layout's texts, the board's captions, and every printable
    // ASCII character for the figures and whatever a text may come to hold.
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        text += QChar(c);
    const auto add = [&text](std::string_view s) {
        text += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    };
    for (const LabelLayout& l : kTai)
        add(l.text);
    for (const LabelLayout& l : kSiyou)
        add(l.text);
    for (std::size_t i = 0; i < kSiyou.size(); ++i) // the played machine's claims
        add(siyouText(i));
    for (const LabelLayout& l : kMei)
        add(l.text);
    add(kKaku.text);
    for (const WidgetPlace& w : {kStart, kEnd, kText1})
        add(w.text);
    for (const std::string& s : Form().date1)
        add(s);
    // FreeType's auto-hinter, which draws the faces at the desktop's slight hinting, measures a
    // face's stems and the tops and bottoms of its ideographs on these characters; without them a
    // cut face would be hinted unlike the whole one.
    add("田囗"
        "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
        "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
        "个为人他以们你來個們到和大对對就我时時有来為要說说"
        "主些因它想意理生當看着置者自著裡过还进進過道還里面");
    return text;
}

QStringList familiesOf(Face face) {
    // Asked once a face: Qt looks a missing family up again for every size and script it is
    // asked for, which was most of the window's start.
    // The installed families are matched by name, listed once: QFontDatabase::hasFamily has
    // fontconfig resolve the name's aliases on every call, a quarter of the window's start.
    static const QStringList installed = QFontDatabase::families();
    static const QHash<QString, QString> cuts = registeredCuts();
    static std::array<QStringList, 5> known;
    QStringList& families = known[static_cast<std::size_t>(face)];
    if (families.isEmpty()) {
        for (const QString& family : QStringList{faceName(face)} + substitutesOf(face))
            if (installed.contains(family, Qt::CaseInsensitive)) families << family;
        if (families.isEmpty())
            families << faceName(face);
        else if (cuts.contains(families.first()))
            families.prepend(cuts.value(families.first()));
    }
    return families;
}

QFont fontOf(const FontStyle& style) {
    QFont font;
    font.setFamilies(familiesOf(style.face));
    font.setPixelSize(pixelSize(style.points));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // The style to fall back on where neither the face nor a substitute is there.
    font.setStyleHint(style.face == Face::Brush ? QFont::Serif : QFont::SansSerif);
    return font;
}

} // namespace marovel::view
