// The cells of a built-in screen that the program prints over: BACKGROUND's menu bar (row 1) and
// info line (row 25), VIEWER's title, author and date fields and the article's rows 6 to 25. Art
// there would never show, or would show through what is printed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/crunch/picture.h"

namespace art {

// Whether `screen` (BACKGROUND, VIEWER) has such cells.
bool has_fixed_cells(std::string_view screen);

// What the picture draws where it must not, a message a rule (its first cells named), or nothing.
std::vector<std::string> check_fixed_cells(const Picture& picture, std::string_view screen);

}  // namespace art
