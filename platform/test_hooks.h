// What tests may see and set of the stand-in PC beyond what a program uses.
#pragma once

#include <cstddef>
#include <functional>

namespace dos {

// Puts the console back into its power-on state: blank screen in light grey
// on black, full-screen window, cursor at the top left, normal cursor.
void reset_console();
int current_attribute();

// Called after console output has written a character cell (screen column
// and row); none is set at first.
using CellWriteObserver = void (*)(int col, int row, unsigned char ch, unsigned char attr);
void set_cell_write_observer(CellWriteObserver observer);

// Called after every read with the position it started at, the length asked
// for and the bytes it got.
using ReadObserver = std::function<void(int handle, long position, unsigned length, int got)>;
void set_read_observer(ReadObserver observer);
int open_handles();

std::size_t heap_bytes_in_use();
void set_heap_budget(std::size_t bytes);

// Key bytes queued for getch.
int key_bytes_waiting();

}  // namespace dos
