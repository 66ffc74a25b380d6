// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "machine/numbers.h"
#include "rules/rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

namespace marovel {

using Rgb = std::uint32_t; // 0xRRGGBB

inline constexpr Rgb kTitleUnlit = 0x0000FF;
inline constexpr Rgb kTitleLit = 0x80FFFF;
inline constexpr Rgb kFrameRest = 0xFF80FF;
inline constexpr Rgb kFrameLit = 0xFFC0FF;

// A picture object. Reels hold a reference to one and are compared by identity, never by image:
// handles 0 to 13 are the symbol pictures held by Youso(0) to Youso(13); the reels open with
// three pictures of their own, equal in image to symbols 1, 2 and 3 but other objects.
enum class Picture : std::uint8_t {
    Symbol0 = 0, // ... Symbol13 = 13
    StartCopy1 = 14,
    StartCopy2 = 15,
    StartCopy3 = 16,
};

constexpr Picture symbolPicture(int s) {
    return static_cast<Picture>(s);
}
// The image a picture object shows: its symbol number (a start copy shows 1, 2 or 3).
constexpr int imageOf(Picture p) {
    const int h = static_cast<int>(p);
    return h < kSymbolCount ? h : h - 13;
}

// A reel's image control. Lengths in twips.
struct Image {
    Picture picture = Picture::Symbol0;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool operator==(const Image&) const = default;
};

// A group-notice picture: only its Left and Visible change; its top, size and picture are fixed.
struct NoticePicture {
    std::int32_t left = 0;
    bool visible = true;
    bool operator==(const NoticePicture&) const = default;
};

// A frame light behind a reel.
struct Frame {
    Rgb backColor = kFrameRest;
    bool visible = false;
    bool operator==(const Frame&) const = default;
};

// Board indexes of the statistics board Date1(0) to Date1(23).
namespace board {
inline constexpr int Games = 10, DrySpell = 11, KakuhenJackpots = 12, NormalJackpots = 13,
                     NormalHits = 14, NormalMisses = 15, SuperHits = 16, SuperMisses = 17,
                     NoticeHits = 18, NoticeMisses = 19, Points = 21, Relotteries = 23;
inline constexpr int kLabelCount = 24;
inline constexpr std::array<int, 12> kCounters{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23};
} // namespace board

// Reel geometry (twips).
namespace reel {
inline constexpr std::int32_t HomeSize = 1275, HomeTop = 3780;
inline constexpr std::array<std::int32_t, 3> HomeLeft{2340, 4710, 7080};
inline constexpr std::int32_t Enlarge = 480, Shift = 230;
inline constexpr std::int32_t StoppedSize = 1755, StoppedTop = 3550;
inline constexpr std::array<std::int32_t, 3> StoppedLeft{2110, 4480, 6850};
} // namespace reel

// The group-notice parade's elements in their parked places (twips).
namespace parade {
inline constexpr std::array<std::int32_t, 6> GunParkedLeft{11100, 12600, 13080,
                                                           13770, 16530, 15330};
inline constexpr std::array<std::int32_t, 6> GunTop{4230, 2520, 5310, 4050, 4290, 2880};
inline constexpr std::array<std::int32_t, 6> GunWidth{1605, 555, 1395, 1275, 975, 1395};
inline constexpr std::array<std::int32_t, 6> GunHeight{885, 1425, 885, 825, 1515, 945};
inline constexpr std::array<std::int32_t, 6> MeiParkedLeft{11400, 13080, 15330,
                                                           14160, 13080, 16320};
inline constexpr std::int32_t Step = 130;
} // namespace parade

// A symbol register: a short text kept in place. The machine writes a symbol's number or a
// sign into it on every reel step, so it holds its few characters itself, never on the heap;
// it reads and compares as the text it holds (a longer text keeps its first kCapacity).
class Register {
  public:
    static constexpr std::size_t kCapacity = 7;

    constexpr Register() = default;
    constexpr Register(std::string_view text) { *this = text; }
    constexpr Register& operator=(std::string_view text) {
        size_ = static_cast<std::uint8_t>(std::min(text.size(), kCapacity));
        for (std::size_t k = 0; k < kCapacity; ++k)
            text_[k] = k < size_ ? text[k] : '\0';
        return *this;
    }
    constexpr operator std::string_view() const { return {text_.data(), size_}; }
    constexpr std::string_view view() const { return *this; }

    constexpr bool operator==(const Register&) const = default;
    friend constexpr bool operator==(const Register& r, std::string_view text) {
        return r.view() == text;
    }

  private:
    std::array<char, kCapacity> text_{}; // unused places are zero: equal texts, equal bytes
    std::uint8_t size_ = 0;
};

// The numeric value of a register's text, which is mostly a symbol's number: one digit or two
// read here, anything else as any text is read.
inline std::int64_t numericValue(const Register& r) {
    const std::string_view t = r;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() == 1 && digit(t[0])) return t[0] - '0';
    if (t.size() == 2 && t[0] != '0' && digit(t[0]) && digit(t[1]))
        return (t[0] - '0') * 10 + (t[1] - '0');
    return numericValue(t);
}

// The registers of the symbols 0 to 13, written on every reel step: a copy of eight bytes.
inline const Register& symbolRegister(int symbol) {
    static constexpr Register kRegisters[kSymbolCount] = {
        Register("0"),  Register("1"),  Register("2"),  Register("3"), Register("4"),
        Register("5"),  Register("6"),  Register("7"),  Register("8"), Register("9"),
        Register("10"), Register("11"), Register("12"), Register("13")};
    return kRegisters[symbol];
}

// A label of the statistics board, which shows its caption as text. A counter's caption is
// always the text of a number: the label keeps the number, reads its numeric value without
// parsing and makes the text only when it is shown or read as text. A text written into a label
// is kept as a number when it is that number's text, and as it is otherwise (a caption's fixed
// text, or whatever a test writes); either way the label reads as exactly the text written,
// and counting up gives the text of (its numeric value + 1), as it does on a text.
class BoardLabel {
  public:
    BoardLabel() = default; // "0"
    explicit BoardLabel(std::string_view text) { *this = text; }
    BoardLabel& operator=(std::string_view text);

    // Its numeric value: the number it holds, or the numeric value of its text.
    std::int64_t value() const { return number_ ? value_ : numericValue(text_); }
    // Becomes the text of `value`.
    void setValue(std::int64_t value) {
        // The least 64-bit number is the one whose text reads back otherwise (its digits
        // saturate): it is kept as its text, to read as that text reads.
        if (value == std::numeric_limits<std::int64_t>::min()) [[unlikely]] {
            number_ = false;
            text_ = textOf(value);
            return;
        }
        value_ = value;
        if (!number_) number_ = true, text_.clear();
    }
    // Becomes the text of (its numeric value + delta); past the 64-bit range it wraps round.
    void add(std::int64_t delta) {
        setValue(static_cast<std::int64_t>(static_cast<std::uint64_t>(value()) +
                                           static_cast<std::uint64_t>(delta)));
    }

    // The text it shows.
    std::string text() const { return number_ ? textOf(value_) : text_; }
    operator std::string() const { return text(); }

    friend bool operator==(const BoardLabel& a, const BoardLabel& b) {
        if (a.number_ && b.number_) return a.value_ == b.value_;
        if (a.number_ != b.number_) return false; // a number's text is never kept as text
        return a.text_ == b.text_;
    }
    friend bool operator==(const BoardLabel& a, std::string_view text) { return a.text() == text; }
    friend std::ostream& operator<<(std::ostream& out, const BoardLabel& label);

  private:
    std::int64_t value_ = 0;
    bool number_ = true;
    std::string text_; // the text, when it is not a number's
};

// The numeric value of a board label's text, read without making the text.
inline std::int64_t numericValue(const BoardLabel& label) {
    return label.value();
}

// The control model: every control property and form-level variable that the handlers read
// and write, as plain values. Timers live in the TimerService beside it.
struct Form {
    Form();

    std::array<Image, 3> waku;               // the reels: left, centre, right
    std::array<Picture, kSymbolCount> youso; // the hidden symbol pictures
    std::array<Register, 5> ind;             // symbol registers Ind(0), (1), (2), (4); (3) unused
    std::array<BoardLabel, board::kLabelCount> date1; // the statistics board
    bool kakuVisible = false;                         // the kakuhen sign
    std::array<Frame, 3> waku2;                       // frame lights
    std::array<Rgb, 7> taiColor;                      // title labels' ForeColor
    std::array<NoticePicture, 6> gun;                 // group-notice pictures
    std::array<std::int32_t, 6> meiLeft;              // group-notice names
    bool startEnabled = true;

    // Form-level variables.
    std::int32_t roll0 = 0, roll1 = 0, roll2 = 0;
    std::int32_t taiCount = 0;
    std::int16_t hitSlot = 0, outSlot = 0;

    bool operator==(const Form&) const = default;
};

} // namespace marovel
