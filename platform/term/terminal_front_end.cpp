/*
 * Joins a running program to the user's terminal: the console view is painted through the screen,
 * and keys from the reader are pushed back to the program. Signals reach the waiting loop as a
 * wake-up of the reader, so stops and resizes are handled there in ordinary code. suspend() and
 * resume() bracket the time the terminal belongs to the shell or a child program.
 * run_in_terminal() builds the parts, runs the entry among them, and reports the outcome once they
 * are gone.
 */
#include "platform/term/terminal_front_end.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/child_program.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/term/program_end.h"
#include "platform/term/raw_mode.h"
#include "platform/term/signals.h"
#include "platform/term/stderr_capture.h"

namespace frontend {

// screen_ is given a reference to output_, so output_ has to stay declared before it. Building
// screen_ already switches the terminal to full-screen mode, and throws TerminalError when the
// description cannot be used.
TerminalFrontEnd::TerminalFrontEnd(const std::string& program_name, const TerminalCapabilities& terminal, bool utf8,
                                   RawMode& tty, const SignalHandlers& signals, StderrCapture& capture, int input,
                                   int output)
    : signals_(signals),
      capture_(capture),
      input_(input),
      output_(output),
      screen_(program_name, terminal, utf8, tty, output_),
      reader_(input, signals.wake_fd(), terminal.escape_delay) {}

void TerminalFrontEnd::present() { screen_.present(dos::console_view()); }

void TerminalFrontEnd::wait_for_keys() {
    present();
    KeyDecoder::Keys keys;
    for (;;) {
        // Asked again on each turn, so an end requested while an event was handled is seen before
        // the next wait blocks.
        dos::end_if_requested();
        keys.clear();
        const KeyReader::Event event = reader_.wait(keys);
        // A failed reader ends the program as a hang-up does: status 128 + 1 = 129, with the
        // signal beside it.
        if (event == KeyReader::Event::failed) throw dos::ProgramExit{128 + SIGHUP, SIGHUP};
        if (event == KeyReader::Event::woken) {
            // Drained before the flags are taken: a signal that lands in between then leaves a
            // fresh wake-up, and its flag is not left waiting for a key.
            signals_.drain_wake();
            if (SignalHandlers::take_stop()) stop();
            if (SignalHandlers::take_resize()) screen_.resized();
            if (screen_.repaint_pending()) present();
            continue;
        }
        if (screen_.too_small()) continue;  // nothing can be seen: keys are dropped (Ctrl-C still ends it)
        dos::push_keys(keys);
        return;
    }
}

// The shell gets its terminal back while the program is stopped.
void TerminalFrontEnd::stop() {
    suspend();
    ::kill(::getpid(), SIGSTOP);
    // Reached only after SIGCONT, since SIGSTOP can be neither caught nor ignored.
    resume();
}

void TerminalFrontEnd::beep() { screen_.beep(); }

void TerminalFrontEnd::suspend() {
    present();
    screen_.suspend();
    capture_.pause();
}

void TerminalFrontEnd::resume() {
    capture_.resume();
    SignalHandlers::take_resize();  // resume() reads the size anyway
    SignalHandlers::take_stop();    // a stop meant for the child program: it is over
    screen_.resume();
    reader_.reset();
}

int TerminalFrontEnd::terminal() const { return input_; }

void TerminalFrontEnd::finish() { present(); }

namespace {

bool utf8_locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
    // The terminal is taken to speak UTF-8 even where the locale is not set up.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
    return false;
}

}  // namespace

int run_in_terminal(void (*entry)(), const char* program_name, const TerminalStart& start) {
    if (!on_a_terminal(program_name, start.input, start.output)) return 2;
    const bool utf8 = utf8_locale();
    dos::ProgramExit ended{0};
    std::string problem;
    {
        // Destroyed in reverse order at the end of this block: the front end leaves full-screen
        // mode first, the capture goes last. end_as() runs after that, so it finds the terminal
        // restored.
        StderrCapture capture(start.output);
        const SignalHandlers signals;
        RawMode tty(start.input);
        const TerminalCapabilities terminal = read_capabilities(start.environment);
        if (!terminal.problem.empty()) {
            problem = terminal.problem;
            ended.status = 2;
        } else {
            try {
                TerminalFrontEnd front_end(program_name, terminal, utf8, tty, signals, capture, start.input,
                                           start.output);
                const dos::FrontEndScope scope(front_end);
                dos::ChildProgramRunner children;
                const dos::ProgramRunnerScope runner(children);
                dos::run_program(entry, &ended);
            } catch (const TerminalError& e) {
                problem = e.what();
                ended = {2, 0};
            } catch (const std::exception& e) {
                problem = e.what();
                ended = {1, 0};
            }
        }
    }
    return end_as(program_name, problem, ended);
}

}  // namespace frontend
