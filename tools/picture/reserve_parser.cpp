/*
 * Reads reserved palette registers from text, for a single entry or a whole file. Scanner moves
 * through one entry from left to right, and its number and expect steps return nothing on success
 * or a ParseError with a column, so parse_reserve stops at the first fault. parse_reserve_file
 * cuts the text into lines, strips comments, passes what remains to parse_reserve and adds the
 * file name and line number to a failure.
 */
#include "tools/picture/reserve_parser.h"

#include "tools/picture/tool_error.h"

namespace picture {
namespace {

// A forward-moving cursor over a view, so the text must outlive the scanner.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    int column() const { return static_cast<int>(pos_) + 1; }
    bool at_end() const { return pos_ >= text_.size(); }
    // The '\0' at the end makes expect fail there without reading past the view.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    // A decimal number no larger than `max`.
    std::optional<ParseError> number(int max, const char* what, int& out) {
        skip_blanks();
        // Taken after the blanks and before the digits, so a range error points at the number's
        // start.
        const int start = column();
        if (at_end() || peek() < '0' || peek() > '9')
            return ParseError{start, std::string("expected ") + what + " (a number)"};
        long value = 0;
        while (!at_end() && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (peek() - '0');
            // The cap keeps a long run of digits from overflowing while they are all still
            // consumed. It lies above both limits used here, 255 and 63, so such a number is still
            // refused, though the message shows 100000.
            if (value > 100000) value = 100000;
            ++pos_;
        }
        if (value > max)
            return ParseError{start,
                              std::string(what) + " " + std::to_string(value) + " is not in 0.." + std::to_string(max)};
        out = static_cast<int>(value);
        return std::nullopt;
    }
    std::optional<ParseError> expect(char c) {
        skip_blanks();
        if (peek() != c) return ParseError{column(), std::string("expected '") + c + "'"};
        ++pos_;
        return std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<ParseError> parse_reserve(std::string_view text, Reserve& out) {
    Scanner s(text);
    int reg = 0, r = 0, g = 0, b = 0;
    if (auto e = s.number(255, "register", reg)) return e;
    if (auto e = s.expect('=')) return e;
    if (auto e = s.number(63, "red", r)) return e;
    if (auto e = s.expect(',')) return e;
    if (auto e = s.number(63, "green", g)) return e;
    if (auto e = s.expect(',')) return e;
    if (auto e = s.number(63, "blue", b)) return e;
    s.skip_blanks();
    if (!s.at_end()) return ParseError{s.column(), "unexpected text after the blue value"};
    // `out` is written after every check has passed, so a failed parse leaves it as it was.
    out.reg = reg;
    out.colour = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    return std::nullopt;
}

std::vector<Reserve> parse_reserve_file(std::string_view text, const std::string& name) {
    std::vector<Reserve> reserves;
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the text then becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Cutting the tail leaves the columns of the remaining text unchanged. A carriage return
        // after a comment goes with it; the next step handles lines without one.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines have already been counted, so later messages keep the file's own
        // numbering.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        Reserve reserve;
        if (auto e = parse_reserve(line, reserve))
            throw ToolError(name + ":" + std::to_string(line_number) + ":" + std::to_string(e->column) + ": " +
                            e->message);
        // Refusing duplicates also bounds the list at 256 entries, so this linear search stays
        // short. The column reported is that of the line's first non-blank character, where the
        // register number begins.
        for (const Reserve& earlier : reserves)
            if (earlier.reg == reserve.reg)
                throw ToolError(name + ":" + std::to_string(line_number) + ":" +
                                std::to_string(static_cast<int>(line.find_first_not_of(" \t")) + 1) + ": register " +
                                std::to_string(reserve.reg) + " is reserved twice");
        reserves.push_back(reserve);
    }
    return reserves;
}

}  // namespace picture
