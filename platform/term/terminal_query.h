// Asking the terminal what the environment does not tell: the primary device
// attributes (sixels: 4) and the size of a cell in pixels. The device
// attributes are asked last: every terminal answers them, and in order, so
// their answer ends the wait; one that answers nothing costs the deadline,
// once. Bytes that are no answer are keys typed meanwhile: they are kept for
// the key reader, and no answer ever reaches it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/term/terminal_capabilities.h"

namespace frontend {

struct TerminalAnswers {
    bool attributes = false;  // the device attributes came
    bool sixel = false;
    int cell_width_px = 0, cell_height_px = 0;
    int area_width_px = 0, area_height_px = 0;  // the text area (CSI 14 t)
    std::string typed;                          // what was not an answer
};

// Takes the terminal's bytes as they come; done() once the device attributes are in.
class AnswerReader {
public:
    void feed(std::string_view bytes);
    // At the deadline: a partial sequence counts as typed.
    void finish();
    bool done() const { return answers_.attributes; }
    const TerminalAnswers& answers() const { return answers_; }

private:
    void take(const std::string& sequence);
    TerminalAnswers answers_;
    std::string partial_;
};

// The queries: CSI 16 t and CSI 14 t for the cell size when `cell_size`, then DA1.
std::string terminal_queries(bool cell_size);

// Sends the queries to `output` and reads `input` (raw, the same terminal)
// until the answer to the last or `wait` has passed.
TerminalAnswers ask_terminal(int input, int output, bool cell_size, std::chrono::milliseconds wait);

// What the answers add to `terminal`, whose text area is `cols` x `rows` cells.
void add_answers(TerminalCapabilities& terminal, const TerminalAnswers& answers, int cols, int rows);

}  // namespace frontend
