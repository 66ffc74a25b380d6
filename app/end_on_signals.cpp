// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/end_on_signals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace marovel::app {
namespace {

// Every signal whose default ends the program and that a person or the system sends to end it:
// the terminal's (INT, QUIT, HUP), kill's (TERM), a pipe read no more (PIPE), timers and limits
// (ALRM, VTALRM, XCPU, XFSZ) and the user's own (USR1, USR2).
constexpr std::array<int, 11> kSignals = {SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                          SIGPIPE, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ};
int writeEnd = -1;
struct sigaction previous[kSignals.size()];

void onSignal(int number) {
    // write() may change errno, and the handler can run between a failed call and the code that
    // reads its errno, so the old value is put back before returning.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &byte, 1);
    errno = saved;
}

const char* nameOf(int number) {
    switch (number) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGUSR1: return "SIGUSR1";
    case SIGUSR2: return "SIGUSR2";
    case SIGPIPE: return "SIGPIPE";
    case SIGALRM: return "SIGALRM";
    case SIGVTALRM: return "SIGVTALRM";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    }
    return "a signal";
}

} // namespace

EndOnSignals::EndOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
    // Set before the handlers are installed, since onSignal may write to it from that moment on.
    writeEnd = fds_[0];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Several signals can wait behind one activation, so bytes are read until the non-blocking
        // socket is empty and read() returns -1.
        while (::read(fds_[1], &byte, 1) == 1)
            emit received(nameOf(byte));
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);
}

EndOnSignals::~EndOnSignals() {
    if (fds_[0] < 0) return;
    // The old actions come back before the socket is closed; a handler still in place would write
    // to a closed or reused descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    notifier_.reset();
    writeEnd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

namespace {

std::function<void()>& atExitWork() {
    static std::function<void()> work;
    return work;
}

} // namespace

AtExit::AtExit(std::function<void()> work) {
    static const bool registered = std::atexit([] {
                                       if (auto& w = atExitWork()) std::exchange(w, nullptr)();
                                   }) == 0;
    (void)registered;
    atExitWork() = std::move(work);
}

AtExit::~AtExit() {
    atExitWork() = nullptr;
}

} // namespace marovel::app
