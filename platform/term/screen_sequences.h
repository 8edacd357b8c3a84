// The sequences a full-screen program sends, from the terminal's terminfo
// entry; the common ANSI ones only where the entry cannot be loaded (and for
// placing the cursor, which a picture cannot do without).
#pragma once

#include <string>

#include "platform/term/terminfo.h"

namespace frontend {

class ScreenSequences {
public:
    explicit ScreenSequences(const std::string& terminal);

    // Without a terminfo entry: the common ANSI sequences.
    static const ScreenSequences& ansi();

    std::string alternate_on, alternate_off;  // smcup, rmcup
    std::string cursor_off, cursor_on;        // civis, cnorm
    std::string wrap_off, wrap_on;            // rmam, smam
    std::string plain;                        // sgr0
    std::string clear;                        // clear: blank, the cursor at the top left

    // cup, to a 0-based row and column.
    std::string cursor_to(int row, int col) const;
    // setab, for one of the terminal's indexed colours.
    std::string background(int colour) const;

    bool from_terminfo() const { return terminfo_.ok(); }

private:
    Terminfo terminfo_;
};

}  // namespace frontend
