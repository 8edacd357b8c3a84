/*
 * Keeps the video, DOS text and keystroke state in machine() and tells the attached front end, if
 * any, about mode changes, DAC loads and text. Frame buffer writes go straight through the
 * vga_memory() pointer and announce nothing. When the keystroke queue is empty, a keyboard call
 * hands control to the front end, which queues keys through push_keystroke() before the queue is
 * looked at again.
 */
#include "platform/vga.h"
#include "platform/test_hooks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/key_buffer.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/vga_state.h"

namespace dos {
namespace {

constexpr int text_cols = 80, text_rows = 25;

Vga& vga_state() { return machine().vga; }
VgaFrontEnd*& attached() { return machine().vga_front_end; }

// Lets the front end fill the buffer; ends the program when there is no keyboard.
void ask_front_end(bool block) {
    end_if_requested();
    if (!attached()) exit(1);
    const bool animating = vga_state().loaded_since_ask;
    // Cleared before the call: two asks with no load between them pass true, then false.
    vga_state().loaded_since_ask = false;
    attached()->keyboard_idle(animating, block);
    end_if_requested();
}

void advance_text_cursor(unsigned char c) {
    switch (c) {
    case '\r':
        vga_state().text_col = 1;
        return;
    case '\n':
        ++vga_state().text_row;
        break;
    case '\b':
        vga_state().text_col = std::max(1, vga_state().text_col - 1);
        return;
    case 7:
        return;
    default:
        // Writing in column 80 gives 81, so the cursor moves at once to column 1 of the next row.
        if (++vga_state().text_col <= text_cols) return;
        vga_state().text_col = 1;
        ++vga_state().text_row;
    }
    vga_state().text_row = std::min(vga_state().text_row, text_rows);  // the screen scrolls
}

}  // namespace

void set_video_mode(int mode) {
    vga_state().mode = mode;
    vga_state().frame.fill(0);
    vga_state().text_col = vga_state().text_row = 1;
    if (attached()) attached()->mode_set(mode);
}

void set_dac_block(int first, int count, const unsigned char* rgb) {
    // Keeps the load inside the table: first 250 with count 10 becomes count 6, registers 250 to
    // 255.
    first = std::clamp(first, 0, dac_registers);
    count = std::clamp(count, 0, dac_registers - first);
    if (count == 0) return;
    for (int i = 0; i < count * 3; ++i) vga_state().dac[first * 3 + i] = rgb[i] & 0x3F;  // the DAC keeps 6 bits
    vga_state().loaded_since_ask = true;
    if (attached()) attached()->dac_loaded();
    end_if_requested();
}

unsigned char* vga_memory() { return vga_state().frame.data(); }

bool kbd_peek() {
    if (vga_state().keystrokes.empty()) ask_front_end(false);
    return !vga_state().keystrokes.empty();
}

std::uint16_t kbd_read() {
    while (vga_state().keystrokes.empty()) ask_front_end(true);
    return vga_state().keystrokes.pop();
}

void dos_write_string(const unsigned char* text) {
    // The text must contain a '$', as nothing else ends this scan.
    const unsigned char* end = text;
    while (*end != '$') ++end;
    for (const unsigned char* c = text; c != end; ++c) advance_text_cursor(*c);
    if (attached())
        attached()->text_written({reinterpret_cast<const char*>(text), static_cast<std::size_t>(end - text)});
}

void dos_exit(int return_code) { exit(return_code); }

VgaView vga_view() {
    // The pointers lead to the live arrays, so later loads and drawing show through a view already
    // taken.
    return {vga_state().mode, vga_state().dac.data(), vga_state().frame.data(), vga_state().text_col,
            vga_state().text_row};
}

void push_keystroke(std::uint16_t keystroke) { vga_state().keystrokes.push({keystroke}); }

void push_key_bytes(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The bytes 0, 72 become 0x4800; a 0 that comes last has no partner and is queued as
        // keystroke 0.
        if (bytes[i] == 0 && i + 1 < bytes.size()) {
            push_keystroke(static_cast<std::uint16_t>(bytes[i + 1] << 8));
            ++i;
        } else {
            push_keystroke(bytes[i]);
        }
    }
}

int keystrokes_waiting() { return static_cast<int>(vga_state().keystrokes.size()); }

// The attached front end is kept outside Vga, so it stays attached and is not told.
void reset_vga() { vga_state() = Vga{}; }

VgaFrontEnd* vga_front_end() { return attached(); }

// Scopes may nest, and must end in reverse order for the right front end to come back.
VgaFrontEndScope::VgaFrontEndScope(VgaFrontEnd& front_end) : previous_(attached()) { attached() = &front_end; }
VgaFrontEndScope::~VgaFrontEndScope() { attached() = previous_; }

}  // namespace dos
