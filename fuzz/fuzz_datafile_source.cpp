// The article source parser on arbitrary text.
//
// Beyond not crashing: a source it accepts makes a data file without faults,
// from which the same article comes back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/data_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const datafile::ParsedArticle parsed = datafile::parse_article("fuzz.txt", text);
    for (const auto& e : parsed.errors) (void)e.text();
    if (!parsed.errors.empty()) return 0;
    const std::string file = datafile::write_data_file({parsed.article});
    if (!datafile::check_data_file(file).faults.empty()) __builtin_trap();
    const datafile::ExtractedArticle back = datafile::extract_article(file, 1);
    if (!back.article || back.article->title != parsed.article.title || back.article->author != parsed.article.author ||
        back.article->date != parsed.article.date || back.article->lines != parsed.article.lines)
        __builtin_trap();
    return 0;
}
