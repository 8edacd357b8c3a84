// What every authoring tool does the same way with its command line: options read by getopt_long
// ("--name=value", "--name value", "-xVALUE", "-x VALUE", options and operands in any order, "--"
// ending the options), --help and --version, usage errors with status 2, other errors with status 1.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

inline constexpr int exit_done = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_usage = 2;

// Wrong usage: shown as "TOOL: message" and "Try 'TOOL --help'.", status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Tool {
    const char* name;   // as the tool names itself in messages
    const char* usage;  // the text of --help
};

// One option, and what it sets: each option of a tool's table carries its own setter, so there
// is no second list of names to match it by.
struct Option {
    const char* name;  // the long form, --name
    char letter = 0;   // the short form, -x, if it has one
    bool takes_value = false;
    std::function<void(const std::string& value)> set;  // given "" for an option without a value
};

// Setters for the usual options: the value into a text (or an optional one), true into a flag.
inline std::function<void(const std::string&)> into(std::string& field) {
    return [&field](const std::string& value) { field = value; };
}
inline std::function<void(const std::string&)> into(std::optional<std::string>& field) {
    return [&field](const std::string& value) { field = value; };
}
inline std::function<void(const std::string&)> flag(bool& field) {
    return [&field](const std::string&) { field = true; };
}

struct CommandLine {
    std::vector<std::string> operands;
    std::vector<std::string> given;  // the options as given, in order, as --name
    bool answered = false;           // --help or --version was asked for and answered: nothing else to do
};

// Reads `args` (without the program's name). --help (-h) and --version are answered on `out`;
// every other option's `set` is called with its value, in the order given. Throws UsageError for an
// unknown option, a missing value or a value given to an option without one; std::logic_error for
// an option that sets nothing.
CommandLine parse(const Tool& tool, const std::vector<std::string>& args, std::span<const Option> options,
                  std::ostream& out);

// "NAME (vesk1 tools) VERSION"
std::string version_line(const char* tool);

// A whole number in low..high, else UsageError "WHAT takes a number from LOW to HIGH, not "TEXT"".
long number(const std::string& what, const std::string& text, long low, long high);

// Runs `body` and turns what it throws into "TOOL: message" on `err`: a UsageError with status 2 (and the
// hint to --help), any other error with status 1. Everything written to `err` meanwhile, by `body` too,
// goes out through printable(): no control byte of an input or a file name reaches the terminal.
// Standard output is flushed at the end: where it could not be written (--help >/dev/full), that
// is "TOOL: write error: REASON" and status 1.
int run(const Tool& tool, std::ostream& err, const std::function<int()>& body);

}  // namespace cli
