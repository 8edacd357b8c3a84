// The colours in force while a symbol picture's cells go out, and the SGR that
// changes them in one output's palette (see symbol_palette.h), sent only where
// they change. A frame starts in the terminal's plain colours.
#pragma once

#include <cstdint>
#include <string>

#include "platform/term/picture/picture_output.h"

namespace frontend {

class CellPen {
public:
    explicit CellPen(PictureOutput output);

    static constexpr long any = -1;
    // Makes `fg` and `bg` (either may be `any`) the colours in force.
    void set(std::string& out, long fg, long bg);
    long fg() const { return fg_; }
    // Whether `colour` can be a cell's background (the console's bright colours cannot).
    bool background_has(std::uint32_t colour) const;

private:
    void append(std::string& out, bool front, std::uint32_t colour) const;

    PictureOutput output_;
    long fg_ = any, bg_ = any;  // any: not known
};

}  // namespace frontend
