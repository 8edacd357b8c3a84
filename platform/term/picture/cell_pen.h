// The colours in force while a symbol picture's cells go out, and what
// changes them in one output's palette (see symbol_palette.h), sent only where
// they change, in the terminal's own sequences. A frame starts in the
// terminal's plain colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/term/picture/picture_output.h"
#include "platform/term/screen_sequences.h"

namespace frontend {

class CellPen {
public:
    CellPen(PictureOutput output, const ScreenSequences& sequences);

    static constexpr long any = -1;
    // Makes `fg` and `bg` (either may be `any`) the colours in force.
    void set(std::string& out, long fg, long bg);
    long fg() const { return fg_; }
    // Whether `colour` can be a cell's background (the console's bright colours cannot).
    bool background_has(std::uint32_t colour) const;
    // A new frame: the terminal's plain colours in force.
    void plain();

private:
    PictureOutput output_;
    std::vector<std::string> front_, back_;  // each colour's sequence, in a palette
    std::string reverse_, plain_;
    long fg_ = any, bg_ = any;  // any: not known
};

}  // namespace frontend
