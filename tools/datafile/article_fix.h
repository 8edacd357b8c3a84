// What vesk-dat fix does to an article source: the changes the checks suggest, applied.
//
// In order, line by line: decomposed accents composed (e + U+0301 is é), characters that code
// page 437 lacks but has a stand-in for (curly quotes, dashes, the ellipsis...) replaced, then a
// text line of more than 80 columns broken at blanks into lines that keep its indent. Nothing else
// changes: line ends, blank lines, the byte order mark and every other character stay as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datafile {

struct Fix {
    int line = 0;     // in the file as it was
    std::string was;  // for the message: "old -> new"
    std::string now;
};

struct FixedSource {
    std::string text;
    std::vector<Fix> fixes;
};

FixedSource fix_article(std::string_view text);

}  // namespace datafile
