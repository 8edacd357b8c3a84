// How a screen shows its art, from a small file beside it (content/art/NAME.screen):
//
//   # which 25 rows of the 50 the screen shows
//   rows: 26-50
//
// One "key: value" a line; '#' starts a comment.
#pragma once

#include <string>
#include <string_view>

namespace art {

struct ScreenSettings {
    int first_row = 0;  // 0-based; 0 with `row_count` 0: not given
    int row_count = 0;
};

// Throws ReadError "NAME:LINE:COLUMN: what" for a line it cannot take.
ScreenSettings parse_screen_settings(std::string_view text, const std::string& name);

// "FIRST-LAST", 1-based, at most 25 rows; false when `text` is not that.
bool parse_row_range(std::string_view text, ScreenSettings& out);

}  // namespace art
