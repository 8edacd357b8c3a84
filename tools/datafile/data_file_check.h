// Reads any file as a magazine data file: its index, articles and faults.
//
// Nothing marks the end of the index, so it is taken to run from offset 0
// entry by entry until the first of: the end of the file, the lowest start
// offset read so far (the first article header), or an empty entry (20 blanks
// or zero bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/datafile/article.h"

namespace datafile {

// One 10-byte number field: the value the viewer reads, and what is wrong
// with the field if it is not a plain non-negative decimal number (blanks,
// digits, then blanks or a zero byte and anything after it).
struct NumberField {
    std::int64_t value = 0;
    std::string fault;
};
NumberField read_number_field(std::string_view field);

struct IndexedArticle {
    int number = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool offsets_read = false;        // both fields are numbers
    bool well_formed = false;         // an article the viewer can show whole
    bool header_read = false;         // the header lies inside the file
    std::string title, author, date;  // CP437, as shown: up to a zero byte, trailing blanks dropped

    // Text records, when the offsets allow; -1 when they do not.
    std::int64_t records() const;
};

struct Fault {
    std::int64_t offset = 0;
    int article = 0;  // 0: the file as a whole
    std::string message;

    bool operator==(const Fault&) const = default;
};

struct DataFileReport {
    std::int64_t size = 0;
    std::int64_t index_end = 0;
    std::vector<IndexedArticle> articles;
    std::vector<Fault> faults;
};

DataFileReport check_data_file(std::string_view bytes);

// The --check report: one line per article, then one per fault.
std::string format_check(const DataFileReport& report, std::string_view file);
// The --list table.
std::string format_list(const DataFileReport& report);

// An article read back, its lines without padding or line ends, or why it
// cannot be read.
struct ExtractedArticle {
    std::optional<Article> article;
    std::string error;
};
ExtractedArticle extract_article(std::string_view bytes, int number);

}  // namespace datafile
