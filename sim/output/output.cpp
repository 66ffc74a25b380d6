// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/output/output.h"

namespace marovel::sim {

// Turns the io::WriteError of an io::WholeFile into a returned reason. open() yields either the
// file or that text, while finish() and commit() return an empty string on success; an exception
// of another type still reaches the caller.
std::variant<std::unique_ptr<OutputFile>, std::string> OutputFile::open(const std::string& path) {
    std::unique_ptr<OutputFile> f(new OutputFile);
    f->path_ = path;
    try {
        f->file_ = std::make_unique<io::WholeFile>(path);
    } catch (const io::WriteError& e) {
        return e.why();
    }
    return f;
}

std::string OutputFile::finish() {
    try {
        file_->finish();
    } catch (const io::WriteError& e) {
        return e.why();
    }
    return "";
}

std::string OutputFile::commit() {
    try {
        file_->commit();
    } catch (const io::WriteError& e) {
        return e.why();
    }
    return "";
}

} // namespace marovel::sim
