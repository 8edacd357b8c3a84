/*
 * Turns a tool's arguments into setter calls and a list of operands, and turns failures into
 * messages and exit statuses. parse() builds getopt_long's tables from the tool's options, and
 * reports a user's mistake by throwing UsageError, as number() does for a bad value. run() is the
 * outer layer: it calls the tool's body, catches what these throw and checks that standard output
 * was written.
 */
#include "tools/cli/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "tools/cli/messages.h"

namespace cli {
namespace {

// These keys lie above any character code, so they can't be mistaken for an option's letter.
constexpr int help_key = 1000;
constexpr int version_key = 1001;
constexpr int long_only_key = 2000;  // + the option's index

// The option the user typed, as typed: "--name" (without any "=value") or "-x".
std::string as_typed(const char* arg, int letter) {
    // For a long option "--out=x" gives "--out"; for a short one the letter is used, as the
    // argument may be a group such as "-xo".
    if (arg && std::strncmp(arg, "--", 2) == 0) {
        const char* equals = std::strchr(arg, '=');
        return equals ? std::string(arg, equals) : std::string(arg);
    }
    return std::string("-") + static_cast<char>(letter);
}

}  // namespace

CommandLine parse(const Tool& tool, const std::vector<std::string>& args, std::span<const Option> options,
                  std::ostream& out) {
    for (const Option& o : options)
        if (!o.set) throw std::logic_error(std::string("option --") + o.name + " sets nothing");
    // getopt_long wants a writable argv that it may reorder.
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back(tool.name);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, because adding strings later could move
    // them.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    // The leading colon makes getopt_long return ':' for a missing value, apart from '?' for other
    // errors. Options o with a value and v without give ":ho:v".
    std::string letters = ":h";
    std::vector<option> table;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        // An option without a letter is known by its index: the one at index 3 gets key 2003.
        const int key = o.letter ? o.letter : long_only_key + static_cast<int>(i);
        table.push_back({o.name, o.takes_value ? required_argument : no_argument, nullptr, key});
        if (o.letter) letters += std::string(1, o.letter) + (o.takes_value ? ":" : "");
    }
    table.push_back({"help", no_argument, nullptr, help_key});
    table.push_back({"version", no_argument, nullptr, version_key});
    table.push_back({nullptr, 0, nullptr, 0});

    const auto option_of = [&](int key) -> const Option* {
        for (std::size_t i = 0; i < options.size(); ++i)
            if ((options[i].letter && options[i].letter == key) || long_only_key + static_cast<int>(i) == key)
                return &options[i];
        return nullptr;
    };

    CommandLine line;
    const int argc = static_cast<int>(storage.size());
    optind = 0;  // start afresh: the tools may parse more than once in a process (their tests do)
    // Silences getopt_long's own messages; errors are thrown as UsageError instead.
    opterr = 0;
    for (;;) {
        const int key = getopt_long(argc, argv.data(), letters.c_str(), table.data(), nullptr);
        if (key == -1) break;
        const char* typed = argv[optind - 1];
        // Help ends the parse at once: later arguments go unchecked, but setters of earlier
        // options have already run.
        if (key == 'h' || key == help_key) {
            out << tool.usage;
            line.answered = true;
            return line;
        }
        if (key == version_key) {
            out << version_line(tool.name) << "\n";
            line.answered = true;
            return line;
        }
        if (key == ':') throw UsageError("option '" + as_typed(typed, optopt) + "' needs a value");
        if (key == '?') {
            // A known option here is a long one given a value; an unknown letter may sit
            // inside a group, where `typed` is still the argument before it.
            const bool known = optopt == 'h' || optopt == help_key || optopt == version_key || option_of(optopt);
            if (optopt != 0 && known) throw UsageError("option '" + as_typed(typed, optopt) + "' takes no value");
            if (optopt != 0) throw UsageError("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
            throw UsageError("unknown option '" + as_typed(typed, 0) + "'");
        }
        const Option* o = option_of(key);
        if (!o) throw UsageError("unknown option '" + as_typed(typed, key) + "'");
        // The long name is recorded even when the letter was typed.
        line.given.push_back(std::string("--") + o->name);
        // Setters run in the order typed, once for each use, so a repeated option calls its setter
        // again.
        o->set(optarg ? optarg : "");
    }
    for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[i]);
    return line;
}

std::string version_line(const char* tool) { return std::string(tool) + " (vesk1 tools) " + TOOLS_VERSION; }

long number(const std::string& what, const std::string& text, long low, long high) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x and is refused. Empty text needs its own test, as its end pointer is
    // also at a terminator. errno catches values too large for a long, which strtol clamps to the
    // limit and which could otherwise pass the range check.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        throw UsageError(what + " takes a number from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not \"" + text + "\"");
    return value;
}

int run(const Tool& tool, std::ostream& err, const std::function<int()>& body) {
    const PrintableStream messages(err);
    try {
        const int status = body();
        // What went to standard output (--help, --version, "-o -") must have arrived whole.
        errno = 0;
        // The C++ stream is flushed first, as its text may pass through stdout's buffer. A failed
        // write gives exit_failure whatever status the body returned.
        std::cout.flush();
        if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
            err << tool.name << ": write error" << (errno ? std::string(": ") + std::strerror(errno) : "") << "\n";
            return exit_failure;
        }
        return status;
    } catch (const UsageError& e) {
        // Mistakes in usage get the hint about --help and their own status; other exceptions give
        // just the message and exit_failure.
        err << tool.name << ": " << e.what() << "\nTry '" << tool.name << " --help'.\n";
        return exit_usage;
    } catch (const std::exception& e) {
        err << tool.name << ": " << e.what() << "\n";
        return exit_failure;
    }
}

}  // namespace cli
