/*
 * Enters the directory, builds the text and graphics front ends over the same key queue, runs the
 * program and reports its end to the page. A failed chdir or a std::exception gives status 1 and a
 * message.
 */
#include "platform/web/page.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "platform/front_end.h"
#include "platform/program.h"
#include "platform/web/canvas_front_end.h"
#include "platform/web/canvas_vga.h"
#include "platform/web/page_calls.h"

namespace web {

int run_in_page(void (*entry)(), const char* directory, dos::InProcessRunner::Loader programs) {
    dos::ProgramExit ended{1};
    std::string problem;
    if (::chdir(directory) != 0) {
        problem = std::string(directory) + ": " + std::strerror(errno);
    } else {
        try {
            CanvasFrontEnd screen(typed_keys());
            CanvasVga vga(typed_keys());
            dos::InProcessRunner runner(std::move(programs), vga);
            // Destruction runs backwards, so both scopes end before the runner and the front ends
            // they were given.
            const dos::FrontEndScope attached(screen);
            const dos::ProgramRunnerScope running(runner);
            dos::run_program(entry, &ended);
        } catch (const std::exception& e) {
            problem = e.what();
            ended = {1};
        }
    }
    page::ended(ended.status, problem.c_str());
    return ended.status;
}

}  // namespace web
