/*
 * Plays ANSI art as a terminal would, turning a stream of characters and escape sequences into a
 * grid of character and attribute cells. The constructor cuts the data down to the drawing and
 * settles the width; read then takes byte after byte, and the cursor and colours left by earlier
 * bytes decide where and how the next character is drawn. An escape sequence the reader does not
 * support is thrown as an error with its line and column instead of being skipped.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tools/crunch/readers.h"
#include "tools/crunch/sauce.h"

namespace art {

namespace {

// ANSI colour numbers 0-7 (red, green, yellow...) in the PC's order (blue, green, red...).
constexpr std::uint8_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t esc = 0x1B;
constexpr std::uint8_t end_of_file = 0x1A;

// Where a byte stands in the file, for messages.
struct Position {
    int line = 1;
    int col = 1;
};

class AnsReader {
public:
    AnsReader(std::span<const std::uint8_t> bytes, const ReadOptions& options) : options_(options) {
        const SauceSplit split = split_sauce(bytes);
        data_ = bytes.first(split.data_size);
        const auto eof = std::find(data_.begin(), data_.end(), end_of_file);
        // Drawing ends at the first 0x1A; without one, find returns the end and nothing is cut.
        data_ = data_.first(static_cast<std::size_t>(eof - data_.begin()));
        if (split.sauce) {
            // Kept outside the picture too, because erasing the screen replaces the picture.
            ice_colours_ = picture_.ice_colours = split.sauce->ice_colours();
            if (split.sauce->data_type == 1 && split.sauce->width > 0) width_ = split.sauce->width;
        }
        // With --crop the declared width stays in force, so a 132-column picture still wraps at
        // 132 and put drops the columns beyond max_cols.
        if (width_ > max_cols && !options_.crop)
            throw error_in_file(options_.name, "SAUCE gives a width of " + std::to_string(width_) +
                                                   " columns, wider than 80 (--crop cuts it)");
    }

    Picture read() {
        while (next_ < data_.size()) {
            const Position at = position_;
            const std::uint8_t b = take();
            if (b == esc)
                escape(at);
            else if (b == '\r')
                col_ = 0;
            else if (b == '\n')
                col_ = 0, ++row_;
            else
                put(b, at);
        }
        // The picture is moved out, so a reader serves for one read.
        return std::move(picture_);
    }

private:
    // The caller must have checked that a byte is left. Counts lines and columns of the file,
    // which are separate from the cursor.
    std::uint8_t take() {
        const std::uint8_t b = data_[next_++];
        if (b == '\n')
            ++position_.line, position_.col = 1;
        else
            ++position_.col;
        return b;
    }

    std::uint8_t attribute() const {
        // Bit 7 is blink, 4-6 background, 3 bold, 0-2 foreground: "ESC[1;33;44m" gives 0x08 | 6 |
        // 1 << 4 = 0x1E.
        return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | (background_ << 4) | (bold_ ? 0x08 : 0) | foreground_);
    }

    void put(std::uint8_t ch, Position at) {
        // Only drawing below the limit counts as an error; moving the cursor there does not.
        if (row_ >= options_.row_limit) {
            if (!options_.crop)
                throw error_at_line(
                    options_.name, at.line, at.col,
                    "the picture goes on below row " + std::to_string(options_.row_limit) + " (--crop cuts it)");
        } else if (col_ < max_cols) {
            picture_.put(col_, row_, {ch, attribute()});
        }
        // The cursor advances even when the cell was cropped, and wraps as soon as the last column
        // is filled.
        if (++col_ >= width_) col_ = 0, ++row_;
    }

    void escape(Position at) {
        std::string text = "ESC";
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
        // A missing or zero parameter takes the fallback: "ESC[;5H" parses to 0 and 5 and goes to
        // row 0, column 4.
        auto number = [&](std::size_t i, int fallback) {
            return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback;
        };
        switch (final_byte) {
        case 'm':
            if (numbers.empty()) numbers.push_back(0);
            // Codes act in order, so "0;1;31" resets first and ends as bright red, 0x0C.
            for (int n : numbers)
                if (!select_graphic_rendition(n)) throw fail("unsupported colour code " + std::to_string(n) + " in");
            break;
        case 'A':
            row_ = std::max(0, row_ - number(0, 1));
            break;
        case 'B':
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
            row_ = std::min(number(0, 1), 9999) - 1;
            col_ = std::min(number(1, 1), width_) - 1;
            break;
        case 'J':
            // Only a full erase is taken; it also homes the cursor but keeps the colours.
            if (numbers.size() != 1 || numbers[0] != 2) throw fail("unsupported erase");
            picture_ = Picture(0);
            picture_.ice_colours = ice_colours_;
            row_ = col_ = 0;
            break;
        default:
            throw fail("unsupported escape sequence");
        }
    }

    // Digits separated by semicolons; an empty field is 0.
    static bool parse_numbers(const std::string& parameters, std::vector<int>& numbers) {
        if (parameters.empty()) return true;
        int value = 0;
        for (char c : parameters) {
            if (c == ';') {
                numbers.push_back(value);
                value = 0;
            } else if (c >= '0' && c <= '9') {
                // Capping each step keeps a long digit string from overflowing int.
                value = std::min(value * 10 + (c - '0'), 99999);
            } else {
                return false;
            }
        }
        // The last field has no semicolon after it, so "1;" yields 1 and 0.
        numbers.push_back(value);
        return true;
    }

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

    // Held by reference, as data_ is only a view: both must outlive the reader, which read_ans
    // ensures by using it within one expression.
    const ReadOptions& options_;
    std::span<const std::uint8_t> data_;
    std::size_t next_ = 0;
    Position position_;
    int width_ = max_cols;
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
