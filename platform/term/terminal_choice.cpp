/*
 * Picks the name of the terminfo entry to drive the terminal with. TERM's entry must exist and
 * have cup; otherwise the result is empty and problem says why. When COLORTERM announces direct
 * colour that the entry lacks, entries of the same family are tried, with TERM itself as the
 * fallback.
 */
#include "platform/term/terminal_choice.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

namespace frontend {
namespace {

struct Entry {
    bool found = false;
    bool addressable = false;  // can place the cursor
    int colours = 0;
};

// Loads an entry only to inspect it and leaves curses' global cur_term as it was. Passing &error
// makes setupterm return on failure instead of ending the program.
Entry look_up(const std::string& name) {
    Entry e;
    int error = 0;
    TERMINAL* previous = cur_term;
    if (setupterm(name.c_str(), STDOUT_FILENO, &error) != OK) {
        set_curterm(previous);
        return e;
    }
    e.found = true;
    const char* cup = tigetstr("cup");
    // tigetstr returns -1 cast to a pointer for a name that is no string capability, and null for
    // an absent one.
    e.addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    e.colours = tigetnum("colors");
    TERMINAL* loaded = cur_term;
    // The previous terminal is put back first, so cur_term never points at the freed entry.
    set_curterm(previous);
    del_curterm(loaded);
    return e;
}

bool says_direct_colour(const char* colorterm) {
    return colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

}  // namespace

std::string choose_terminal(const char* term, const char* colorterm, std::string& problem) {
    if (!term || !*term) {
        problem = "TERM is not set";
        return {};
    }
    const std::string name = term;
    const Entry entry = look_up(name);
    if (!entry.found) {
        problem = "unknown terminal type \"" + name + "\"";
        return {};
    }
    if (!entry.addressable) {
        problem = "terminal \"" + name + "\" cannot place the cursor";
        return {};
    }
    if (entry.colours >= 0x1000000 || !says_direct_colour(colorterm)) return name;
    // xterm-256color gives the family xterm, so xterm-direct2 is tried, then xterm-direct; a name
    // without a hyphen is used whole.
    const std::string family = name.substr(0, name.find('-'));
    for (const char* suffix : {"-direct2", "-direct"}) {
        const std::string candidate = family + suffix;
        const Entry e = look_up(candidate);
        if (e.found && e.addressable && e.colours >= 0x1000000) return candidate;
    }
    return name;
}

}  // namespace frontend
