// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV trace holds the very values of the JSON trace, column by column.
#include "sim_runner.h"

#include <nlohmann/json.hpp>

namespace marovel::sim::testing {
namespace {

// Starts with one empty cell and opens another at each comma, so empty fields keep their place:
// "a,,b" gives "a", "" and "b", and an empty line gives one empty cell. Quotes get no special
// treatment.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    for (const char c : line)
        if (c == ',')
            out.emplace_back();
        else
            out.back().push_back(c);
    return out;
}

// A JSON line's values as CSV would write them, under the column names.
void flatten(const nlohmann::json& j, const std::string& prefix,
             std::map<std::string, std::string>& out) {
    // The dot is added only before a nested object or array, so {"a":{"b":[7,8]}} becomes a.b.0 =
    // 7 and a.b.1 = 8.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            flatten(value, prefix + key + (value.is_object() || value.is_array() ? "." : ""), out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            flatten(j[i], prefix + std::to_string(i), out);
    } else if (j.is_null()) {
        out[prefix] = "";
    } else if (j.is_string()) {
        // Taken as the bare string, since dump() would put JSON quotes around it.
        out[prefix] = j.get<std::string>();
    } else {
        // Numbers and booleans keep their JSON spelling, so the later comparison is of text: 1 and
        // 1.0 would differ.
        out[prefix] = j.dump();
    }
}

TEST(TraceCsv, theCsvTraceHoldsTheSameFieldsAndValuesAsTheJsonTrace) {
    ScratchDir dir;
    const std::vector<std::string> run{"--games", "300", "--machines", "2", "--seed", "12"};
    auto args = run;
    args.insert(args.end(), {"--trace", dir.file("t.csv")});
    ASSERT_EQ(runSim(args).status, 0);
    args = run;
    args.insert(args.end(), {"--trace", dir.file("t.jsonl")});
    ASSERT_EQ(runSim(args).status, 0);
    args = run;
    // The extension .txt does not name the format here, so the option has to select CSV.
    args.insert(args.end(), {"--trace", dir.file("t.txt"), "--trace-format", "csv"});
    ASSERT_EQ(runSim(args).status, 0);
    EXPECT_EQ(ScratchDir::read(dir.file("t.txt")), ScratchDir::read(dir.file("t.csv")));

    std::istringstream csv(ScratchDir::read(dir.file("t.csv")));
    std::istringstream json(ScratchDir::read(dir.file("t.jsonl")));
    std::string header;
    ASSERT_TRUE(std::getline(csv, header));
    const auto names = cells(header);
    std::size_t rows = 0, jackpots = 0, reaches = 0;
    for (std::string row, line; std::getline(json, line); ++rows) {
        ASSERT_TRUE(std::getline(csv, row)) << "row " << rows;
        std::map<std::string, std::string> expected;
        flatten(nlohmann::json::parse(line), "", expected);
        const auto values = cells(row);
        ASSERT_EQ(values.size(), names.size());
        // Equal sizes together with at(), which throws on an unknown name, match distinct column
        // names one to one with the JSON fields.
        ASSERT_EQ(expected.size(), names.size());
        for (std::size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(values[k], expected.at(names[k])) << names[k] << " in row " << rows;
        jackpots += expected["jackpot"].empty() ? 0 : 1;
        reaches += expected["reach"].empty() ? 0 : 1;
    }
    // 2 machines of 300 games each, one row a game.
    EXPECT_EQ(rows, 600u);
    EXPECT_GT(jackpots, 0u) << "names and nulls both occur";
    EXPECT_GT(reaches, 0u);
    std::string extra;
    // The loop ends with the JSON lines, so surplus CSV rows would show only here.
    EXPECT_FALSE(std::getline(csv, extra));
    EXPECT_EQ(names.front(), "machine");
    EXPECT_EQ(names.back(), "board.notice_misses");
}

} // namespace
} // namespace marovel::sim::testing
