// The one writer of cursor, colour and screen sequences for both terminal
// front ends: the terminal's terminfo strings (from the entry the
// capabilities loaded, never loaded again), and the common ANSI forms only
// where there is no entry (and for placing the cursor, which a picture cannot
// do without). Appending forms run per cell and do no formatting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/term/terminfo.h"

namespace frontend {

class ScreenSequences {
public:
    // `terminfo` as the capabilities loaded it (may be not ok(): ANSI forms then).
    explicit ScreenSequences(std::shared_ptr<const Terminfo> terminfo);

    // Without a terminfo entry: the common ANSI sequences.
    static const ScreenSequences& ansi();

    std::string alternate_on, alternate_off;  // smcup, rmcup
    std::string cursor_off, cursor_on;        // civis, cnorm
    std::string cursor_solid;                 // cvvis, else cnorm
    std::string wrap_off, wrap_on;            // rmam, smam
    std::string plain;                        // sgr0
    std::string clear;                        // clear: blank, the cursor at the top left
    std::string erase_line;                   // el: erase to the end of the line
    std::string bell;                         // bel
    std::string bold, blink, reverse;         // bold, blink, rev
    std::string index, reverse_index;         // ind, ri

    // cup, to a 0-based row and column.
    std::string cursor_to(int row, int col) const;
    void append_cursor_to(std::string& out, int row, int col) const;
    // cuf, `count` columns forward; empty when the terminal has none.
    std::string forward(int count) const;
    void append_forward(std::string& out, int count) const;
    bool can_forward() const { return has_cuf_; }
    // csr, a scroll region of 0-based rows; empty when the terminal has none.
    std::string region(int top, int bottom) const;
    bool can_set_region() const { return has_csr_; }
    // il/il1 and dl/dl1, `count` lines; empty when the terminal has neither form.
    std::string insert_lines(int count) const;
    std::string delete_lines(int count) const;
    // setaf and setab, for one of the terminal's indexed colours.
    std::string foreground(int colour) const;
    std::string background(int colour) const;
    // Direct colour in the semicolon form every terminal that has it reads
    // (terminfo's direct entries use the colon form, which many do not); a
    // colour of -1 is left as it is.
    static void append_direct(std::string& out, long fg, long bg);
    // Reports of mouse buttons and the wheel on and off: the entry's XM, else
    // xterm's where the entry has kmous; empty where it has neither.
    std::string mouse_on() const;
    std::string mouse_off() const;

    const Terminfo& terminfo() const { return *terminfo_; }
    bool from_terminfo() const { return terminfo_->ok(); }

private:
    std::string lines(const char* one, const char* many, int count) const;

    std::shared_ptr<const Terminfo> terminfo_;
    bool ansi_cup_ = true;  // cup is the common ANSI form: appended without terminfo
    bool ansi_cuf_ = true;
    bool ansi_csr_ = true;
    bool has_cuf_ = true;
    bool has_csr_ = true;
};

}  // namespace frontend
