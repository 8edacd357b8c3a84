// The data-file checker, lister and extractor on arbitrary files.
//
// Beyond not crashing: an extracted article that the builder takes back
// must give the same text lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const datafile::DataFileReport report = datafile::check_data_file(bytes);
    (void)datafile::format_check(report, "fuzz.dat");
    (void)datafile::format_list(report);
    const int articles = static_cast<int>(report.articles.size());
    // Each extraction reads the whole index again: a few articles, and one past the last.
    for (int n = 1; n <= articles + 1 && n <= 6; ++n) {
        const datafile::ExtractedArticle extracted = datafile::extract_article(bytes, n);
        if (!extracted.article) continue;
        const std::string source = datafile::article_source(*extracted.article);
        const datafile::ParsedArticle parsed = datafile::parse_article("fuzz.txt", source);
        if (parsed.errors.empty() && parsed.article.lines != extracted.article->lines) __builtin_trap();
    }
    return 0;
}
