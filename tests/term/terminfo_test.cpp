#include "platform/term/terminfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/term/screen_sequences.h"

namespace {

TEST(Terminfo, ReadsCapabilities) {
    const frontend::Terminfo ti("xterm-256color");
    ASSERT_TRUE(ti.ok());
    EXPECT_EQ(ti.number("colors"), 256);
    EXPECT_EQ(ti.format("cup", 4, 9), "\x1b[5;10H");
    EXPECT_EQ(ti.string("civis"), "\x1b[?25l");
    EXPECT_TRUE(ti.flag("am"));
    EXPECT_EQ(ti.string("no-such-capability"), "");
    EXPECT_FALSE(frontend::Terminfo("no-such-terminal").ok());
    EXPECT_FALSE(frontend::Terminfo("").ok());  // not curses' "unknown" nor TERM
}

// Two descriptions loaded at once each answer from their own, also after the
// other has gone.
TEST(Terminfo, SeveralDescriptionsAtOnceKeepTheirOwnCapabilities) {
    const frontend::Terminfo xterm("xterm-256color");
    auto vt52 = std::make_unique<frontend::Terminfo>("vt52");
    ASSERT_TRUE(xterm.ok());
    ASSERT_TRUE(vt52->ok());
    EXPECT_EQ(vt52->format("cup", 4, 9), "\x1bY$)");
    EXPECT_EQ(xterm.format("cup", 4, 9), "\x1b[5;10H");
    EXPECT_EQ(vt52->number("colors"), -1);
    EXPECT_EQ(xterm.number("colors"), 256);
    vt52.reset();
    EXPECT_EQ(xterm.format("cup", 0, 0), "\x1b[1;1H");
    EXPECT_EQ(xterm.number("colors"), 256);
}

// The screen's sequences come from the entry, with nothing for what it lacks;
// the common ANSI ones stand in only where there is no entry.
TEST(ScreenSequences, TakeTheEntrysStringsAndTheCommonOnesOnlyWithout) {
    const frontend::ScreenSequences linux_console(std::make_shared<frontend::Terminfo>("linux"));
    EXPECT_TRUE(linux_console.from_terminfo());
    EXPECT_EQ(linux_console.clear, "\x1b[H\x1b[J");
    EXPECT_EQ(linux_console.cursor_off, "\x1b[?25l\x1b[?1c");
    EXPECT_EQ(linux_console.alternate_on, "");  // the console has no alternate screen: nothing to send
    const frontend::ScreenSequences vt52(std::make_shared<frontend::Terminfo>("vt52"));
    EXPECT_EQ(vt52.cursor_to(0, 0), "\x1bY  ");
    const frontend::ScreenSequences& none = frontend::ScreenSequences::ansi();
    EXPECT_FALSE(none.from_terminfo());
    EXPECT_EQ(none.clear, "\x1b[H\x1b[2J");
    EXPECT_EQ(none.cursor_to(4, 9), "\x1b[5;10H");
    EXPECT_EQ(none.background(16), "\x1b[48;5;16m");
}

}  // namespace
