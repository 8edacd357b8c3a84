/*
 * Feeds made-up environments to read_capabilities and compares the entry, colour mode, multiplexer
 * flag and usability it reports with a table. Each row holds a list of "NAME=value" strings, which
 * choose turns into the array form the function takes. The loop then checks the four results of
 * that row, with the row's variables as the failure label. Rows share no state, so one can be
 * added or moved without touching the others.
 */
#include "platform/term/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontend::ColourMode;

// Takes the list by value because envp needs writable char pointers: they point into this copy,
// which lives until the call has returned. An empty list gives an array with nothing but the
// closing null.
frontend::TerminalCapabilities choose(std::vector<std::string> env) {
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    // The array carries no length, so the null pointer marks its end, as in environ.
    envp.push_back(nullptr);
    return frontend::read_capabilities(envp.data());
}

// Gives EXPECT_STREQ words to compare, so a mismatch prints as "direct" against "256" and not as
// enumerator numbers. A new mode needs its own case here, or it shows as "?".
const char* name(ColourMode m) {
    switch (m) {
    case ColourMode::direct:
        return "direct";
    case ColourMode::indexed256:
        return "256";
    case ColourMode::ansi16:
        return "16";
    case ColourMode::ansi8:
        return "8";
    case ColourMode::console:
        return "console";
    case ColourMode::mono:
        return "mono";
    }
    return "?";
}

// One decision about the terminal, for text and pictures alike: TERM's own
// entry drives it, its colours are the entry's, direct colour where the entry
// or COLORTERM says so (not where GNU screen or the console cannot show it).
TEST(TerminalCapabilities, TheEntryItsColoursAndWhetherItCanBeDriven) {
    const struct {
        std::vector<std::string> env;
        const char* entry;
        ColourMode colours;
        bool multiplexer;
        // Expected to be true exactly when problem comes back empty; the wording of the problem is
        // not compared, only printed on a failure.
        bool usable;
    } cases[] = {
        {{"TERM=xterm-256color"}, "xterm-256color", ColourMode::indexed256, false, true},
        {{"TERM=xterm-256color", "COLORTERM=truecolor"}, "xterm-256color", ColourMode::direct, false, true},
        {{"TERM=xterm-256color", "COLORTERM=24bit"}, "xterm-256color", ColourMode::direct, false, true},
        {{"TERM=xterm-256color", "COLORTERM=yes"}, "xterm-256color", ColourMode::indexed256, false, true},
        {{"TERM=xterm-direct"}, "xterm-direct", ColourMode::direct, false, true},
        {{"TERM=xterm"}, "xterm", ColourMode::ansi8, false, true},
        {{"TERM=xterm-16color"}, "xterm-16color", ColourMode::ansi16, false, true},
        {{"TERM=screen", "COLORTERM=truecolor", "STY=1.pts-0.host"}, "screen", ColourMode::ansi8, true, true},
        {{"TERM=screen-256color"}, "screen-256color", ColourMode::indexed256, true, true},
        {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"}, "tmux-256color", ColourMode::indexed256, true, true},
        {{"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0", "COLORTERM=truecolor"},
         "tmux-256color",
         ColourMode::direct,
         true,
         true},
        {{"TERM=linux"}, "linux", ColourMode::console, false, true},
        {{"TERM=linux", "COLORTERM=truecolor"}, "linux", ColourMode::console, false, true},
        {{"TERM=vt100"}, "vt100", ColourMode::mono, false, true},
        {{"TERM=dumb"}, "dumb", ColourMode::mono, false, false},  // cannot place the cursor
        {{"TERM=no-such-terminal"}, "no-such-terminal", ColourMode::ansi16, false, false},
        {{"TERM="}, "", ColourMode::ansi16, false, false},
        {{}, "", ColourMode::ansi16, false, false},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& e : c.env) label += e + " ";
        const frontend::TerminalCapabilities t = choose(c.env);
        EXPECT_EQ(t.entry, c.entry) << label;
        EXPECT_STREQ(name(t.colours), name(c.colours)) << label;
        EXPECT_EQ(t.multiplexer, c.multiplexer) << label;
        EXPECT_EQ(t.problem.empty(), c.usable) << label << t.problem;
    }
}

}  // namespace
