// The installed magazine: this build installed into a fresh prefix, the vesk1
// command started from another directory, with its issue directory writable
// and read-only; its options; make install and make uninstall; the Debian package.
#include <fcntl.h>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "checks.h"
#include "issue_facts.h"
#include "processes.h"
#include "programs.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string build_dir = VESK_BUILD_DIR;
const std::string cmake = CMAKE_COMMAND_PATH;
const std::string cpack = CPACK_COMMAND_PATH;
const std::string source_dir = VESK_SOURCE_DIR;
const std::string version = VESK_VERSION;
const std::string package_version = VESK_PACKAGE_VERSION;
constexpr uid_t nobody = 65534;

// A file that cannot be opened gives an empty string, not an error; child_program() relies on this
// for processes that vanish while it looks. Streaming to the end also suits files in /proc, which
// report no size.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// This build installed under `root` + `prefix`, as `DESTDIR=root cmake --install --prefix prefix`.
void install_build(const std::string& root, const std::string& prefix) {
    // cmake -E env sets DESTDIR for the inner cmake alone and leaves this process's environment as
    // it was. The root goes in front of the prefix: root R with prefix /opt/vesk installs into
    // R/opt/vesk.
    const Captured c = run_without_terminal(
        {cmake, "-E", "env", "DESTDIR=" + root, cmake, "--install", build_dir, "--prefix", prefix});
    // A failed ASSERT returns from this function only, so the caller runs on with the test already
    // marked as failed.
    ASSERT_TRUE(c.ended.exited && c.ended.status == 0) << c.out << c.err;
}

// An install into a prefix of its own, that other users may read.
struct Install {
    Install() {
        ::chmod(root.path().c_str(), 0755);
        install_build("", prefix);
    }
    TempDir root;
    const std::string prefix = root.file("usr");
    const std::string issue = prefix + "/lib/games/vesk1";
    const std::string command = prefix + "/games/vesk1";
};

// The files under `dir`, by path relative to it, with their modes; directories left out.
std::map<std::string, std::string> files_under(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // is_directory() follows links, so the second test keeps a link to a directory in the map
        // as an entry of its own.
        if (e.is_directory() && !e.is_symlink()) continue;
        const std::string name = e.path().lexically_relative(dir).string();
        if (e.is_symlink()) {
            // The target is taken as stored, not resolved, so a link that became absolute would
            // differ from the expected map.
            out[name] = "-> " + fs::read_symlink(e.path()).string();
        } else {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(e.status().permissions()));
            out[name] = mode;
        }
    }
    return out;
}

// The directories under `dir`, by path relative to it.
std::set<std::string> directories_under(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_directory() && !e.is_symlink()) out.insert(e.path().lexically_relative(dir).string());
    return out;
}

// clang-format off
const std::map<std::string, std::string> installed_files = {
    {"games/vesk1", "-> ../lib/games/vesk1/VESK1"},
    {"lib/games/vesk1/VESK1", "0755"},             {"lib/games/vesk1/VESK1.DAT", "0644"},
    {"lib/games/vesk1/VESK.001", "0755"},          {"lib/games/vesk1/VESK.002", "0755"},
    {"lib/games/vesk1/VESK.003", "0755"},          {"share/man/man6/vesk1.6.gz", "0644"},
    {"share/doc/vesk1/copyright", "0644"},         {"share/doc/vesk1/changelog.gz", "0644"},
    {"share/doc/vesk1/README.md.gz", "0644"},      {"lib/games/vesk1/INSTALLED", "0644"},
};
// clang-format on
const char* const programs[] = {"lib/games/vesk1/VESK1", "lib/games/vesk1/VESK.001", "lib/games/vesk1/VESK.002",
                                "lib/games/vesk1/VESK.003"};

// What `file` says of `path`.
std::string file_type(const std::string& path) {
    const Captured c = run_without_terminal({"/usr/bin/file", "-b", path});
    EXPECT_TRUE(c.ended.exited && c.ended.status == 0) << c.err;
    return c.out;
}

// The names of the ELF sections of `path`, as readelf lists them.
std::string section_names(const std::string& path) {
    const Captured c = run_without_terminal({"/usr/bin/readelf", "-SW", path});
    EXPECT_TRUE(c.ended.exited && c.ended.status == 0) << c.err;
    return c.out;
}

// The text of a gzip file.
std::string gunzipped(const std::string& path) {
    const Captured c = run_without_terminal({"/bin/gzip", "-dc", path});
    EXPECT_TRUE(c.ended.exited && c.ended.status == 0) << path << ": " << c.err;
    return c.out;
}

TEST(Install, PutsTheIssueTheCommandAndTheManualUnderThePrefixBelowDestdir) {
    TempDir stage;
    install_build(stage.path(), "/opt/vesk");
    const std::string root = stage.file("opt/vesk");
    EXPECT_EQ(files_under(stage.path()).size(), installed_files.size()) << "nothing outside the prefix";
    EXPECT_EQ(files_under(root), installed_files);
    EXPECT_EQ(read_file(root + "/lib/games/vesk1/VESK1.DAT"), read_file(build_dir + "/issue/VESK1.DAT"));
    const std::string man = gunzipped(root + "/share/man/man6/vesk1.6.gz");
    for (const char* part :
         {".TH VESK1 6", ".SH KEYS", ".SH FILES", ".SH \"EXIT STATUS\"", ".B ESCDELAY", ".BR less (1),", ".RB [ \\-h "})
        EXPECT_NE(man.find(part), std::string::npos) << part;
    EXPECT_EQ(gunzipped(root + "/share/doc/vesk1/README.md.gz"), read_file(source_dir + "/README.md"));
    EXPECT_EQ(gunzipped(root + "/share/doc/vesk1/changelog.gz"), read_file(source_dir + "/CHANGELOG.md"));
}

// make install and make uninstall as a user runs them, into a prefix of a test's own, with and
// without DESTDIR; a directory and a file that were there before stay.
TEST(MakeInstall, InstallsStrippedProgramsAndUninstallRemovesExactlyWhatItPutThere) {
    for (const bool destdir : {false, true}) {
        SCOPED_TRACE(destdir ? "DESTDIR" : "PREFIX only");
        TempDir top;
        const std::string root = destdir ? top.file("stage") : "";
        const std::string prefix = top.file("usr");
        fs::create_directories(root + prefix + "/share/man");
        std::ofstream(root + prefix + "/share/man/theirs") << "not ours";
        const auto before = files_under(top.path());
        const auto directories_before = directories_under(top.path());
        const std::vector<std::string> vars = {"BUILD=" + build_dir, "PREFIX=" + prefix, "DESTDIR=" + root,
                                               "INSTALL_RECORD=" + top.file("record")};
        const auto make = [&](const char* target) {
            std::vector<std::string> argv = {"/usr/bin/make", "-s", "-C", source_dir, target};
            argv.insert(argv.end(), vars.begin(), vars.end());
            const Captured c = run_without_terminal(argv);
            EXPECT_TRUE(c.ended.exited && c.ended.status == 0) << target << ":\n" << c.out << c.err;
        };

        make("install");
        auto expected = installed_files;
        expected["share/man/theirs"] = "0644";
        EXPECT_EQ(files_under(root + prefix), expected);
        for (const char* program : programs) {
            const std::string path = root + prefix + "/" + program;
            EXPECT_NE(file_type(path).find(", stripped"), std::string::npos) << program << ": " << file_type(path);
            EXPECT_EQ(section_names(path).find(".comment"), std::string::npos) << program;
        }
        ASSERT_TRUE(fs::exists(top.file("record/files")));

        make("uninstall");
        EXPECT_EQ(files_under(top.path()), before);
        EXPECT_EQ(directories_under(top.path()), directories_before) << "the ones the install made are gone";
    }
}

// make help names every target of the Makefile, one a line.
TEST(MakeHelp, NamesEveryTarget) {
    const Captured c = run_without_terminal({"/usr/bin/make", "-s", "-C", source_dir, "help"});
    ASSERT_TRUE(c.ended.exited && c.ended.status == 0) << c.err;
    std::istringstream makefile(read_file(source_dir + "/Makefile"));
    std::string line;
    std::vector<std::string> targets;
    while (std::getline(makefile, line))
        if (line.rfind(".PHONY:", 0) == 0) {
            std::istringstream names(line.substr(7));
            for (std::string name; names >> name;) targets.push_back(name);
        }
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets)
        EXPECT_NE(c.out.find("make " + target + " "), std::string::npos) << target << " in\n" << c.out;
}

// How the installed issue directory refuses the renames of the picture programs.
enum class Refusal { none, read_only_mount, no_write_permission };

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
std::string refusal_name(const ::testing::TestParamInfo<Refusal>& info) {
    switch (info.param) {
    case Refusal::none:
        return "Writable";
    case Refusal::read_only_mount:
        return "ReadOnlyMount";
    case Refusal::no_write_permission:
        return "NoWritePermission";
    }
    return "?";
}

// The errno of renaming VESK.001 in `issue` for this process, with its file-system user set to `as`.
int rename_error(const std::string& issue, std::optional<uid_t> as = std::nullopt) {
    const std::string from = issue + "/VESK.001", to = issue + "/VESK.TRY";
    // setfsuid() changes only the user that file accesses are checked against. Leaving user 0 this
    // way also takes away root's override of permission bits until it is set back, so root can see
    // the refusal another user would get. Without `as` the effective user is set, which is
    // normally no change.
    const uid_t previous = ::setfsuid(as.value_or(::geteuid()));
    // errno is saved at once, before the calls below can overwrite it.
    const int err = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    ::setfsuid(previous);
    // A rename that succeeds is undone, under the restored user, so the probe leaves the directory
    // as it found it.
    if (err == 0) ::rename(to.c_str(), from.c_str());
    return err;
}

std::string setpriv_path() {
    for (const char* p : {"/usr/bin/setpriv", "/bin/setpriv"})
        if (::access(p, X_OK) == 0) return p;
    return {};
}

// Makes the issue directory refuse renames for VESK1 and its children in the
// given way, or says why it cannot. A read-only bind mount lives in a mount
// namespace of this test process's own (root only); without write permission
// means, for root, VESK1 run as the user nobody, for anyone else the write
// bits taken off the directory.
class RefusingIssue {
public:
    // For Refusal::none nothing is changed and the launcher stays empty. Declare the object after
    // the Install it works on: it is then destroyed first, and the mount or the mode is undone
    // before the temporary directory goes.
    RefusingIssue(Refusal way, const std::string& issue) : issue_(issue) {
        if (way == Refusal::read_only_mount) mount_read_only();
        if (way == Refusal::no_write_permission) take_write_permission();
    }
    ~RefusingIssue() {
        // MNT_DETACH takes the mount out of the tree at once, even if a process still has it in
        // use.
        if (mounted_) ::umount2(issue_.c_str(), MNT_DETACH);
        if (chmodded_) ::chmod(issue_.c_str(), 0755);
    }
    const std::string& unavailable() const { return unavailable_; }
    // What VESK1 is started through.
    const std::vector<std::string>& launcher() const { return launcher_; }
    int expected_error = 0;

private:
    void mount_read_only() {
        // The order matters. The new namespace starts as a copy that may still share mount events,
        // so its mounts are made private before anything is mounted, or the bind could show up
        // outside. Binding the directory onto itself turns it into a mount of its own that can be
        // made read-only alone. Children, VESK1 among them, inherit the namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(issue_.c_str(), issue_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            unavailable_ = std::string("a read-only bind mount needs CAP_SYS_ADMIN: ") + std::strerror(errno);
            return;
        }
        // Set before the remount, so that the destructor removes the bind mount even when the
        // remount fails.
        mounted_ = true;
        // A second call is needed because Linux ignores MS_RDONLY in the call that creates a bind
        // mount; only a remount of it applies the flag.
        if (::mount(nullptr, issue_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            unavailable_ = std::string("remounting read-only failed: ") + std::strerror(errno);
        expected_error = EROFS;
        // A read-only mount refuses root as well, so the probe needs no other user.
        EXPECT_EQ(rename_error(issue_), EROFS);
    }
    void take_write_permission() {
        expected_error = EACCES;
        if (::geteuid() != 0) {
            // Renaming needs write permission on the directory, not on the file. Mode 0555 keeps
            // reading and searching, so the programs and the data file can still be opened.
            chmodded_ = ::chmod(issue_.c_str(), 0555) == 0;
            EXPECT_EQ(rename_error(issue_), EACCES);
            return;
        }
        // Root is not held back by permission bits, so taking them off would refuse nothing; VESK1
        // has to run as somebody else.
        const std::string setpriv = setpriv_path();
        if (setpriv.empty()) {
            unavailable_ = "running VESK1 as another user needs setpriv (util-linux)";
            return;
        }
        // Root's supplementary groups are cleared too, since they could still grant access. The
        // final "--" ends setpriv's own options. setpriv replaces itself with the command, so
        // VESK1 keeps the process id that was started and child_program() can look for its
        // children.
        launcher_ = {setpriv, "--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody),
                     "--clear-groups", "--"};
        EXPECT_EQ(rename_error(issue_, nobody), EACCES);
    }

    std::string issue_;
    std::string unavailable_;
    std::vector<std::string> launcher_;
    bool mounted_ = false, chmodded_ = false;
};

// The program that a child process of `parent` runs, as /proc names it; empty when none runs.
std::string child_program(pid_t parent) {
    for (pid_t child : children_of(parent)) {
        std::error_code link_error;
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(child) + "/exe", link_error);
        if (!link_error) return exe.string();
    }
    return {};
}

// A picture fills the screen: most cells are in colours of their own, none of the magazine's frame.
bool picture_shown(const PtyTerminal& t) {
    int coloured = 0;
    for (int row = 1; row <= t.rows(); ++row)
        for (int col = 1; col <= t.cols(); ++col) {
            const Cell c = t.cell(col, row);
            // The three components must add up to more than 40, so black and almost black do not
            // count, nor does the terminal's default colour.
            const auto lit = [](const Colour& k) { return !k.is_default && k.r + k.g + k.b > 40; };
            if (lit(c.bg) || (c.ch != 0 && c.ch != ' ' && lit(c.fg))) ++coloured;
        }
    // More than half of the cells must be coloured: on an 80 by 25 screen, at least 1001 of 2000.
    // Row 25 is where the magazine shows lines such as info1, so "Vesk" there means its own page
    // is still up.
    return t.alternate_screen() && coloured > t.rows() * t.cols() / 2 &&
           t.row_text(25).find("Vesk") == std::string::npos;
}

class InstalledVesk1 : public ::testing::TestWithParam<Refusal> {};

// From another directory: the intro picture, an article from the data file,
// the first VGA picture of the Ads section, all from the issue directory; the
// pictures run under their stored names, no name under the prefix changes
// while they show, and nothing is written where it was started.
TEST_P(InstalledVesk1, StartedFromAnotherDirectoryShowsTheWholeIssue) {
    const Install install;
    const RefusingIssue refusing(GetParam(), install.issue);
    if (!refusing.unavailable().empty()) GTEST_SKIP() << refusing.unavailable();
    const auto before = files_under(install.issue);
    TempDir elsewhere;

    Launch launch;
    launch.argv = refusing.launcher();
    launch.argv.push_back(install.command);
    launch.cwd = elsewhere.path();
    PtyTerminal t(launch);
    // An installed issue is never renamed, whoever may write to it.
    const auto running = [&](const char* stored) { return install.issue + "/" + stored; };

    std::string program;
    ASSERT_TRUE(t.wait_until(
        [&] { return picture_shown(t) && (program = child_program(t.pid())) == running("VESK.001"); }, 20000ms))
        << "running: " << program << "\n"
        << t.screen_text();
    EXPECT_EQ(files_under(install.issue), before);
    const auto info_shown = [&](const std::string& info) {
        return t.text(2, 25, static_cast<int>(info.size())) == info;
    };
    t.send("x");
    const std::string info1 = info(1);
    ASSERT_TRUE(t.wait_until([&] { return info_shown(info1); }, 8000ms)) << t.screen_text();

    // The last article item, from the data file; then the first picture item.
    const support::ContentItem article = items(issue::Action::article).back();
    t.send(keys_to_open(article));
    ASSERT_TRUE(t.wait_for_text(item_caption(article))) << t.screen_text();
    EXPECT_TRUE(t.wait_for_text(first_text_line(article))) << t.screen_text();
    EXPECT_EQ(t.screen_text().find("missing"), std::string::npos) << t.screen_text();
    t.send(send::esc);
    ASSERT_TRUE(t.wait_until([&] { return info_shown(info(article.section)); })) << t.screen_text();

    const support::ContentItem picture = items(issue::Action::picture).front();
    std::string keys;
    for (int s = article.section; s != picture.section; s = s % 6 + 1) keys += send::right;
    t.send(keys + "\r");
    ASSERT_TRUE(t.wait_for_text(item_caption(picture))) << t.screen_text();
    std::string downs;
    for (int i = 1; i < picture.item; ++i) downs += "\x1b[B";
    t.send(downs + "\r");
    const std::string stored = "VESK.00" + std::to_string(picture.what->number);
    ASSERT_TRUE(t.wait_until(
        [&] { return picture_shown(t) && (program = child_program(t.pid())) == running(stored.c_str()); }, 20000ms))
        << "running: " << program << "\n"
        << t.screen_text();
    EXPECT_EQ(files_under(install.issue), before);
    t.send("x");
    EXPECT_TRUE(t.wait_until([&] { return info_shown(info(picture.section)); }, 8000ms)) << t.screen_text();

    EXPECT_EQ(files_under(install.issue), before);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

// A copy of the installed issue in a directory of one's own is no longer the
// installed one: its pictures are renamed VESK.EXE to run, as the build's are.
TEST(InstalledIssueCopy, RenamesAsTheBuildsIssueDoes) {
    const Install install;
    TempDir copy;
    fs::copy(install.issue, copy.path(), fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(copy.file("INSTALLED")));
    Launch launch;
    launch.argv = {copy.file("VESK1")};
    launch.cwd = copy.path();
    PtyTerminal t(launch);
    std::string program;
    ASSERT_TRUE(t.wait_until(
        [&] { return picture_shown(t) && (program = child_program(t.pid())) == copy.file("VESK.EXE"); }, 20000ms))
        << "running: " << program << "\n"
        << t.screen_text();
    EXPECT_FALSE(fs::exists(copy.file("VESK.001")));
    t.send("x");
    const std::string info1 = info(1);
    ASSERT_TRUE(t.wait_until([&] { return t.text(2, 25, static_cast<int>(info1.size())) == info1; }, 8000ms))
        << t.screen_text();
    EXPECT_TRUE(fs::exists(copy.file("VESK.001")));
    EXPECT_FALSE(fs::exists(copy.file("VESK.EXE")));
}

INSTANTIATE_TEST_SUITE_P(Issue, InstalledVesk1,
                         ::testing::Values(Refusal::none, Refusal::read_only_mount, Refusal::no_write_permission),
                         refusal_name);

TEST(InstalledCommand, HelpAndVersionAnswerWithoutATerminal) {
    const Install install;
    // The help gives the directory with links resolved, so the expected path is resolved too; a
    // temporary directory reached through a link would otherwise be spelt differently.
    const std::string issue = fs::canonical(install.issue).string();
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const Captured c = run_without_terminal({install.command, option});
        ASSERT_TRUE(c.ended.exited);
        EXPECT_EQ(c.ended.status, 0);
        EXPECT_EQ(c.err, "");
        EXPECT_EQ(c.out.rfind("Usage: vesk1 [--help | --version]\n", 0), 0u) << c.out;
        for (const std::string& part :
             {std::string("PgUp/PgDn"), std::string("Exit box"), "beside the program in " + issue + ":",
              std::string("VESK1.DAT"), std::string("VESK.003"), std::string("Exit status: 0")})
            EXPECT_NE(c.out.find(part), std::string::npos) << part << " in\n" << c.out;
    }
    const Captured c = run_without_terminal({install.command, "--version"});
    EXPECT_TRUE(c.ended.exited && c.ended.status == 0);
    EXPECT_EQ(c.out, "vesk1 " + version + "\n");
    EXPECT_EQ(c.err, "");
}

TEST(InstalledCommand, WrongUsageGivesTheUsageOnStandardErrorAndStatus2) {
    const Install install;
    // The last case shows that "--" ends the options: the "--help" after it is a plain argument
    // and is refused as one.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},          {{"-x"}, "unknown option '-x'"},
        {{"--help=yes"}, "option '--help' takes no value"}, {{"article"}, "takes no arguments: 'article'"},
        {{"--", "--help"}, "takes no arguments: '--help'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::vector<std::string> argv = {install.command};
        argv.insert(argv.end(), args.begin(), args.end());
        const Captured c = run_without_terminal(argv);
        ASSERT_TRUE(c.ended.exited);
        EXPECT_EQ(c.ended.status, 2);
        EXPECT_EQ(c.out, "");
        EXPECT_EQ(c.err, "vesk1: " + message + "\nUsage: vesk1 [--help | --version]\nTry 'vesk1 --help'.\n");
    }
}

// The names in a Depends field, without versions.
std::vector<std::string> dependency_names(const std::string& field) {
    // "libc6 (>= 2.34), zlib1g" gives libc6 and zlib1g. Of alternatives such as "liba | libb" only
    // the first is kept. A name with nothing after it runs to the end of its item, and blank items
    // are skipped.
    std::vector<std::string> names;
    std::istringstream in(field);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto start = item.find_first_not_of(" \n");
        if (start == std::string::npos) continue;
        names.push_back(item.substr(start, item.find_first_of(" (|", start) - start));
    }
    return names;
}

// The package as lintian and dpkg see it: a game in /usr/games with its files in
// /usr/lib/games, hardened and stripped programs, both changelogs; no error or warning.
TEST(DebianPackage, HoldsTheInstallUnderUsrAndDependsOnRunTimeLibrariesOnly) {
    TempDir out;
    const Captured made =
        run_without_terminal({cpack, "-G", "DEB", "--config", build_dir + "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_TRUE(made.ended.exited && made.ended.status == 0) << made.out << made.err;
    std::string package;
    for (const auto& e : fs::directory_iterator(out.path()))
        if (e.path().extension() == ".deb") package = e.path().string();
    ASSERT_FALSE(package.empty()) << made.out;
    EXPECT_EQ(fs::path(package).filename().string().rfind("vesk1_" + package_version + "_", 0), 0u) << package;

    const auto field = [&](const char* name) {
        std::string value = run_without_terminal({"/usr/bin/dpkg-deb", "-f", package, name}).out;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    };
    EXPECT_EQ(field("Package"), "vesk1");
    EXPECT_EQ(field("Version"), package_version);
    EXPECT_EQ(package_version.rfind(version + "-", 0), 0u) << package_version;
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Maintainer"), VESK_PACKAGE_MAINTAINER);
    EXPECT_EQ(field("Homepage"), VESK_PACKAGE_HOMEPAGE);
    const std::vector<std::string> depends = dependency_names(field("Depends"));
    for (const std::string& name : depends) {
        EXPECT_TRUE(name.rfind("lib", 0) == 0 || name == "zlib1g") << name << " is not a library";
        EXPECT_EQ(name.find("-dev"), std::string::npos) << name << " is a development package";
    }
    for (const char* wanted : {"libc6", "libstdc++6", "libchafa", "libtinfo", "zlib1g"}) {
        bool found = false;
        for (const std::string& name : depends) found = found || name.rfind(wanted, 0) == 0;
        EXPECT_TRUE(found) << wanted << " in " << field("Depends");
    }

    // Its files are the install's under /usr, owned by root; its command runs.
    std::istringstream listing(run_without_terminal({"/usr/bin/dpkg-deb", "-c", package}).out);
    std::string mode, owner, line;
    int entries = 0;
    while (listing >> mode >> owner && std::getline(listing, line)) {
        ++entries;
        EXPECT_EQ(owner, "root/root") << line;
    }
    EXPECT_GT(entries, 0);
    TempDir unpacked;
    const Captured x = run_without_terminal({"/usr/bin/dpkg-deb", "-x", package, unpacked.path()});
    ASSERT_TRUE(x.ended.exited && x.ended.status == 0) << x.err;
    auto expected = installed_files;
    expected["share/doc/vesk1/changelog.Debian.gz"] = "0644";
    EXPECT_EQ(files_under(unpacked.path()).size(), expected.size()) << "nothing outside /usr";
    EXPECT_EQ(files_under(unpacked.file("usr")), expected);
    const Captured v = run_without_terminal({unpacked.file("usr/games/vesk1"), "--version"});
    EXPECT_EQ(v.out, "vesk1 " + version + "\n");
    const std::string changelog = gunzipped(unpacked.file("usr/share/doc/vesk1/changelog.Debian.gz"));
    EXPECT_EQ(changelog.rfind("vesk1 (" + package_version + ") ", 0), 0u) << changelog;
    EXPECT_NE(changelog.find("\n -- " + field("Maintainer") + "  "), std::string::npos) << changelog;
    for (const char* program : programs) {
        const std::string path = unpacked.file("usr/" + std::string(program));
        EXPECT_NE(file_type(path).find(", stripped"), std::string::npos) << program;
        EXPECT_EQ(section_names(path).find(".comment"), std::string::npos) << program;
        if (!VESK_HARDENED) continue;  // a Debug or sanitizer build
        const std::string dynamic = run_without_terminal({"/usr/bin/readelf", "-dW", path}).out;
        EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << program << " is linked with -z now";
        EXPECT_NE(dynamic.find("PIE"), std::string::npos) << program << " is a PIE";
        const std::string symbols = run_without_terminal({"/usr/bin/readelf", "--dyn-syms", "-W", path}).out;
        EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos) << program << " has the stack protector";
        EXPECT_NE(symbols.find("_chk@"), std::string::npos) << program << " calls fortified functions";
    }

    const Captured lint = run_without_terminal({"/usr/bin/lintian", "--pedantic", package});
    ASSERT_TRUE(lint.ended.exited) << lint.err;
    std::istringstream tags(lint.out);
    for (std::string tag; std::getline(tags, tag);)
        EXPECT_TRUE(tag.rfind("E: ", 0) != 0 && tag.rfind("W: ", 0) != 0) << tag;
    EXPECT_EQ(lint.ended.status, 0) << lint.out << lint.err;
}

}  // namespace
}  // namespace e2e
