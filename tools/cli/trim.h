// Blanks around a value in the tools' KEY: VALUE settings files. Header only;
// a line's CR (a file saved with CR LF) goes with the trailing blanks.
#pragma once

#include <string_view>

namespace cli {

inline std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace cli
