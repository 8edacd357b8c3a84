#include "platform/term/terminal_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalChoice, PicksTheEntryToDriveTheTerminalWith) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* chosen;  // "" when the terminal cannot be used
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, "xterm-256color"},
        {"xterm-256color", "truecolor", "xterm-direct2"},  // direct colour, in a form terminals agree on
        {"xterm-256color", "24bit", "xterm-direct2"},
        {"xterm-256color", "yes", "xterm-256color"},
        {"xterm-direct", "truecolor", "xterm-direct"},  // already direct colour
        {"linux", "truecolor", "linux"},                // no direct entry of that family
        {"vt100", nullptr, "vt100"},
        {"dumb", nullptr, ""},  // cannot place the cursor
        {"no-such-terminal", nullptr, ""},
        {"", nullptr, ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(frontend::choose_terminal(c.term, c.colorterm, problem), c.chosen)
            << (c.term ? c.term : "(unset)") << " " << (c.colorterm ? c.colorterm : "");
        EXPECT_EQ(problem.empty(), *c.chosen != '\0') << problem;
    }
}

TEST(TerminalChoice, ReadsCapabilities) {
    const frontend::Terminfo ti("xterm-256color");
    ASSERT_TRUE(ti.ok());
    EXPECT_EQ(ti.number("colors"), 256);
    EXPECT_EQ(ti.format("cup", 4, 9), "\x1b[5;10H");
    EXPECT_EQ(ti.string("civis"), "\x1b[?25l");
    EXPECT_TRUE(ti.flag("am"));
    EXPECT_EQ(ti.string("no-such-capability"), "");
    EXPECT_FALSE(frontend::Terminfo("no-such-terminal").ok());
}

}  // namespace
