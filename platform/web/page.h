// Runs a program of the stand-in PC in the page: the text console and the VGA
// on the canvas, the page's keys, and the programs it starts run in-process.
#pragma once

#include "platform/in_process_runner.h"

namespace web {

// `directory`: the program's current directory, in the page's file system.
// `programs`: sets up the programs that the command interpreter may start.
// Returns the exit status, after the page has been told of the end.
int run_in_page(void (*entry)(), const char* directory, dos::InProcessRunner::Loader programs);

}  // namespace web
