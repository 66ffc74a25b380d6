// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <array>
#include <cmath>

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

} // namespace

void installFontSubstitutes() {
    for (Face f : kFaces)
        QFont::insertSubstitutions(faceName(f), substitutesOf(f));
}

int pixelSize(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QStringList familiesOf(Face face) {
    // Asked once a face: Qt looks a missing family up again for every size and script it is
    // asked for, which was most of the window's start.
    // The installed families are matched by name, listed once: QFontDatabase::hasFamily has
    // fontconfig resolve the name's aliases on every call, a quarter of the window's start.
    static const QStringList installed = QFontDatabase::families();
    static std::array<QStringList, 5> known;
    QStringList& families = known[static_cast<std::size_t>(face)];
    if (families.isEmpty()) {
        for (const QString& family : QStringList{faceName(face)} + substitutesOf(face))
            if (installed.contains(family, Qt::CaseInsensitive)) families << family;
        if (families.isEmpty()) families << faceName(face);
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
