// A VGA front end for tests: keystrokes come from a script, every DAC load is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga.h"

namespace dos {

// Thrown when the program asks for a keystroke and the script has none left.
struct KeystrokesExhausted {};

class HeadlessVga : public VgaFrontEnd {
public:
    // A keystroke that arrives when the program has asked `after_asks` times without finding one.
    struct Arrival {
        int after_asks;
        std::uint16_t keystroke;
    };
    explicit HeadlessVga(std::vector<Arrival> script = {});

    void mode_set(int mode) override { modes_.push_back(mode); }
    void dac_loaded() override;
    void keyboard_idle(bool animating, bool block) override;
    void text_written(std::string_view bytes) override { text_ += bytes; }

    using Palette = std::array<unsigned char, dac_bytes>;
    const std::vector<int>& modes() const { return modes_; }
    // The whole DAC after each load, and the frame buffer's checksum then.
    const std::vector<Palette>& dac_loads() const { return loads_; }
    const std::vector<std::uint32_t>& frame_sums() const { return frame_sums_; }
    // How often the program asked the front end for keys, and whether the DAC had been loaded each time.
    int asks() const { return static_cast<int>(animating_.size()); }
    const std::vector<bool>& animating() const { return animating_; }
    const std::string& text() const { return text_; }

private:
    std::vector<Arrival> script_;
    std::size_t next_ = 0;
    std::vector<int> modes_;
    std::vector<Palette> loads_;
    std::vector<std::uint32_t> frame_sums_;
    std::vector<bool> animating_;
    std::string text_;
};

}  // namespace dos
