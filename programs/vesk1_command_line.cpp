/*
 * Answers --help, --version and wrong usage before the magazine starts. Each of these yields an
 * exit status for main to return, while an empty optional lets the program go on. Help and version
 * go to stdout and have their output checked; usage errors go to stderr.
 */
#include "programs/vesk1_command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/program_directory.h"

namespace {

constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

// The name in every message, however the program was started (vesk1, build/issue/VESK1).
const std::string program_name = "vesk1";

// What --help and --version end with: 0 once their text is out, 1 with a message where it could
// not be written (a full disk, a closed pipe).
int answered() {
    // Buffered output may fail only when flushed, and an earlier failure shows only in the
    // stream's error flag, so both are tested. That flag can be set while errno is 0, hence EIO as
    // the fallback.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "%s: write error: %s\n", program_name.c_str(), std::strerror(errno ? errno : EIO));
    return exit_failure;
}

void print_help() {
    std::printf(
        "Usage: %s [--help | --version]\n"
        "\n"
        "About Vesk News #1, a disk magazine of the DOS days, in this terminal (80x25\n"
        "or larger). It takes no arguments and may be started from any directory.\n"
        "\n"
        "Keys:\n"
        "  Menu bar       Left/Right move the highlight, Enter opens the section,\n"
        "                 Esc goes to Exit\n"
        "  Section menu   Up/Down move the highlight, Enter chooses, Esc closes the menu\n"
        "  Article        Up/Down scroll a line, PgUp/PgDn a page, + and - change the\n"
        "                 text colour, Esc returns to the menu bar\n"
        "  Ads, pictures  any key returns\n"
        "  Exit box       Y leaves the magazine, any other key returns\n"
        "The mouse wheel scrolls like the arrow keys. Ctrl-C ends the magazine at once,\n"
        "Ctrl-Z suspends it.\n"
        "\n"
        "Files, beside the program in %s:\n"
        "  VESK1.DAT           the articles\n"
        "  VESK.001            the title picture, shown at start-up\n"
        "  VESK.002, VESK.003  the two pictures of the Ads section\n"
        "A picture program is renamed VESK.EXE while it runs, and back afterwards;\n"
        "where the directory may not be changed, it runs under its own name.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this text\n"
        "      --version  show the version\n"
        "\n"
        "Exit status: 0 left through the exit box; 1 no memory left for the screen, or\n"
        "this text could not be written; 2 no usable terminal, or wrong usage; ended\n"
        "by a signal, that signal.\n",
        program_name.c_str(), dos::program_directory().value_or("the directory of the program").c_str());
}

// Returns the status so that a caller can report and leave in one statement.
int usage_error(const std::string& message) {
    const char* name = program_name.c_str();
    std::fprintf(stderr, "%s: %s\nUsage: %s [--help | --version]\nTry '%s --help'.\n", name, message.c_str(), name,
                 name);
    return exit_usage;
}

}  // namespace

std::optional<int> answer_command_line(int argc, char** argv) {
    // Not 0, because the test of `optopt` below tells a known long option from an unknown one by
    // its value being nonzero.
    enum { version = 1 };
    static const option options[] = {
        {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, version}, {nullptr, 0, nullptr, 0}};
    // Silences getopt's own messages, leaving usage_error as the one voice.
    opterr = 0;
    for (;;) {
        // getopt_long moves optind past an argument it has finished, so the index is kept from
        // before the call to quote the argument in a message.
        const int previous = optind;
        // The leading + stops parsing at the first non-option: `vesk1 foo --help` is refused for
        // foo and shows no help.
        const int opt = ::getopt_long(argc, argv, "+h", options, nullptr);
        if (opt == -1) break;
        if (opt == 'h') {
            print_help();
            return answered();
        }
        if (opt == version) {
            std::printf("%s %s\n", program_name.c_str(), VESK_VERSION);
            return answered();
        }
        // A long option is named as given, a short one by its letter.
        const std::string given = previous < argc ? argv[previous] : "";
        // The letter comes from `optopt`, as the argument may hold several: -xh is reported as
        // '-x'.
        if (given.rfind("--", 0) != 0) return usage_error(std::string("unknown option '-") + char(optopt) + "'");
        // For a known long option given a value, getopt_long sets `optopt` to that option's code;
        // for an unknown one it is 0. So --help=x is reported as '--help', cut at the equals sign.
        if (optopt) return usage_error("option '" + given.substr(0, given.find('=')) + "' takes no value");
        return usage_error("unknown option '" + given + "'");
    }
    // A lone -- ends the options and is itself skipped, so it starts the magazine like an empty
    // command line.
    if (optind < argc) return usage_error(std::string("takes no arguments: '") + argv[optind] + "'");
    return std::nullopt;
}
