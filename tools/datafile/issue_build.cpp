/*
 * Collects article sources and builds the data file of an issue from them. source_paths finds the
 * files, article_number reads a number from a file's name, build_issue checks the numbering and
 * puts the sources in order, and build_articles parses them and writes the data. The two build
 * steps gather their errors so that one run reports them together, and data is handed back only
 * when there are none.
 */
#include "tools/datafile/issue_build.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_writer.h"

namespace datafile {

std::optional<std::vector<std::string>> source_paths(const std::string& arg) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that is no directory, or cannot be looked at, is handed back as the one source.
    if (!fs::is_directory(arg, ec)) return std::vector<std::string>{arg};
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(arg, ec))
        if (entry.path().extension() == ".txt" && !entry.is_directory()) paths.push_back(entry.path().string());
    // When the directory cannot be opened the iterator sets `ec` and the loop has nothing to
    // visit; this tells that failure from a directory without .txt files.
    if (ec) return std::nullopt;
    // Directory order is unspecified, so sorting keeps the order of sources and messages the same
    // from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<int> article_number(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // 01-about.txt gives 1; 7.txt and 12345-x.txt give nothing. The limit of four digits also
    // keeps stoi in range.
    if (digits == 0 || digits > 4 || digits == name.size() || name[digits] != '-') return std::nullopt;
    return std::stoi(std::string(name.substr(0, digits)));
}

IssueBuild build_issue(const std::vector<SourceFile>& sources) {
    IssueBuild build;
    std::map<int, const SourceFile*> numbered;
    for (const auto& source : sources) {
        const auto number = article_number(source.path);
        if (!number || *number == 0) {
            build.errors.push_back({source.path, 0, 0,
                                    "the file's name must begin with the article number (01, 02, ...) and a dash, "
                                    "as in 01-about-vesk-news.txt"});
            continue;
        }
        // On a duplicate the map keeps the first source and `at` points to it, so the message can
        // name both.
        const auto [at, fresh] = numbered.emplace(*number, &source);
        if (!fresh)
            build.errors.push_back({source.path, 0, 0,
                                    "article number " + std::to_string(*number) + " is also that of " +
                                        at->second->path + "; give each article its own number"});
    }
    if (sources.empty()) build.errors.push_back({"(no files)", 0, 0, "no article sources given"});

    int expected = 1;
    for (const auto& [number, source] : numbered) {
        if (number != expected) {
            const std::string missing = number == expected + 1 ? "article " + std::to_string(expected) + " is missing"
                                                               : "articles " + std::to_string(expected) + " to " +
                                                                     std::to_string(number - 1) + " are missing";
            build.errors.push_back({source->path, 0, 0, missing + "; number the articles 01, 02, ... without gaps"});
        }
        // Going on from the number found reports each gap once: with 1, 2 and 5, article 5 brings
        // "articles 3 to 4 are missing", and 6 is expected next.
        expected = number + 1;
    }

    std::vector<const SourceFile*> in_order;
    for (const auto& [number, source] : numbered) in_order.push_back(source);
    // Run even when the numbering is wrong, so that faults in the texts are reported too; the data
    // built is then dropped.
    IssueBuild built = build_articles(in_order);
    build.errors.insert(build.errors.end(), built.errors.begin(), built.errors.end());
    if (!build.errors.empty()) return build;
    return built;
}

IssueBuild build_articles(const std::vector<const SourceFile*>& in_order) {
    IssueBuild build;
    std::vector<Article> articles;
    for (const SourceFile* source : in_order) {
        ParsedArticle parsed = parse_article(source->path, source->text);
        build.errors.insert(build.errors.end(), parsed.errors.begin(), parsed.errors.end());
        articles.push_back(std::move(parsed.article));
    }
    // Checked before writing, so an oversized issue is not put together in memory. INT32_MAX,
    // 2147483647, just fills the 10 digits of a number field.
    if (build.errors.empty() && data_file_size(articles) > INT32_MAX)
        build.errors.push_back(
            {"(issue)", 0, 0, "the articles together exceed the 2 GiB that the file's offsets reach"});
    if (!build.errors.empty()) return build;
    build.articles = static_cast<int>(articles.size());
    build.data = write_data_file(articles);
    return build;
}

}  // namespace datafile
