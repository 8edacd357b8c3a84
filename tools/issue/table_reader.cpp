/*
 * Turns the content table's text into sections and items, noting errors by line and column and
 * reading on, so one run can report many of them. Reader does its work in its constructor: it cuts
 * the text into lines, line_ asks key_of what a line is, and identity, article or line_ itself
 * stores the value. Items and info lines attach to the latest section, so line order matters.
 * Identity text stays UTF-8, while captions and info lines become code page 437 bytes. read_table
 * then moves the table and the errors out together.
 */
#include "tools/issue/table_reader.h"

#include <cstdio>
#include <optional>
#include <string>

#include "tools/datafile/cp437_text.h"

namespace issue {
namespace {

constexpr const char* line_kinds = "issue:, title:, date:, section:, info:, article:, ad N: or picture N:";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

struct Key {
    // The first three kinds index the names array in identity, so they must stay first and in this
    // order.
    enum Kind { issue_number, title, date, section, info, item } kind = section;
    Action action = Action::article;
    int number = 0;
};

class Reader {
public:
    Reader(std::string_view file, std::string_view written) : file_(file) {
        // Decomposed accents are the letters code page 437 has, as in the articles.
        const std::string composed = datafile::compose(written);
        // Views of `composed` end with the constructor, so whatever goes into the result is copied
        // into strings.
        std::string_view text = composed;
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte order mark
        int line_no = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r')) line.remove_suffix(1);
            line_(++line_no, line);
            // The last line may lack a newline. Without this break, npos + 1 would wrap to 0,
            // nothing would be removed and the loop would not end.
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
    }

    ReadTable result() && { return std::move(result_); }

private:
    void error(int line, int column, std::string message) {
        result_.errors.push_back({std::string(file_), line, column, std::move(message)});
    }

    void line_(int line_no, std::string_view line) {
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') return;
        // The first colon ends the key, so later ones belong to the value: "title: A: B" gives "A:
        // B".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error(line_no, 1, std::string("expected \"KEY: VALUE\", a line ") + line_kinds);
            return;
        }
        const std::optional<Key> key = key_of(line_no, trim(line.substr(0, colon)));
        if (!key) return;
        std::size_t start = colon + 1;
        while (start < line.size() && is_blank(line[start])) ++start;
        std::vector<Section>& sections = result_.table.sections;
        if (key->kind == Key::issue_number || key->kind == Key::title || key->kind == Key::date) {
            identity(line_no, *key, sections.empty(), utf8(line_no, line, start, trim(line.substr(start))));
            return;
        }
        if (key->kind == Key::item && key->action == Action::article) {
            article(line_no, line, start);
            return;
        }
        // Converted before the section check. A section line with a refused caption adds no
        // section, so items below it join the section before, or are refused if there is none; the
        // error is noted by then.
        const std::optional<std::string> value = cp437(line_no, line, start, trim(line.substr(start)));
        if (!value) return;

        if (key->kind == Key::section) {
            sections.push_back({*value, "", {}, line_no, 0});
            return;
        }
        if (sections.empty()) {
            error(line_no, 1, "this line belongs to a section: put a \"section: CAPTION\" line above it");
            return;
        }
        Section& section = sections.back();
        if (key->kind == Key::info) {
            // Line numbers start at 1, so 0 means that the section has no info line yet. An empty
            // "info:" counts as one.
            if (section.info_line != 0) {
                error(line_no, 1,
                      "a second info line for section \"" + section.caption + "\" (the first is on line " +
                          std::to_string(section.info_line) + ")");
                return;
            }
            section.info = *value;
            section.info_line = line_no;
            return;
        }
        section.items.push_back({key->action, key->number, "", *value, true, line_no});
    }

    void identity(int line_no, const Key& key, bool before_sections, const std::optional<std::string>& value) {
        static constexpr const char* names[] = {"issue", "title", "date"};
        const char* name = names[key.kind];
        Identity& id = result_.table.identity;
        std::string& text = key.kind == Key::issue_number ? id.number : key.kind == Key::title ? id.title : id.date;
        int& at = key.kind == Key::issue_number ? id.number_line
                  : key.kind == Key::title      ? id.title_line
                                                : id.date_line;
        if (!before_sections) {
            error(line_no, 1,
                  std::string("the issue's ") + name + " belongs above the first section: move this line to the top");
            return;
        }
        // `at` is set when a value is accepted, so a refused first line does not make a later good
        // one a duplicate.
        if (at != 0) {
            error(line_no, 1,
                  std::string("a second \"") + name + ":\" line (the first is on line " + std::to_string(at) + ")");
            return;
        }
        if (!value) return;
        // An empty number would pass the digit test below, whose loop would have nothing to
        // refuse.
        if (value->empty()) {
            error(line_no, 1, std::string("the issue's ") + name + " is empty");
            return;
        }
        if (key.kind == Key::issue_number) {
            // One to four digits without a leading zero: "9999" passes, "0" and "007" fail on the
            // first digit, "10000" on its length.
            bool digits = value->size() <= 4 && (*value)[0] != '0';
            for (const char c : *value) digits = digits && c >= '0' && c <= '9';
            if (!digits) {
                error(line_no, 1, "the issue's number is a whole number from 1 to 9999, as in \"issue: 2\"");
                return;
            }
        }
        text = *value;
        at = line_no;
    }

    // "article: FILE" or "article: FILE = CAPTION".
    void article(int line_no, std::string_view line, std::size_t start) {
        if (result_.table.sections.empty()) {
            error(line_no, 1, "this line belongs to a section: put a \"section: CAPTION\" line above it");
            return;
        }
        std::string_view value = trim(line.substr(start));
        // A file name cannot hold '=', so the first one starts the caption; a caption may hold
        // more of them. Without one, npos makes the whole value the file name.
        const std::size_t equals = value.find('=');
        std::string_view file = trim(value.substr(0, equals));
        if (file.ends_with(".txt")) file.remove_suffix(4);
        // The suffix is gone by now, so ".txt" alone is empty and refused. No '/' is allowed
        // below, which keeps the name free of folders.
        bool ok = !file.empty() && file.front() != '.' && file.front() != '-';
        for (const char c : file)
            ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.');
        if (!ok) {
            // What stands before the value here is ASCII, so the byte offset plus one is also the
            // character column.
            error(line_no, static_cast<int>(start) + 1,
                  "an article item names its file in content/articles without \".txt\" (letters, digits, '-', "
                  "'_' and '.'), as in \"article: credits\" for articles/credits.txt");
            return;
        }
        Item item{Action::article, 0, std::string(file), "", false, line_no};
        if (equals != std::string_view::npos) {
            // `value` is a view into `line`, so the pointer difference is its offset there. In
            // "article: credits = Credits" that is 9, with '=' at 8 within the value, so the
            // caption search starts at 18 and stops at 19.
            std::size_t caption_start = static_cast<std::size_t>(value.data() - line.data()) + equals + 1;
            while (caption_start < line.size() && is_blank(line[caption_start])) ++caption_start;
            const std::optional<std::string> caption =
                cp437(line_no, line, caption_start, trim(line.substr(caption_start)));
            if (!caption) return;
            item.caption = *caption;
            item.caption_given = true;
        }
        result_.table.sections.back().items.push_back(std::move(item));
    }

    // Gives nothing only after noting an error, so the caller can just skip the line. Whole words
    // are tried first, then a word followed by a number.
    std::optional<Key> key_of(int line_no, std::string_view key) {
        if (key == "issue") return Key{Key::issue_number};
        if (key == "title") return Key{Key::title};
        if (key == "date") return Key{Key::date};
        if (key == "article") return Key{Key::item, Action::article};
        if (key == "section") return Key{Key::section};
        if (key == "info") return Key{Key::info};
        const std::size_t space = key.find_first_of(" \t");
        const std::string_view word = key.substr(0, space);
        Key item{Key::item};
        if (word == "article") {
            error(line_no, 1,
                  "an article item names its file, not its number: \"article: FILE\" shows "
                  "content/articles/FILE.txt, and its number is its place among the article items");
            return std::nullopt;
        }
        if (word == "ad")
            item.action = Action::ad_screen;
        else if (word == "picture")
            item.action = Action::picture;
        else {
            error(line_no, 1, "unknown line \"" + std::string(key) + ":\"; a line is " + line_kinds);
            return std::nullopt;
        }
        const std::string_view digits = space == std::string_view::npos ? "" : trim(key.substr(space));
        // Four digits at most keep std::stoi from throwing. Whether such a screen or picture
        // exists is not tested here: "ad 0" is read as 0.
        bool number = !digits.empty() && digits.size() <= 4;
        for (const char c : digits) number = number && c >= '0' && c <= '9';
        if (!number) {
            error(line_no, 1, std::string(word) + " needs its number, as in \"" + std::string(word) + " 2: CAPTION\"");
            return std::nullopt;
        }
        item.number = std::stoi(std::string(digits));
        return item;
    }

    // The value as it is (UTF-8 without controls), or nothing after an error at the character's column.
    std::optional<std::string> utf8(int line_no, std::string_view line, std::size_t start, std::string_view value) {
        int column = 1;
        // Columns count characters, not bytes. After "title: " the value starts at column 8, and
        // in "Éa" the 'a' is at column 9 though É takes two bytes.
        for (std::size_t at = 0; at < start;) at += text::decode_utf8(line, at).length, ++column;
        for (std::size_t at = 0; at < value.size(); ++column) {
            const text::Utf8Char ch = text::decode_utf8(value, at);
            at += ch.length;
            // Tabs inside the value fall under this test too. Reading stops at the first bad
            // character.
            if (!ch.valid || ch.code < 0x20 || ch.code == 0x7F) {
                error(line_no, column,
                      ch.valid ? std::string("a control character cannot stand in the issue's identity")
                               : std::string("this byte is not UTF-8; save the file as UTF-8"));
                return std::nullopt;
            }
        }
        return std::string(value);
    }

    // The value as code page 437 bytes, or nothing after an error at the character's column.
    std::optional<std::string> cp437(int line_no, std::string_view line, std::size_t start, std::string_view value) {
        int column = 1;
        for (std::size_t at = 0; at < start;) at += text::decode_utf8(line, at).length, ++column;
        std::string out;
        // After a bad character the loop goes on, so each one in the value is reported; `out` is
        // then dropped.
        bool ok = true;
        for (std::size_t at = 0; at < value.size(); ++column) {
            const text::Utf8Char ch = text::decode_utf8(value, at);
            at += ch.length;
            if (!ch.valid) {
                char hex[8];
                // `at` has already moved on, so at - 1 is the last byte the decoder took. The cast
                // keeps a byte above 0x7F from being sign-extended and printed with eight digits.
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(value[at - 1]));
                error(line_no, column, std::string("byte ") + hex + " is not UTF-8; save the file as UTF-8");
                ok = false;
                continue;
            }
            if (ch.code == '\t') {
                error(line_no, column, "a tab cannot stand in a caption or info line; use blanks");
                ok = false;
                continue;
            }
            const datafile::Cp437Byte b = datafile::cp437_byte(ch.code);
            if (!b.byte) {
                error(line_no, column, b.refusal);
                ok = false;
                continue;
            }
            out += static_cast<char>(*b.byte);
        }
        if (!ok) return std::nullopt;
        return out;
    }

    std::string_view file_;
    ReadTable result_;
};

}  // namespace

ReadTable read_table(std::string_view file, std::string_view text) { return Reader(file, text).result(); }

}  // namespace issue
