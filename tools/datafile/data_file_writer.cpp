/*
 * Lays out the whole file in one string in two passes over the articles: the first writes the
 * index from computed sizes, the second the headers and lines those offsets point to.
 */
#include "tools/datafile/data_file_writer.h"

namespace datafile {
namespace {

void append_padded(std::string& out, const std::string& text, std::size_t width) {
    out += text.substr(0, width);
    // std::min keeps the unsigned subtraction from wrapping when the text is longer than width;
    // substr has then already cut it.
    out.append(width - std::min(width, text.size()), ' ');
}

std::size_t article_size(const Article& a) { return record_size * (1 + a.lines.size()); }

}  // namespace

std::size_t data_file_size(const std::vector<Article>& articles) {
    std::size_t size = index_entry_size * articles.size() + record_size;
    for (const auto& a : articles) size += article_size(a);
    return size;
}

std::string write_data_file(const std::vector<Article>& articles) {
    std::string out;
    out.reserve(data_file_size(articles));
    std::size_t start = index_entry_size * articles.size();
    for (const auto& a : articles) {
        // Articles of 1 and 2 lines have a 40-byte index with the entries 40 to 280 and 200 to
        // 520; 520 is also the file's size.
        const std::size_t end = start + article_size(a) + record_size;
        append_padded(out, std::to_string(start), number_field_size);
        append_padded(out, std::to_string(end), number_field_size);
        start += article_size(a);
    }
    for (const auto& a : articles) {
        append_padded(out, a.title, title_size);
        append_padded(out, a.author, author_size);
        append_padded(out, a.date, date_size);
        for (const auto& line : a.lines) append_padded(out, line, record_size);
    }
    out.append(record_size, ' ');
    return out;
}

}  // namespace datafile
