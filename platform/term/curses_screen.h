// The 80x25 console drawn through ncurses: only changed cells are sent, once
// per presentation, centred on black in a larger terminal.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/term/colours.h"

struct screen;  // ncurses' SCREEN

namespace frontend {

// The terminal cannot be driven; the program says so and ends with status 2.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CursesScreen {
public:
    // `name` is the program's name for the too-small message; `terminal`
    // the terminfo entry to use.
    CursesScreen(std::string name, const std::string& terminal, bool utf8);
    ~CursesScreen();
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Sends what changed since the last presentation, in one flush.
    void present(const dos::ConsoleView& view);

    // Takes the terminal's new size; the next present() repaints everything.
    void resized();

    // Around a child program that owns the terminal.
    void suspend();
    void resume();

    void beep();

    bool too_small() const { return too_small_; }
    ColourMode colour_mode() const { return mode_; }

private:
    struct Look {
        unsigned int attributes;  // ncurses attr_t
        int pair;
        bool hidden;
    };

    void set_up_colours();
    void lay_out();
    void draw_cell(int index, unsigned char ch, unsigned char attribute);
    void draw_message();
    void place_cursor(const dos::ConsoleView& view);

    std::string name_;
    bool utf8_;
    screen* screen_ = nullptr;
    ColourMode mode_ = ColourMode::mono;
    std::array<Look, 256> looks_{};
    int black_pair_ = 0;

    int rows_ = 0, cols_ = 0;      // terminal size
    int top_ = 0, left_ = 0;       // where the console's top-left cell is
    bool too_small_ = false;
    bool repaint_ = true;          // everything is drawn at the next present
    int cursor_ = -1;              // visibility last set with curs_set
    std::array<unsigned char, dos::screen_bytes> shown_{};
};

}  // namespace frontend
