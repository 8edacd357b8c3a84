// The limits of the content table: what the menu bar and the section menus have room for, and that
// the items reach every article of the issue exactly once, under its own title.
#pragma once

#include <string>
#include <vector>

#include "tools/cli/diagnostic.h"
#include "tools/datafile/issue_build.h"
#include "tools/issue/content_table.h"

namespace issue {

// `file` names the content file; `articles` are the article sources (NN-name.txt) of the issue.
std::vector<cli::Diagnostic> check_table(const Table& table, const std::string& file,
                                         const std::vector<datafile::SourceFile>& articles);

}  // namespace issue
