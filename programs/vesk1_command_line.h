// The command line of VESK1: --help and --version; the magazine itself takes no arguments.
#pragma once

#include <optional>

// The exit status when the command line has been answered (help, version, a
// usage error), or none when the magazine is to start.
std::optional<int> answer_command_line(int argc, char** argv);
