/*
 * Turns the UTF-8 source of an article into code page 437 fields and records, and back. Parser
 * composes the whole text once, cuts it into lines and makes a single pass: header lines up to the
 * first blank line, then each further line as one record. Problems are gathered instead of thrown,
 * and a bad character or an overlong line is patched so that the pass can go on, which is why the
 * article counts only when `errors` is empty. The `fields` table drives both directions, so the
 * header written is one the parser knows.
 */
#include "tools/datafile/article_source.h"

#include <array>
#include <cstdio>
#include <optional>

#include "tools/datafile/cp437_text.h"

namespace datafile {
namespace {

constexpr std::size_t max_errors = 20;
constexpr int tab_stop = 8;

// `key` is matched in the file and `name` is used in messages; the member pointer lets one piece
// of code fill or read whichever field was chosen.
struct Field {
    const char* key;
    const char* name;
    std::size_t size;
    std::string Article::*member;
};
// The title must stay first: header_line takes index 0 as the field that may not be empty.
// article_source writes the header in this order.
constexpr std::array<Field, 3> fields = {{
    {"Title", "title", title_size, &Article::title},
    {"Author", "author", author_size, &Article::author},
    {"Date", "date", date_size, &Article::date},
}};
constexpr const char* header_keys = "Title:, Author: and Date:";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool blank_line(std::string_view line) {
    for (const char c : line)
        if (!is_blank(c)) return false;
    return true;
}

std::string_view trim_trailing_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// `lines_` holds views into `text_`, so `text_` must not change once it is split and a Parser must
// not be copied or moved; the buffer behind `file_` must outlive it. run() moves the result out,
// so it is good for one call. Columns in messages count the composed text.
class Parser {
public:
    // Decomposed accents are composed first: e + U+0301 is the é that code page 437 has.
    Parser(std::string_view file, std::string_view text) : file_(file), text_(compose(text)) { split(text_); }

    ParsedArticle run() {
        std::size_t i = 0;
        std::array<bool, fields.size()> seen{};
        for (; i < lines_.size() && !blank_line(lines_[i]); ++i) header_line(static_cast<int>(i + 1), lines_[i], seen);
        if (i == lines_.size()) {
            const int last = static_cast<int>(lines_.size());
            error(last, 0,
                  lines_.empty() ? std::string("empty file: an article begins with the header lines ") + header_keys
                                 : std::string("the header must end with a blank line, followed by the text"));
            return std::move(result_);
        }
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (!seen[f])
                error(static_cast<int>(i + 1), 0,
                      std::string("no \"") + fields[f].key + ":\" line before the blank line; the header needs " +
                          header_keys);
        for (++i; i < lines_.size(); ++i) text_line(static_cast<int>(i + 1), lines_[i]);
        return std::move(result_);
    }

private:
    void split(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte order mark
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r')) line.remove_suffix(1);
            lines_.push_back(line);
            // Text that ends in "\n" gives no extra empty line: "a\n" is one line, "a\n\n" two.
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }

    void error(int line, int column, std::string message) {
        // Twenty messages are kept. The 21st call stores this notice in place of its own message,
        // and from then on the size of 21 makes each call return.
        if (result_.errors.size() == max_errors)
            result_.errors.push_back({std::string(file_), line, column, "too many errors; stopping here"});
        if (result_.errors.size() > max_errors) return;
        result_.errors.push_back({std::string(file_), line, column, std::move(message)});
    }

    // The CP437 byte of the character at `pos`, or a reported error. Moves `pos` past it.
    std::optional<std::uint8_t> next_byte(int line_no, int column, std::string_view line, std::size_t& pos) {
        const text::Utf8Char ch = text::decode_utf8(line, pos);
        pos += ch.length;
        if (!ch.valid) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(line[pos - 1]));
            error(line_no, column, std::string("byte ") + hex + " is not UTF-8; save the file as UTF-8");
            return std::nullopt;
        }
        const Cp437Byte b = cp437_byte(ch.code);
        if (!b.byte) error(line_no, column, b.refusal);
        return b.byte;
    }

    void header_line(int line_no, std::string_view line, std::array<bool, fields.size()>& seen) {
        const std::size_t colon = line.find(':');
        // substr takes npos as "to the end", so this may come before the check for a missing
        // colon. Only the first colon splits, so a value can hold more of them. The key must match
        // exactly, in case and without leading blanks.
        const std::string_view key = line.substr(0, colon);
        if (colon == std::string_view::npos) {
            error(line_no, 1,
                  std::string("expected a header line such as \"Title: ...\", or the blank line that ends the header"));
            return;
        }
        std::size_t f = 0;
        while (f < fields.size() && key != fields[f].key) ++f;
        if (f == fields.size()) {
            error(line_no, 1,
                  "unknown header field \"" + std::string(key) + "\"; the header holds " + header_keys + " only");
            return;
        }
        if (seen[f]) {
            error(line_no, 1, std::string("second \"") + fields[f].key + ":\" line; give each header field once");
            return;
        }
        // Marked before the value is checked, so that a faulty value is not reported as a missing
        // line too.
        seen[f] = true;
        std::size_t pos = colon + 1;
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        const std::string_view value = trim_trailing_blanks(line.substr(pos));
        std::string& out = result_.article.*fields[f].member;
        // The known keys are ASCII, so bytes and characters agree up to here: in "Title: X" `pos`
        // is 7 and X stands in column 8.
        int column = static_cast<int>(pos) + 1;
        if (value.empty() && f == 0) error(line_no, column, "the title is empty");
        std::size_t characters = 0;
        for (std::size_t at = 0; at < value.size(); ++column) {
            // True once, at the first character too many, so a long field gives one message about
            // its length. For a title of 43 characters it fires at the 41st, and the inner loop
            // adds the 2 that follow. The outer loop then goes on, so bad characters past the
            // limit are reported as well.
            if (++characters == fields[f].size + 1) {
                std::size_t total = characters;
                for (std::size_t rest = at + text::decode_utf8(value, at).length; rest < value.size(); ++total)
                    rest += text::decode_utf8(value, rest).length;
                error(line_no, column,
                      std::string(fields[f].name) + " is " + std::to_string(total) + " characters, the header holds " +
                          std::to_string(fields[f].size) + "; shorten it");
            }
            if (value[at] == '\t') {
                ++at;
                error(line_no, column, "a tab cannot stand in a header field; use blanks");
                continue;
            }
            if (const auto b = next_byte(line_no, column, value, at)) out += static_cast<char>(*b);
        }
        if (out.size() > fields[f].size) out.resize(fields[f].size);
    }

    void text_line(int line_no, std::string_view line) {
        std::string record;
        int column = 1;
        for (std::size_t pos = 0; pos < line.size();) {
            if (line[pos] == '\t') {
                ++pos;
                // At least one blank, then on to the next stop: a tab in column 1 gives 8 blanks
                // and leads to column 9, one in column 8 gives a single blank.
                do {
                    record += ' ';
                    ++column;
                } while ((column - 1) % tab_stop != 0);
                continue;
            }
            const auto b = next_byte(line_no, column, line, pos);
            // A refused character still takes one column, so later errors on the line keep their
            // place.
            record += static_cast<char>(b.value_or(' '));
            ++column;
        }
        // For a record of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which
        // empties it. Trimming comes before the length check, so blanks past column 80 are no
        // error.
        record.resize(record.find_last_not_of(' ') + 1);  // tabs are blanks by now; byte 9 is a character
        if (record.size() > record_size) {
            error(line_no, static_cast<int>(record_size) + 1,
                  "line is " + std::to_string(record.size()) + " columns, a record holds " +
                      std::to_string(record_size) + "; break it or shorten it");
            record.resize(record_size);
        }
        result_.article.lines.push_back(std::move(record));
    }

    std::string_view file_;
    std::string text_;
    std::vector<std::string_view> lines_;
    ParsedArticle result_;
};

}  // namespace

ParsedArticle parse_article(std::string_view file, std::string_view text) { return Parser(file, text).run(); }

std::string article_source(const Article& article) {
    std::string out;
    for (const auto& f : fields) {
        const std::string& value = article.*f.member;
        out.append(f.key).append(":");
        // An empty field still gets its "Key:" line, since the parser wants all three.
        if (!value.empty()) out.append(" ").append(cp437_to_utf8(value));
        out.append("\n");
    }
    out += "\n";
    for (const auto& line : article.lines) out += cp437_to_utf8(line) + "\n";
    return out;
}

}  // namespace datafile
