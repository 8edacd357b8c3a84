/*
 * Gathers what the terminal can do into one value, from the environment passed in and the terminfo
 * entry that TERM names. Multiplexer and console are settled first, because they limit both direct
 * colour and the image protocols. A missing entry or one without cup sets problem but does not
 * stop the reading, so the caller still gets a usable colour mode.
 */
#include "platform/term/terminal_capabilities.h"

#include <cstring>

#include "platform/term/key_reader.h"

namespace frontend {
namespace {

bool starts_with(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

bool says_direct_colour(const char* colorterm) {
    return colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

}  // namespace

// Rounds down to the nearest mode, so 88 colours count as ansi16; an entry that cannot set colours
// is mono whatever its number.
ColourMode colour_mode_for(bool has_colours, int colours) {
    if (!has_colours || colours < 8) return ColourMode::mono;
    if (colours >= 0x1000000) return ColourMode::direct;
    if (colours >= 256) return ColourMode::indexed256;
    if (colours >= 16) return ColourMode::ansi16;
    return ColourMode::ansi8;
}

const char* environment_value(char** envp, const char* name) {
    const std::size_t n = std::strlen(name);
    // The '=' must follow the name directly, so that TERM does not match TERMINFO=. The first
    // match wins.
    for (char** e = envp; e && *e; ++e)
        if (std::strncmp(*e, name, n) == 0 && (*e)[n] == '=') return *e + n + 1;
    return nullptr;
}

TerminalCapabilities read_capabilities(char** envp, ImageDetector images) {
    TerminalCapabilities c;
    const char* term = environment_value(envp, "TERM");
    const char* tmux = environment_value(envp, "TMUX");
    const char* sty = environment_value(envp, "STY");
    c.tmux = tmux && *tmux;
    // TERM may begin with "screen" inside tmux too, so the name counts only when TMUX is unset or
    // empty.
    c.gnu_screen = (sty && *sty) || (!c.tmux && starts_with(term, "screen"));
    c.console = starts_with(term, "linux");
    c.multiplexer = c.tmux || c.gnu_screen || starts_with(term, "tmux");
    c.entry = term ? term : "";
    c.escape_delay = escape_delay(environment_value(envp, "ESCDELAY"));
    c.terminfo = std::make_shared<const Terminfo>(c.entry);
    const Terminfo& ti = *c.terminfo;
    int colours = 0;
    bool has_colours = false;
    bool direct = false;
    if (ti.ok()) {
        if (ti.raw("cup").empty()) c.problem = "terminal \"" + c.entry + "\" cannot place the cursor";
        colours = ti.number("colors");
        has_colours = !ti.raw("setaf").empty() && !ti.raw("setab").empty();
        direct = ti.flag("RGB") || ti.flag("Tc");
    } else {
        c.problem = c.entry.empty() ? "TERM is not set" : "unknown terminal type \"" + c.entry + "\"";
        // No entry: a picture program still draws, in what the name and the environment tell.
        has_colours = true;
        colours = c.console ? 8 : 16;
    }
    if (says_direct_colour(environment_value(envp, "COLORTERM")) && !c.gnu_screen && !c.console) direct = true;
    // Direct colour replaces the entry's number, but without setaf and setab the result is still
    // mono.
    c.colours = colour_mode_for(has_colours, direct ? 0x1000000 : colours);
    // Only the indexed modes become console; mono and an entry's own direct colour stay.
    if (c.console && c.colours != ColourMode::mono && c.colours != ColourMode::direct) c.colours = ColourMode::console;
    if (images && !c.multiplexer && c.colours != ColourMode::console && c.colours != ColourMode::mono)
        c.images = images(envp);
    return c;
}

}  // namespace frontend
