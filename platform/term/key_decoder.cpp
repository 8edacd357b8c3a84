#include "platform/term/key_decoder.h"

#include <optional>
#include <string>

#include "platform/pc_keys.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace frontend {
namespace {

using dos::alt_scan_code;
using dos::Modifiers;
using dos::pc_scan_code;
using dos::PcKey;
using dos::scan_ctrl_at;
using dos::scan_shift_tab;

// xterm's modifier parameter (1 + 1 Shift + 2 Alt + 4 Ctrl, + 8 Meta taken as Alt).
Modifiers modifiers_from_parameter(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

constexpr std::uint8_t esc = 0x1B;
constexpr std::size_t max_params = 16;

void extended(KeyDecoder::Keys& out, std::uint8_t scan_code) {
    out.push_back(0);
    out.push_back(scan_code);
}

// The numbers of "1;5" -> {1, 5}, "" -> {}; nullopt for anything but digits and ';'.
std::optional<std::vector<int>> numbers(std::string_view params) {
    std::vector<int> n;
    if (params.empty()) return n;
    n.push_back(0);
    for (char c : params) {
        if (c == ';') {
            n.push_back(0);
        } else if (c >= '0' && c <= '9') {
            if (n.back() < 10000) n.back() = n.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return n;
}

std::optional<PcKey> tilde_key(int n) {
    switch (n) {
    case 1:
    case 7:
        return PcKey::home;
    case 2:
        return PcKey::ins;
    case 3:
        return PcKey::del;
    case 4:
    case 8:
        return PcKey::end;
    case 5:
        return PcKey::pgup;
    case 6:
        return PcKey::pgdn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return static_cast<PcKey>(static_cast<int>(PcKey::f1) + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return static_cast<PcKey>(static_cast<int>(PcKey::f6) + n - 17);
    case 23:
        return PcKey::f11;
    case 24:
        return PcKey::f12;
    default:
        return std::nullopt;
    }
}

// Final bytes shared by the CSI and SS3 forms (ESC [ A and ESC O A).
std::optional<PcKey> letter_key(std::uint8_t final_byte) {
    switch (final_byte) {
    case 'A':
        return PcKey::up;
    case 'B':
        return PcKey::down;
    case 'C':
        return PcKey::right;
    case 'D':
        return PcKey::left;
    case 'H':
        return PcKey::home;
    case 'F':
        return PcKey::end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return static_cast<PcKey>(static_cast<int>(PcKey::f1) + final_byte - 'P');
    default:
        return std::nullopt;
    }
}

// "3" of ESC [ 3 $: a key that rxvt sends with Shift this way.
bool shifted_rxvt_key(const std::string& params) {
    if (params.empty() || params.size() > 2) return false;
    for (char c : params)
        if (c < '0' || c > '9') return false;
    return tilde_key(std::stoi(params)).has_value();
}

// The modifiers of a key's parameters: the second number ("1;5"), or none.
std::optional<Modifiers> modifiers_of(const std::vector<int>& n, bool first_may_be_anything) {
    if (n.size() > 2) return std::nullopt;
    if (!first_may_be_anything && !n.empty() && n[0] != 1) return std::nullopt;  // e.g. a count: not a key
    return n.size() == 2 ? modifiers_from_parameter(n[1]) : Modifiers{};
}

// One report of the mouse (xterm's button number): the wheel as cursor keys, nothing for the rest.
void mouse_report(int button, KeyDecoder::Keys& out) {
    // 64 and 65 are the wheel (with 4 Shift, 8 Alt, 16 Ctrl); 66 and 67 sideways.
    if ((button & 0xE0) != 0x40 || (button & 3) > 1) return;
    const int direction = button & 3;
    for (int i = 0; i < wheel_lines; ++i) extended(out, pc_scan_code(direction == 0 ? PcKey::up : PcKey::down, {}));
}

}  // namespace

void KeyDecoder::reset() {
    state_ = State::ground;
    params_.clear();
    odd_ = false;
    introducer_ = 0;
    bare_ = true;
    remaining_ = 0;
}

void KeyDecoder::start_utf8(std::uint8_t byte, bool with_alt) {
    introducer_ = with_alt ? esc : 0;
    const std::size_t length = text::utf8_length(byte);
    if (length < 2) {
        reset();  // not a lead byte: dropped
        return;
    }
    remaining_ = static_cast<int>(length) - 1, length_ = length, code_point_ = text::utf8_lead_bits(byte, length);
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

// The byte after an Esc: a sequence, a string, or Alt with a key.
void KeyDecoder::escape(std::uint8_t byte, Keys& out) {
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::csi : State::ss3;
        introducer_ = byte;
        return;
    }
    if (byte == esc) {
        out.push_back(esc);  // the first Esc was a key of its own
        return;
    }
    if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::string;  // OSC, DCS, APC, PM, SOS: a report, unless nothing follows
        introducer_ = byte;
        return;
    }
    if (byte >= 0x80) {
        start_utf8(byte, true);
        return;
    }
    reset();
    if (byte == ' ') {
        out.push_back(' ');  // Alt with the space bar gives a space on a PC
    } else if (const auto code = alt_scan_code(byte)) {
        extended(out, *code);
    }
}

void KeyDecoder::feed(std::uint8_t byte, Keys& out) {
    switch (state_) {
    case State::ground:
        ground(byte, out);
        return;
    case State::escape:
        escape(byte, out);
        return;
    case State::csi:
    case State::ss3:
        bare_ = false;
        if (byte >= 0x30 && byte <= 0x3F) {
            if (params_.size() < max_params)
                params_ += static_cast<char>(byte);
            else
                odd_ = true;
        } else if (byte == '$' && state_ == State::csi && !odd_ && shifted_rxvt_key(params_)) {
            dispatch_csi(byte, out);  // rxvt's Shift with a tilde key ends in '$', an intermediate elsewhere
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
        if (byte >= 'A' && byte <= 'E')
            extended(out, pc_scan_code(static_cast<PcKey>(static_cast<int>(PcKey::f1) + byte - 'A'), {}));
        reset();
        return;
    case State::mouse:  // ESC [ M, then button, column and row, each plus 32
        if (remaining_ == 3) mouse_button_ = static_cast<std::uint8_t>(byte - 32);
        if (--remaining_ == 0) {
            const int button = mouse_button_;
            reset();
            mouse_report(button, out);
        }
        return;
    case State::string:  // up to BEL or ESC backslash
        bare_ = false;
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
        if (!text::is_utf8_continuation(byte)) {
            reset();  // truncated character: dropped
            ground(byte, out);
            return;
        }
        code_point_ = (code_point_ << 6) | (byte & 0x3F);
        if (--remaining_ > 0) return;
        {
            const bool valid = text::utf8_well_formed(code_point_, length_);
            const bool with_alt = introducer_ == esc;
            const char32_t c = code_point_;
            reset();
            if (!valid) return;
            const auto b = text::cp437_from_typed(c);
            // A key all the same: as its byte, or (with Alt, or without a byte) as one no screen acts on.
            out.push_back(b && !with_alt ? *b : substitute_key);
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
    if (!params.empty() && params[0] == '<') {  // an SGR mouse report
        const auto n = numbers(std::string_view(params).substr(1));
        if (n && n->size() == 3 && final_byte == 'M') mouse_report((*n)[0], out);
        return;
    }
    const auto n = numbers(params);
    if (!n) return;
    Modifiers rxvt;  // rxvt's tilde keys end in ^ (Ctrl), $ (Shift) or @ (both)
    if (final_byte == '^' || final_byte == '@') rxvt.ctrl = true;
    if (final_byte == '$' || final_byte == '@') rxvt.shift = true;
    if (final_byte == '~' || rxvt.ctrl || rxvt.shift) {
        if (n->empty()) return;
        const auto key = tilde_key((*n)[0]);
        auto modifiers = modifiers_of(*n, true);
        if (!key || !modifiers) return;
        if (final_byte != '~') modifiers = rxvt;
        extended(out, pc_scan_code(*key, *modifiers));
        return;
    }
    const auto modifiers = modifiers_of(*n, false);
    if (!modifiers) return;
    if (final_byte == 'Z') {
        extended(out, scan_shift_tab);
        return;
    }
    if (final_byte >= 'a' && final_byte <= 'd' && n->empty()) {  // rxvt: Shift with an arrow
        if (const auto key = letter_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A')))
            extended(out, pc_scan_code(*key, {true, false, false}));
        return;
    }
    if (const auto key = letter_key(final_byte)) extended(out, pc_scan_code(*key, *modifiers));
}

void KeyDecoder::dispatch_ss3(std::uint8_t final_byte, Keys& out) {
    const bool odd = odd_;
    const std::string params = params_;
    reset();
    const auto n = numbers(params);
    if (odd || !n || n->size() > 1) return;
    const Modifiers modifiers = n->empty() ? Modifiers{} : modifiers_from_parameter((*n)[0]);  // ESC O 5 A
    if (const auto key = letter_key(final_byte)) {
        extended(out, pc_scan_code(*key, modifiers));
        return;
    }
    if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with an arrow
        if (const auto key = letter_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A')))
            extended(out, pc_scan_code(*key, {false, false, true}));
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
    const State state = state_;
    const std::uint8_t introducer = introducer_;
    const bool bare = bare_;
    reset();
    if (state == State::escape) {
        out.push_back(esc);
    } else if ((state == State::csi || state == State::ss3 || state == State::string) && bare) {
        // Esc and "[", "O", "P", ... with nothing after: Alt with that key.
        if (const auto code = alt_scan_code(introducer)) extended(out, *code);
    }
}

std::vector<std::uint8_t> decode_keys(std::string_view bytes) {
    KeyDecoder decoder;
    KeyDecoder::Keys out;
    for (char c : bytes) decoder.feed(static_cast<std::uint8_t>(c), out);
    decoder.expire(out);
    return out;
}

}  // namespace frontend
