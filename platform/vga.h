// The VGA, the keyboard BIOS and the two DOS calls that the picture program uses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dos {

constexpr int vga_width = 320, vga_height = 200;
constexpr int vga_bytes = vga_width * vga_height;  // the mode 13h frame buffer
constexpr int dac_registers = 256;
constexpr int dac_bytes = dac_registers * 3;  // red, green, blue, 6 bits each
// A DAC value (its low 6 bits, as the DAC keeps them) as 8 bits, the top bits repeated:
// 0 -> 0, 63 -> 255.
constexpr std::uint8_t from_dac(unsigned v) {
    v &= 0x3F;
    return static_cast<std::uint8_t>(v << 2 | v >> 4);
}
constexpr int mode_graphics = 0x13;  // 320x200 in 256 colours
constexpr int mode_text = 0x03;      // 80x25 colour text

// Video BIOS, interrupt 10h.
void set_video_mode(int mode);                                       // function 00h
void set_dac_block(int first, int count, const unsigned char* rgb);  // function 10h, subfunction 12h
unsigned char* vga_memory();                                         // segment A000h, offset 0

// Keyboard BIOS, interrupt 16h. A keystroke is the scan code in the high byte
// and the character in the low byte (0 for an extended key).
bool kbd_peek();           // function 01h: is a keystroke waiting?
std::uint16_t kbd_read();  // function 00h: waits for one and removes it

// DOS, interrupt 21h.
void dos_write_string(const unsigned char* text);  // function 09h: up to the "$"
[[noreturn]] void dos_exit(int return_code);       // function 4Ch

// What a front end shows, and what tests look at.
struct VgaView {
    int mode;
    const unsigned char* dac;     // dac_bytes, as loaded (6-bit values)
    const unsigned char* pixels;  // vga_bytes
    int text_col, text_row;       // the text cursor, 1-based
};
VgaView vga_view();

// Queues a keystroke in the keyboard BIOS's buffer; dropped when it is full.
void push_keystroke(std::uint16_t keystroke);
// Key bytes as the text keyboard gives them become keystrokes: 0 and a scan
// code are one extended key (the code in the high byte), any other byte a key.
void push_key_bytes(std::span<const std::uint8_t> bytes);
int keystrokes_waiting();

// The power-on state: mode 03h, the DAC and the frame buffer all 0, no keys;
// a program run in-process starts from it.
void reset_vga();

// The seam between the stand-in VGA and whatever shows it.
class VgaFrontEnd {
public:
    virtual ~VgaFrontEnd() = default;
    // The mode has been set; the display is cleared.
    virtual void mode_set(int mode) = 0;
    // DAC registers have been loaded: one frame is shown.
    virtual void dac_loaded() = 0;
    // The program asks for a keystroke and none is waiting. `animating`: the
    // DAC has been loaded since the program last asked. The front end shows
    // any change of the frame buffer, may wait a little (or, when `block`,
    // until a key), and queues what was typed with push_keystroke.
    virtual void keyboard_idle(bool animating, bool block) = 0;
    // Text written through DOS.
    virtual void text_written(std::string_view bytes) = 0;
};

VgaFrontEnd* vga_front_end();

// Attaches a VGA front end for the lifetime of the scope.
class VgaFrontEndScope {
public:
    explicit VgaFrontEndScope(VgaFrontEnd& front_end);
    ~VgaFrontEndScope();
    VgaFrontEndScope(const VgaFrontEndScope&) = delete;
    VgaFrontEndScope& operator=(const VgaFrontEndScope&) = delete;

private:
    VgaFrontEnd* previous_;
};

}  // namespace dos
