/*
 * Filters a stream's output through printable() by putting its own buffer in front of the
 * stream's. Text gathers in held_ and goes out up to the last line feed, at a flush, or at the end
 * when the old buffer is put back. A flush keeps back a UTF-8 character that is still incomplete,
 * so that its parts are not filtered separately.
 */
#include "tools/cli/messages.h"

#include "platform/text/printable.h"
#include "platform/text/utf8.h"

namespace cli {
namespace {

// How many bytes at the end of `s` begin a character whose other bytes have not come yet.
std::size_t unfinished_tail(std::string_view s) {
    // Looks back over at most three bytes for a lead byte. A text ending in E2 96 passes 96, which
    // begins nothing, then finds E2, which announces 3 bytes where 2 are there: the result is 2.
    for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const std::size_t at = s.size() - back;
        const std::size_t length = text::utf8_length(static_cast<unsigned char>(s[at]));
        if (length > back) {
            bool continued = true;
            for (std::size_t i = at + 1; i < s.size(); ++i)
                continued = continued && text::is_utf8_continuation(static_cast<unsigned char>(s[i]));
            return continued ? back : 0;
        }
        if (length != 0) return 0;
    }
    return 0;
}

}  // namespace

std::string printable(std::string_view in) { return text::printable(in, {.line_breaks = true, .backslash = true}); }

// Members are set in the order they are declared: buffer_ must take the old target before rdbuf()
// installs buffer_ and hands the old one to previous_.
PrintableStream::PrintableStream(std::ostream& stream)
    : stream_(stream), buffer_(stream.rdbuf()), previous_(stream.rdbuf(&buffer_)) {}

PrintableStream::~PrintableStream() {
    // Has to come before the old buffer returns, and sends even an unfinished character, as no
    // more bytes will follow.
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
