#include "tools/cli/messages.h"

#include <cstdio>

namespace cli {
namespace {

// The length of the UTF-8 sequence at `at` (2 to 4), or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included); `complete` false when the text ends inside it.
std::size_t sequence_length(std::string_view s, std::size_t at, bool& complete) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else
        return 0;
    complete = true;
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) {
            complete = false;
            return length;
        }
        const unsigned char b = byte(at + i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// How many bytes at the end of `s` are the start of a character still to come.
std::size_t unfinished_tail(std::string_view s) {
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        bool complete = true;
        const std::size_t at = s.size() - back;
        if (sequence_length(s, at, complete) != 0 && !complete) return back;
    }
    return 0;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escape[16];
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[at]);
        if (b < 0x80) {
            if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\x%02X", b);
                out += escape;
            } else {
                out += static_cast<char>(b);
            }
            ++at;
            continue;
        }
        bool complete = true;
        const std::size_t length = sequence_length(text, at, complete);
        if (length == 0 || !complete) {
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
            ++at;
        } else if (b == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned char>(text[at + 1]));
            out += escape;
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

PrintableStream::PrintableStream(std::ostream& stream)
    : stream_(stream), buffer_(stream.rdbuf()), previous_(stream.rdbuf(&buffer_)) {}

PrintableStream::~PrintableStream() {
    buffer_.send_all();
    stream_.rdbuf(previous_);
}

void PrintableStream::Buffer::send(std::size_t count) {
    const std::string shown = printable(std::string_view(held_).substr(0, count));
    target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size()));
    held_.erase(0, count);
}

void PrintableStream::Buffer::send_all() {
    send(held_.size());
    target_->pubsync();
}

PrintableStream::Buffer::int_type PrintableStream::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize PrintableStream::Buffer::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    held_.append(s, static_cast<std::size_t>(n));
    const std::size_t line_end = held_.rfind('\n');
    if (line_end != std::string::npos) send(line_end + 1);
    return n;
}

int PrintableStream::Buffer::sync() {
    // A character split across two writes goes out whole with the next one.
    send(held_.size() - unfinished_tail(held_));
    return target_->pubsync();
}

}  // namespace cli
