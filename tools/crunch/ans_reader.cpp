/*
 * Plays an ANSI-art file as a terminal would and collects the cells in a Picture. The constructor
 * strips the SAUCE record, takes the size from it and decides between code page 437 and UTF-8.
 * read() then goes through the bytes once: escape() moves the cursor or changes the colours, and
 * put() draws a cell with the colours then in force and moves on. finish() comes last, since its
 * notices and row checks need the totals counted while drawing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tools/crunch/readers.h"
#include "tools/crunch/sauce.h"
#include "tools/datafile/cp437_text.h"

namespace art {

namespace {

// ANSI colour numbers 0-7 (red, green, yellow...) in the PC's order (blue, green, red...).
constexpr std::uint8_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t end_of_file = 0x1A;

// Where a byte stands in the file, for messages.
struct Position {
    // Counts from 1 and follows the bytes of the file, not the cursor: an escape sequence advances
    // it without drawing anything.
    int line = 1;
    int col = 1;
};

// Whether the bytes are UTF-8 text: every sequence well formed, one at least of more than a byte,
// none in U+0600-U+07FF. (Art in code page 437 of any size is not: its high bytes rarely make
// well-formed sequences, and where they do it is mostly a block, a corner or a cross (█ ▄ ▌ ▐ ▀ ┘ ┌
// ╪) before a shade or an accented letter, which reads as Arabic, Syriac, Thaana or NKo, scripts
// without a cell in code page 437.)
bool is_utf8(std::string_view text) {
    // Plain ASCII reads the same either way, so it is left as code page 437 and brings no notice
    // about a conversion.
    bool multibyte = false;
    for (std::size_t at = 0; at < text.size();) {
        const text::Utf8Char ch = text::decode_utf8(text, at);
        if (!ch.valid || (ch.code >= 0x600 && ch.code <= 0x7FF)) return false;
        multibyte = multibyte || ch.length > 1;
        at += ch.length;
    }
    return multibyte;
}

// Good for one read() only, which moves the picture out. The options are held by reference and
// must outlive the reader.
class AnsReader {
public:
    AnsReader(std::span<const std::uint8_t> bytes, const ReadOptions& options) : options_(options) {
        const SauceSplit split = split_sauce(bytes);
        data_ = bytes.first(split.data_size);
        // The first 0x1A ends the art, with or without a SAUCE record; if there is none, find()
        // gives the end and nothing is cut.
        const auto eof = std::find(data_.begin(), data_.end(), end_of_file);
        data_ = data_.first(static_cast<std::size_t>(eof - data_.begin()));
        bool declared_utf8 = false, declared_cp437 = false;
        if (split.sauce) {
            ice_colours_ = picture_.ice_colours = split.sauce->ice_colours();
            // Only a record of data type 1 sets the size here, and a zero in it leaves the default
            // of 80 columns or an unknown height.
            if (split.sauce->data_type == 1 && split.sauce->width > 0) width_ = split.sauce->width;
            if (split.sauce->data_type == 1 && split.sauce->height > 0) sauce_height_ = split.sauce->height;
            declared_utf8 = split.sauce->utf8();
            declared_cp437 = split.sauce->cp437();
        }
        if (width_ > max_cols && !options_.crop)
            throw error_in_file(options_.name, "SAUCE gives a width of " + std::to_string(width_) +
                                                   " columns, wider than 80 (--crop cuts it)");
        const std::string_view text(reinterpret_cast<const char*>(data_.data()), data_.size());
        // A declared encoding wins over the look of the bytes, which are examined only when the
        // record names neither.
        if (declared_utf8 || (!declared_cp437 && is_utf8(text))) {
            // Decomposed accents are the letters code page 437 has.
            composed_ = datafile::compose(text);
            // From here on data_ views composed_, a member of this same object, so the reader must
            // not be copied or moved.
            data_ = {reinterpret_cast<const std::uint8_t*>(composed_.data()), composed_.size()};
            // A text here is also what switches read() to decoding UTF-8.
            utf8_why_ = declared_utf8 ? "its SAUCE record names the font \"UTF-8\"" : "its bytes are UTF-8";
        }
    }

    Picture read() {
        while (next_ < data_.size()) {
            const Position at = position_;
            // Bytes below 0x80 are the same in both encodings, so escapes and line breaks take the
            // path below in UTF-8 files too.
            if (!utf8_why_.empty() && data_[next_] >= 0x80) {
                put(utf8_glyph(at), at);
                continue;
            }
            const std::uint8_t b = take();
            if (b == esc) {
                escape(at);
            } else if (b == '\r') {
                // wrapped_ is left as it is, so that CR LF after a full row still does not skip a
                // row.
                col_ = 0;
            } else if (b == '\n') {
                // After a full row the cursor is on the next one already.
                if (!wrapped_) ++row_;
                col_ = 0;
                wrapped_ = false;
            } else {
                // Other control bytes are not obeyed but drawn, as the glyphs code page 437 has
                // for them.
                put(b, at);
            }
        }
        finish();
        return std::move(picture_);
    }

private:
    std::uint8_t take() {
        const std::uint8_t b = data_[next_++];
        if (b == '\n')
            ++position_.line, position_.col = 1;
        else
            ++position_.col;
        return b;
    }

    // The cell of the UTF-8 character at `next_`, which it moves past.
    std::uint8_t utf8_glyph(Position at) {
        const std::string_view text(reinterpret_cast<const char*>(data_.data()), data_.size());
        const text::Utf8Char ch = text::decode_utf8(text, next_);
        const std::string_view written = text.substr(next_, ch.length);
        next_ += ch.length;
        // One column per character, however many bytes it has, as an editor counts.
        ++position_.col;
        if (!ch.valid)
            throw error_at_line(options_.name, at.line, at.col,
                                "byte " + std::to_string(static_cast<int>(data_[next_ - 1])) +
                                    " is not UTF-8, though " + utf8_why_ +
                                    "; save the file as UTF-8 or as code page 437");
        const auto glyph = datafile::cp437_glyph(ch.code);
        if (!glyph) {
            std::string why = datafile::quoted_source(written) + " (" + datafile::code_point_name(ch.code) +
                              ") has no cell in code page 437";
            if (const char* ascii = datafile::ascii_replacement(ch.code))
                why += std::string("; use ") + datafile::quoted_source(ascii) + " instead";
            else
                why += "; draw it with a character code page 437 has";
            throw error_at_line(options_.name, at.line, at.col,
                                why + " (the file is read as UTF-8: " + utf8_why_ + ")");
        }
        // Counts every non-ASCII character that was mapped, even one that put() then leaves out of
        // the picture.
        ++converted_;
        return *glyph;
    }

    // The notices of what was read other than as written, and the SAUCE height's empty rows.
    void finish() {
        if (!utf8_why_.empty())
            picture_.notices.push_back("read as UTF-8 (" + utf8_why_ + "): " + std::to_string(converted_) +
                                       (converted_ == 1 ? " character" : " characters") + " mapped to code page 437");
        if (below_sauce_ > 0)
            picture_.notices.push_back("SAUCE gives a height of " + std::to_string(sauce_height_) + " rows; " +
                                       std::to_string(below_sauce_) + " cells drawn below them are left out");
        // Rows of the whole picture, before any cut. A SAUCE height wins over what was drawn, so
        // empty rows at the bottom count.
        const int rows = sauce_height_ > 0 ? sauce_height_ : deepest_ + 1;
        // Extends the picture to the last row shown, counted from first_row: a height of 40 with
        // first_row 25 and a limit of 25 gives min(15, 25) - 1, row 14.
        if (sauce_height_ > 0) picture_.reach_row(std::min(sauce_height_ - options_.first_row, options_.row_limit) - 1);
        if (options_.first_row > 0 && rows <= options_.first_row)
            throw error_in_file(options_.name, "the picture has " + std::to_string(rows) + " rows; row " +
                                                   std::to_string(options_.first_row + 1) + " and below are asked for");
        // Reached with too many rows when cropping, or when the SAUCE height is beyond the limit
        // though nothing was drawn there.
        if (rows > options_.row_limit || options_.first_row > 0) {
            const int last = std::min(rows, options_.first_row + options_.row_limit);
            picture_.notices.push_back("the picture has " + std::to_string(rows) + " rows; the screen shows rows " +
                                       std::to_string(options_.first_row + 1) + " to " + std::to_string(last));
        }
        if (width_ > max_cols)
            picture_.notices.push_back("the picture is " + std::to_string(width_) +
                                       " columns wide; the screen shows columns 1 to 80");
    }

    // The attribute byte of a cell: blink in bit 7, background in bits 4 to 6, bold in bit 3,
    // foreground in bits 0 to 2. After ESC[1;33;44m it is 0x10 | 0x08 | 6 = 0x1E.
    std::uint8_t attribute() const {
        return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | (background_ << 4) | (bold_ ? 0x08 : 0) | foreground_);
    }

    void put(std::uint8_t ch, Position at) {
        wrapped_ = false;
        // row_ counts in the whole picture, row on the screen: negative above the first row shown,
        // where cells are passed over silently.
        const int row = row_ - options_.first_row;
        // Once the user has asked for a part of the picture, cells below it are dropped; otherwise
        // the first of them is an error.
        const bool cutting = options_.crop || options_.first_row > 0;
        if (sauce_height_ > 0 && row_ >= sauce_height_) {
            ++below_sauce_;
        } else {
            // Comes before the limit is looked at, so that finish() can tell the full height of a
            // cut picture.
            deepest_ = std::max(deepest_, row_);
            if (row >= options_.row_limit) {
                if (!cutting)
                    throw error_at_line(options_.name, at.line, at.col,
                                        "the picture goes on below row " + std::to_string(options_.row_limit) + " (" +
                                            options_.taller_hint + ")");
            } else if (row >= 0 && col_ < max_cols) {
                picture_.put(col_, row, {ch, attribute()});
            }
        }
        // The cursor moves even when the cell was not kept, and it wraps at the picture's own
        // width: a cropped picture of 132 columns wraps after 132, not after 80. The flag tells
        // the next line feed that the row has already been left.
        if (++col_ >= width_) col_ = 0, ++row_, wrapped_ = true;
    }

    // Called with ESC already taken. Takes one whole sequence of the form ESC [ parameters
    // final-byte; anything it does not support is an error at the place of the ESC, not skipped.
    void escape(Position at) {
        std::string text = "ESC";
        // Captures text by reference, so each message quotes as much of the sequence as has been
        // added to it by then.
        auto fail = [&](const std::string& why) -> ReadError {
            return error_at_line(options_.name, at.line, at.col, why + " \"" + text + "\"");
        };
        if (next_ >= data_.size()) throw fail("unfinished escape sequence");
        if (data_[next_] != '[') {
            text += static_cast<char>(take());
            throw fail("unsupported escape sequence");
        }
        text += static_cast<char>(take());
        std::string parameters;
        // The range is wider than digits and semicolons, so that a sequence such as ESC[?25h is
        // read to its end and then refused by parse_numbers() with its whole text.
        while (next_ < data_.size() && data_[next_] >= 0x20 && data_[next_] <= 0x3F) {
            parameters += static_cast<char>(take());
            if (parameters.size() > 64) throw fail("escape sequence too long");
        }
        text += parameters;
        if (next_ >= data_.size()) throw fail("unfinished escape sequence");
        const std::uint8_t final_byte = take();
        text += static_cast<char>(final_byte);
        if (final_byte < 0x40 || final_byte > 0x7E) throw fail("malformed escape sequence");

        std::vector<int> numbers;
        if (!parse_numbers(parameters, numbers)) throw fail("unsupported escape sequence");
        // A missing parameter and a 0 both give the fallback: ESC[A and ESC[0A each move up one
        // row.
        auto number = [&](std::size_t i, int fallback) {
            return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback;
        };
        // A colour change between the last cell of a row and its line break must keep the mark, or
        // the break would add an empty row. After a cursor movement the mark no longer holds.
        if (final_byte != 'm') wrapped_ = false;
        switch (final_byte) {
        case 'm':
            // ESC[m without a number means reset, as ESC[0m does.
            if (numbers.empty()) numbers.push_back(0);
            for (int n : numbers)
                if (!select_graphic_rendition(n)) throw fail("unsupported colour code " + std::to_string(n) + " in");
            break;
        case 'A':
            row_ = std::max(0, row_ - number(0, 1));
            break;
        case 'B':
            // The bound keeps repeated movements from running the row number up without end.
            row_ = std::min(row_ + number(0, 1), 9999);
            break;
        case 'C':
            col_ = std::min(col_ + number(0, 1), width_ - 1);
            break;
        case 'D':
            col_ = std::max(0, col_ - number(0, 1));
            break;
        case 'H':
        case 'f':
            // The file counts rows and columns from 1, the cursor from 0: ESC[5;10H goes to row 4,
            // column 9, and ESC[H to the top left.
            row_ = std::min(number(0, 1), 9999) - 1;
            col_ = std::min(number(1, 1), width_) - 1;
            break;
        case 'J':
            // Only ESC[2J is taken: it drops the cells drawn so far and sends the cursor home,
            // while the colours stay as they are.
            if (numbers.size() != 1 || numbers[0] != 2) throw fail("unsupported erase");
            picture_.cells.clear();
            picture_.covered.clear();
            picture_.rows = 0;
            row_ = col_ = 0;
            break;
        default:
            throw fail("unsupported escape sequence");
        }
    }

    // Digits separated by semicolons; an empty field is 0.
    static bool parse_numbers(const std::string& parameters, std::vector<int>& numbers) {
        // No parameters leave the list empty, which is not the same as one 0. "1;;3" gives 1, 0,
        // 3, and a semicolon at the end adds a last 0.
        if (parameters.empty()) return true;
        int value = 0;
        for (char c : parameters) {
            if (c == ';') {
                numbers.push_back(value);
                value = 0;
            } else if (c >= '0' && c <= '9') {
                // Capped at each digit, so a long run of digits cannot overflow the int.
                value = std::min(value * 10 + (c - '0'), 99999);
            } else {
                return false;
            }
        }
        numbers.push_back(value);
        return true;
    }

    // Applies one colour code, or returns false for one it does not know. Bold is kept apart from
    // the foreground, so ESC[1;31m and ESC[31;1m give the same attribute.
    bool select_graphic_rendition(int n) {
        if (n == 0) {
            foreground_ = 7, background_ = 0, bold_ = false, blink_ = false;
        } else if (n == 1) {
            bold_ = true;
        } else if (n == 5) {
            blink_ = true;
        } else if (n == 22) {
            bold_ = false;
        } else if (n == 25) {
            blink_ = false;
        } else if (n >= 30 && n <= 37) {
            // The file's order differs from the attribute's: 31, red, becomes 4, and 34, blue,
            // becomes 1.
            foreground_ = pc_colour[n - 30];
        } else if (n == 39) {
            foreground_ = 7;
        } else if (n >= 40 && n <= 47) {
            background_ = pc_colour[n - 40];
        } else if (n == 49) {
            background_ = 0;
        } else {
            return false;
        }
        return true;
    }

    const ReadOptions& options_;
    std::span<const std::uint8_t> data_;
    std::size_t next_ = 0;
    Position position_;
    int width_ = max_cols;
    int sauce_height_ = 0;  // 0: not given
    std::string composed_;  // UTF-8 text, composed
    std::string utf8_why_;  // why the file is read as UTF-8; empty: it is code page 437
    int converted_ = 0;     // UTF-8 characters mapped
    int below_sauce_ = 0;   // cells drawn below the SAUCE height
    int deepest_ = 0;       // the lowest row drawn (0-based, of the whole picture)
    bool wrapped_ = false;  // the last character filled its row
    Picture picture_;
    bool ice_colours_ = false;
    int row_ = 0, col_ = 0;
    std::uint8_t foreground_ = 7, background_ = 0;
    bool bold_ = false, blink_ = false;
};

}  // namespace

Picture read_ans(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    return AnsReader(bytes, options).read();
}

}  // namespace art
