// The bytes that turn one symbol picture into another on the terminal: only
// the cells that look different, the cursor moved over the rest, colours set
// only where they change.
#pragma once

#include <string>
#include <vector>

#include "platform/term/picture/cell_pen.h"
#include "platform/term/picture/symbol_colours.h"

namespace frontend {

// `cursor` holds the sequence that moves the cursor to each of the `cols` x
// `rows` cells, row by row; `pen` the colours in force, and what sets them.
void append_changed_cells(std::string& out, const std::vector<SymbolCell>& was, const std::vector<SymbolCell>& now,
                          int cols, int rows, const std::vector<std::string>& cursor, CellPen& pen);

}  // namespace frontend
