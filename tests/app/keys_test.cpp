// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every key of the window, pressed in the machine window and again in the data counter: each
// does the same from either. The window is the program's own (machine window, its keys, its
// history panel with a real history in a scratch folder), offscreen, on the virtual clock.

#include "app/history_panel.h"
#include "app/options.h"
#include "app/session.h"
#include "app/window_assembly.h"
#include "machine/scripted_source.h"
#include "view/counter/counter_window.h"
#include "view/machine_window.h"
#include "view/play_controls.h"
#include "view/settings.h"
#include "view/sound.h"
#include "view/window_keys.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace marovel::app {
namespace {

// Drives the window with simulated key presses and clicks, then reads the effect back from the
// controls, the banner, the settings and the machine. In the parameterised tests the bool picks
// the window: target() brings it to the front and key() sends the press to whatever has the focus
// there. SetUp builds settings, window and assembly in that order and TearDown takes the last two
// down in reverse. The plain tests further down build their own window and WindowKeys, because
// they need a prepared settings file, a second launch or a certain order of construction.
class KeysFromEitherWindow : public ::testing::TestWithParam<bool> {
  protected:
    // Declared first and so destroyed last: the settings file, the history data and the pictures
    // all lie in this folder.
    QTemporaryDir dir;
    // Declared before the window that is built on it, so that it is destroyed after the window.
    ScriptedSource draws;
    std::unique_ptr<view::Settings> settings;
    std::unique_ptr<view::MachineWindow> w;
    std::unique_ptr<WindowAssembly> parts;
    // This pointer and panel are borrowed from parts. They are set in SetUp and must not be used
    // once TearDown has reset it.
    view::WindowKeys* keys = nullptr;
    HistoryPanel* panel = nullptr;

    void SetUp() override {
        settings = std::make_unique<view::Settings>(dir.filePath(QStringLiteral("marovel.conf")));
        w = std::make_unique<view::MachineWindow>(
            draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
        Options o;
        // Data and pictures are pointed into the scratch folder, so each test starts with an empty
        // history and picture folder of its own.
        o.dataDir = dir.filePath(QStringLiteral("data"));
        parts = std::make_unique<WindowAssembly>(*w, o, *settings, QStringLiteral("9.9"));
        keys = &parts->keys();
        panel = &parts->history();
        keys->setPicturesFolder(dir.filePath(QStringLiteral("Pictures")));
        w->show();
        // Keyboard focus depends on an active window. A failed ASSERT in SetUp makes GoogleTest
        // skip the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The assembly was built on the window, so it has to go first. The settings outlive both as a
    // later-destroyed member.
    void TearDown() override {
        parts.reset();
        w.reset();
    }

    // The window the keys are pressed in: the machine, or the open data counter.
    QWidget* target() {
        // A false parameter means the machine window, a true one the data counter.
        if (!GetParam()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
            return w.get();
        }
        // Runs before each press, so a counter closed by one key is opened again by the next
        // key(). A test that wants to see it closed must look before pressing anything else.
        if (!panel->counter().isVisible()) panel->counterAction()->setChecked(true);
        panel->counter().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&panel->counter()));
        return &panel->counter();
    }
    // The press goes to the focused widget when that belongs to the target window, as a real one
    // would, so a focused button gets its chance to take the key first. Without such a widget the
    // window itself receives it.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* t = target();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == t ? focus : t, k, mods);
    }
};

TEST_P(KeysFromEitherWindow, playKeysSteerTheRun) {
    w->startButton()->click(); // play has begun: Space pauses
    key(Qt::Key_Space);
    EXPECT_TRUE(w->controls().paused());
    key(Qt::Key_Space);
    EXPECT_FALSE(w->controls().paused());
    // Plus and Minus are checked as a pair: one step up from X1 to X2, then one step back.
    key(Qt::Key_Plus);
    EXPECT_EQ(w->controls().speed(), view::Speed::X2);
    key(Qt::Key_Minus);
    EXPECT_EQ(w->controls().speed(), view::Speed::X1);
    key(Qt::Key_N);
    EXPECT_EQ(w->controls().skipping(), view::PlayControls::Skip::Reach);
    // Pressed while the skip to a reach is still set: the new aim has to replace the old one.
    key(Qt::Key_J);
    EXPECT_EQ(w->controls().skipping(), view::PlayControls::Skip::Jackpot);
}

TEST_P(KeysFromEitherWindow, helpOpensWithF1OrQuestionMarkAndEscapeClosesItThenTheCounter) {
    key(Qt::Key_F1);
    EXPECT_TRUE(keys->helpShown());
    // It lists every key of the table.
    for (const view::KeyEntry& k : view::keyTable())
        EXPECT_TRUE(keys->helpOverlay()->text().contains(k.keys.toHtmlEscaped()))
            << k.keys.toStdString();
    key(Qt::Key_F1);
    EXPECT_FALSE(keys->helpShown());
    // Sent with Shift, as a keyboard does on which the question mark is a shifted key.
    key(Qt::Key_Question, Qt::ShiftModifier);
    EXPECT_TRUE(keys->helpShown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(keys->helpShown());
    // Escape closes one layer at a time: the press that closed the help must have left the counter
    // open, and a further one closes it. From the machine window there is no second layer to
    // check.
    if (GetParam()) {
        ASSERT_TRUE(panel->counter().isVisible());
        key(Qt::Key_Escape);
        EXPECT_FALSE(panel->counter().isVisible()) << "Escape closes the counter";
    }
}

TEST_P(KeysFromEitherWindow, dOpensAndClosesTheCounter) {
    // In the counter's case key() opens the counter before it sends D, so it counts as open
    // although it is still hidden at this point. D then closes it there, and opens it from the
    // machine window.
    const bool wasOpen = panel->counter().isVisible() || GetParam();
    key(Qt::Key_D);
    EXPECT_EQ(panel->counter().isVisible(), !wasOpen);
}

TEST_P(KeysFromEitherWindow, fReducesFlashingAndItIsRemembered) {
    key(Qt::Key_F);
    EXPECT_EQ(w->banner().noticeText(), QStringLiteral("Reduce flashing on"));
    EXPECT_TRUE(w->reduceFlashing());
    EXPECT_TRUE(settings->reduceFlashing());
    // A second Settings object on the same path has to give the same answer, which shows that the
    // value is not held by the first object alone.
    EXPECT_TRUE(view::Settings(dir.filePath(QStringLiteral("marovel.conf"))).reduceFlashing());
    key(Qt::Key_F);
    EXPECT_EQ(w->banner().noticeText(), QStringLiteral("Reduce flashing off"));
    EXPECT_FALSE(w->reduceFlashing());
    EXPECT_FALSE(settings->reduceFlashing());
}

TEST_P(KeysFromEitherWindow, sTurnsTheSoundOnAndVStepsItsVolumeBothRemembered) {
    // The steps below count on this: the first S must turn the sound on, not off.
    ASSERT_FALSE(keys->sound().on()) << "off at the first launch";
    key(Qt::Key_S);
    EXPECT_TRUE(keys->sound().on());
    EXPECT_TRUE(settings->soundOn());
    const int step = keys->sound().volumeStep();
    key(Qt::Key_V);
    // The volume has three steps, 0 to 2, and wraps: from 2 it goes to (2 + 1) % 3 = 0. Reckoning
    // from the step read above keeps the test free of the default volume.
    EXPECT_EQ(keys->sound().volumeStep(), (step + 1) % 3);
    EXPECT_EQ(settings->soundVolume(), (step + 1) % 3);
    key(Qt::Key_S);
    EXPECT_FALSE(keys->sound().on());
    EXPECT_FALSE(settings->soundOn());
}

TEST_P(KeysFromEitherWindow, f12SavesTheMachineAsATimeStampedPicture) {
    key(Qt::Key_F12);
    const QStringList shots =
        QDir(dir.filePath(QStringLiteral("Pictures"))).entryList({QStringLiteral("marovel-*.png")});
    // An ASSERT, because shots[0] is read next and needs an entry.
    ASSERT_EQ(shots.size(), 1);
    // The whole name must match: eight digits, a hyphen, six digits. The wildcard of the listing
    // above is looser and would let other endings through.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^marovel-\d{8}-\d{6}\.png$)"))
                    .match(shots[0])
                    .hasMatch())
        << shots[0].toStdString();
    const QImage shot(QDir(dir.filePath(QStringLiteral("Pictures"))).filePath(shots[0]));
    // The window's size is in logical pixels and the picture's in device pixels: 400 by 300 at a
    // ratio of 2 gives 800 by 600. The machine window is expected even when F12 is pressed in the
    // counter.
    EXPECT_EQ(shot.size(), w->size() * w->devicePixelRatio()) << "the machine window, whole";
    key(Qt::Key_F12);
    // The same wildcard is used again so that a second picture with a longer name is found too;
    // what counts is that there are two files.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Pictures")))
                  .entryList({QStringLiteral("marovel-*.png")})
                  .size(),
              2)
        << "a second shot in the same second never replaces the first";
}

TEST_P(KeysFromEitherWindow, shiftF10AndTheMenuKeyOpenTheContextMenuWithStartHelpAboutQuit) {
    for (Qt::Key k : {Qt::Key_F10, Qt::Key_Menu}) {
        QWidget* t = target();
        QStringList entries;
        // The menu runs a loop of its own: look at it from there, then close it.
        QTimer poll;
        poll.setInterval(10);
        // keyClick below does not come back while the menu is open, so the entries have to be read
        // from this timer, which the menu's own loop keeps firing.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // There is no popup until the menu has opened; the timer then simply tries again after
            // 10 ms.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* a : menu->actions())
                    entries << a->text();
                // Closing the menu ends its loop and lets keyClick return. The texts are copied
                // before that.
                menu->close();
                poll.stop();
            }
        });
        poll.start();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == t ? focus : t, k,
                        k == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        // Needed when no menu appeared, since the timer would otherwise still be running.
        poll.stop();
        // An empty list means that no menu was seen, and first() and last() need an entry.
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.first(), QStringLiteral("Start")) << entries.join(", ").toStdString();
        EXPECT_EQ(entries.last(), QStringLiteral("Quit")) << entries.join(", ").toStdString();
        // A missing entry has index -1 and would pass this comparison; the loop below is what
        // proves that Data counter is there.
        EXPECT_LT(entries.indexOf(QStringLiteral("Data counter")),
                  entries.indexOf(QStringLiteral("Quit")));
        // For the remaining entries presence is enough, so they may be reordered between Start and
        // Quit without breaking the test.
        for (const char* want : {"Start", "Help", "About Marovel", "Quit", "Reduce flashing",
                                 "Save a screenshot", "Pause", "Data counter"})
            EXPECT_TRUE(entries.contains(QString::fromUtf8(want)))
                << want << " missing from " << entries.join(", ").toStdString();
    }
}

TEST_P(KeysFromEitherWindow, ctrlQQuitsAsEndDoes) {
    bool ended = false;
    QObject::connect(w.get(), &view::MachineWindow::ended, [&] { ended = true; });
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(ended);
    // The signal alone is not enough: the machine behind the window must be closed as well.
    EXPECT_TRUE(w->machine().closed());
}

// The help holds every word of the README's glossary, is opaque, and lies whole in the window at
// every size the window is drawn at (a scale-2 desktop on 1366x768 draws it at about half).
TEST(Help, holdsTheReadmeGlossaryAndLiesWholeInTheWindow) {
    QFile readme(QStringLiteral(MAROVEL_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    QStringList words;
    bool inGlossary = false;
    // Reads the table by its bars. The row starting with Word opens it, the dashed row is passed
    // over, and the first line without a leading bar ends it. In a row such as "| Reach | ... |"
    // section 0 is the empty text before the first bar, so section 1 is the word.
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("| Word |")))
            inGlossary = true;
        else if (inGlossary && !line.startsWith(QLatin1Char('|')))
            break;
        else if (inGlossary && !line.startsWith(QStringLiteral("|---")))
            words << line.section(QLatin1Char('|'), 1, 1).trimmed();
    }
    // Without this a renamed table heading would leave the list empty, and the word checks below
    // would pass without testing anything.
    ASSERT_GE(words.size(), 5) << "the README's glossary";
    QTemporaryDir dir;
    view::Settings settings(dir.filePath(QStringLiteral("marovel.conf")));
    ScriptedSource draws;
    view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
    view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
    w.show();
    for (qreal scale : {1.0, 0.75, 0.5}) {
        SCOPED_TRACE(scale);
        // The scale is set while the help is hidden, and the help is hidden again at the end of
        // each round, so it is opened afresh at every size.
        w.setDrawScale(scale);
        keys.showHelp(true);
        QLabel* help = keys.helpOverlay();
        // The help's text is HTML, so a word is looked up in its escaped form: an ampersand stands
        // there as &amp;.
        for (const QString& word : words)
            EXPECT_TRUE(help->text().contains(word.toHtmlEscaped())) << word.toStdString();
        EXPECT_TRUE(w.rect().contains(help->geometry())) << "inside the window";
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // lower label would cut off its last lines.
        EXPECT_GE(help->height(), help->heightForWidth(help->width())) << "nothing cut off";
        const QImage shot = help->grab().toImage();
        // The sample is taken in the middle of the third row below the top one, near the edge of
        // the label. An alpha of 255 means that nothing behind it shines through.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, 3).alpha(), 255) << "opaque";
        keys.showHelp(false);
    }
}

// Enter on a focused Start begins play, as ever; the focus then moves on to End, and neither Return
// nor keypad Enter there ends the program (a click still does).
TEST(EnterOnEnd, neitherReturnNorKeypadEnterEndsPlay) {
    QTemporaryDir dir;
    view::Settings settings(dir.filePath(QStringLiteral("marovel.conf")));
    ScriptedSource draws;
    view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
    view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
    bool ended = false;
    QObject::connect(&w, &view::MachineWindow::ended, [&] { ended = true; });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.startButton()->setFocus();
    QTest::keyClick(w.startButton(), Qt::Key_Return);
    ASSERT_FALSE(w.shown().startEnabled) << "Enter on Start begins play";
    // The focus is put on End explicitly, so the presses below test that button wherever Start
    // left the focus.
    w.endButton()->setFocus();
    // Qt has separate codes for Return and keypad Enter, and the latter carries the keypad
    // modifier. The modifiers are spelled out as KeyboardModifiers so that both pairs have one
    // type, which the list needs.
    for (auto [key, mods] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
        QTest::keyClick(w.endButton(), key, mods);
        EXPECT_FALSE(ended) << "key " << key;
        EXPECT_FALSE(w.machine().closed());
    }
    // A focused push button normally takes Space as a click, which here would end the program; the
    // key has to pause instead.
    QTest::keyClick(w.endButton(), Qt::Key_Space);
    EXPECT_TRUE(w.controls().paused()) << "Space on End pauses";
    EXPECT_FALSE(ended);
    // Also shows that the ended connection works, without which the checks for false above would
    // prove nothing.
    QTest::mouseClick(w.endButton(), Qt::LeftButton);
    EXPECT_TRUE(ended) << "a click ends at once";
}

// The first launch says, in one line over the machine and without stopping play, that the lights
// flash and what calms them; the next launch, or one with the setting on, says nothing.
TEST(FlashNotice, showsOnceAtTheFirstLaunchOnly) {
    QTemporaryDir dir;
    // One path for both launches. The objects of a launch are destroyed at the end of its round,
    // so the second can know of the first only through the settings.
    const QString conf = dir.filePath(QStringLiteral("marovel.conf"));
    for (int launch = 1; launch <= 2; ++launch) {
        view::Settings settings(conf);
        ScriptedSource draws;
        view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
        view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
        w.show();
        w.startButton()->click();
        keys.noticeFlashingOnce();
        const QLabel* notice = &w.banner();
        if (launch == 1) {
            EXPECT_TRUE(notice->isVisible());
            EXPECT_TRUE(notice->text().contains(QStringLiteral("Reduce flashing")));
            // With a line height of 16 the limit is 2 * 16 + 4 = 36, too little for two lines with
            // more than 4 pixels of margin.
            EXPECT_LT(notice->height(), 2 * notice->fontMetrics().height() + 4) << "one line";
            EXPECT_TRUE(w.machine().timers().enabled(TimerId::Timer8)) << "play goes on";
        } else {
            EXPECT_FALSE(notice->isVisible()) << "launch " << launch;
        }
    }
    view::Settings settings(conf);
    // The notice is marked as not shown again, so that Reduce flashing is the one thing left that
    // can keep it away.
    settings.setFlashNoticeShown(false);
    settings.setReduceFlashing(true);
    ScriptedSource draws;
    view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
    view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
    keys.noticeFlashingOnce();
    EXPECT_TRUE(w.reduceFlashing()) << "the remembered setting is taken at launch";
    // This window is not shown, and isVisible() is false for a child of such a window in any case.
    // isHidden() tells whether the banner itself was asked to appear.
    EXPECT_TRUE(w.banner().isHidden()) << "no notice when the lights are calmed";
}

// A hand-edited value a setting cannot take is named once at launch, on stderr and over the
// machine, and reads as its default: the sound stays off.
TEST(UnreadableSettings, aValueThatIsNoBooleanIsSaidOnceAndReadsAsTheDefault) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marovel.conf"));
    {
        // The inner block closes the file, and so writes it out, before Settings reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One bad value beside a good one: the group and key together give the name view/soundOn
        // that the message must carry.
        f.write("[view]\nsoundOn=banana\nsoundVolume=2\n");
    }
    view::Settings settings(path);
    ScriptedSource draws;
    view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
    ::testing::internal::CaptureStderr();
    tellUnreadableSettings(w, settings);
    // Built while stderr is still captured, so a second complaint while the keys take up the
    // settings would be counted too.
    view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("view/soundOn=banana"), std::string::npos) << printed;
    EXPECT_TRUE(w.banner().noticeText().contains(QStringLiteral("view/soundOn=banana")));
    EXPECT_FALSE(keys.sound().on()) << "banana is not on";
    EXPECT_EQ(keys.sound().volumeStep(), 2) << "the readable value next to it is kept";
}

// A settings file that cannot be written (its folder would lie under a plain file, which stops
// root too) is said once in the run: one line on stderr, and over the machine below the notice
// of the first launch. Play goes on, and what was set holds until the end of the run.
TEST(UnwritableSettings, areSaidOnceAndPlayGoesOn) {
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path runs through the plain file made above, so its folder cannot be created.
    view::Settings settings(dir.filePath(QStringLiteral("file/conf/marovel.conf")));
    ScriptedSource draws;
    view::MachineWindow w(draws, view::WindowOptions{view::ClockMode::Virtual, {}, {}});
    // Set up before WindowKeys and the first notice, so that the first failed write already finds
    // someone to report it.
    tellUnwritableSettings(w, settings);
    view::WindowKeys keys(w, settings, QStringLiteral("9.9"));
    w.show();
    w.startButton()->click();

    ::testing::internal::CaptureStderr();
    keys.noticeFlashingOnce();
    QCoreApplication::processEvents(); // the file is written once the event loop runs
    // Kept now, because switching Reduce flashing below puts a notice of its own on the banner.
    const QString said = w.banner().noticeText();
    // Two more changes that cannot be saved. The single line expected on stderr shows that the
    // failure is not reported again for them.
    keys.reduceFlashingAction()->trigger();
    settings.setGeometry(view::Settings::Window::Counter, QRect(10, 20, 400, 500));
    QCoreApplication::processEvents();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find(settings.fileName().toStdString()), std::string::npos) << printed;
    EXPECT_TRUE(said.contains(QStringLiteral("Reduce flashing"))) << "the first launch's notice";
    EXPECT_TRUE(said.contains(settings.fileName())) << said.toStdString();
    EXPECT_TRUE(w.banner().isVisible());
    // These values come from the Settings object in memory, which has to keep them although the
    // file was not written.
    EXPECT_TRUE(settings.flashNoticeShown());
    EXPECT_TRUE(settings.reduceFlashing());
    EXPECT_EQ(settings.geometry(view::Settings::Window::Counter), QRect(10, 20, 400, 500));
    EXPECT_TRUE(w.reduceFlashing());
    EXPECT_TRUE(w.machine().timers().enabled(TimerId::Timer8)) << "play goes on";
}

// Bool() runs each test of the fixture with false and with true; the lambda turns the parameter
// into a readable ending for the test's name.
INSTANTIATE_TEST_SUITE_P(Window, KeysFromEitherWindow, ::testing::Bool(), [](const auto& param) {
    return param.param ? std::string("FromTheDataCounter") : std::string("FromTheMachine");
});

} // namespace
} // namespace marovel::app
