// A picture program for tests: notes that it ran in RAN.LOG, under the name it was started by.
//   FAKE_PICTURE_STATUS=n         exit status n
//   FAKE_PICTURE_SIGNAL_PARENT=s  send signal s to the parent first, then take a moment to end
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::FILE* log = std::fopen("RAN.LOG", "a")) {
        std::fprintf(log, "%s\n", argc > 0 ? argv[0] : "?");
        std::fclose(log);
    }
    if (const char* sig = std::getenv("FAKE_PICTURE_SIGNAL_PARENT")) {
        ::signal(SIGTERM, SIG_IGN);  // the parent passes the signal on; end on our own
        ::kill(::getppid(), std::atoi(sig));
        ::usleep(200 * 1000);
    }
    const char* code = std::getenv("FAKE_PICTURE_STATUS");
    return code ? std::atoi(code) : 0;
}
