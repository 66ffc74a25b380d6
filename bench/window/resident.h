// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resident memory of the bench's own process, as /proc/self/status gives it. getrusage's
// ru_maxrss is not used: it reads the kernel's per-processor counters without summing them and
// came out a mebibyte low on a host of 15 processors, where VmHWM agreed with the pages counted
// one by one (/proc/self/smaps_rollup).

#include <QByteArray>
#include <QFile>

namespace marovel::bench {

struct Resident {
    double rssMiB = -1, hwmMiB = -1;
};

// VmRSS (now) and VmHWM (the peak so far) of this process, in MiB.
inline Resident resident() {
    Resident r;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const auto value = [&] {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        };
        if (line.startsWith("VmRSS:")) r.rssMiB = value();
        if (line.startsWith("VmHWM:")) r.hwmMiB = value();
    }
    return r;
}

} // namespace marovel::bench
