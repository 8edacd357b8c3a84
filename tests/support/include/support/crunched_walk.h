// Reads a crunched screen byte by byte, the way the decoder does, and notes
// where it breaks the rules that the encoder keeps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/UNCRUN_F.h"

namespace crunch_test {

using Image = std::array<unsigned char, 4000>;

// The screen show_ans leaves: every cell decoded over spaces in white on black.
inline Image decode(const std::vector<std::uint8_t>& data) {
    Image image;
    for (std::size_t i = 0; i < image.size(); i += 2) image[i] = ' ', image[i + 1] = 0x0F;
    vesk::uncrunch(data.data(), image.data(), static_cast<unsigned short>(data.size()));
    return image;
}

struct Walk {
    std::vector<std::string> faults;  // each with its byte offset
    int next_rows = 0;                // next-row codes in all
    int trailing_next_rows = 0;       // next-row codes after the last cell written
    int blink_toggles = 0;
    std::vector<int> last_col;  // per row reached: last column written (0-based), -1 for none
};

inline Walk walk(const std::vector<std::uint8_t>& data) {
    Walk w;
    int col = 0;
    w.last_col.push_back(-1);
    auto fault = [&](std::size_t at, const std::string& what) {
        w.faults.push_back("byte " + std::to_string(at) + ": " + what);
    };
    auto cells = [&](std::size_t at, int n) {
        if (col + n > 80)
            fault(at, n > 1 && col < 80 ? "run crosses the end of the row" : "row holds more than 80 cells");
        col += n;
        w.last_col.back() = col - 1;
        w.trailing_next_rows = 0;
    };
    for (std::size_t i = 0; i < data.size();) {
        const std::uint8_t b = data[i];
        if (b >= 32) {
            cells(i, 1);
            i += 1;
        } else if (b == 24) {
            ++w.next_rows;
            ++w.trailing_next_rows;
            w.last_col.push_back(-1);
            col = 0;
            i += 1;
        } else if (b == 25 || b == 26) {
            const std::size_t size = b == 25 ? 2 : 3;
            if (i + size > data.size()) {
                fault(i, "the data ends inside a run");
                break;
            }
            cells(i, data[i + 1] + 1);
            i += size;
        } else if (b == 27) {
            ++w.blink_toggles;
            i += 1;
        } else if (b >= 28) {
            fault(i, "code " + std::to_string(b) + " does nothing");
            i += 1;
        } else {
            i += 1;
        }
    }
    if (data.empty() || data.back() != 24) fault(data.size(), "the last byte is not a next-row code");
    w.last_col.pop_back();  // the row after the last next-row code is not drawn
    return w;
}

}  // namespace crunch_test
