// Which terminfo entry to drive the terminal with.
#pragma once

#include <string>

namespace frontend {

// TERM, or, when COLORTERM says the terminal has direct colour but TERM's
// entry does not, a direct-colour entry of the same family ("xterm-256color"
// -> "xterm-direct2" or "xterm-direct"). Empty when TERM has no usable
// entry; `problem` then says why.
std::string choose_terminal(const char* term, const char* colorterm, std::string& problem);

}  // namespace frontend
