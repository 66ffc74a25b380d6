#include "history/csv_export.h"

#include "history/schema.h"

#include <string>

namespace marovel::history {
namespace {

void appendCell(std::string& line, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (char c : text) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

std::int64_t exportCsv(Connection& db, std::ostream& out, const std::optional<DayRange>& day) {
    std::string sql = kGameSelect;
    sql += day ? " WHERE ended_at >= ? AND ended_at < ? ORDER BY id" : " ORDER BY id";
    Statement s(db, sql.c_str());
    if (day) {
        s.bind(1, day->fromMs);
        s.bind(2, day->toMs);
    }
    std::string line = "\xEF\xBB\xBF";
    for (int c = 0; c < s.columns(); ++c) {
        if (c > 0) line += ',';
        appendCell(line, s.columnName(c));
    }
    line += "\r\n";
    out << line;
    std::int64_t rows = 0;
    while (s.step()) {
        line.clear();
        for (int c = 0; c < s.columns(); ++c) {
            if (c > 0) line += ',';
            if (!s.isNull(c)) appendCell(line, s.text(c));
        }
        line += "\r\n";
        out << line;
        ++rows;
    }
    return rows;
}

} // namespace marovel::history
