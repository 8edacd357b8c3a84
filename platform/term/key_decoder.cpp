#include "platform/term/key_decoder.h"

#include <optional>

#include "platform/keyboard.h"
#include "platform/text/cp437.h"

namespace frontend {
namespace {

constexpr std::uint8_t esc = 0x1B;
constexpr std::size_t max_params = 16;

// DOS scan codes that the keyboard header does not name.
constexpr std::uint8_t scan_ctrl_at = 0x03, scan_shift_tab = 0x0F, scan_f11 = 0x85, scan_f12 = 0x86;

void extended(KeyDecoder::Keys& out, std::uint8_t scan_code) {
    out.push_back(0);
    out.push_back(scan_code);
}

// "1;5" -> 1, "" -> 1, "6" -> 6; nullopt for anything but digits and ';'.
std::optional<int> first_param(const std::string& params) {
    int value = 0;
    bool digits = false;
    for (char c : params) {
        if (c == ';') break;
        if (c < '0' || c > '9') return std::nullopt;
        if (value < 1000) value = value * 10 + (c - '0');
        digits = true;
    }
    for (char c : params)
        if (c != ';' && (c < '0' || c > '9')) return std::nullopt;
    return digits ? value : 1;
}

std::optional<std::uint8_t> tilde_key(int n) {
    switch (n) {
    case 1:
    case 7:
        return dos::scan::home;
    case 2:
        return dos::scan::ins;
    case 3:
        return dos::scan::del;
    case 4:
    case 8:
        return dos::scan::end;
    case 5:
        return dos::scan::pgup;
    case 6:
        return dos::scan::pgdn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return static_cast<std::uint8_t>(dos::scan::f1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return static_cast<std::uint8_t>(dos::scan::f1 + n - 12);
    case 23:
        return scan_f11;
    case 24:
        return scan_f12;
    default:
        return std::nullopt;
    }
}

// Final bytes shared by the CSI and SS3 forms (ESC [ A and ESC O A).
std::optional<std::uint8_t> letter_key(std::uint8_t final_byte) {
    switch (final_byte) {
    case 'A':
        return dos::scan::up;
    case 'B':
        return dos::scan::down;
    case 'C':
        return dos::scan::right;
    case 'D':
        return dos::scan::left;
    case 'H':
        return dos::scan::home;
    case 'F':
        return dos::scan::end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return static_cast<std::uint8_t>(dos::scan::f1 + final_byte - 'P');
    default:
        return std::nullopt;
    }
}

}  // namespace

void KeyDecoder::reset() {
    state_ = State::ground;
    params_.clear();
    odd_ = false;
    remaining_ = 0;
    discard_ = false;
}

void KeyDecoder::start_utf8(std::uint8_t byte, bool discard) {
    discard_ = discard;
    if (byte >= 0xC2 && byte <= 0xDF) {
        remaining_ = 1, code_point_ = byte & 0x1F, minimum_ = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        remaining_ = 2, code_point_ = byte & 0x0F, minimum_ = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        remaining_ = 3, code_point_ = byte & 0x07, minimum_ = 0x10000;
    } else {
        reset();  // not a lead byte: dropped
        return;
    }
    state_ = State::utf8;
}

void KeyDecoder::ground(std::uint8_t byte, Keys& out) {
    if (byte == esc) {
        state_ = State::escape;
    } else if (byte >= 0x80) {
        start_utf8(byte, false);
    } else if (byte == 0x7F) {
        out.push_back(0x08);  // Backspace
    } else if (byte == 0x00) {
        extended(out, scan_ctrl_at);
    } else {
        out.push_back(byte);  // printable, Enter, Tab, Ctrl-letters
    }
}

void KeyDecoder::feed(std::uint8_t byte, Keys& out) {
    switch (state_) {
    case State::ground:
        ground(byte, out);
        return;
    case State::escape:
        if (byte == '[') {
            state_ = State::csi;
        } else if (byte == 'O') {
            state_ = State::ss3;
        } else if (byte == esc) {
            out.push_back(esc);  // the first Esc was a key of its own
        } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
            state_ = State::string;
        } else if (byte >= 0x80) {
            start_utf8(byte, true);  // Alt with a character: no DOS key
        } else {
            reset();  // Alt with an ASCII key: dropped whole
        }
        return;
    case State::csi:
    case State::ss3:
        if (byte >= 0x30 && byte <= 0x3F) {
            if (params_.size() < max_params)
                params_ += static_cast<char>(byte);
            else
                odd_ = true;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            odd_ = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            if (state_ == State::csi)
                dispatch_csi(byte, out);
            else
                dispatch_ss3(byte, out);
        } else {
            reset();  // broken sequence: dropped, the byte starts afresh
            ground(byte, out);
        }
        return;
    case State::linux_fkey:  // ESC [ [ A .. ESC [ [ E: F1..F5 of the Linux console
        if (byte >= 'A' && byte <= 'E') extended(out, static_cast<std::uint8_t>(dos::scan::f1 + byte - 'A'));
        reset();
        return;
    case State::mouse:  // ESC [ M and three bytes
        if (--remaining_ == 0) reset();
        return;
    case State::string:  // OSC, DCS, APC, PM, SOS: up to BEL or ESC backslash
        if (byte == 0x07)
            reset();
        else if (byte == esc)
            state_ = State::string_escape;
        return;
    case State::string_escape:
        if (byte == '\\') {
            reset();
        } else {
            reset();
            feed(esc, out);
            feed(byte, out);
        }
        return;
    case State::utf8:
        if ((byte & 0xC0) != 0x80) {
            reset();  // truncated character: dropped
            ground(byte, out);
            return;
        }
        code_point_ = (code_point_ << 6) | (byte & 0x3F);
        if (--remaining_ > 0) return;
        {
            const bool keep = !discard_ && code_point_ >= minimum_ && code_point_ <= 0x10FFFF &&
                              !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
            const char32_t c = code_point_;
            reset();
            if (keep)
                if (const auto b = text::cp437_from_typed(c)) out.push_back(*b);
        }
        return;
    }
}

void KeyDecoder::dispatch_csi(std::uint8_t final_byte, Keys& out) {
    const bool odd = odd_;
    const std::string params = params_;
    reset();
    if (odd) return;
    if (params.empty() && final_byte == '[') {
        state_ = State::linux_fkey;
        return;
    }
    if (params.empty() && final_byte == 'M') {
        state_ = State::mouse;
        remaining_ = 3;
        return;
    }
    const auto n = first_param(params);
    if (!n) return;
    if (final_byte == '~') {
        if (const auto key = tilde_key(*n)) extended(out, *key);
        return;
    }
    if (final_byte == 'Z' && *n == 1) {
        extended(out, scan_shift_tab);
        return;
    }
    if (*n == 1)
        if (const auto key = letter_key(final_byte)) extended(out, *key);
}

void KeyDecoder::dispatch_ss3(std::uint8_t final_byte, Keys& out) {
    const bool odd = odd_;
    const std::string params = params_;
    reset();
    if (odd || !first_param(params)) return;
    if (const auto key = letter_key(final_byte)) {
        extended(out, *key);
        return;
    }
    if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with an arrow
        if (const auto key = letter_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A'))) extended(out, *key);
        return;
    }
    // The keypad in application mode.
    if (final_byte == 'M') {
        out.push_back(0x0D);
    } else if (final_byte >= 'j' && final_byte <= 'y') {
        constexpr char keypad[] = "*+,-./0123456789";
        out.push_back(static_cast<std::uint8_t>(keypad[final_byte - 'j']));
    } else if (final_byte == 'X') {
        out.push_back('=');
    }
}

void KeyDecoder::expire(Keys& out) {
    if (state_ == State::escape) out.push_back(esc);
    reset();
}

std::vector<std::uint8_t> decode_keys(std::string_view bytes) {
    KeyDecoder decoder;
    KeyDecoder::Keys out;
    for (char c : bytes) decoder.feed(static_cast<std::uint8_t>(c), out);
    decoder.expire(out);
    return out;
}

}  // namespace frontend
