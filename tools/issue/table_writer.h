// The content table as C++: the magazine's globals (choice1..choice6, infoln1..infoln6,
// art1name.., area1_tot..area5_tot) and its item lookups, in namespace vesk.
#pragma once

#include <string>

#include "tools/issue/content_table.h"

namespace issue {

// The header that declares the item captions, art1name .. art<N>name. `source` names the content file.
std::string table_header(const Table& table, const std::string& source);

// The module that defines the table; it includes shell/VESK1.h.
std::string table_module(const Table& table, const std::string& source);

// The issue's identity as a CMake script that sets ISSUE_NUMBER, ISSUE_TITLE, ISSUE_DATE and
// ISSUE_NAME ("TITLE #NUMBER"), UTF-8, for the page and the package.
std::string identity_script(const Identity& identity, const std::string& source);

// The items in menu order, a line each: "SECTION.ITEM KIND NUMBER CAPTION", articles with their files.
std::string item_list(const Table& table);

}  // namespace issue
