// Messages that quote what a tool read: no byte of a hostile input reaches the terminal as a command.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace cli {

// `text` as a message may show it: text::printable (platform/text/printable.h), keeping line feeds,
// tabs and backslashes, which the tools' own messages hold (quoted sources escape their own).
std::string printable(std::string_view text);

// While it lives, everything written to `stream` goes out through printable().
class PrintableStream {
public:
    explicit PrintableStream(std::ostream& stream);
    ~PrintableStream();
    PrintableStream(const PrintableStream&) = delete;
    PrintableStream& operator=(const PrintableStream&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::streambuf* target) : target_(target) {}
        void send_all();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        void send(std::size_t count);
        std::streambuf* target_;
        std::string held_;  // what has not gone out yet: at most a line, or a character's first bytes
    };
    std::ostream& stream_;
    Buffer buffer_;
    std::streambuf* previous_;
};

}  // namespace cli
