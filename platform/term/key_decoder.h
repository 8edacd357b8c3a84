// Turns the bytes a terminal sends for keys into DOS key bytes, as a PC gives
// them: a plain key as its byte, an extended key (with its Shift, Ctrl or Alt)
// as 0 then its scan code. The mouse wheel gives the cursor keys. No terminal
// needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The byte of a typed character that code page 437 lacks (ASCII's SUB, "a
// character that cannot be shown"): it counts as a key where any key is
// asked for, and no screen acts on it.
inline constexpr std::uint8_t substitute_key = 0x1A;

// Cursor keys for one notch of the mouse wheel.
inline constexpr int wheel_lines = 3;

class KeyDecoder {
public:
    using Keys = std::vector<std::uint8_t>;

    // Takes one byte from the terminal; the keys it completes go to `out`.
    void feed(std::uint8_t byte, Keys& out);

    // The escape delay has passed with no further byte: a lone Esc becomes
    // the Esc key, Esc and a key that starts a sequence becomes Alt with that
    // key, any other partial sequence is dropped.
    void expire(Keys& out);

    // Part of a key is held back, waiting for more bytes or for expire().
    bool pending() const { return state_ != State::ground; }

private:
    enum class State { ground, escape, csi, ss3, linux_fkey, mouse, string, string_escape, utf8 };

    void ground(std::uint8_t byte, Keys& out);
    void escape(std::uint8_t byte, Keys& out);
    void dispatch_csi(std::uint8_t final_byte, Keys& out);
    void dispatch_ss3(std::uint8_t final_byte, Keys& out);
    void start_utf8(std::uint8_t byte, bool with_alt);
    void reset();

    State state_ = State::ground;
    std::string params_;           // parameter bytes of a CSI or SS3 sequence
    bool odd_ = false;             // the sequence had intermediates or was too long
    std::uint8_t introducer_ = 0;  // the byte after Esc that started a sequence or string
    bool bare_ = true;             // nothing has come after the introducer yet
    int remaining_ = 0;            // bytes still to come (UTF-8 or mouse report)
    std::uint8_t mouse_button_ = 0;
    char32_t code_point_ = 0;
    std::size_t length_ = 0;  // of the UTF-8 character being read
};

// Decodes a whole byte string, as if the escape delay passed after it.
std::vector<std::uint8_t> decode_keys(std::string_view bytes);

}  // namespace frontend
