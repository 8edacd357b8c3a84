// How a program on the terminal starts and ends, the same for both front ends.
#pragma once

#include <string>
#include <string_view>

#include "platform/program.h"

namespace frontend {

// False, after saying so on standard error, when `input` or `output` is no terminal.
bool on_a_terminal(const char* program_name, int input, int output);

// `text` safe to show on a terminal: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 as escapes such as \e, \a and \x9b; a backslash
// as \\.
std::string printable(std::string_view text);

// Reports `problem` (when there is one, made printable) once the terminal is restored, then
// ends as the program ended: by its signal, or with its status.
int end_as(const char* program_name, const std::string& problem, const dos::ProgramExit& ended);

}  // namespace frontend
