// Reading content/issue.txt: UTF-8 text, one "KEY: VALUE" a line.
//
//   issue: N               the issue's number      } before the first section; the page's title
//   title: TEXT            its title               } and the package's description show them
//   date: TEXT             its date                } ("TITLE #N")
//   section: CAPTION       a section of the main menu bar, left to right
//   info: TEXT             its info line, on row 25
//   article: FILE          an item of the section above: the article content/articles/FILE.txt,
//                          under its Title:; its number is its place among the article items
//   article: FILE = CAPTION  ... with its caption, which must be the article's Title:
//   ad N: CAPTION          ... ad screen N (ANSI_AD1..ANSI_AD3)
//   picture N: CAPTION     ... picture program N (VESK.002, VESK.003)
//
// Blank lines and lines starting with '#' are skipped; blanks around a value are dropped.
#pragma once

#include <string_view>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/issue/content_table.h"

namespace issue {

struct ReadTable {
    Table table;
    std::vector<cli::Diagnostic> errors;  // what cannot be read, by line and column
};

// `file` names the content file in messages. Article items get their numbers and captions from
// check_table, which sees the articles.
ReadTable read_table(std::string_view file, std::string_view text);

}  // namespace issue
