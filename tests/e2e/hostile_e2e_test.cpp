// VESK1 in hostile issue directories: data files that are no files or lie
// about their offsets, picture programs that never end or cannot run, and a
// crash while a picture program runs. Each ends cleanly, with every file
// under its stored name and no picture program left running.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"
#include "support/data_file.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string info1 = info(1);
const std::string picture_001 = PICTURE_001_PATH;
// The issue's last article item, which the damaged data files spoil.
const support::ContentItem last_article = items(issue::Action::article).back();
const int article_n = last_article.what->number;
const std::string open_article_n = keys_to_open(last_article);
const std::string trapping = "PICTURE trapping every signal";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in `dir` but VESK1 itself, which vesk1_in() puts there.
std::set<std::string> names_in(const TempDir& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename() != "VESK1") out.insert(e.path().filename().string());
    return out;
}

// Processes still running in `dir` (a zombie has no working directory).
std::vector<pid_t> running_in(const TempDir& dir) {
    std::vector<pid_t> out;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        const fs::path cwd = fs::read_symlink(e.path() / "cwd", ec);
        if (!ec && cwd == dir.path()) out.push_back(std::stoi(name));
    }
    return out;
}

// Kills whatever a failed case left running in its directory.
struct NothingLeftRunning {
    const TempDir& dir;
    ~NothingLeftRunning() {
        for (pid_t pid : running_in(dir)) ::kill(pid, SIGKILL);
    }
};

void install_program(const TempDir& dir, const std::string& from, const std::string& name, fs::perms perms) {
    fs::copy_file(from, dir.file(name));
    fs::permissions(dir.file(name), perms);
}

// The issue's articles, with article N's index entry as `damage` leaves it.
void write_data_file(const TempDir& dir, const std::function<void(test_data::Layout&)>& damage = {}) {
    std::vector<test_data::Article> articles;
    for (int n = 1; n <= article_n; ++n)
        articles.push_back({"Title of article " + std::to_string(n), "Author", "06/18/94", test_data::labelled(3)});
    test_data::Layout l = test_data::build(articles);
    if (damage) damage(l);
    test_data::write(l.bytes, dir.file("VESK1.DAT").c_str());
}

void entry_n(test_data::Layout& l, long long start, long long end) {
    test_data::put(l.bytes, (article_n - 1) * 20,
                   test_data::padded(std::to_string(start), 10) + test_data::padded(std::to_string(end), 10));
}

enum class Ending {
    exit_box,        // Esc, then "y" in the exit box
    signal,          // the case's signal, sent to VESK1
    hang_up,         // the terminal closed
    hang_up_no_ctty  // the terminal closed, VESK1 without a controlling terminal
};

struct Hostile {
    const char* name;
    std::function<void(const TempDir&)> make;  // the issue directory
    std::vector<std::pair<std::string, std::string>> env;
    std::string first;    // what the screen shows first
    std::string keys;     // then sent
    std::string shows;    // and what the screen then shows
    std::string dismiss;  // sent before the ending
    Ending ending;
    int signal;  // sent for Ending::signal; by which VESK1 ends, or 0 for exit status 0
    std::set<std::string> names_after;
    std::string reported;    // on the terminal after the end, or empty
    bool passed_on = false;  // the picture program must have caught `signal`: VESK1 passed it on
};

// How long an end request may take with a picture program that will not end:
// a second's grace, then the kill.
constexpr auto end_deadline = 2000ms;

TEST(Hostile, IssueDirectories) {
    using P = fs::perms;
    const std::string missing = "VESK1.DAT is missing or cannot be read";
    const std::string damaged = "Article " + std::to_string(article_n) + " is damaged in VESK1.DAT";
    auto trapping_intro = [](const TempDir& d) { install_program(d, fake_picture, "VESK.001", P::owner_all); };
    const std::vector<std::pair<std::string, std::string>> trap = {{"FAKE_PICTURE_TRAP", "1"}};
    const std::set<std::string> trapped_after = {"VESK.001", "RAN.LOG", "PICTURE.PID"};
    const Hostile cases[] = {
        {"data_file_a_fifo",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("VESK1.DAT").c_str(), 0644), 0); },
         {},
         info1,
         open_article_n,
         missing,
         "x",
         Ending::exit_box,
         0,
         {"VESK1.DAT"},
         ""},
        {"data_file_a_directory",
         [](const TempDir& d) { fs::create_directory(d.file("VESK1.DAT")); },
         {},
         info1,
         open_article_n,
         missing,
         "x",
         Ending::exit_box,
         0,
         {"VESK1.DAT"},
         ""},
        {"data_file_a_device",
         [](const TempDir& d) { fs::create_symlink("/dev/zero", d.file("VESK1.DAT")); },
         {},
         info1,
         open_article_n,
         missing,
         "x",
         Ending::exit_box,
         0,
         {"VESK1.DAT"},
         ""},
        {"start_inside_the_index",
         [](const TempDir& d) { write_data_file(d, [](test_data::Layout& l) { entry_n(l, 40, 40 + 400); }); },
         {},
         info1,
         open_article_n,
         damaged,
         "x",
         Ending::exit_box,
         0,
         {"VESK1.DAT"},
         ""},
        {"offsets_of_2_to_the_32_and_above",
         [](const TempDir& d) {
             write_data_file(d, [](test_data::Layout& l) {
                 entry_n(l, l.start[article_n - 1] + (1LL << 32), l.end[article_n - 1] + (1LL << 32));
             });
         },
         {},
         info1,
         open_article_n,
         damaged,
         "x",
         Ending::exit_box,
         0,
         {"VESK1.DAT"},
         ""},
        {"picture_trapping_signals_sigterm", trapping_intro, trap, trapping, "", "", "", Ending::signal, SIGTERM,
         trapped_after, "", true},
        {"picture_trapping_signals_sigint", trapping_intro, trap, trapping, "", "", "", Ending::signal, SIGINT,
         trapped_after, "", true},
        {"picture_trapping_signals_sighup", trapping_intro, trap, trapping, "", "", "", Ending::signal, SIGHUP,
         trapped_after, "", true},
        {"picture_trapping_signals_hang_up", trapping_intro, trap, trapping, "", "", "", Ending::hang_up, SIGHUP,
         trapped_after, "", true},
        {"picture_trapping_signals_hang_up_without_controlling_terminal", trapping_intro, trap, trapping, "", "", "",
         Ending::hang_up_no_ctty, SIGHUP, trapped_after, "", true},
        {"picture_not_executable",
         [](const TempDir& d) { install_program(d, fake_picture, "VESK.001", P::owner_read | P::owner_write); },
         {},
         info1,
         "",
         "",
         "",
         Ending::exit_box,
         0,
         {"VESK.001"},
         "vesk1: cannot run VESK.EXE: Permission denied"},
        {"picture_a_dos_program",
         [](const TempDir& d) {
             std::ofstream(d.file("VESK.001"), std::ios::binary) << std::string("MZ\x90\0\x03\0\0\0\x04\0", 10);
             fs::permissions(d.file("VESK.001"), P::owner_all);
         },
         {},
         info1,
         "",
         "",
         "",
         Ending::exit_box,
         0,
         {"VESK.001"},
         "vesk1: cannot run VESK.EXE: not a program for this machine (Exec format error)"},
        {"picture_a_directory",
         [](const TempDir& d) { fs::create_directory(d.file("VESK.001")); },
         {},
         info1,
         "",
         "",
         "",
         Ending::exit_box,
         0,
         {"VESK.001"},
         "vesk1: cannot run VESK.EXE: Is a directory"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const NothingLeftRunning cleanup{dir};
        c.make(dir);
        Launch launch = vesk1_in(dir);
        launch.env = c.env;
        launch.controlling_tty = c.ending != Ending::hang_up_no_ctty;
        PtyTerminal t(launch);
        ASSERT_TRUE(t.wait_for_text(c.first)) << t.screen_text();
        if (!c.keys.empty()) {
            t.send(c.keys);
            ASSERT_TRUE(t.wait_for_text(c.shows)) << t.screen_text();
            ASSERT_TRUE(t.wait_for_text("Press any key")) << t.screen_text();
            t.settle(50ms);
            EXPECT_EQ(t.screen_text().find("Title of article"), std::string::npos) << t.screen_text();
        }
        if (!c.dismiss.empty()) {
            t.send(c.dismiss);
            ASSERT_TRUE(t.wait_for_text(info(last_article.section))) << t.screen_text();
        }
        const Clock::time_point asked = Clock::now();
        switch (c.ending) {
        case Ending::exit_box:
            t.send(send::esc);
            ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
            t.send("y");
            break;
        case Ending::signal:
            t.signal(c.signal);
            break;
        case Ending::hang_up:
        case Ending::hang_up_no_ctty:
            t.hang_up();
            break;
        }
        const Ended e = t.wait_exit();
        ASSERT_TRUE(e.ended) << t.screen_text();
        if (c.ending != Ending::exit_box) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
            std::printf("%s: ended %lld ms after it was asked to\n", c.name, static_cast<long long>(took.count()));
            EXPECT_LT(took, end_deadline);
        }
        if (c.passed_on) {
            const std::string log = read_file(dir.file("RAN.LOG"));
            EXPECT_NE(log.find("caught " + std::to_string(c.signal) + "\n"), std::string::npos) << log;
        }
        if (c.signal) {
            EXPECT_FALSE(e.exited);
            EXPECT_EQ(e.signal, c.signal);
        } else {
            EXPECT_TRUE(e.exited);
            EXPECT_EQ(e.status, 0);
        }
        EXPECT_EQ(names_in(dir), c.names_after);
        EXPECT_EQ(running_in(dir), std::vector<pid_t>{});
        if (c.ending == Ending::exit_box || c.ending == Ending::signal) {
            expect_restored(t);
            // The reason a picture program could not run, written out once the terminal is restored.
            const std::string shown = c.reported.empty() ? "cannot run" : c.reported;
            EXPECT_EQ(t.screen_text().find(shown) != std::string::npos, !c.reported.empty()) << t.screen_text();
        }
    }
}

// A crash of VESK1 while a picture program runs ends the picture program, one
// that ignores the request to end too, gives VESK.001 its name back and
// leaves the terminal as it was; VESK1 still ends by the crash's signal.
TEST(Hostile, ACrashWhileAPictureProgramRuns) {
    struct Picture {
        const char* name;
        std::string program;
        std::vector<std::pair<std::string, std::string>> env;
        std::function<bool(const PtyTerminal&)> running;
    };
    const Picture pictures[] = {
        {"real",
         picture_001,
         {},
         [](const PtyTerminal& t) {
             const Colour band = t.cell(60, 10).bg;  // the test picture's green band
             return t.alternate_screen() && !band.is_default && band.g > 100 && band.g > 2 * band.r;
         }},
        {"trapping",
         fake_picture,
         {{"FAKE_PICTURE_TRAP", "1"}},
         [](const PtyTerminal& t) { return t.screen_text().find(trapping) != std::string::npos; }},
    };
    for (const Picture& p : pictures) {
        for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) {
            SCOPED_TRACE(std::string(p.name) + " picture, " + strsignal(sig));
            TempDir dir;
            const NothingLeftRunning cleanup{dir};
            install_program(dir, p.program, "VESK.001", fs::perms::owner_all);
            Launch launch = vesk1_in(dir);
            launch.env = p.env;
            PtyTerminal t(launch);
            ASSERT_TRUE(t.wait_until([&] { return p.running(t); })) << t.screen_text();
            ASSERT_TRUE(fs::exists(dir.file("VESK.EXE")));
            t.signal(sig);
            const Ended e = t.wait_exit();
            ASSERT_TRUE(e.ended);
            EXPECT_FALSE(e.exited);
            EXPECT_EQ(e.signal, sig);
            EXPECT_TRUE(fs::exists(dir.file("VESK.001")));
            EXPECT_FALSE(fs::exists(dir.file("VESK.EXE")));
            EXPECT_EQ(running_in(dir), std::vector<pid_t>{});
            expect_restored(t);
        }
    }
}

}  // namespace
}  // namespace e2e
