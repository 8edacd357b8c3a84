/*
 * Sends the terminal its queries and sorts the bytes that come back into answers and typed keys.
 * ask_terminal() feeds each read to an AnswerReader, which gathers one escape sequence at a time
 * and either records it or adds it to the typed bytes in their order of arrival. The device
 * attributes, the deadline or a failed read end the loop, and add_answers() then turns the result
 * into capabilities.
 */
#include "platform/term/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/term/terminal_output.h"

namespace frontend {
namespace {

// Splits at semicolons, with 0 for an empty field: "6;18;9" gives 6, 18, 9 and an empty string
// gives a single 0. Other characters are skipped. The cap of 100000 is applied after each digit,
// so the next multiplication by ten cannot overflow.
std::vector<int> parameters(std::string_view s) {
    std::vector<int> p;
    int v = 0;
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            any = true;
            if (v > 100000) v = 100000;
        } else if (c == ';') {
            p.push_back(any ? v : 0);
            v = 0;
            any = false;
        }
    }
    p.push_back(any ? v : 0);
    return p;
}

}  // namespace

void AnswerReader::take(const std::string& sequence) {
    // sequence: ESC [ ... final
    const char final = sequence.back();
    const bool private_mark = sequence.size() > 2 && sequence[2] == '?';
    // Cuts off ESC [, the ? if there is one, and the final byte: ESC[?62;4c has 8 bytes, and 8 - 3
    // - 1 = 4 leaves "62;4".
    const std::string_view body(sequence.data() + 2 + (private_mark ? 1 : 0),
                                sequence.size() - 3 - (private_mark ? 1 : 0));
    if (final == 'c' && private_mark) {
        const std::vector<int> p = parameters(body);
        answers_.attributes = true;
        // Starts at the second parameter, so ESC[?62;4c reports sixels and ESC[?4c does not.
        for (std::size_t i = 1; i < p.size(); ++i)
            if (p[i] == 4) answers_.sixel = true;
        return;
    }
    if (final == 't' && !private_mark) {
        const std::vector<int> p = parameters(body);
        if (p.size() == 3 && p[0] == 6) {
            // Height comes before width: ESC[6;18;9t is a cell 9 wide and 18 high.
            answers_.cell_height_px = p[1], answers_.cell_width_px = p[2];
            return;
        }
        if (p.size() == 3 && p[0] == 4) {
            answers_.area_height_px = p[1], answers_.area_width_px = p[2];
            return;
        }
    }
    answers_.typed += sequence;  // a key's sequence
}

void AnswerReader::feed(std::string_view bytes) {
    for (const char c : bytes) {
        if (partial_.empty()) {
            if (c == '\033')
                partial_ += c;
            else
                answers_.typed += c;
            continue;
        }
        if (c == '\033') {  // an Esc ends what came before it: an answer may start here
            answers_.typed += partial_;
            partial_.assign(1, c);
            continue;
        }
        partial_ += c;
        if (partial_.size() == 2) {
            if (c != '[') {  // not a CSI: a key's bytes
                answers_.typed += partial_;
                partial_.clear();
            }
            continue;
        }
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x40 && b <= 0x7E) {
            take(partial_);
            partial_.clear();
        } else if (b < 0x20 || partial_.size() > 64) {
            // A control byte or more than 64 bytes means this is no answer; the bytes are handed
            // on as typed, which also bounds partial_.
            answers_.typed += partial_;
            partial_.clear();
        }
    }
}

void AnswerReader::finish() {
    answers_.typed += partial_;
    partial_.clear();
}

std::string terminal_queries(bool cell_size) { return std::string(cell_size ? "\033[16t\033[14t" : "") + "\033[c"; }

TerminalAnswers ask_terminal(int input, int output, bool cell_size, std::chrono::milliseconds wait) {
    AnswerReader reader;
    if (!write_all(output, terminal_queries(cell_size))) return reader.answers();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!reader.done()) {
        // Rounded up, so that a last fraction of a millisecond is still polled as 1 and not taken
        // for an expired deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd fd{input, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(fd.revents & POLLIN)) break;
        char buffer[256];
        const ssize_t n = ::read(input, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        reader.feed({buffer, static_cast<std::size_t>(n)});
    }
    reader.finish();
    return reader.answers();
}

void add_answers(TerminalCapabilities& terminal, const TerminalAnswers& answers, int cols, int rows) {
    if (answers.sixel && !terminal.images.kitty && !terminal.images.iterm2) terminal.images.sixel = true;
    if (answers.cell_width_px > 0 && answers.cell_height_px > 0) {
        terminal.cell_width_px = answers.cell_width_px;
        terminal.cell_height_px = answers.cell_height_px;
    } else if (answers.area_width_px >= cols && answers.area_height_px >= rows && cols > 0 && rows > 0) {
        // The condition above keeps both quotients at 1 or more. An area of 640x400 pixels with
        // 80x25 cells gives 8x16.
        terminal.cell_width_px = answers.area_width_px / cols;
        terminal.cell_height_px = answers.area_height_px / rows;
    }
}

}  // namespace frontend
