#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "support/pc_fixture.h"

using namespace dos;
namespace fs = std::filesystem;

namespace {

// The helpers that make files are static so that the captureless lambdas in the tables below can
// call them; a plain function pointer has no fixture object to work on.
class CommandTest : public PcTest {
protected:
    static void write_file(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The permissions are replaced, not added to, so the copy is executable by its owner whatever
    // mode the source had. copy_file throws if the name is already taken, so a row has to start
    // from an empty directory.
    static void install_program(const std::string& name) {
        fs::copy_file(FAKE_PICTURE, name);
        fs::permissions(name, fs::perms::owner_all);
    }
    // The names in the scratch directory.
    std::set<std::string> names() const {
        // A set makes the comparison independent of the order in which the directory lists its
        // entries. Letter case still counts: vesk.exe and VESK.EXE are two names.
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) out.insert(e.path().filename().string());
        return out;
    }
    // What the interpreter printed on row 1, trimmed.
    static std::string printed() {
        std::string s = text_at(1, 1, 80);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
        // is erased. For "Bad command or file name" the last letter is at index 23 and the erasing
        // starts at 24.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    ScratchDir dir_;
};

TEST_F(CommandTest, RenameFollowsDosRules) {
    struct Case {
        const char* name;
        std::set<std::string> before;
        // The message is the text expected on row 1; an empty one means that nothing may be
        // printed, either because the command worked or because its output went to NUL.
        const char* command;
        std::set<std::string> after;
        const char* message;
    };
    const Case cases[] = {
        {"renames", {"VESK.001"}, "REN VESK.001 VESK.EXE", {"VESK.EXE"}, ""},
        {"ignores_case", {"vesk.001"}, "ren VESK.001 VESK.EXE", {"VESK.EXE"}, ""},
        {"rename_keyword", {"A.TXT"}, "RENAME A.TXT B.TXT", {"B.TXT"}, ""},
        {"old_missing", {"OTHER"}, "REN VESK.001 VESK.EXE", {"OTHER"}, "Duplicate file name or file not found"},
        {"new_exists",
         {"VESK.001", "VESK.EXE"},
         "REN VESK.001 VESK.EXE",
         {"VESK.001", "VESK.EXE"},
         "Duplicate file name or file not found"},
        {"new_exists_in_other_case",
         {"VESK.001", "vesk.exe"},
         "REN VESK.001 VESK.EXE",
         {"VESK.001", "vesk.exe"},
         "Duplicate file name or file not found"},
        {"silenced_by_nul", {"OTHER"}, "REN VESK.001 VESK.EXE > NUL", {"OTHER"}, ""},
        {"silenced_without_spaces", {"OTHER"}, "REN VESK.001 VESK.EXE>nul", {"OTHER"}, ""},
        {"success_with_nul", {"VESK.002"}, "REN VESK.002 VESK.EXE > NUL", {"VESK.EXE"}, ""},
        {"no_paths", {"A"}, "REN A ../B", {"A"}, "Duplicate file name or file not found"},
        {"missing_parameter", {"A"}, "REN A", {"A"}, "Required parameter missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one directory, so whatever the previous row left is removed before this
        // row's files are made.
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        for (const std::string& n : c.before) write_file(n, "content of " + n);
        reset_console();
        dos::system(c.command);
        // Comparing all the names catches a failed rename that still changed something, and one
        // that left the old name behind. A name that differs only in case has to count as taken
        // even though the file system would allow both.
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(printed(), c.message);
    }
    // The renamed file keeps its bytes.
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    write_file("VESK.003", "picture bytes");
    dos::system("REN VESK.003 VESK.EXE > NUL");
    EXPECT_EQ(read_file("VESK.EXE"), "picture bytes");
}

TEST_F(CommandTest, MessagesGoToTheConsoleAtTheCursorWithCarriageReturnAndLineFeed) {
    gotoxy(5, 3);
    textattr(0x1E);
    dos::system("REN NONE.TXT OTHER.TXT");
    // The message is 37 characters long and starts at the cursor, so it fills columns 5 to 41 of
    // row 3.
    EXPECT_EQ(text_at(5, 3, 37), "Duplicate file name or file not found");
    EXPECT_EQ(attr_at(5, 3), 0x1E);
    // The carriage return takes the cursor back to column 1 and the line feed takes it from row 3
    // to row 4.
    EXPECT_EQ(console_view().cursor_col, 1);
    EXPECT_EQ(console_view().cursor_row, 4);
}

TEST_F(CommandTest, ProgramsAreFoundInDosOrder) {
    struct Case {
        const char* name;
        std::set<std::string> programs;  // executable copies of the test program
        std::set<std::string> others;    // plain files
        const char* command;
        const char* ran;  // name the program was started by, or "" for none
        const char* message;
    };
    const Case cases[] = {
        {"com_before_exe", {"VESK.COM", "VESK.EXE"}, {}, "VESK", "VESK.COM", ""},
        {"exe", {"VESK.EXE"}, {}, "VESK", "VESK.EXE", ""},
        {"any_case", {"vesk.exe"}, {}, "VESK", "vesk.exe", ""},
        {"explicit_extension", {"VESK.COM", "VESK.EXE"}, {}, "vesk.exe", "VESK.EXE", ""},
        {"exe_before_bat", {"VESK.EXE"}, {"VESK.BAT"}, "VESK", "VESK.EXE", ""},
        {"batch_cannot_run", {}, {"VESK.BAT"}, "VESK", "", "Bad command or file name"},
        {"missing", {"VESK.001"}, {}, "VESK", "", "Bad command or file name"},
        {"not_a_program", {}, {"VESK.EXE"}, "VESK", "", "Bad command or file name"},
        {"other_extension", {"VESK.001"}, {}, "VESK.001", "", "Bad command or file name"},
        {"no_paths", {"VESK.EXE"}, {}, "./VESK", "", "Bad command or file name"},
        {"arguments", {"VESK.EXE"}, {}, "VESK /X", "", "Bad command or file name"},
        {"other_redirection", {"VESK.EXE"}, {}, "VESK > OUT.TXT", "", "Bad command or file name"},
        {"shell_syntax", {"VESK.EXE"}, {}, "VESK; touch X", "", "Bad command or file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        for (const std::string& n : c.programs) install_program(n);
        // These files get no execute permission and hold batch text, so a VESK.EXE made here is
        // found by name but cannot be started.
        for (const std::string& n : c.others) write_file(n, "@echo off\r\n");
        reset_console();
        // The counter is not reset between rows, so the value before the command is kept and only
        // the difference is checked.
        const int suspends = front_end_.suspends();
        dos::system(c.command);
        // The directory was emptied for this row, so a log can only come from a program started by
        // this command.
        const std::string log = fs::exists("RAN.LOG") ? read_file("RAN.LOG") : "";
        EXPECT_EQ(log, *c.ran ? std::string(c.ran) + "\n" : "");
        EXPECT_EQ(printed(), c.message);
        // If the command line were handed to a real shell, the row with "; touch X" would create
        // this file.
        EXPECT_FALSE(fs::exists("X"));
        if (*c.ran) {
            // Starting a program suspends the front end exactly once, and every suspend has to be
            // matched by a resume by the time the command returns.
            EXPECT_EQ(front_end_.suspends(), suspends + 1);
            EXPECT_EQ(front_end_.resumes(), front_end_.suspends());
        }
    }
}

// A program that is found but cannot run: the interpreter's message on the
// screen, and the reason on standard error.
TEST_F(CommandTest, WhyAProgramCannotRunGoesToStandardError) {
    struct Case {
        const char* name;
        // A plain function pointer, so each lambda has to do without captures and work through the
        // static helpers and the current directory.
        void (*make)();  // makes VESK.EXE
        const char* reason;
    };
    const Case cases[] = {
        {"not_executable",
         [] {
             install_program("VESK.EXE");
             // This takes away the execute permission that install_program gave, leaving a real
             // program that may not be run.
             fs::permissions("VESK.EXE", fs::perms::owner_read | fs::perms::owner_write);
         },
         "Permission denied"},
        {"a_dos_program",
         [] {
             // The length is given because the bytes contain zeros: without it the string would
             // end at the first one and keep 3 bytes instead of 10. "MZ" is the signature of a DOS
             // executable.
             write_file("VESK.EXE", std::string("MZ\x90\0\x03\0\0\0\x04\0", 10));
             // With execute permission in place, the start fails on the file's format and not on
             // its mode.
             fs::permissions("VESK.EXE", fs::perms::owner_all);
         },
         "not a program for this machine (Exec format error)"},
        {"a_directory", [] { fs::create_directory("VESK.EXE"); }, "Is a directory"},
        {"a_fifo", [] { ASSERT_EQ(::mkfifo("VESK.EXE", 0755), 0); }, "not a regular file"},
        {"a_dangling_link", [] { fs::create_symlink("NOWHERE", "VESK.EXE"); }, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        c.make();
        reset_console();
        ::testing::internal::CaptureStderr();
        // The command returns 1 for a program that could not be started. Standard error is
        // captured around this one call, so the text belongs to this row.
        EXPECT_EQ(dos::system("VESK"), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed(), "Bad command or file name");
        // The reason is searched for, not compared whole, so other text may stand around it; the
        // newline after it makes sure the reason itself ends there.
        EXPECT_NE(err.find(std::string("cannot run VESK.EXE: ") + c.reason + "\n"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists("RAN.LOG"));
    }
    // A missing program is no fault of a program: nothing is said.
    for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
    ::testing::internal::CaptureStderr();
    dos::system("VESK");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(CommandTest, SystemReturnsTheProgramsExitCode) {
    install_program("VESK.EXE");
    ::setenv("FAKE_PICTURE_STATUS", "7", 1);
    // The program takes the variable from the environment it inherits. EXPECT rather than ASSERT
    // lets the test go on to unset it even after a failure, since the environment is shared by the
    // whole test process.
    EXPECT_EQ(dos::system("VESK"), 7);
    ::unsetenv("FAKE_PICTURE_STATUS");
    EXPECT_EQ(dos::system("VESK"), 0);
}

TEST_F(CommandTest, NoProgramStartsOnceTheEndIsRequested) {
    install_program("VESK.EXE");
    write_file("VESK.001", "x");
    // The request has to come before both commands: the rename must still be carried out, while
    // the program must not start although it is there and executable.
    request_termination(SIGTERM);
    dos::system("REN VESK.001 VESK.002 > NUL");  // renames still run
    dos::system("VESK");
    EXPECT_FALSE(fs::exists("RAN.LOG"));
    EXPECT_TRUE(fs::exists("VESK.002"));
    // With the end requested, waiting for a key does not block but leaves through ProgramExit.
    EXPECT_THROW(getch(), ProgramExit);
    // The request is not part of the fixture, so it is taken back here; otherwise it would still
    // hold for the tests that follow in this process.
    clear_termination();
}

// What the run renamed is given back when its machine goes, on whatever way
// out, or at once by the crash path; nothing else is touched.
TEST_F(CommandTest, TheRunsRenamesAreGivenBackAtItsEnd) {
    struct Case {
        const char* name;
        std::vector<const char*> commands;
        void (*meanwhile)();  // what someone else does, or null
        std::set<std::string> at_end;
    };
    const Case cases[] = {
        {"one", {"REN A.001 A.EXE"}, nullptr, {"A.001", "B.001"}},
        {"chained", {"REN A.001 X", "REN X A.EXE"}, nullptr, {"A.001", "B.001"}},
        {"two", {"REN A.001 A.EXE", "REN B.001 B.EXE"}, nullptr, {"A.001", "B.001"}},
        {"given_back_then_moved_by_hand",
         {"REN A.001 A.EXE", "REN A.EXE A.001"},
         [] { fs::rename("A.001", "MINE"); },
         {"MINE", "B.001"}},
        {"moved_on_by_someone_else", {"REN A.001 A.EXE"}, [] { fs::rename("A.EXE", "MINE"); }, {"MINE", "B.001"}},
        {"moved_on_then_name_taken",
         {"REN A.001 A.EXE"},
         [] {
             fs::rename("A.EXE", "MINE");
             write_file("A.EXE", "another file");
         },
         {"MINE", "A.EXE", "B.001"}},
        {"old_name_taken_meanwhile",
         {"REN A.001 A.EXE"},
         [] { write_file("A.001", "another file"); },
         {"A.001", "A.EXE", "B.001"}},
    };
    for (const bool crash : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (crash ? " (crash)" : ""));
            for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
            write_file("A.001", "a");
            write_file("B.001", "b");
            {
                dos::Machine run;
                const dos::MachineScope attached(run);
                for (const char* command : c.commands) EXPECT_EQ(dos::system(command), 0) << command;
                if (c.meanwhile) c.meanwhile();
                if (crash) {
                    end_child_program_now();
                    EXPECT_EQ(names(), c.at_end);
                }
            }
            EXPECT_EQ(names(), c.at_end);
        }
    }
    EXPECT_EQ(read_file("A.001"), "another file");  // never replaced
}

// A name longer than the file system takes is a failed rename, not a refused one.
TEST_F(CommandTest, AFailedRenameGivesNoNewName) {
    write_file("A", "a");
    // 300 characters exceed the 255 that common Linux file systems allow for one name.
    const std::string long_name(300, 'B');
    EXPECT_EQ(dos::system(("REN A " + long_name).c_str()), 1);
    EXPECT_EQ(printed(), "Duplicate file name or file not found");
    EXPECT_EQ(dos::system(("REN " + long_name + " C > NUL").c_str()), 1);
    // This works only if the failed rename left A under its own name; had the long name been
    // recorded for it, A could no longer be found.
    EXPECT_EQ(dos::system("REN A C > NUL"), 0);
    EXPECT_EQ(names(), std::set<std::string>{"C"});
}

// The magazine's launch of picture `n`: renamed VESK.EXE, run, renamed back.
// Returns the names it ran under, as the test program notes them.
std::string launch_picture(int n) {
    const std::string stored = "VESK.00" + std::to_string(n);
    const std::size_t logged = fs::exists("RAN.LOG") ? fs::file_size("RAN.LOG") : 0;
    dos::system(("REN " + stored + " VESK.EXE > NUL").c_str());
    dos::system("VESK");
    dos::system(("REN VESK.EXE " + stored + " > NUL").c_str());
    std::ifstream in("RAN.LOG", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    return log.size() > logged ? log.substr(logged) : "";
}

// A picture program renamed to a name that another file holds runs under its
// stored name, and the other file is neither run nor renamed.
TEST_F(CommandTest, ANameAnotherFileHoldsIsNeverRunAsOurs) {
    for (const char* n : {"VESK.001", "VESK.002", "VESK.003"}) install_program(n);
    install_program("VESK.EXE");  // a stranger, planted before the start
    write_file("RAN.LOG", "");
    const auto before = names();
    EXPECT_EQ(launch_picture(3), "VESK.003\n");
    EXPECT_EQ(launch_picture(1), "VESK.001\n");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(printed(), "");

    // Another run in the same directory shows its picture under VESK.EXE.
    fs::remove("VESK.EXE");
    auto other = std::make_unique<dos::Machine>();
    {
        const dos::MachineScope attached(*other);
        EXPECT_EQ(dos::system("REN VESK.002 VESK.EXE"), 0);
    }
    EXPECT_EQ(launch_picture(3), "VESK.003\n");
    EXPECT_TRUE(fs::exists("VESK.EXE"));
    EXPECT_FALSE(fs::exists("VESK.002"));
    other.reset();  // that run ends: its name is given back
    EXPECT_EQ(names(), (std::set<std::string>{"VESK.001", "VESK.002", "VESK.003", "RAN.LOG"}));
    // Once the name is free again, the launch renames as before.
    EXPECT_EQ(launch_picture(2), "VESK.EXE\n");
}

// An installed issue directory is never changed: every rename is kept in name only.
TEST_F(CommandTest, AnInstalledDirectoryIsNeverChanged) {
    for (const char* n : {"VESK.001", "VESK.002"}) install_program(n);
    write_file("RAN.LOG", "");
    dos::machine().command.keep_directory_unchanged();
    const auto before = names();
    EXPECT_EQ(dos::system("REN VESK.001 VESK.EXE"), 0);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(dos::system("VESK"), 0);
    EXPECT_EQ(dos::system("REN VESK.EXE VESK.001"), 0);
    EXPECT_EQ(launch_picture(2), "VESK.002\n");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(read_file("RAN.LOG"), "VESK.001\nVESK.002\n");
}

// What a killed run left under VESK.EXE, at the first command of the next one.
TEST_F(CommandTest, ANameLeftByAKilledRunIsGivenBackAtTheStart) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;  // present of VESK.001..003
        bool left;                        // VESK.EXE there, with the bytes of the test program
        bool installed;
        std::set<std::string> after;
        const char* said;  // on standard error, "" for nothing
        const char* ran;   // what the launch of picture 3 ran under
    };
    const std::set<std::string> all = {"VESK.001", "VESK.002", "VESK.003"};
    const Case cases[] = {
        {"nothing_left", {"VESK.001", "VESK.002", "VESK.003"}, false, false, all, "", "VESK.EXE\n"},
        {"one_missing", {"VESK.001", "VESK.003"}, true, false, all, "", "VESK.EXE\n"},
        {"one_missing_installed",
         {"VESK.001", "VESK.003"},
         true,
         true,
         {"VESK.001", "VESK.003", "VESK.EXE"},
         "VESK.EXE seems to be VESK.002",
         "VESK.003\n"},
        {"two_missing",
         {"VESK.001"},
         true,
         false,
         {"VESK.001", "VESK.EXE"},
         "VESK.EXE may be VESK.002 or VESK.003",
         ""},
        {"a_stranger",
         {"VESK.001", "VESK.002", "VESK.003"},
         true,
         false,
         {"VESK.001", "VESK.002", "VESK.003", "VESK.EXE"},
         "VESK.EXE is none of this issue's programs",
         "VESK.003\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        for (const char* n : c.stored) install_program(n);
        if (c.left) install_program("VESK.EXE");
        dos::Machine run;
        const dos::MachineScope attached(run);
        const dos::ProgramRunnerScope runner(children_);
        run.command.recover_at_start("VESK.EXE", {"VESK.001", "VESK.002", "VESK.003"});
        if (c.installed) run.command.keep_directory_unchanged();
        ::testing::internal::CaptureStderr();
        const std::string ran = launch_picture(3);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ran, c.ran);
        std::set<std::string> after = names();
        after.erase("RAN.LOG");
        EXPECT_EQ(after, c.after);
        if (*c.said) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

// A file that another run holds under VESK.EXE is its picture showing, not a leftover.
TEST_F(CommandTest, ANameAnotherRunHoldsIsLeftAtTheStart) {
    for (const char* n : {"VESK.001", "VESK.002", "VESK.003"}) install_program(n);
    dos::Machine other;
    {
        const dos::MachineScope attached(other);
        ASSERT_EQ(dos::system("REN VESK.002 VESK.EXE"), 0);
    }
    dos::machine().command.recover_at_start("VESK.EXE", {"VESK.001", "VESK.002", "VESK.003"});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(launch_picture(3), "VESK.003\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(names(), (std::set<std::string>{"VESK.001", "VESK.003", "VESK.EXE", "RAN.LOG"}));
}

// How the scratch directory refuses renames for this process.
enum class Refusal {
    no_write_permission,  // EACCES
    sticky_directory,     // EPERM: another user's files in a sticky directory
};

// As root the directory refuses them to a file-system user without rights
// (setfsuid; the programs it starts run as root again); anyone else takes
// the write permission off the directory. The files that the picture
// programs log to are made beforehand.
class RefusedRenameTest : public CommandTest, public ::testing::WithParamInterface<Refusal> {
protected:
    static constexpr uid_t nobody = 65534;

    // The steps have to come in this order: the files are made while the directory still accepts
    // them, then its mode is changed, then the file-system user, and last a trial rename proves
    // that the refusal is real.
    void SetUp() override {
        for (const char* n : {"VESK.001", "VESK.002"}) {
            install_program(n);
            // The copies belong to whoever runs the test. As root that is not the user whose
            // rights apply later, so others need read and execute permission as well.
            fs::permissions(n, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        }
        write_file("RAN.LOG", "");
        const bool root = ::geteuid() == 0;
        if (GetParam() == Refusal::sticky_directory && !root)
            GTEST_SKIP() << "a sticky directory refuses only another user's files: needs root";
        ::chmod(dir_.path().c_str(), root ? (GetParam() == Refusal::sticky_directory ? 01777 : 0755) : 0555);
        if (root) {
            ::setfsuid(nobody);
            // setfsuid reports no error; it returns the previous id either way. A second call with
            // -1, which is no valid id, changes nothing and so tells which id is in force.
            ASSERT_EQ(static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))), nobody);
        }
        // If the directory did take renames, the tests below would pass without ever reaching the
        // case they are meant for.
        ASSERT_NE(::rename("VESK.002", "VESK.TRY"), 0) << "the directory takes renames";
        // The code tells the two refusals apart, so this also shows that the directory was set up
        // as the parameter asks.
        ASSERT_EQ(errno, GetParam() == Refusal::sticky_directory ? EPERM : EACCES);
        // Taken after the trial rename, so it lists the two programs and the log just as they
        // should still be found at the end.
        before_ = names();
    }
    void TearDown() override {
        // gtest runs this after a skipped or failed SetUp too. Root's file-system id comes back
        // first, because the other user may not change the mode of root's directory; write
        // permission is then needed to delete the files in it. setfsuid leaves the effective id
        // alone, so the test for root still holds.
        if (::geteuid() == 0) ::setfsuid(0);
        ::chmod(dir_.path().c_str(), 0700);
    }
    static std::string ran() { return read_file("RAN.LOG"); }

    std::set<std::string> before_;
};

// The launch convention: the picture program runs under its stored name, the
// name VESK.EXE is gone again afterwards, and the directory is as it was.
TEST_P(RefusedRenameTest, ThePictureProgramRunsUnderItsStoredName) {
    // The command reports success although the file system refuses the rename: VESK.EXE now stands
    // for VESK.001 without a file of that name.
    EXPECT_EQ(dos::system("REN VESK.001 VESK.EXE > NUL"), 0);
    EXPECT_EQ(dos::system("VESK"), 0);
    // The log shows the stored name, since the file on disk was never renamed.
    EXPECT_EQ(ran(), "VESK.001\n");
    // Renaming back ends the borrowed name, which is why the next start of VESK fails and adds
    // nothing to the log.
    EXPECT_EQ(dos::system("REN VESK.EXE VESK.001 > NUL"), 0);
    EXPECT_EQ(names(), before_);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(dos::system("VESK"), 1);
    EXPECT_EQ(printed(), "Bad command or file name");
    EXPECT_EQ(ran(), "VESK.001\n");
}

// A name taken in name only acts as the file would after a real rename.
TEST_P(RefusedRenameTest, ANewNameActsAsARenamedFile) {
    struct Case {
        const char* name;
        // Run in order before the program is started. They are not silenced, so a refused one
        // leaves its message on row 1.
        std::vector<const char*> commands;
        const char* run;  // the program then started by "VESK"
        const char* ran;  // the name it ran under, "" for none
        const char* message;
    };
    const Case cases[] = {
        {"old_name_gone",
         {"REN VESK.001 VESK.EXE", "REN VESK.001 OTHER.EXE"},
         "VESK",
         "VESK.001",
         "Duplicate file name or file not found"},
        {"new_name_taken",
         {"REN VESK.001 VESK.EXE", "REN VESK.002 vesk.exe"},
         "VESK",
         "VESK.001",
         "Duplicate file name or file not found"},
        {"renamed_on", {"REN VESK.001 A.EXE", "REN A.EXE VESK.EXE"}, "VESK", "VESK.001", ""},
        {"old_name_on", {"REN VESK.001 A.EXE", "REN A.EXE VESK.EXE"}, "A", "", "Bad command or file name"},
        {"back_in_other_case",
         {"REN VESK.002 VESK.EXE", "ren vesk.exe vesk.002"},
         "VESK",
         "",
         "Bad command or file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log cannot be cleared by removing files from a directory that refuses it, so it
        // grows from row to row and only the part added by this row is compared. After a first run
        // wrote "VESK.001" and a newline, the next row starts at offset 9.
        const std::size_t logged = ran().size();
        reset_console();
        for (const char* command : c.commands) dos::system(command);
        dos::system(c.run);
        EXPECT_EQ(ran().substr(logged), *c.ran ? std::string(c.ran) + "\n" : "");
        EXPECT_EQ(printed(), c.message);
        // Whatever names were given, the directory itself must not change.
        EXPECT_EQ(names(), before_);
        // Back to the stored names for the next case.
        dos::system("REN VESK.EXE VESK.001 > NUL");
        // The names given here outlast a row, so they have to be undone. Each command tries one
        // way back, and those that do not fit fail silently because of NUL. If VESK.EXE stood for
        // VESK.002, the command before this one would be refused, as VESK.001 is taken, and this
        // one would succeed.
        dos::system("REN VESK.EXE VESK.002 > NUL");
        dos::system("REN A.EXE VESK.001 > NUL");
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedRenameTest,
                         ::testing::Values(Refusal::no_write_permission, Refusal::sticky_directory),
                         [](const ::testing::TestParamInfo<Refusal>& test) {
                             return test.param == Refusal::sticky_directory ? "StickyDirectory" : "NoWritePermission";
                         });

}  // namespace
