// The console's state inside the machine: cell memory, window, cursor,
// attribute and cursor shape. console.cpp works on it.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/test_hooks.h"

namespace dos {

struct ConsoleRect {
    int left, top, right, bottom;  // 1-based screen coordinates, inclusive
};

constexpr ConsoleRect whole_screen{1, 1, screen_cols, screen_rows};
constexpr unsigned char power_on_attribute = 0x07;

struct Console {
    unsigned char cells[screen_bytes];
    ConsoleRect win = whole_screen;
    int col = 1;  // cursor, screen coordinates
    int row = 1;
    int attribute = power_on_attribute;
    int cursor_shape = NORMALCURSOR;
    std::uint64_t scrolls = 0;
    CellWriteObserver observer = nullptr;

    Console() {
        for (int i = 0; i < screen_bytes; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = power_on_attribute;
        }
    }
};

}  // namespace dos
