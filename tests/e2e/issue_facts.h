// The issue's facts for the end-to-end tests, from the content directory the build took: captions and
// info lines as the terminal shows them, the items, and the keys that reach an item.
#pragma once

#include <string>
#include <vector>

#include "support/issue_content.h"
#include "tools/datafile/article_source.h"

namespace e2e {

inline const issue::Section& section_of(int section, const issue::Content& c = support::built_issue()) {
    return c.table.sections[section - 1];
}
// The caption and the info line of section 1..6, in UTF-8.
inline std::string caption(int section, const issue::Content& c = support::built_issue()) {
    return support::shown(section_of(section, c).caption);
}
inline std::string info(int section, const issue::Content& c = support::built_issue()) {
    return support::shown(section_of(section, c).info);
}

// Every item in menu order, and those of one action.
inline std::vector<support::ContentItem> items(const issue::Content& c = support::built_issue()) {
    return support::items_of(c);
}
inline std::vector<support::ContentItem> items(issue::Action action, const issue::Content& c = support::built_issue()) {
    std::vector<support::ContentItem> out;
    for (const support::ContentItem& i : support::items_of(c))
        if (i.what->action == action) out.push_back(i);
    return out;
}
inline std::string item_caption(const support::ContentItem& i) { return support::shown(i.what->caption); }

// The keys that open an item from the first section of the main menu bar.
inline std::string keys_to_open(const support::ContentItem& i) {
    std::string keys;
    for (int k = 1; k < i.section; ++k) keys += "\x1b[C";
    keys += "\r";
    for (int k = 1; k < i.item; ++k) keys += "\x1b[B";
    return keys + "\r";
}

// The first line of an article item's text that is not blank, trimmed, in UTF-8.
inline std::string first_text_line(const support::ContentItem& i, const issue::Content& c = support::built_issue()) {
    const datafile::SourceFile* source = c.in_menu_order().at(i.what->number - 1);
    for (const std::string& line : datafile::parse_article(source->path, source->text).article.lines) {
        const std::size_t from = line.find_first_not_of(' '), to = line.find_last_not_of(' ');
        if (from != std::string::npos) return support::shown(line.substr(from, to - from + 1));
    }
    return "";
}

}  // namespace e2e
