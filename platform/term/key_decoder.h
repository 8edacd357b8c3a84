// Turns the bytes a terminal sends for keys into DOS key bytes: a plain key
// as its byte, an extended key as 0 then its scan code. No terminal needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

class KeyDecoder {
public:
    using Keys = std::vector<std::uint8_t>;

    // Takes one byte from the terminal; the keys it completes go to `out`.
    void feed(std::uint8_t byte, Keys& out);

    // The escape delay has passed with no further byte: a lone Esc becomes
    // the Esc key, any partial sequence is dropped.
    void expire(Keys& out);

    // Part of a key is held back, waiting for more bytes or for expire().
    bool pending() const { return state_ != State::ground; }

private:
    enum class State { ground, escape, csi, ss3, linux_fkey, mouse, string, string_escape, utf8 };

    void ground(std::uint8_t byte, Keys& out);
    void dispatch_csi(std::uint8_t final_byte, Keys& out);
    void dispatch_ss3(std::uint8_t final_byte, Keys& out);
    void start_utf8(std::uint8_t byte, bool discard);
    void reset();

    State state_ = State::ground;
    std::string params_;  // parameter bytes of a CSI or SS3 sequence
    bool odd_ = false;    // the sequence had intermediates or was too long
    int remaining_ = 0;   // bytes still to come (UTF-8 or mouse report)
    char32_t code_point_ = 0;
    char32_t minimum_ = 0;  // smallest code point for this UTF-8 length
    bool discard_ = false;  // the character belongs to an Alt combination
};

// Decodes a whole byte string, as if the escape delay passed after it.
std::vector<std::uint8_t> decode_keys(std::string_view bytes);

}  // namespace frontend
