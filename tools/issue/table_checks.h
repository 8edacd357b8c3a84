// The limits of the content table: what the menu bar and the section menus have room for, and that
// the items reach every article of the issue exactly once, under its own title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/datafile/issue_build.h"
#include "tools/issue/content_table.h"

namespace issue {

// Checks `table` against the article sources of the issue (FILE.txt, any order) and gives each article
// item its number (its place among the article items in menu order) and, where the table gives none,
// its caption (the article's title). `file` names the content file.
std::vector<cli::Diagnostic> check_table(Table& table, const std::string& file,
                                         const std::vector<datafile::SourceFile>& articles);

// The name an article item gives a source: its file name without ".txt".
std::string article_name(std::string_view path);

}  // namespace issue
