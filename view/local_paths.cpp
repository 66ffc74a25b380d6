// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/local_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

namespace marovel::view {
namespace {

// The length of a valid UTF-8 character at `p` (shortest form, no surrogates), or 0.
int validAt(const unsigned char* p, std::size_t left) {
    const unsigned c = p[0];
    int n = 0;
    char32_t least = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0)
        n = 2, least = 0x80;
    else if ((c & 0xF0) == 0xE0)
        n = 3, least = 0x800;
    else if ((c & 0xF8) == 0xF0)
        n = 4, least = 0x10000;
    else
        return 0;
    // This also keeps the loop below inside the string: a lead byte E3 with only one byte left
    // asks for three and is turned down.
    if (left < static_cast<std::size_t>(n)) return 0;
    // The mask keeps the lead byte's payload bits: for n = 3, 0x7F >> 3 is 0x0F.
    char32_t u = c & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        u = (u << 6) | (p[k] & 0x3F);
    }
    // C0 80 decodes to 0, under its least of 0x80, so it is refused. ED B2 80 would decode to
    // U+DC80 and be mistaken for a kept byte on the way back.
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return n;
}

} // namespace

QString fromLocalBytes(const char* bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t size = std::strlen(bytes);
    QString out;
    std::size_t i = 0;
    while (i < size) {
        const int n = validAt(p + i, size - i);
        if (n == 0) {
            // Only bytes from 0x80 up get here, so E9 becomes U+DCE9. One byte is consumed, and
            // the next is tried as the start of a character.
            out += QChar(static_cast<char16_t>(0xDC00 + p[i]));
            ++i;
        } else {
            out += QString::fromUtf8(bytes + i, n);
            i += static_cast<std::size_t>(n);
        }
    }
    return out;
}

std::string localBytes(const QString& name) {
    std::string out;
    QString run;
    // Ordinary text is encoded in runs; a run must be written out before a raw byte, or the bytes
    // would change order.
    const auto flush = [&] {
        out += run.toUtf8().toStdString();
        run.clear();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // U+1F480 is stored as D83D DC80, and its second half lies in the range of kept bytes.
        // Taking both halves together stops it from being written as the raw byte 80.
        const bool pairFollows =
            QChar::isHighSurrogate(u) && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const bool pairBefore = QChar::isLowSurrogate(u) && i > 0 && name[i - 1].isHighSurrogate();
        if (u >= 0xDC80 && u <= 0xDCFF && !pairBefore) {
            flush();
            out += static_cast<char>(u - 0xDC00);
        } else {
            run += name[i];
            if (pairFollows) run += name[++i];
        }
    }
    flush();
    return out;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out << fromLocalBytes(argv[i]);
    return out;
}

QString inDocuments(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

} // namespace marovel::view
