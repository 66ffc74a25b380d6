// SPDX-FileCopyrightText: 2026 Marovel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The message over the machine on a clock of the test's own: a short notice stands over a long
// or lasting message for its time, then the one under it comes back for what is left of its own.
#include "view/message_banner.h"
#include "view_fixture.h"

namespace marovel::view::testing {
namespace {

class Banner : public WindowTest {
  protected:
    std::int64_t nowMs = 1'000'000;
    MessageBanner& banner() { return w->banner(); }
    void SetUp() override {
        WindowTest::SetUp();
        banner().setClock([this] { return nowMs; });
    }
    QString after(std::int64_t ms) {
        nowMs += ms;
        banner().refresh();
        return banner().isHidden() ? QStringLiteral("(none)") : banner().noticeText();
    }
};

TEST_F(Banner, aShortNoticeEndsAndTheLongMessageComesBack) {
    banner().sayFor(QStringLiteral("The settings cannot be saved"), 15'000);
    EXPECT_EQ(after(1000), QStringLiteral("The settings cannot be saved"));
    banner().sayFor(QStringLiteral("Sound on"), 2000);
    EXPECT_EQ(banner().noticeText(), QStringLiteral("Sound on"));
    EXPECT_EQ(after(1999), QStringLiteral("Sound on"));
    EXPECT_EQ(after(1), QStringLiteral("The settings cannot be saved")) << "back after the notice";
    EXPECT_EQ(after(11'999), QStringLiteral("The settings cannot be saved"));
    EXPECT_EQ(after(1), QStringLiteral("(none)")) << "gone at the end of its own 15 s";
}

TEST_F(Banner, messagesComeBackNewestFirstAndTheSameMessageIsOne) {
    banner().sayFor(QStringLiteral("History: a"), 15'000);
    banner().sayFor(QStringLiteral("Sound on"), 2000);
    banner().sayFor(QStringLiteral("Volume: loud"), 2000);
    EXPECT_EQ(after(2000), QStringLiteral("History: a")) << "both notices ended";
    banner().sayFor(QStringLiteral("Sound off"), 2000);
    banner().sayFor(QStringLiteral("History: a"), 15'000); // said again: on top, for 15 s more
    EXPECT_EQ(after(2000), QStringLiteral("History: a"));
    EXPECT_EQ(after(12'999), QStringLiteral("History: a"));
    EXPECT_EQ(after(1), QStringLiteral("(none)"));
}

TEST_F(Banner, aLastingMessageStaysUnderNoticesUntilItIsTakenAway) {
    banner().setNotice(QStringLiteral("The draw script has run out"));
    banner().sayFor(QStringLiteral("Reduce flashing on"), 2000);
    EXPECT_EQ(banner().noticeText(), QStringLiteral("Reduce flashing on"));
    EXPECT_EQ(after(2000), QStringLiteral("The draw script has run out"));
    EXPECT_EQ(after(3'600'000), QStringLiteral("The draw script has run out"));
    banner().setNotice({});
    EXPECT_EQ(after(0), QStringLiteral("(none)"));
}

} // namespace
} // namespace marovel::view::testing
