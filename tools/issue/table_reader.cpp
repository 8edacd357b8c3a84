/*
 * Turns the text of the content file into a table, line by line, and collects errors with line and
 * column. Reader does all its work in the constructor: it cuts the text into lines, and line_
 * splits each at its colon, has key_of read the key and cp437 convert the value, and appends to
 * the table. The lines' order matters, since an info or item line goes to the section last opened.
 * A refused line is left out and reading goes on, so the table is complete only when the error
 * list is empty.
 */
#include "tools/issue/table_reader.h"

#include <cstdio>
#include <optional>
#include <string>

#include "tools/datafile/cp437_text.h"

namespace issue {
namespace {

constexpr const char* line_kinds = "section:, info:, article N:, ad N: or picture N:";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// `action` and `number` have a meaning for the kind `item` alone.
struct Key {
    enum Kind { section, info, item } kind = section;
    Action action = Action::article;
    int number = 0;
};

class Reader {
public:
    Reader(std::string_view file, std::string_view text) : file_(file) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte order mark
        int line_no = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Files with CR LF line ends would otherwise keep the CR in their values.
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
        // The trimmed copy serves this test; `line` itself stays whole so that columns count from
        // its true start.
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') return;
        // The first colon divides the line, so a caption may contain further colons.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error(line_no, 1, std::string("expected \"KEY: VALUE\", a line ") + line_kinds);
            return;
        }
        const std::optional<Key> key = key_of(line_no, trim(line.substr(0, colon)));
        if (!key) return;
        std::size_t start = colon + 1;
        while (start < line.size() && is_blank(line[start])) ++start;
        const std::optional<std::string> value = cp437(line_no, line, start, trim(line.substr(start)));
        // A section line dropped here leaves the lines below it to the section before.
        if (!value) return;

        std::vector<Section>& sections = result_.table.sections;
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
            // Lines count from 1, so 0 safely stands for "none yet", and an empty info line still
            // counts as the first.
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
        section.items.push_back({key->action, key->number, *value, line_no});
    }

    std::optional<Key> key_of(int line_no, std::string_view key) {
        // The whole key must match: "section 2:" falls through to the unknown-line error.
        if (key == "section") return Key{Key::section};
        if (key == "info") return Key{Key::info};
        const std::size_t space = key.find_first_of(" \t");
        const std::string_view word = key.substr(0, space);
        Key item{Key::item};
        if (word == "article")
            item.action = Action::article;
        else if (word == "ad")
            item.action = Action::ad_screen;
        else if (word == "picture")
            item.action = Action::picture;
        else {
            error(line_no, 1, "unknown line \"" + std::string(key) + ":\"; a line is " + line_kinds);
            return std::nullopt;
        }
        const std::string_view digits = space == std::string_view::npos ? "" : trim(key.substr(space));
        // Four digits at most keep std::stoi within range, up to 9999; whether such an article or
        // screen exists is left to check_table.
        bool number = !digits.empty() && digits.size() <= 4;
        for (const char c : digits) number = number && c >= '0' && c <= '9';
        if (!number) {
            error(line_no, 1, std::string(word) + " needs its number, as in \"" + std::string(word) + " 2: CAPTION\"");
            return std::nullopt;
        }
        item.number = std::stoi(std::string(digits));
        return item;
    }

    // The value as code page 437 bytes, or nothing after an error at the character's column.
    std::optional<std::string> cp437(int line_no, std::string_view line, std::size_t start, std::string_view value) {
        // Columns count characters from 1, not bytes: after the six characters of "info: " the
        // value starts at column 7.
        int column = 1;
        for (std::size_t at = 0; at < start;) at += datafile::decode_utf8(line, at).length, ++column;
        std::string out;
        bool ok = true;
        for (std::size_t at = 0; at < value.size(); ++column) {
            const datafile::Utf8Char ch = datafile::decode_utf8(value, at);
            at += ch.length;
            if (!ch.valid) {
                char hex[8];
                // `at` has already moved on, hence the - 1; the cast keeps bytes from 0x80 up from
                // being sign-extended beyond two hex digits.
                std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(value[at - 1]));
                error(line_no, column, std::string("byte ") + hex + " is not UTF-8; save the file as UTF-8");
                ok = false;
                continue;
            }
            // Tabs around the value are trimmed before this, so the one found here stands inside
            // the text.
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
        // Decided after the loop, so that one pass reports all bad characters of the line.
        if (!ok) return std::nullopt;
        return out;
    }

    // A view, so the name must outlive the reader; errors take their own copy.
    std::string_view file_;
    ReadTable result_;
};

}  // namespace

ReadTable read_table(std::string_view file, std::string_view text) { return Reader(file, text).result(); }

}  // namespace issue
