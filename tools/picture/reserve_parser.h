// Reserved registers as text: "REG=R,G,B" with REG in 0..255 and R, G, B DAC values in 0..63.
// A reserve file holds one such entry a line; '#' starts a comment; blank lines are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/picture/convert.h"

namespace picture {

struct ParseError {
    int column = 1;  // 1-based, in the text given
    std::string message;
};

// One entry; on failure says where in `text` and why.
std::optional<ParseError> parse_reserve(std::string_view text, Reserve& out);

// A whole file's text; throws ToolError "NAME:LINE:COLUMN: message".
std::vector<Reserve> parse_reserve_file(std::string_view text, const std::string& name);

}  // namespace picture
