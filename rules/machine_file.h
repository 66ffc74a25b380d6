// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine file: a table of rules written down in TOML, the way a person edits it (see
// machines/marovel.toml, the built-in machine). Reading one checks every key's type and range,
// refuses a key it does not know and wants every row of the action table, so that a typo never
// falls back to a number of the built-in machine; each fault is one line FILE:LINE: key: what.

#include "rules/rules.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marovel {

struct Theory;

// What is wrong with a machine file: one line per fault, each "FILE:LINE: key: what is wrong".
class MachineFileError : public std::runtime_error {
  public:
    explicit MachineFileError(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// The limits a file's numbers are held to.
// st_games, jitan_games: the exact theory of 10,000 of each, terms of some 27,000 digits, solves
// in a fraction of a second.
inline constexpr int kMaxModeGames = 10000;
inline constexpr int kMaxDrawSize = 32767;          // the denominator of a chance
inline constexpr std::int64_t kMaxPoints = 1000000; // payout, cost of a game
inline constexpr int kMaxIntervalMs = 60000;        // every stage interval and reel pace
// The labels' texts, in characters: what fits the label's box on the machine's face.
inline constexpr std::array<int, 3> kMaxLabelChars{24, 16, 10};

// A machine: its name, its rules (whose label texts it holds) and the hash of its canonical
// form, which every record of its games names.
class MachineFile {
  public:
    std::string name;
    Rules rules;
    // The canonical form: every number and text of the machine, in a fixed order, without the
    // file's comments and layout; two files of one machine have the same.
    std::string canonical;
    std::string hash; // 16 hex digits of the canonical form's 64-bit FNV-1a hash
    // The theory, as solved when the file was checked (null for a machine not read from a
    // file): solved once, where the file is read.
    std::shared_ptr<const Theory> theory;

    // Whether this is the built-in machine.
    bool builtIn() const;

    // Only movable: the rules' label texts point into this object's own storage.
    MachineFile() = default;
    MachineFile(const MachineFile&) = delete;
    MachineFile& operator=(const MachineFile&) = delete;
    MachineFile(MachineFile&&) = default;
    MachineFile& operator=(MachineFile&&) = default;

  private:
    friend MachineFile machineOf(std::string name, const Rules& rules,
                                 std::array<std::string, 3> labels);
    std::unique_ptr<std::array<std::string, 3>> labelTexts_;
};

// A machine from its name and rules; the rules' label texts are copied into it.
MachineFile machineOf(std::string name, const Rules& rules, std::array<std::string, 3> labels);
// The built-in machine, "Marovel".
MachineFile builtInMachine();

// Reads and checks a machine file; `shownAs` names it in the messages (the path as given).
// Throws MachineFileError.
MachineFile readMachineFile(const std::string& path);
MachineFile parseMachine(std::string_view text, const std::string& shownAs);

// The canonical form of a machine's rules, as TOML.
std::string canonicalForm(std::string_view name, const Rules& rules);

// The machine this program plays: the built-in one unless another is chosen at launch, before
// the first machine, theory or label is made from it. A machine once chosen lives as long as
// the program, so what was made from it stays valid when another is chosen (as tests do).
const MachineFile& playedMachine();
inline const Rules& playedRules() {
    return playedMachine().rules;
}
// What the played machine's labels claim.
inline std::string_view claimLabel() {
    return playedRules().labels.odds;
}
inline Claims playedClaims() {
    return claimsOf(playedRules().labels);
}
// Called at launch, before any thread plays; solves the machine's theory.
void playMachine(MachineFile machine);
// The played machine's theory.
const Theory& playedTheory();

} // namespace marovel
