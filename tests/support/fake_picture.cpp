// A picture program for tests: notes that it ran in RAN.LOG, under the name it was started by.
//   FAKE_PICTURE_SHOW             write on the terminal how it found it, then wait for a line of input
//   FAKE_PICTURE_SIGNAL_PARENT=s  send signal s to the parent, then take a moment to end
//   FAKE_PICTURE_AWAIT_SIGNAL=s   send signal s to the parent, then wait (at most 5 s) for the
//                                 parent to pass it back; notes in RAN.LOG whether it did
//   FAKE_PICTURE_STATUS=n         end with status n
//   FAKE_PICTURE_TRAP             catch every signal that can be caught and note each one in
//                                 RAN.LOG ("caught 15"), note its process id in PICTURE.PID, say
//                                 so on the terminal, and never end
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int trap_log = -1;

// Async-signal-safe: the number by hand, one write.
void note_caught(int sig) {
    char text[16] = "caught ";
    int at = 7;
    char digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + sig % 10);
        sig /= 10;
    } while (sig && n < 4);
    while (n) text[at++] = digits[--n];
    text[at++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(trap_log, text, static_cast<size_t>(at));
}

}  // namespace

int main(int argc, char** argv) {
    if (std::FILE* log = std::fopen("RAN.LOG", "a")) {
        std::fprintf(log, "%s\n", argc > 0 ? argv[0] : "?");
        std::fclose(log);
    }
    if (std::getenv("FAKE_PICTURE_TRAP")) {
        trap_log = ::open("RAN.LOG", O_WRONLY | O_APPEND | O_CLOEXEC);
        struct sigaction ignore {};
        ignore.sa_handler = note_caught;
        sigemptyset(&ignore.sa_mask);
        ignore.sa_flags = SA_RESTART;
        for (int sig = 1; sig <= SIGRTMAX; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &ignore, nullptr);
        if (std::FILE* pid = std::fopen("PICTURE.PID", "w")) {
            std::fprintf(pid, "%d\n", static_cast<int>(::getpid()));
            std::fclose(pid);
        }
        std::printf("PICTURE trapping every signal\n");
        std::fflush(stdout);
        for (;;) ::pause();
    }
    if (std::getenv("FAKE_PICTURE_SHOW")) {
        termios modes{};
        const bool cooked = ::tcgetattr(0, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
        std::printf("PICTURE on a %s terminal\n", cooked ? "cooked" : "raw");
        std::fflush(stdout);
        char line[80];
        if (!std::fgets(line, sizeof line, stdin)) return 3;
    }
    if (const char* sig = std::getenv("FAKE_PICTURE_SIGNAL_PARENT")) {
        ::signal(SIGTERM, SIG_IGN);  // the parent passes the signal on; end on our own
        ::kill(::getppid(), std::atoi(sig));
        ::usleep(200 * 1000);
    }
    if (const char* sig = std::getenv("FAKE_PICTURE_AWAIT_SIGNAL")) {
        static volatile sig_atomic_t passed_on = 0, timed_out = 0;
        ::signal(std::atoi(sig), [](int) { passed_on = 1; });
        ::signal(SIGALRM, [](int) { timed_out = 1; });
        ::alarm(5);
        ::kill(::getppid(), std::atoi(sig));
        while (!passed_on && !timed_out) ::pause();
        if (std::FILE* log = std::fopen("RAN.LOG", "a")) {
            std::fprintf(log, "%s\n", passed_on ? "passed on" : "not passed on");
            std::fclose(log);
        }
    }
    const char* code = std::getenv("FAKE_PICTURE_STATUS");
    return code ? std::atoi(code) : 0;
}
