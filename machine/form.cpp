// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

namespace marovel {

// Puts the control model into its opening state: reels at home with their start pictures, counters
// at zero, title labels unlit and the notice elements parked. Members not set here keep the
// defaults of their declarations.
Form::Form() {
    const std::array<Picture, 3> startPictures{Picture::StartCopy1, Picture::StartCopy2,
                                               Picture::StartCopy3};
    for (std::size_t k = 0; k < 3; ++k)
        waku[k] = {startPictures[k], reel::HomeLeft[k], reel::HomeTop,
                   reel::HomeSize,   reel::HomeSize,    true};
    for (int s = 0; s < kSymbolCount; ++s)
        youso[static_cast<std::size_t>(s)] = symbolPicture(s);

    ind = {Register("9"), Register("10"), Register("11"), Register(""), Register("0")};

    // Position is the board index: captions fill 0 to 9, 20 and 22, counters the rest. The two run
    // in different orders, so caption 1 (normal hits) belongs to counter 14, not 11.
    date1 = {"総回転数",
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

    taiColor.fill(kTitleUnlit);
    for (std::size_t i = 0; i < 6; ++i) {
        gun[i] = {parade::GunParkedLeft[i], true};
        meiLeft[i] = parade::MeiParkedLeft[i];
    }
}

} // namespace marovel
