// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstring>
#include <xcb/xcb.h>

namespace marovel::view::x11 {
namespace {

// Talks to the X server over the connection Qt already holds, which stays Qt's and must not be
// closed here. A null connection means no application or another platform; then the hints are not
// written and the watch installs no filter. On X11, one part sets a property on the native window
// and the other reads raw events to report its destruction.
xcb_connection_t* connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The Motif window manager hints: flags, functions, decorations, input mode, status.
enum : std::uint32_t {
    HintFunctions = 1u << 0,
    HintDecorations = 1u << 1,
    FuncMove = 1u << 2,
    FuncMinimize = 1u << 3,
    FuncClose = 1u << 5,
    DecorBorder = 1u << 1,
    DecorTitle = 1u << 3,
    DecorMenu = 1u << 4,
    DecorMinimize = 1u << 5,
};

} // namespace

bool running() {
    return connection() != nullptr;
}

void leaveOutMaximise(QWidget& window) {
    xcb_connection_t* c = connection();
    if (!c) return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (!atom) return;
    // The first word says which of the next two count. Here the five are 3, 44, 58, 0 and 0.
    const std::array<std::uint32_t, 5> hints{
        HintFunctions | HintDecorations, FuncMove | FuncMinimize | FuncClose,
        DecorBorder | DecorTitle | DecorMenu | DecorMinimize, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        atom->atom, atom->atom, 32, static_cast<std::uint32_t>(hints.size()),
                        hints.data());
    // xcb hands over the reply for the caller to free, after the last use of its atom.
    std::free(atom);
    // Requests wait in a buffer until flushed.
    xcb_flush(c);
}

DestroyWatch::DestroyWatch(QWidget& window, std::function<void()> destroyed)
    : QObject(&window), window_(window), destroyed_(std::move(destroyed)) {
    if (running()) QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyWatch::~DestroyWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DestroyWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before
    // comparing.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // winId() would create a native window where there is none, so the created state is tested
    // first.
    if (!window_.testAttribute(Qt::WA_WState_Created) ||
        destroyed->window != static_cast<xcb_window_t>(window_.winId()))
        return false;
    if (destroyed_) destroyed_();
    // False lets Qt handle the event as well.
    return false;
}

} // namespace marovel::view::x11
