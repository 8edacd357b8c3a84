// The front end that shows the console in the user's terminal and feeds it keys.
#pragma once

#include <string>

#include "platform/front_end.h"
#include "platform/term/key_reader.h"
#include "platform/term/terminal_capabilities.h"
#include "platform/term/terminal_output.h"
#include "platform/term/terminal_screen.h"
#include "platform/term/terminal_start.h"

namespace frontend {

class RawMode;
class SignalHandlers;
class StderrCapture;

class TerminalFrontEnd : public dos::FrontEnd {
public:
    // The keys come from `input`, the screen goes to `output`.
    TerminalFrontEnd(const std::string& program_name, const TerminalCapabilities& terminal, bool utf8, RawMode& tty,
                     const SignalHandlers& signals, StderrCapture& capture, int input, int output);

    void wait_for_keys() override;
    void beep() override;
    void suspend() override;
    void resume() override;
    int terminal() const override;
    void finish() override;

private:
    void stop();
    void present();

    const SignalHandlers& signals_;
    StderrCapture& capture_;
    int input_;
    TerminalOutput output_;
    TerminalScreen screen_;
    KeyReader reader_;
};

// Runs a program entry in the user's terminal (`start`: main's environment
// and descriptors) and returns its exit status. Without a terminal on both
// descriptors it says so and returns 2. An end asked for by a signal
// re-raises that signal once the terminal is restored, so the caller sees the
// program ended by it.
int run_in_terminal(void (*entry)(), const char* program_name, const TerminalStart& start);

}  // namespace frontend
