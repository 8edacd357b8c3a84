// Text laid out for a screen too small for the program: lines broken at blanks.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// `paragraphs` broken at blanks into lines of at most `width` columns (a word longer than that is
// cut), at most `rows` of them: where they do not all fit, the last ones, so that the closing
// paragraph (how to leave) is always seen. ASCII text.
std::vector<std::string> fitted_lines(const std::vector<std::string>& paragraphs, int width, int rows);

}  // namespace frontend
