// What the user's terminal can do, read once at the start from its terminfo
// entry and the environment: one value that the text and the picture front
// ends share. Reading it never touches the process's own environment or
// descriptors: the caller passes them in.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/term/terminfo.h"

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

// The image protocols a terminal has, as the environment tells them.
struct ImageProtocols {
    bool kitty = false;
    bool iterm2 = false;
    bool sixel = false;
};
using ImageDetector = ImageProtocols (*)(char** envp);

struct TerminalCapabilities {
    std::string entry;                         // the terminfo entry to drive the terminal with: TERM
    std::shared_ptr<const Terminfo> terminfo;  // that entry, loaded once; not ok() when there is none
    ColourMode colours = ColourMode::mono;
    bool tmux = false;
    bool gnu_screen = false;
    bool multiplexer = false;  // inside tmux or GNU screen
    bool console = false;      // the Linux console
    ImageProtocols images;     // never inside a multiplexer, nor on the console
    int cell_width_px = 0;     // a cell's size in pixels; 0 when not known
    int cell_height_px = 0;
    std::chrono::milliseconds escape_delay{150};  // ESCDELAY, or the default
    std::string problem;                          // why the terminal cannot be driven; empty when it can
};

// The capabilities of the terminal that `envp` (a NULL-ended environment)
// describes. Direct colour where the entry has it or COLORTERM says so
// ("truecolor", "24bit"; not inside GNU screen or on the console, which
// cannot show it); otherwise the entry's number of colours. `images`, when
// given, tells the image protocols from the environment.
TerminalCapabilities read_capabilities(char** envp, ImageDetector images = nullptr);

// The mode for an entry with `colours` colours (terminfo's number), and
// whether it can set them at all.
ColourMode colour_mode_for(bool has_colours, int colours);

// The value of `name` in `envp`, or nullptr.
const char* environment_value(char** envp, const char* name);

}  // namespace frontend
