// The bytes that turn one symbol picture into another on the terminal: only
// the cells that look different, the cursor moved over the rest, colours set
// only where they change.
#pragma once

#include <string>
#include <vector>

#include "platform/term/picture/cell_pen.h"
#include "platform/term/picture/frame_encoder.h"
#include "platform/term/picture/symbol_colours.h"
#include "platform/term/screen_sequences.h"

namespace frontend {

// `now` and `was` hold the cells of `at`, row by row; `pen` the colours in
// force, and what sets them.
void append_changed_cells(std::string& out, const std::vector<SymbolCell>& was, const std::vector<SymbolCell>& now,
                          const Placement& at, const ScreenSequences& sequences, CellPen& pen);

}  // namespace frontend
