// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include <ostream>

namespace marovel {

// Keeps the text as a number only when that number's text is the very text written, so a caption
// always reads back unchanged. "12" becomes the number 12; "007" stays text, since 7 would read
// back as "7".
BoardLabel& BoardLabel::operator=(std::string_view text) {
    // The text of a number: a single digit, or what the number's text gives back.
    const std::int64_t value = numericValue(text);
    // A single digit passes at once, without making a string to compare with.
    const bool number = (text.size() == 1 && text[0] >= '0' && text[0] <= '9') ||
                        (!text.empty() && textOf(value) == text);
    if (number) {
        setValue(value);
    } else {
        // value_ keeps its old number here, which is harmless because value(), text() and the
        // comparison look at it only while number_ is true.
        number_ = false;
        text_.assign(text);
    }
    return *this;
}

std::ostream& operator<<(std::ostream& out, const BoardLabel& label) {
    return out << '"' << label.text() << '"';
}

Form::Form() {
    const std::array<Picture, 3> startPictures{Picture::StartCopy1, Picture::StartCopy2,
                                               Picture::StartCopy3};
    // imageOf(StartCopy1) is 14 - 13 = 1, yet the left reel does not compare equal to youso[1],
    // whose handle is 1.
    for (std::size_t k = 0; k < 3; ++k)
        waku[k] = {startPictures[k], reel::HomeLeft[k], reel::HomeTop,
                   reel::HomeSize,   reel::HomeSize,    true};
    for (int s = 0; s < kSymbolCount; ++s)
        youso[static_cast<std::size_t>(s)] = symbolPicture(s);

    // The empty fourth entry holds its place, so that "0" lands at index 4.
    ind = {Register("9"), Register("10"), Register("11"), Register(""), Register("0")};

    // The place in this list is the board index, but captions and counters run in different
    // orders: caption 7, the current dry spell, belongs to the counter at 11, not 17.
    const std::array<std::string_view, board::kLabelCount> startTexts{"総回転数",
                                                                      "ノーマル当たり",
                                                                      "ノーマルはずれ",
                                                                      "スーパー当たり",
                                                                      "スーパーはずれ",
                                                                      "予告スーパー当たり",
                                                                      "予告スーパーはずれ",
                                                                      "現在はまり数",
                                                                      "確変当たり",
                                                                      "通常当たり",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "0",
                                                                      "ポイント",
                                                                      "0",
                                                                      "（再抽選数）",
                                                                      "0"};
    // Goes through BoardLabel's assignment: each "0" becomes a number ready for counting, each
    // caption stays text.
    for (std::size_t k = 0; k < date1.size(); ++k)
        date1[k] = startTexts[k];

    // taiColor and meiLeft have no initializers in the struct, so without these fills they would
    // start indeterminate.
    taiColor.fill(kTitleUnlit);
    for (std::size_t i = 0; i < 6; ++i) {
        gun[i] = {parade::GunParkedLeft[i], true};
        meiLeft[i] = parade::MeiParkedLeft[i];
    }
}

} // namespace marovel
