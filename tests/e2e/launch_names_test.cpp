// VESK1 and the name VESK.EXE that its picture programs are renamed to while
// they run: a name left by a killed run, a second copy in the same
// directory, a file planted under that name, and a picture program whose
// VESK1 is killed. A picture is told by the file its program runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "processes.h"
#include "programs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string built_issue = std::string(VESK_BUILD_DIR) + "/issue";
// The item of picture `n` (VESK.00n), as the content lays the menu out.
support::ContentItem picture_item(int n) {
    for (const support::ContentItem& i : items(issue::Action::picture))
        if (i.what->number == n) return i;
    ADD_FAILURE() << "no item shows picture " << n;
    return {};
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> id_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// The file that the picture program of `parent` runs, and its name now.
struct Running {
    pid_t pid = 0;
    FileId file;
    std::string path;
};
std::optional<Running> picture_program(pid_t parent) {
    for (pid_t child : children_of(parent)) {
        const std::string exe = "/proc/" + std::to_string(child) + "/exe";
        std::error_code ec;
        const fs::path path = fs::read_symlink(exe, ec);
        if (const auto id = id_of(exe); id && !ec) return Running{child, *id, path.string()};
    }
    return std::nullopt;
}

bool alive(pid_t pid) {
    const std::string stat = proc_text("/proc/" + std::to_string(pid) + "/stat");
    const auto end_of_name = stat.rfind(')');
    return end_of_name != std::string::npos && stat.size() > end_of_name + 2 && stat[end_of_name + 2] != 'Z';
}

// A copy of the build's issue directory, in a directory of its own.
struct IssueCopy {
    IssueCopy() {
        fs::copy(built_issue, dir.path(), fs::copy_options::recursive);
        for (int n = 1; n <= 3; ++n) pictures.push_back(*id_of(picture(n)));
    }
    std::string picture(int n) const { return dir.file("VESK.00" + std::to_string(n)); }
    Launch vesk1() const {
        Launch l;
        l.argv = {dir.file("VESK1")};
        l.cwd = dir.path();
        return l;
    }
    TempDir dir;
    std::vector<FileId> pictures;  // of VESK.001..003 as built
};

// Waits until `t` shows a picture whose program runs `file`; the running program.
std::optional<Running> wait_for_picture(PtyTerminal& t, const FileId& file) {
    std::optional<Running> shown;
    t.wait_until(
        [&] {
            shown = picture_program(t.pid());
            return shown && shown->file == file && t.alternate_screen();
        },
        10000ms);
    if (shown && shown->file == file) return shown;
    return std::nullopt;
}

void wait_for_menu_bar(PtyTerminal& t, int section = 1) {
    const std::string shown = info(section);
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(shown.size())) == shown; }, 8000ms))
        << t.screen_text();
}

// From the menu bar on section 1: the item of picture `n`.
void choose_picture(PtyTerminal& t, int n) { t.send(keys_to_open(picture_item(n))); }

// A picture program whose VESK1 is killed ends, and gives the terminal back.
// VESK1 runs under a shell that keeps the terminal's session, as from a
// prompt, so that no hang-up of the terminal ends the picture program instead.
TEST(LaunchNames, APictureProgramEndsWhenItsVesk1IsKilled) {
    const IssueCopy issue;
    Launch launch = issue.vesk1();
    launch.argv = {"/bin/sh", "-c", "\"$0\"; sleep 30", issue.dir.file("VESK1")};
    PtyTerminal t(launch);
    pid_t vesk1 = 0;
    std::optional<Running> title;
    ASSERT_TRUE(t.wait_until(
        [&] {
            const std::vector<pid_t> under_shell = children_of(t.pid());
            vesk1 = under_shell.empty() ? 0 : under_shell.front();
            title = vesk1 ? picture_program(vesk1) : std::nullopt;
            return title && title->file == issue.pictures[0] && t.alternate_screen();
        },
        10000ms))
        << t.screen_text();
    ASSERT_EQ(::kill(vesk1, SIGKILL), 0);
    // The terminal is read meanwhile, as a terminal window would.
    EXPECT_TRUE(t.wait_until([&] { return !alive(title->pid); }, 2000ms))
        << "picture program " << title->pid << " still runs 2 s after its VESK1 was killed";
    EXPECT_TRUE(t.wait_until([&] { return !t.alternate_screen(); }, 1000ms));
    if (alive(title->pid)) ::kill(title->pid, SIGKILL);  // no orphan outlives a failed test
    t.signal(SIGKILL);
}

// A VESK.EXE left by a run that could not rename it back, while exactly one
// picture program is missing: it has that name again before the title picture.
TEST(LaunchNames, AVeskExeLeftBehindGetsItsNameBackAtTheStart) {
    const IssueCopy issue;
    fs::rename(issue.picture(2), issue.dir.file("VESK.EXE"));
    PtyTerminal t(issue.vesk1());
    ASSERT_TRUE(wait_for_picture(t, issue.pictures[0])) << t.screen_text();
    EXPECT_EQ(id_of(issue.picture(2)), issue.pictures[1]);
    t.send("x");
    wait_for_menu_bar(t);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(id_of(issue.picture(n)), issue.pictures[n - 1]) << n;
    EXPECT_FALSE(fs::exists(issue.dir.file("VESK.EXE")));
}

// Two copies in one directory: while one shows its picture under VESK.EXE,
// the other's pictures run under their stored names, and the first one's
// file is left as it is.
TEST(LaunchNames, TwoCopiesInOneDirectoryEachShowTheirOwnPicture) {
    const IssueCopy issue;
    PtyTerminal first(issue.vesk1());
    ASSERT_TRUE(wait_for_picture(first, issue.pictures[0])) << first.screen_text();
    first.send("x");
    wait_for_menu_bar(first);
    PtyTerminal second(issue.vesk1());
    ASSERT_TRUE(wait_for_picture(second, issue.pictures[0])) << second.screen_text();
    second.send("x");
    wait_for_menu_bar(second);

    choose_picture(first, 2);
    const auto shown = wait_for_picture(first, issue.pictures[1]);
    ASSERT_TRUE(shown) << first.screen_text();
    EXPECT_EQ(shown->path, issue.dir.file("VESK.EXE"));
    choose_picture(second, 3);
    const auto other = wait_for_picture(second, issue.pictures[2]);
    ASSERT_TRUE(other) << second.screen_text();
    EXPECT_EQ(other->path, issue.picture(3));
    EXPECT_EQ(id_of(issue.dir.file("VESK.EXE")), issue.pictures[1]);

    second.send("x");
    first.send("x");
    wait_for_menu_bar(second, picture_item(3).section);
    wait_for_menu_bar(first, picture_item(2).section);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(id_of(issue.picture(n)), issue.pictures[n - 1]) << n;
    EXPECT_FALSE(fs::exists(issue.dir.file("VESK.EXE")));
}

// A copy of a picture program planted as VESK.EXE before the start is never
// run and never renamed; one line says so once the terminal is restored.
TEST(LaunchNames, APlantedVeskExeIsNeverRun) {
    const IssueCopy issue;
    fs::copy_file(issue.picture(2), issue.dir.file("VESK.EXE"));
    const FileId planted = *id_of(issue.dir.file("VESK.EXE"));
    PtyTerminal t(issue.vesk1());
    const auto title = wait_for_picture(t, issue.pictures[0]);
    ASSERT_TRUE(title) << t.screen_text();
    EXPECT_EQ(title->path, issue.picture(1));
    t.send("x");
    wait_for_menu_bar(t);
    choose_picture(t, 3);
    const auto shown = wait_for_picture(t, issue.pictures[2]);
    ASSERT_TRUE(shown) << t.screen_text();
    EXPECT_EQ(shown->path, issue.picture(3));
    t.send("x");
    wait_for_menu_bar(t, picture_item(3).section);
    EXPECT_EQ(id_of(issue.dir.file("VESK.EXE")), planted);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(id_of(issue.picture(n)), issue.pictures[n - 1]) << n;

    t.signal(SIGTERM);
    ASSERT_TRUE(t.wait_exit().ended);
    const std::string said = t.screen_text();
    const auto at = said.find("VESK.EXE is none of this issue's programs");
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find("VESK.EXE is none", at + 1), std::string::npos) << said;
}

}  // namespace
}  // namespace e2e
