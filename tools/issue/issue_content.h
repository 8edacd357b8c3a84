// A content directory as the build reads it: DIR/issue.txt and the article sources DIR/articles/*.txt,
// checked together.
#pragma once

#include <string>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/datafile/issue_build.h"
#include "tools/issue/content_table.h"

namespace issue {

struct Content {
    std::string table_file;                      // DIR/issue.txt, as messages name it
    Table table;                                 // article items numbered and captioned
    std::vector<datafile::SourceFile> articles;  // every source, in name order
    std::vector<cli::Diagnostic> errors;         // the reader's, else the checks'

    // The sources in menu order: article N is element N - 1. Only for a table without errors.
    std::vector<const datafile::SourceFile*> in_menu_order() const;
};

// Throws cli::FileError when a file cannot be read.
Content read_content(const std::string& dir);

}  // namespace issue
