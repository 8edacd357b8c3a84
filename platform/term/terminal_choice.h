// What the program takes the user's terminal to be, from its terminfo entry
// and the environment: one decision that the text and the pictures share.
#pragma once

#include <string>

namespace frontend {

// What the terminal can show, best first.
enum class ColourMode {
    direct,      // 24-bit colour, sent as ESC[38;2;R;G;Bm
    indexed256,  // xterm's 256 colours
    ansi16,      // the 16 ANSI colours, bright ones as colours 8-15
    ansi8,       // the 8 ANSI colours; bold may or may not brighten
    console,     // the Linux console: 8 colours, bold brightens, the CGA palette
    mono,
};

struct TerminalChoice {
    std::string entry;  // the terminfo entry to drive the terminal with: TERM
    ColourMode colours = ColourMode::mono;
    bool multiplexer = false;  // inside tmux or GNU screen
    std::string problem;       // why the terminal cannot be driven; empty when it can
};

// The choice for the terminal that `envp` (a NULL-ended environment)
// describes. Direct colour where the entry has it or COLORTERM says so
// ("truecolor", "24bit"; not inside GNU screen or on the console, which
// cannot show it); otherwise the entry's number of colours.
TerminalChoice choose_terminal(char** envp);

// The mode for an entry with `colours` colours (terminfo's number), and
// whether it can set them at all.
ColourMode colour_mode_for(bool has_colours, int colours);

// The value of `name` in `envp`, or nullptr.
const char* environment_value(char** envp, const char* name);

}  // namespace frontend
