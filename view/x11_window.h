// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tells an X11 window manager, and what it hears from the X server, beyond what
// Qt's flags carry. Does nothing on other platforms (offscreen, Wayland).

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

class QWidget;

namespace marovel::view::x11 {

// Whether the application runs on X11.
bool running();

// The frame has a close box and a minimise button but no maximise button, in the Motif hints
// that window managers read before mapping. Openbox keeps a maximise button on a window it may
// resize, whatever the hints say about maximising, so the hints also leave out resizing.
// Call once the native window exists and before it is shown.
void leaveOutMaximise(QWidget& window);

// Tells when the native window is destroyed without a close request (a client such as
// `xdotool windowclose` destroying it): the program would otherwise run on with no window.
class DestroyWatch final : public QObject, public QAbstractNativeEventFilter {
  public:
    DestroyWatch(QWidget& window, std::function<void()> destroyed);
    ~DestroyWatch() override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    QWidget& window_;
    std::function<void()> destroyed_;
};

} // namespace marovel::view::x11
