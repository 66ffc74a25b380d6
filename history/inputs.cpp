// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/inputs.h"

#include "history/check_record.h"
#include "history/spill.h"
#include "io/same_file.h"

#include <filesystem>

namespace marovel::history {

// Tries the history's fixed files, then the spill files there now, then the names a spill file may
// take, and returns the words for the first match, or an empty string when the output hits none of
// them.
std::string historyInputAt(const std::string& output, const std::string& historyPath) {
    namespace fs = std::filesystem;
    const std::pair<std::string, const char*> named[] = {
        {historyPath, "the history"},
        {historyPath + "-wal", "the history's WAL"},
        {historyPath + "-shm", "the history's shared memory"},
        {historyPath + "-journal", "the history's journal"},
        {checkRecordPath(historyPath), "the record of the history's last check"},
    };
    for (const auto& [path, what] : named)
        if (io::sameFile(output, path)) return what;
    for (const std::string& spill : spillFiles(historyPath))
        if (io::sameFile(output, spill))
            return "a spill file of the history, waiting to be taken in";
    // A name a spill file may take: the next launch would take the output for one.
    std::error_code ec;
    const fs::path out = fs::weakly_canonical(output, ec);
    const fs::path history = fs::weakly_canonical(historyPath, ec);
    // Resolved paths are compared, since the output need not exist yet. Beside history.sqlite,
    // history.spill-7.jsonl matches; the same name in another folder does not. An error left in ec
    // skips this test.
    if (!ec && out.parent_path() == history.parent_path()) {
        const std::string name = out.filename().string();
        if (name.starts_with(history.stem().string() + ".spill-") && name.ends_with(".jsonl"))
            return "a spill file of the history";
    }
    return {};
}

} // namespace marovel::history
