/*
 * Rewrites an article source line by line and notes each change under the line number it had in
 * the source. fix_article splits the text, keeps each line end aside, passes the line through
 * fix_characters and only then measures it, since a replacement can widen it: 79 columns that end
 * in an ellipsis become 81. Text lines that are then over 80 columns go to wrapped; header lines,
 * up to and including the first blank line, are not broken.
 */
#include "tools/datafile/article_fix.h"

#include <cstdio>

#include "platform/text/utf8.h"
#include "tools/datafile/article.h"
#include "tools/datafile/cp437_text.h"

namespace datafile {
namespace {

constexpr int tab_stop = 8;

std::string mark_escape(char32_t mark) {
    char text[16];
    std::snprintf(text, sizeof text, "\\u{%04X}", static_cast<unsigned>(mark));
    return text;
}

// Composes and replaces, noting each change.
std::string fix_characters(std::string_view line, int line_no, std::vector<Fix>& fixes) {
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        const text::Utf8Char ch = text::decode_utf8(line, at);
        if (!ch.valid) {
            // Malformed bytes pass through one at a time, and decoding resumes at the next byte.
            out += line[at++];
            continue;
        }
        const std::string_view written = line.substr(at, ch.length);
        at += ch.length;
        char32_t c = ch.code;
        if (const char32_t single = composed(c, 0)) {
            fixes.push_back({line_no, quoted_source(written), quoted_source(text::utf8_of(single))});
            c = single;
        } else if (at < line.size()) {
            const text::Utf8Char mark = text::decode_utf8(line, at);
            if (const char32_t both = mark.valid ? composed(c, mark.code) : 0) {
                const std::string was = quoted_source(written);
                fixes.push_back({line_no, was.substr(0, was.size() - 1) + mark_escape(mark.code) + "\"",
                                 quoted_source(text::utf8_of(both))});
                at += mark.length;
                c = both;
            }
        }
        if (const char* ascii = ascii_replacement(c)) {
            fixes.push_back({line_no, quoted_source(text::utf8_of(c)), quoted_source(ascii)});
            out += ascii;
        } else {
            text::append_utf8(out, c);
        }
    }
    return out;
}

// Columns of `text` starting at column `from` (0-based), tabs to the next stop.
int columns_after(std::string_view text, int from) {
    int col = from;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\t') {
            // A tab at column 5 leads to (5 / 8 + 1) * 8 = 8, one at column 8 to 16.
            col = (col / tab_stop + 1) * tab_stop;
            ++at;
            continue;
        }
        at += text::decode_utf8(text, at).length;
        ++col;
    }
    return col;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The line in lines of at most 80 columns, broken at blanks, each after the line's indent; a word
// that does not fit on a line of its own stays whole on it.
std::vector<std::string> wrapped(std::string_view line) {
    std::size_t indent_end = 0;
    while (indent_end < line.size() && blank(line[indent_end])) ++indent_end;
    const std::string_view indent = line.substr(0, indent_end);
    const int indent_cols = columns_after(indent, 0);
    const int width = static_cast<int>(record_size);

    std::vector<std::string> out;
    std::string current(indent);
    int col = indent_cols;
    bool has_word = false;
    std::size_t at = indent_end;
    while (at < line.size()) {
        std::size_t gap_end = at;
        while (gap_end < line.size() && blank(line[gap_end])) ++gap_end;
        std::size_t word_end = gap_end;
        while (word_end < line.size() && !blank(line[word_end])) ++word_end;
        const std::string_view gap = line.substr(at, gap_end - at);
        const std::string_view word = line.substr(gap_end, word_end - gap_end);
        at = word_end;
        if (word.empty()) break;  // trailing blanks
        // A tab's width depends on where it starts, so the gap is measured from `col`: a lone tab
        // at column 5 is 3 columns wide.
        const int gap_cols = columns_after(gap, col) - col;
        const int word_cols = columns_after(word, col + gap_cols) - (col + gap_cols);
        // Exactly 80 columns still fit: 74 + 1 + 5 stays, 75 + 1 + 5 breaks. Without `has_word` an
        // overlong first word would push out a line of bare indent. The gap at the break is
        // dropped, and `has_word` stays true because the word opens the new line.
        if (has_word && col + gap_cols + word_cols > width) {
            out.push_back(current);
            current = std::string(indent);
            col = indent_cols;
            current += word;
            col = columns_after(word, col);
            continue;
        }
        current.append(gap).append(word);
        col += gap_cols + word_cols;
        has_word = true;
    }
    out.push_back(current);
    return out;
}

}  // namespace

FixedSource fix_article(std::string_view text) {
    FixedSource result;
    int line_no = 0;
    bool in_header = true;
    // With the mark left in front, a blank first line would not count as blank and the header
    // would not end there.
    if (text.starts_with("\xEF\xBB\xBF")) {
        result.text += text.substr(0, 3);
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(0, end);
        std::string_view line_end = text.substr(end, next - end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
            // The carriage return moves from the line to its end, so "\r\n" is put back whole,
            // also after each part of a broken line.
            line_end = text.substr(end - 1, next - end + 1);
        }
        text.remove_prefix(next);
        ++line_no;

        const std::string fixed = fix_characters(line, line_no, result.fixes);
        bool only_blanks = true;
        for (const char c : fixed) only_blanks = only_blanks && blank(c);
        if (in_header || columns_after(fixed, 0) <= static_cast<int>(record_size)) {
            result.text.append(fixed).append(line_end);
            if (in_header && only_blanks) in_header = false;
            continue;
        }
        const std::vector<std::string> lines = wrapped(fixed);
        // One part also comes back when only trailing blanks pass column 80; those are kept, as
        // the line is copied here and not the part.
        if (lines.size() == 1) {  // one word too long: nothing to break, so the line stays
            result.text.append(fixed).append(line_end);
            continue;
        }
        std::string now;
        for (const auto& part : lines) {
            result.text.append(part).append(line_end.empty() ? std::string_view("\n") : line_end);
            now += (now.empty() ? "" : " + ") + quoted_source(part);
        }
        // A last line without a line end gets "\n" between its parts; the one after the final part
        // is taken off again, so the text still ends without one.
        if (line_end.empty()) result.text.pop_back();
        result.fixes.push_back({line_no, quoted_source(fixed), now});
    }
    return result;
}

}  // namespace datafile
