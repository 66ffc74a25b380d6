// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine/play/prefetch_source.h"

#include <stdexcept>

namespace marovel {

std::int16_t PrefetchSource::give(const Taken& taken, std::int16_t n) {
    if (taken.failure) std::rethrow_exception(taken.failure);
    // The machine is deterministic: given the same draws it asks for the same n.
    if (taken.n != n) throw std::logic_error("a look-ahead asked for other draws than the machine");
    return taken.value;
}

std::int16_t PrefetchSource::draw(std::int16_t n) {
    if (buffer_.empty()) return source_.draw(n);
    const Taken taken = buffer_.front();
    buffer_.pop_front();
    return give(taken, n);
}

std::int16_t PrefetchSource::Ahead::draw(std::int16_t n) {
    auto& buffer = owner_.buffer_;
    if (next_ < buffer.size()) return give(buffer[next_++], n);
    try {
        const std::int16_t v = owner_.source_.draw(n);
        buffer.push_back({n, v, nullptr});
        ++next_;
        return v;
    } catch (...) {
        buffer.push_back({n, 0, std::current_exception()});
        ++next_;
        throw;
    }
}

} // namespace marovel
