// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_keys.h"

#include "machine_accessible.h"
#include "machine_window.h"
#include "play_controls.h"
#include "settings.h"
#include "sound.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QStandardPaths>

namespace marovel::view {

namespace {

// Holds the window's keys in one table and builds from it the actions, the shortcuts, the help
// overlay and a plain-text list. The WindowKeys constructor sets up the actions and a hidden help
// label, which showHelp() has placeHelp() fill and size at each opening. Start and Quit go through
// the window's own buttons, and eventFilter() keeps Quit last as other actions arrive. Whether the
// overlay is hidden is state that the Help action, Escape and screenshot() share. The context
// named here must equal the one in the table's QT_TRANSLATE_NOOP marks, or the translations are
// not found.
constexpr const char* kContext = "marovel::view::WindowKeys";

// keysText is written by hand and not derived from keys, so a changed key must be changed in both.
// Both texts are untranslated source strings, and empty keys mean that no key sequence triggers
// the control.
struct KeyDeclaration {
    KeyAction action;
    QList<QKeySequence> keys;
    const char* keysText;
    const char* what;
};

// Every key of the window, once, in the order of help; the actions take their keys from here.
const std::vector<KeyDeclaration>& declarations() {
    // Built once, at the first call. QT_TRANSLATE_NOOP only marks a literal for the translation
    // tools, so the table holds source text in whatever language the program runs, and
    // translated() looks it up later.
    static const std::vector<KeyDeclaration> table{
        {KeyAction::Start,
         {},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "Start button, or Enter or Space on it"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "begins play")},
        {KeyAction::End,
         {},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "End button, close box"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "ends the program at once (Enter on End does not)")},
        {KeyAction::Quit,
         {QKeySequence(Qt::CTRL | Qt::Key_Q)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "Ctrl+Q"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "ends the program, as End does")},
        {KeyAction::Pause,
         {QKeySequence(Qt::Key_Space)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "Space"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "pauses and resumes once play has begun")},
        {KeyAction::Faster,
         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
          QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "+ or ="),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "plays faster: speed 1, 2, 5, 10, 50, max")},
        {KeyAction::Slower,
         {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "-"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "plays slower")},
        {KeyAction::NextReach,
         {QKeySequence(Qt::Key_N)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "N"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "skips to the next reach: max until the game that brings one starts, "
                           "then the speed from before")},
        {KeyAction::NextJackpot,
         {QKeySequence(Qt::Key_J)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "J"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "skips to the next jackpot, the same way")},
        {KeyAction::Counter,
         {QKeySequence(Qt::Key_D)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "D"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "opens and closes the data counter")},
        {KeyAction::ReduceFlashing,
         {QKeySequence(Qt::Key_F)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "F"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "Reduce flashing: the lights change at most three times a second")},
        {KeyAction::Sound,
         {QKeySequence(Qt::Key_S)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "S"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "turns the sound on and off (off at first)")},
        {KeyAction::Volume,
         {QKeySequence(Qt::Key_V)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "V"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "the sound's volume in turn: soft, middle, loud")},
        {KeyAction::Screenshot,
         {QKeySequence(Qt::Key_F12)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "F12"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "saves a screenshot of the machine to Pictures")},
        {KeyAction::Help,
         {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Question),
          QKeySequence(Qt::ShiftModifier | Qt::Key_Question)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "F1 or ?"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "shows and hides the help over the machine")},
        {KeyAction::Escape,
         {QKeySequence(Qt::Key_Escape)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "Escape"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "closes the help, then the data counter")},
        {KeyAction::Menu,
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)},
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys", "Shift+F10 or the Menu key"),
         QT_TRANSLATE_NOOP("marovel::view::WindowKeys",
                           "opens the context menu (a right click too): every control, Help, "
                           "About, Quit")},
    };
    return table;
}

// Looks the text up at each call, so the result follows the translators installed at that moment;
// without a translation the source text comes back.
QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

} // namespace

std::vector<KeyEntry> keyTable() {
    std::vector<KeyEntry> entries;
    for (const KeyDeclaration& d : declarations())
        entries.push_back({d.action, translated(d.keysText), translated(d.what)});
    return entries;
}

// The first row of an action wins, so a second row for the same action would show in the help but
// give no keys. Start and End have rows with empty lists.
QList<QKeySequence> keysOf(KeyAction action) {
    for (const KeyDeclaration& d : declarations())
        if (d.action == action) return d.keys;
    return {};
}

namespace {

// Columns a text takes in a terminal: the wide East Asian characters take two.
qsizetype columns(const QString& text) {
    // Counts UTF-16 units: "リーチ" is three wide ones and gives 6, "F12" gives 3. A character
    // outside the basic plane comes as two surrogates of one column each, so it takes 2.
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        n += wide ? 2 : 1;
    }
    return n;
}

} // namespace

QString keyLines() {
    const std::vector<KeyEntry> entries = keyTable();
    // The first pass finds the widest key text; the second pads the others to it, measured in
    // columns rather than characters so that translated wide text lines up too.
    qsizetype widest = 0;
    for (const KeyEntry& k : entries)
        widest = std::max(widest, columns(k.keys));
    QString text;
    // The padding is never less than two spaces: with a widest text of 20 columns, "F12" is
    // followed by 20 + 2 - 3 = 19 of them, and the widest itself by 2.
    for (const KeyEntry& k : entries)
        text += QStringLiteral("  ") + k.keys +
                QString(widest + 2 - columns(k.keys), QLatin1Char(' ')) + k.what +
                QLatin1Char('\n');
    return text;
}

std::vector<GlossaryEntry> glossary() {
    // Translated anew at each call, the words as well as their meanings. placeHelp() shows the
    // entries in this order.
    return {
        {WindowKeys::tr("reach (リーチ)"),
         WindowKeys::tr("the left and right reels stop on the same symbol while the centre one "
                        "still spins")},
        {WindowKeys::tr("jackpot (大当たり)"),
         WindowKeys::tr("the centre reel stops on that symbol too; it pays 370 points")},
        {WindowKeys::tr("kakuhen (確変)"),
         WindowKeys::tr("\"probability change\": after a jackpot on 1, 3, 5, 7 or 9, games are "
                        "free and jackpots come about eight times as often, until a jackpot on "
                        "another symbol")},
        {WindowKeys::tr("re-lottery (再抽選)"),
         WindowKeys::tr("after a jackpot on another symbol, one chance in five that kakuhen mode "
                        "comes anyway; （再抽選数） counts them")},
        {WindowKeys::tr("総回転数, 現在はまり数"),
         WindowKeys::tr("games played, and games since the last jackpot (the dry spell)")},
        {WindowKeys::tr("ノーマル, スーパー, 予告スーパー 当たり/はずれ"),
         WindowKeys::tr("reaches by kind (normal, super, notice super) and outcome (hit/miss)")},
        {WindowKeys::tr("確変当たり, 通常当たり, ポイント"),
         WindowKeys::tr("jackpots with and without kakuhen mode, and the points")},
    };
}

WindowKeys::WindowKeys(MachineWindow& window, Settings& settings, QString version)
    : QObject(&window), window_(window), settings_(settings), version_(std::move(version)) {
    installMachineAccessibility(window);
    start_ = newAction(window, tr("Start"), keysOf(KeyAction::Start));
    // Clicks the real button, so the menu and the button start play by the same path; click() does
    // nothing on a disabled button.
    connect(start_, &QAction::triggered, this, [this] { window_.startButton()->click(); });
    // Start heads the context menu; Quit ends it, after whatever another panel adds (see
    // eventFilter).
    window.removeAction(start_);
    // Inserts before the action that is now first. With no actions left, value(0) is null and
    // insertAction() appends instead.
    window.insertAction(window.actions().value(0), start_);
    connect(&window, &MachineWindow::playBegan, this, [this] { start_->setEnabled(false); });

    reduce_ = newAction(window, tr("Reduce flashing"), keysOf(KeyAction::ReduceFlashing));
    reduce_->setCheckable(true);
    // Set before the connection below, so restoring the stored choice neither shows the notice nor
    // writes the setting again. For the same reason the window has to be told directly on the next
    // line.
    reduce_->setChecked(settings_.reduceFlashing());
    window.setReduceFlashing(reduce_->isChecked());
    connect(reduce_, &QAction::toggled, this, [this](bool on) {
        window_.setReduceFlashing(on);
        settings_.setReduceFlashing(on);
        // The lights change slowly either way at first sight: say which it is now.
        window_.banner().sayFor(on ? tr("Reduce flashing on") : tr("Reduce flashing off"), 2000);
    });
    // The window is its QObject parent and deletes it; sound_ only refers to it.
    sound_ = new Sound(window, settings_);
    QAction* shot = newAction(window, tr("Save a screenshot"), keysOf(KeyAction::Screenshot));
    connect(shot, &QAction::triggered, this, [this] { screenshot(); });

    auto* sep = new QAction(&window);
    sep->setSeparator(true);
    window.addAction(sep);
    helpAct_ = newAction(window, tr("Help"), keysOf(KeyAction::Help));
    connect(helpAct_, &QAction::triggered, this, [this] { showHelp(!helpShown()); });
    QAction* about = newAction(window, tr("About Marovel"), {});
    connect(about, &QAction::triggered, this, &WindowKeys::showAbout);
    quit_ = newAction(window, tr("Quit"), keysOf(KeyAction::Quit));
    // Goes through the End button, so that both ways out run the same code.
    connect(quit_, &QAction::triggered, this, [this] { window_.endButton()->click(); });
    // Installed once quit_ is the last action; from here on eventFilter() keeps it there.
    window.installEventFilter(this);

    // Keys without an entry of their own in the menu (an action that is not shown takes no
    // keys, so these are shortcuts).
    carryTo(window);

    // A child of the window: it lies over the machine and is deleted with it.
    help_ = new QLabel(&window);
    help_->setObjectName(QStringLiteral("help"));
    help_->setTextFormat(Qt::RichText);
    // Opaque: a notice over the machine must not show through it.
    help_->setAutoFillBackground(true);
    help_->setStyleSheet(QStringLiteral("QLabel { background: rgb(0, 0, 16); color: white; "
                                        "padding: 8px; border: 1px solid rgb(90, 90, 130); }"));
    // Clicks pass through the overlay to what lies beneath, so the window's controls still answer
    // the mouse while the help is open.
    help_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide() keeps the label from appearing along with the window when that is first
    // shown.
    help_->hide();
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    // An action added after Quit (the data counter's) goes before it.
    if (watched == &window_ && event->type() == QEvent::ActionAdded && quit_ &&
        window_.actions().value(window_.actions().size() - 1) != quit_) {
        // Adding Quit again raises another ActionAdded event and so comes back into this filter,
        // but Quit is then last, the condition fails and the recursion ends. Without that test it
        // would go on for ever.
        window_.removeAction(quit_);
        window_.addAction(quit_);
    }
    // The event is only observed: the base class returns false, so the window still handles it.
    return QObject::eventFilter(watched, event);
}

// The constructor calls this for the machine window itself. Call it once for each window: a second
// set of shortcuts on the same keys would be ambiguous to Qt, and then none of them sends
// activated.
void WindowKeys::carryTo(QWidget& other) {
    for (const QKeySequence& k : keysOf(KeyAction::Escape)) {
        // Owned by the other window and gone with it. By default a shortcut answers while its
        // parent's window is active, so each window needs its own.
        auto* escape = new QShortcut(k, &other);
        connect(escape, &QShortcut::activated, this, &WindowKeys::escapePressed);
    }
    // V has no entry of its own in the menu (the volumes have), so it is a shortcut too.
    for (const QKeySequence& k : keysOf(KeyAction::Volume)) {
        auto* volume = new QShortcut(k, &other);
        connect(volume, &QShortcut::activated, this, [this] { sound_->stepVolume(); });
    }
    for (const QKeySequence& k : keysOf(KeyAction::Menu)) {
        auto* menu = new QShortcut(k, &other);
        connect(menu, &QShortcut::activated, this, &WindowKeys::showContextMenu);
    }
}

namespace {

// Both columns are escaped, since words such as "<" in a translation would otherwise be read as
// markup. The two texts go into one arg() call, which replaces both marks in a single pass, so a
// "%2" inside the left text is not filled in by the right one.
QString htmlTable(const QString& title, const std::vector<std::pair<QString, QString>>& rows) {
    QString html =
        QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b><table cellspacing=1>");
    for (const auto& [left, right] : rows)
        html += QStringLiteral("<tr><td><b>%1</b></td><td>&nbsp;%2</td></tr>")
                    .arg(left.toHtmlEscaped(), right.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace

// Runs at each opening, so the text is in the current language and the size is that of the window
// now.
void WindowKeys::placeHelp() {
    std::vector<std::pair<QString, QString>> keyRows, wordRows;
    for (const KeyEntry& k : keyTable())
        keyRows.emplace_back(k.keys, k.what);
    for (const GlossaryEntry& g : glossary())
        wordRows.emplace_back(g.word, g.meaning);
    // Kept apart from the words, because the narrow layout below uses the keys without them.
    const QString keys = htmlTable(tr("Keys"), keyRows);
    const QString foot =
        QStringLiteral("<br>") +
        tr("The machine plays by itself; the keys change only how it is shown.").toHtmlEscaped() +
        QStringLiteral("<br>") + tr("F1 or Escape closes this help.").toHtmlEscaped();
    // The keys beside the words of the board, so that it takes the window's breadth rather than
    // its lesser height; on a window too small for both, the keys alone.
    const QString both =
        QStringLiteral("<table cellspacing=0 width=\"100%\"><tr><td width=\"50%\">") + keys +
        QStringLiteral("</td><td>&nbsp;&nbsp;</td><td width=\"50%\">") +
        htmlTable(tr("Words"), wordRows) + foot + QStringLiteral("</td></tr></table>");
    // Leaves 6 pixels on each side once centred: a window of 640 by 480 gives room for 628 by 468,
    // and the overlay is moved to x = (640 - 628) / 2 = 6.
    const QSize room = window_.size() - QSize(12, 12);
    help_->setWordWrap(true);
    help_->setFixedWidth(room.width());
    // Its height as the text wants it, not as it was last placed.
    help_->setMinimumHeight(0);
    // Lifts the limit that setFixedHeight() left at the last opening, which would otherwise bear
    // on the measuring.
    help_->setMaximumHeight(QWIDGETSIZE_MAX);
    // The largest letter whose wrapped text is no taller than the window, down to a letter that
    // small screens still show.
    const auto fits = [&](const QString& html) {
        // The trial is made on the label itself, so the text and the last font tried stay in it:
        // the fitting size on success, 5 pixels on failure.
        help_->setText(html);
        QFont f = help_->font();
        // Tries nine sizes, from 13 down to 5, and stops at the first that fits, which is
        // therefore the largest.
        for (int pixels = 13; pixels >= 5; --pixels) {
            f.setPixelSize(pixels);
            help_->setFont(f);
            if (help_->heightForWidth(room.width()) <= room.height()) return true;
        }
        return false;
    };
    // The second call is made for its effect on the label, and its result is not needed: if even
    // the keys alone are too tall, they stay at 5 pixels and the next line limits the height to
    // the room.
    if (!fits(both)) fits(keys + foot);
    help_->setFixedHeight(std::min(room.height(), help_->heightForWidth(room.width())));
    // Centred, but never at a negative position, so the top left corner of the text stays in view
    // on a very small window.
    help_->move(std::max(0, (window_.width() - help_->width()) / 2),
                std::max(0, (window_.height() - help_->height()) / 2));
}

void WindowKeys::showHelp(bool shown) {
    if (shown) {
        // Laid out before it becomes visible, so it does not appear first with its old size or
        // text.
        placeHelp();
        help_->raise();
        // Help can be called from another window that carries the actions, while the overlay
        // belongs to this one; activating it brings the help forward and lets its shortcuts
        // answer.
        if (!window_.isActiveWindow()) window_.activateWindow();
    }
    help_->setVisible(shown);
}

void WindowKeys::escapePressed() {
    // One press closes one thing: with the help open, the hook is not called until the next press.
    if (helpShown()) {
        showHelp(false);
        return;
    }
    // Calling an empty std::function throws, so Escape does nothing until a hook is set.
    if (escape_) escape_();
}

// The folder set by setPicturesFolder() comes first, then the system's Pictures folder, then the
// home folder. A second picture within the same second gets "-2" before ".png", a third "-3".
QString WindowKeys::screenshot() {
    QString folder = pictures_;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    // Makes missing parent folders as well. If this fails, the save below fails too, and the
    // notice says so.
    QDir().mkpath(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString file = QDir(folder).filePath(QStringLiteral("marovel-%1.png").arg(stamp));
    // Never over an earlier picture of the same second.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(folder).filePath(QStringLiteral("marovel-%1-%2.png").arg(stamp).arg(n));
    const bool helpWasShown = helpShown();
    // grab() draws the window's children too, so the overlay is taken away for the picture and
    // then put back as it was. The result is announced only afterwards, so that this notice is not
    // in the image.
    help_->hide();
    const QImage image = window_.grab().toImage();
    help_->setVisible(helpWasShown);
    const bool saved = image.save(file, "PNG");
    window_.banner().sayFor(saved ? tr("Screenshot saved to %1").arg(file)
                                  : tr("The screenshot could not be written to %1").arg(file),
                            4000);
    // The empty string tells the caller that nothing was saved; the user has already been told by
    // the notice.
    if (!saved) return {};
    return file;
}

// The menu borrows the window's actions: adding them passes no ownership, so they outlive this
// local menu. exec() returns only once the menu is closed, which is why it can live on the stack.
void WindowKeys::showContextMenu() {
    QMenu menu(&window_);
    for (QAction* a : window_.actions())
        if (a->isVisible() || a->isSeparator()) menu.addAction(a);
    // Opened from the keyboard, the menu has no mouse position to go by, so it gets a fixed place:
    // for a window of 600 by 300, the point (300, 100). It opens over the machine window even when
    // the key was pressed in another one.
    menu.exec(window_.mapToGlobal(QPoint(window_.width() / 2, window_.height() / 3)));
}

void WindowKeys::noticeFlashingOnce() {
    // With Reduce flashing already on, it returns without marking the notice as shown, so a later
    // call with the option off can still show it.
    if (settings_.flashNoticeShown() || settings_.reduceFlashing()) return;
    window_.banner().sayFor(tr("The lights flash quickly: F (Reduce flashing) calms them. Sound "
                               "is off: S turns it on."),
                            15000);
    // After the notice: a settings file that cannot be written is said below it.
    settings_.setFlashNoticeShown(true);
}

void WindowKeys::showAbout() {
    // The message is rich text, so the version is escaped before it goes in. It is filled in after
    // tr(), which keeps the translated text the same for every version.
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
