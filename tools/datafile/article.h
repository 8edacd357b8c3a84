// One article as the data file holds it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace datafile {

inline constexpr std::size_t record_size = 80;
inline constexpr std::size_t title_size = 40;
inline constexpr std::size_t author_size = 30;
inline constexpr std::size_t date_size = 10;

// Header fields and text lines in code page 437, without padding.
struct Article {
    std::string title;
    std::string author;
    std::string date;
    std::vector<std::string> lines;  // each at most record_size bytes
};

}  // namespace datafile
