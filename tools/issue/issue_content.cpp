/*
 * Loads a content directory into one value that holds the table, the article sources and the
 * faults found. The table is checked only when it was read without errors, and the check also
 * fills in article numbers and captions. The menu order is then worked out from that finished
 * table.
 */
#include "tools/issue/issue_content.h"

#include <filesystem>
#include <iostream>

#include "tools/cli/files.h"
#include "tools/datafile/article_source.h"
#include "tools/issue/table_checks.h"
#include "tools/issue/table_reader.h"

namespace issue {

// The pointers lead into this object's articles, so it must outlive them unchanged.
std::vector<const datafile::SourceFile*> Content::in_menu_order() const {
    std::vector<const datafile::SourceFile*> order;
    for (const Section& section : table.sections)
        for (const Item& item : section.items)
            if (item.action == Action::article)
                for (const datafile::SourceFile& source : articles)
                    if (article_name(source.path) == item.file) order.push_back(&source);
    return order;
}

Content read_content(const std::string& dir) {
    const std::string prefix = dir == "." ? "" : dir.ends_with('/') ? dir : dir + "/";
    Content content;
    content.table_file = prefix + "issue.txt";
    const std::string articles = prefix + "articles";
    std::error_code ec;
    // source_paths gives a plain file back as itself, so a file named "articles" is ruled out
    // first.
    const auto paths = std::filesystem::is_directory(articles, ec) ? datafile::source_paths(articles) : std::nullopt;
    if (!paths) throw cli::FileError(articles + ": cannot read the directory of the article sources");
    for (const std::string& path : *paths)
        content.articles.push_back({path, cli::read_input(path, std::cin, datafile::source_limit)});
    ReadTable read =
        read_table(content.table_file, cli::read_input(content.table_file, std::cin, {64 * 1024, "a content table"}));
    content.table = std::move(read.table);
    content.errors = std::move(read.errors);
    if (content.errors.empty()) content.errors = check_table(content.table, content.table_file, content.articles);
    return content;
}

}  // namespace issue
