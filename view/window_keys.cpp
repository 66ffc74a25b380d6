// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_keys.h"

#include "machine_window.h"
#include "play_controls.h"
#include "settings.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QStandardPaths>

namespace marovel::view {

// Gives the window its keys and menu entries, and the help text that lists them. The constructor
// sets up the actions and the hidden overlay; after that, control comes in through Qt signals and
// ends in showHelp, screenshot, showContextMenu or one of the window's own buttons. The context
// menu is filled from the window's action list each time it opens. This table is only text: a
// shortcut changed in the constructor or in carryTo must be changed here too.
std::vector<KeyEntry> keyTable() {
    return {
        {WindowKeys::tr("Start button, or Space on it"), WindowKeys::tr("begins play")},
        {WindowKeys::tr("End button, close box, Ctrl+Q"), WindowKeys::tr("ends the program")},
        {WindowKeys::tr("Space"), WindowKeys::tr("pauses and resumes once play has begun")},
        {WindowKeys::tr("+ / -"), WindowKeys::tr("the next speed up or down: 1, 2, 5, 10, 50, max")},
        {WindowKeys::tr("N"), WindowKeys::tr("skips to the next reach")},
        {WindowKeys::tr("J"), WindowKeys::tr("skips to the next jackpot")},
        {WindowKeys::tr("D"), WindowKeys::tr("opens and closes the data counter")},
        {WindowKeys::tr("F"), WindowKeys::tr("Reduce flashing: the lights change at most three "
                                             "times a second")},
        {WindowKeys::tr("F12"), WindowKeys::tr("saves a screenshot of the machine to Pictures")},
        {WindowKeys::tr("F1, ?"), WindowKeys::tr("shows and hides this help")},
        {WindowKeys::tr("Escape"), WindowKeys::tr("closes the help, then the data counter")},
        {WindowKeys::tr("Shift+F10, Menu key, right click"),
         WindowKeys::tr("the context menu: every control, Help, About, Quit")},
    };
}

WindowKeys::WindowKeys(MachineWindow& window, Settings& settings, QString version)
    : QObject(&window), window_(window), settings_(settings), version_(std::move(version)) {
    start_ = newAction(window, tr("Start"), {});
    // Start and Quit click the window's own buttons, so the menu and the buttons share one path.
    connect(start_, &QAction::triggered, this, [this] { window_.startButton()->click(); });
    // Disabled rather than hidden, so the context menu still lists it.
    connect(&window, &MachineWindow::playBegan, this, [this] { start_->setEnabled(false); });

    reduce_ = newAction(window, tr("Reduce flashing"), {QKeySequence(Qt::Key_F)});
    reduce_->setCheckable(true);
    // The stored choice is set before toggled is connected, so it is not written straight back to
    // the settings; the window therefore has to be told directly.
    reduce_->setChecked(settings_.reduceFlashing());
    window.setReduceFlashing(reduce_->isChecked());
    connect(reduce_, &QAction::toggled, this, [this](bool on) {
        window_.setReduceFlashing(on);
        settings_.setReduceFlashing(on);
    });
    shot_ = newAction(window, tr("Save a screenshot"), {QKeySequence(Qt::Key_F12)});
    connect(shot_, &QAction::triggered, this, [this] { screenshot(); });

    auto* sep = new QAction(&window);
    sep->setSeparator(true);
    window.addAction(sep);
    // The question mark is bound with and without Shift, because many keyboard layouts need Shift
    // to type it.
    helpAct_ = newAction(window, tr("Help"),
                         {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Question),
                          QKeySequence(Qt::ShiftModifier | Qt::Key_Question)});
    connect(helpAct_, &QAction::triggered, this, [this] { showHelp(!helpShown()); });
    about_ = newAction(window, tr("About Marovel"), {});
    connect(about_, &QAction::triggered, this, &WindowKeys::showAbout);
    quit_ = newAction(window, tr("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    connect(quit_, &QAction::triggered, this, [this] { window_.endButton()->click(); });

    // Keys without an entry of their own in the menu (an action that is not shown takes no
    // keys, so these are shortcuts).
    carryTo(window);

    help_ = new QLabel(&window);
    help_->setObjectName(QStringLiteral("help"));
    help_->setTextFormat(Qt::RichText);
    help_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 16, 215); color: white; "
                                        "padding: 8px; border-radius: 4px; }"));
    // Clicks pass through the overlay to whatever lies under it.
    help_->setAttribute(Qt::WA_TransparentForMouseEvents);
    help_->hide();
}

// A shortcut works by default only while its parent's window is active, so each window needs its
// own set. Call this once per window: two shortcuts with the same key in one window are ambiguous,
// and then activated is not emitted.
void WindowKeys::carryTo(QWidget& other) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &other);
    connect(escape, &QShortcut::activated, this, &WindowKeys::escapePressed);
    for (const QKeySequence& k : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* menu = new QShortcut(k, &other);
        connect(menu, &QShortcut::activated, this, &WindowKeys::showContextMenu);
    }
}

// Builds the text anew, picks the largest font that fits, then centres the overlay, all from the
// window's size at this moment.
void WindowKeys::placeHelp() {
    QString html = QStringLiteral("<b>") + tr("Keys") + QStringLiteral("</b><table cellspacing=2>");
    for (const KeyEntry& k : keyTable())
        html += QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(k.keys.toHtmlEscaped(), k.what.toHtmlEscaped());
    html += QStringLiteral("</table><br>") +
            tr("The machine plays by itself; the keys change only how it is shown.").toHtmlEscaped() +
            QStringLiteral("<br>") + tr("F1 or Escape closes this help.").toHtmlEscaped();
    help_->setText(html);
    // As large as the window has room for (a small screen draws it smaller), down to a letter
    // half the size; wrapped where even that is too wide.
    const QSize room = window_.size() - QSize(20, 20);
    // Wrapping may still be on from an earlier opening, and would distort the widths measured
    // below.
    help_->setWordWrap(false);
    help_->setMaximumWidth(room.width());
    QFont f = help_->font();
    // Tries 12 pixels first and stops at the first size that fits both ways; if none does, the
    // font stays at 6.
    for (int pixels = 12; pixels >= 6; --pixels) {
        f.setPixelSize(pixels);
        help_->setFont(f);
        const QSize wanted = help_->sizeHint();
        if (wanted.width() <= room.width() && wanted.height() <= room.height()) break;
    }
    if (help_->sizeHint().width() > room.width()) {
        help_->setWordWrap(true);
        // A wrapped label's height depends on its width, so it is asked for at the full room width
        // and capped at the room's height.
        help_->resize(room.width(), std::min(room.height(), help_->heightForWidth(room.width())));
    } else {
        help_->adjustSize();
    }
    // The lower bound of 0 keeps the top left corner in view: a window 300 high with help 340 high
    // would otherwise give -20.
    help_->move(std::max(0, (window_.width() - help_->width()) / 2),
                std::max(0, (window_.height() - help_->height()) / 2));
}

void WindowKeys::showHelp(bool shown) {
    if (shown) {
        placeHelp();
        help_->raise();
        // The key may have been pressed in another window that carries these actions, while the
        // overlay lies in this one.
        if (!window_.isActiveWindow()) window_.activateWindow();
    }
    help_->setVisible(shown);
}

// One press closes one thing: with help open, the hook is not reached. The hook is tested first
// because calling an empty std::function throws.
void WindowKeys::escapePressed() {
    if (helpShown()) {
        showHelp(false);
        return;
    }
    if (escape_) escape_();
}

QString WindowKeys::screenshot() {
    QString folder = pictures_;
    // A folder that was set wins, then the system's Pictures folder, then the home directory.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second picture within the same second ends in -2.png, a third in -3.png.
    QString file = QDir(folder).filePath(QStringLiteral("marovel-%1.png").arg(stamp));
    // Never over an earlier picture of the same second.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(folder).filePath(QStringLiteral("marovel-%1-%2.png").arg(stamp).arg(n));
    // grab() draws child widgets too, so the overlay is hidden for the picture and then put back
    // as it was.
    const bool helpWasShown = helpShown();
    help_->hide();
    const QImage image = window_.grab().toImage();
    help_->setVisible(helpWasShown);
    const bool saved = image.save(file, "PNG");
    // Said after the grab, so that this message is not in its own picture.
    window_.controls().sayFor(saved ? tr("Screenshot saved to %1").arg(file)
                                    : tr("The screenshot could not be written to %1").arg(file),
                              4000);
    if (!saved) return {};
    emit screenshotSaved(file);
    return file;
}

// The menu borrows the window's actions without owning them, so they outlive it. exec() runs its
// own event loop and returns when the menu closes.
void WindowKeys::showContextMenu() {
    QMenu menu(&window_);
    for (QAction* a : window_.actions())
        if (a->isVisible() || a->isSeparator()) menu.addAction(a);
    // A key press gives no place to open at, so a point in the window is used: 600 by 300 gives
    // (300, 100).
    menu.exec(window_.mapToGlobal(QPoint(window_.width() / 2, window_.height() / 3)));
}

void WindowKeys::noticeFlashingOnce() {
    // With flashing already reduced nothing is recorded as shown, so the notice can still come on
    // a later call once reducing is turned off.
    if (settings_.flashNoticeShown() || settings_.reduceFlashing()) return;
    window_.controls().sayFor(
        tr("The lights flash quickly. F or the context menu's Reduce flashing calms them."),
        15000);
    // After the notice: a settings file that cannot be written is said below it.
    settings_.setFlashNoticeShown(true);
}

// The version is escaped because the box reads its text as rich text.
void WindowKeys::showAbout() {
    QMessageBox::about(
        &window_, tr("About Marovel"),
        tr("<b>Marovel %1</b><p>A simulator of a digital pachinko machine's reel display.</p>"
           "<p>Licence: GPL-3.0-or-later. This program comes with no warranty; you may "
           "redistribute it under the terms of the GNU General Public License, version 3 or "
           "later (<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">gnu.org/licenses</a>)."
           "</p>")
            .arg(version_.toHtmlEscaped()));
}

} // namespace marovel::view
