// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Makes the machine's sounds at build time, so that the repository holds their source and not
// the recordings: a reel stop, the reach, the super reach, the group notice, the jackpot fanfare
// and the kakuhen sign, each a short 16-bit mono WAV at 22050 Hz. The same build makes the same
// bytes: no clock, no random source (the noise is a fixed linear congruential sequence).
//
//   marovel-synth-sounds FOLDER     writes FOLDER/reel_stop.wav ... FOLDER/kakuhen.wav

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// A tone of `hz` for `seconds` with a quick attack and an exponential decay, mixed into `out`
// from `at` seconds on; `harmonics` gives the weights of the overtones (1 = the tone alone).
void tone(Samples& out, double at, double hz, double seconds, double gain,
          std::vector<double> harmonics = {1.0}, double decay = 6.0) {
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-decay * t / seconds);
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(kTau * hz * static_cast<double>(h + 1) * t);
        out[first + i] += gain * envelope * v;
    }
}

// A sweep from `from` to `to` Hz, its loudness trembling at `tremolo` Hz.
void sweep(Samples& out, double at, double from, double to, double seconds, double gain,
           double tremolo) {
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = from * std::pow(to / from, t / seconds);
        phase += kTau * hz / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (seconds - t) / 0.05);
        const double tremble = 0.75 + 0.25 * std::sin(kTau * tremolo * t);
        out[first + i] += gain * envelope * tremble * (std::sin(phase) + 0.3 * std::sin(2 * phase));
    }
}

// A burst of noise (a fixed sequence), low-passed once, decaying fast: the knock of a reel.
void knock(Samples& out, double at, double seconds, double gain) {
    const auto first = static_cast<std::size_t>(at * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    std::uint32_t state = 12345;
    double smooth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        smooth += 0.35 * (noise - smooth);
        const double t = static_cast<double>(i) / kRate;
        out[first + i] += gain * std::exp(-t / (seconds / 6)) * smooth;
    }
}

Samples reelStop() {
    Samples s;
    knock(s, 0, 0.09, 0.9);
    tone(s, 0, 196, 0.09, 0.5, {1.0, 0.4}, 8);
    return s;
}

Samples reach() {
    Samples s;
    // Two rising chimes: the reels agree.
    tone(s, 0.00, 880, 0.25, 0.35, {1.0, 0.3, 0.15});
    tone(s, 0.12, 1318.5, 0.40, 0.35, {1.0, 0.3, 0.15});
    return s;
}

Samples superReach() {
    Samples s;
    sweep(s, 0, 330, 1320, 0.9, 0.4, 9);
    tone(s, 0.85, 1760, 0.35, 0.3, {1.0, 0.2});
    return s;
}

Samples groupNotice() {
    Samples s;
    // A march of four beats, the last one held.
    const double notes[] = {523.25, 523.25, 659.25, 783.99};
    for (int k = 0; k < 4; ++k) {
        knock(s, 0.15 * k, 0.06, 0.35);
        tone(s, 0.15 * k, notes[k], k == 3 ? 0.45 : 0.13, 0.3, {1.0, 0.5, 0.25}, 4);
    }
    return s;
}

Samples fanfare() {
    Samples s;
    // A brass-like arpeggio up to the octave, then the chord held.
    const std::vector<double> brass{1.0, 0.6, 0.45, 0.3, 0.2};
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k)
        tone(s, 0.14 * k, notes[k], 0.2, 0.22, brass, 3);
    for (double hz : notes)
        tone(s, 0.6, hz, 1.0, 0.14, brass, 2.5);
    return s;
}

Samples kakuhen() {
    Samples s;
    // Bells falling and rising: the odds have changed.
    const double notes[] = {2093.0, 1568.0, 2637.0, 3136.0};
    for (int k = 0; k < 4; ++k)
        tone(s, 0.09 * k, notes[k], 0.45, 0.22, {1.0, 0.0, 0.35}, 5);
    return s;
}

void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const Samples& samples) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (double v : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, v));
        put16(f,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32000))));
    }
    return static_cast<bool>(f.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: marovel-synth-sounds FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, std::function<Samples()>> sounds[] = {
        {"reel_stop", reelStop},       {"reach", reach},     {"super_reach", superReach},
        {"group_notice", groupNotice}, {"fanfare", fanfare}, {"kakuhen", kakuhen},
    };
    for (const auto& [name, make] : sounds) {
        const std::string path = folder + "/" + name + ".wav";
        if (!writeWav(path, make())) {
            std::fprintf(stderr, "marovel-synth-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
