// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temporaries.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace marovel::io {
namespace {

struct Registry {
    std::mutex mutex;
    int next = 0;
    std::map<int, std::pair<std::string, bool>> paths;
    std::map<int, std::function<void()>> work;
};

Registry& registry() {
    static Registry r;
    return r;
}

sigset_t interrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

void removeAll() {
    Registry& r = registry();
    // Held throughout: whoever forgets its work waits until the work has run, so that none
    // runs on an object that has gone.
    const std::lock_guard lock(r.mutex);
    for (const auto& [ticket, w] : r.work)
        w();
    // Files first, then folders; a machine may still add a file to a folder while it goes, so
    // a folder is tried again.
    for (const auto& [ticket, entry] : r.paths)
        if (!entry.second) ::unlink(entry.first.c_str());
    for (const auto& [ticket, entry] : r.paths)
        if (entry.second)
            for (int attempt = 0; attempt < 3; ++attempt) {
                std::error_code ignored;
                std::filesystem::remove_all(entry.first, ignored);
                if (!std::filesystem::exists(entry.first, ignored)) break;
            }
}

} // namespace

void removeTemporariesOnSignals() {
    // Killed by SIGPIPE, a run writing into `| head` would leave its temporary files behind;
    // with it ignored, the write fails with EPIPE and the run ends as after any failed write.
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t set = interrupts();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        removeAll();
        // Ended by the signal itself, as without this thread: the shell sees 130 or 143.
        std::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
        ::_exit(128 + signal);
    }).detach();
}

int registerTemporary(const std::string& path, bool folder) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.emplace(r.next, std::pair{path, folder});
    return r.next++;
}

void forgetTemporary(int ticket) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.erase(ticket);
}

int registerOnSignal(std::function<void()> work) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.work.emplace(r.next, std::move(work));
    return r.next++;
}

void forgetOnSignal(int ticket) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.work.erase(ticket);
}

} // namespace marovel::io
