// The front end that shows the console in the user's terminal and feeds it keys.
#pragma once

#include <string>

#include "platform/front_end.h"
#include "platform/term/key_reader.h"
#include "platform/term/terminal_choice.h"
#include "platform/term/terminal_screen.h"

namespace frontend {

class RawMode;
class SignalHandlers;
class StderrCapture;

class TerminalFrontEnd : public dos::FrontEnd {
public:
    TerminalFrontEnd(const std::string& program_name, const TerminalChoice& terminal, bool utf8, RawMode& tty,
                     const SignalHandlers& signals, StderrCapture& capture);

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
    TerminalScreen screen_;
    KeyReader reader_;
};

// Runs a program entry in the user's terminal and returns its exit status.
// Without a terminal on standard input and output it says so and returns 2.
// An end asked for by a signal re-raises that signal once the terminal is
// restored, so the caller sees the program ended by it.
int run_in_terminal(void (*entry)(), const char* program_name);

}  // namespace frontend
