// The text source of one article: a UTF-8 file with a small header.
//
//   Title: About Vesk News #1
//   Author: ...
//   Date: ...
//   <blank line>
//   the text, one line per record
//
// The three header lines come in any order, each once. Tabs in the text
// stop every 8 columns; trailing blanks are dropped. A letter followed by a
// combining accent counts as the accented letter (NFC).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/cli/files.h"
#include "tools/datafile/article.h"

namespace datafile {

// The most of an article source the tools read: far more than an article the viewer pages through.
inline constexpr cli::InputLimit source_limit{1 << 20, "an article source"};

struct ParsedArticle {
    Article article;
    std::vector<cli::Diagnostic> errors;  // empty when the article can be built
};

// `file` names the source in messages.
ParsedArticle parse_article(std::string_view file, std::string_view text);

// The source text of an article: parse_article of it gives the article back.
std::string article_source(const Article& article);

}  // namespace datafile
