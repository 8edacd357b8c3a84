// Writes the magazine data file from its articles.
//
// Layout: the index at offset 0, one 20-byte entry per article (start offset,
// then end offset, each in decimal, left-aligned and filled up with blanks to
// 10 bytes); right after it each article in number order, its 80-byte header
// (title 40, author 30, date 10 bytes, filled up with blanks) and then its
// lines as 80-byte records filled up with blanks. An article's end offset is
// 80 bytes past its last record, so those 80 bytes are the next article's
// header; after the last article come 80 blanks, so that every article,
// end offset included, lies inside the file.
#pragma once

#include <string>
#include <vector>

#include "tools/datafile/article.h"

namespace datafile {

inline constexpr std::size_t index_entry_size = 20;
inline constexpr std::size_t number_field_size = 10;

std::string write_data_file(const std::vector<Article>& articles);

// The size write_data_file gives, without writing it.
std::size_t data_file_size(const std::vector<Article>& articles);

}  // namespace datafile
