// The issue the build was made from, as its content directory gives it (VESK_CONTENT_DIR), read and
// checked by the same code as the build's; and the items of the table the build generated from it.
#pragma once

#include <string>
#include <vector>

#include "tools/crunch/picture.h"
#include "tools/issue/issue_content.h"

namespace support {

// The content directory the build took, read once; a test fails where the content is refused.
const issue::Content& built_issue();

// Another content directory, read the same way; a test fails where it is refused.
issue::Content read_issue(const std::string& dir);

// The cells of the content's art for a built-in screen (art/MODULE.ans, else art/MODULE.bin), read
// as the build reads it; an empty picture when there is none. The content directory is the build's
// unless another is given.
art::Picture content_art(const std::string& module, const std::string& content_dir = "");

// Text of the content (code page 437) as a terminal shows it (UTF-8).
std::string shown(const std::string& cp437);

// An item of the content table, by section (1..5) and place (1..).
struct ContentItem {
    int section, item;
    const issue::Item* what;
};
// Every item of `content` in menu order.
std::vector<ContentItem> items_of(const issue::Content& content);

}  // namespace support
