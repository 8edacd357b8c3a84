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

}  // namespace
