// The stand-in VGA shown in the user's terminal through libchafa, with the
// keyboard BIOS fed from the terminal's keys.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_frame.h"
#include "platform/term/key_reader.h"
#include "platform/term/picture/picture_renderer.h"
#include "platform/term/screen_sequences.h"
#include "platform/term/terminal_capabilities.h"
#include "platform/term/terminal_output.h"
#include "platform/term/terminal_start.h"
#include "platform/vga.h"
#include "platform/vga_clock.h"

namespace frontend {

class RawMode;
class SignalHandlers;

class PictureFrontEnd : public dos::VgaFrontEnd {
public:
    // The pace of a picture whose colours move: about 30 DAC loads a second.
    static constexpr std::chrono::microseconds frame_period{33'333};

    // `terminal`'s strings enter and leave the screen; the keys come from `input`, the frames go to `output`.
    PictureFrontEnd(PictureOutput output, const TerminalCapabilities& terminal, RawMode& tty,
                    const SignalHandlers& signals, int input, int output_fd);
    ~PictureFrontEnd() override;  // the terminal as it was: images gone, main screen, cursor, tty modes
    PictureFrontEnd(const PictureFrontEnd&) = delete;
    PictureFrontEnd& operator=(const PictureFrontEnd&) = delete;

    // Keys typed before the front end started (while the terminal was asked what it can do).
    void typed_before(std::string bytes) { reader_.give_back(std::move(bytes)); }

    void mode_set(int mode) override;
    void dac_loaded() override;
    void keyboard_idle(bool animating, bool block) override;
    void text_written(std::string_view bytes) override;

private:
    using Clock = std::chrono::steady_clock;

    void enter_screen();
    void leave_screen();
    void start_graphics();
    void present();
    void take_signals();
    void stop();
    // Reads the terminal until a key is decoded or `deadline` (if any) passes.
    void read_keystroke(std::optional<Clock::time_point> deadline);
    void queue_keys(const KeyDecoder::Keys& keys);
    void write_frame(std::string_view bytes);
    TerminalSize terminal_size() const;
    void wait_until(Clock::time_point when);

    PictureOutput output_;
    RawMode& tty_;
    const SignalHandlers& signals_;
    std::string enter_, leave_, text_mode_;
    TerminalOutput out_;
    ScreenSequences sequences_;
    KeyReader reader_;
    int cell_width_px_, cell_height_px_;         // as the terminal answered; 0 when it did not
    bool clear_takes_background_;                // a clear leaves the black it was given (bce, not GNU screen)
    std::unique_ptr<PictureRenderer> renderer_;  // while in mode 13h
    dos::ShownFrame shown_;
    Clock::time_point next_frame_{};
    dos::VgaClock vga_clock_;  // the pace of DAC loads
};

// Runs a picture program entry in the user's terminal (`start`: main's
// environment and descriptors) and returns its exit status. Without a
// terminal on both descriptors it says so and returns 2. An end asked for by
// a signal re-raises that signal once the terminal is restored.
int run_picture_program(void (*entry)(), const char* program_name, const TerminalStart& start);

}  // namespace frontend
