// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/trace_csv.h"

#include <charconv>

namespace marovel::sim {
namespace {

// One row: the header's names, or the values. No value needs quoting: numbers, true and
// false, and names made of letters and underscores.
class CsvFields {
  public:
    CsvFields(std::string& out, bool header) : out_(out), header_(header) {}

    void number(std::string_view key, std::int64_t v) {
        if (cell(key)) append(v);
    }
    void boolean(std::string_view key, bool v) {
        if (cell(key)) out_ += v ? "true" : "false";
    }
    void name(std::string_view key, std::string_view name) {
        if (cell(key)) out_ += name;
    }
    void optionalNumber(std::string_view key, std::int64_t v) {
        if (cell(key) && v >= 0) append(v);
    }
    void numbers(std::string_view key, const std::array<int, 3>& values) {
        for (std::size_t k = 0; k < values.size(); ++k)
            if (cell(std::string(key) + "." + std::to_string(k))) append(values[k]);
    }
    template <class Fields> void group(std::string_view key, Fields fields) {
        prefix_ = std::string(key) + ".";
        fields();
        prefix_.clear();
    }

  private:
    // Starts a cell; true when its value is to be written (the header writes the name).
    bool cell(std::string_view key) {
        if (!first_) out_ += ',';
        first_ = false;
        if (!header_) return true;
        out_ += prefix_;
        out_ += key;
        return false;
    }
    void append(std::int64_t v) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }

    std::string& out_;
    bool header_;
    bool first_ = true;
    std::string prefix_;
};

} // namespace

std::string traceCsvHeader() {
    std::string out;
    CsvFields fields(out, true);
    visitTraceFields(GameRecord{}, fields);
    return out + "\n";
}

void appendTraceCsvLine(std::string& out, const GameRecord& g) {
    CsvFields fields(out, false);
    visitTraceFields(g, fields);
    out += '\n';
}

} // namespace marovel::sim
