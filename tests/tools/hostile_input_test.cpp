// Every tool on hostile input: an endless device ends at the tool's limit with a message, no
// message carries a control byte of the input to the terminal, and a failed run leaves no output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/scratch_dir.h"
#include "tool_paths.h"

namespace {

namespace fs = std::filesystem;

using tool_tests::read;
using tool_tests::tools;

// What one run of a tool left behind. The status is the exit code, or -1 if the shell itself did
// not exit normally.
struct Outcome {
    int status = -1;
    std::string err;
    std::chrono::steady_clock::duration took{};
};

class HostileInput : public ::testing::Test {
protected:
    // Builds the inputs anew for each test: a full screen of 80 * 25 = 2000 cells, each a letter
    // and an attribute byte, an empty file, a valid picture, and two content directories with real
    // articles but an unusable table.
    void SetUp() override {
        std::string cells;
        for (int i = 0; i < 2000; ++i) cells += {static_cast<char>('A' + i % 26), 0x17};
        std::ofstream(dir_ / "cells.bin", std::ios::binary) << cells;
        // Opening the stream is enough to create the file with no bytes in it.
        std::ofstream(dir_ / "empty.bin", std::ios::binary);
        // Content directories for vesk-issue: one whose table is an endless device, one whose table is hostile.
        for (const char* content : {"zero", "bad"}) {
            fs::create_directory(dir_ / content);
            fs::copy(fs::path(ISSUE2_DIR) / "articles", dir_ / content / "articles");
        }
        // Through the link the tool opens an ordinary name and still reads without end.
        fs::create_symlink("/dev/zero", dir_ / "zero" / "issue.txt");
        std::ofstream(dir_ / "bad" / "issue.txt", std::ios::binary)
            << "section: \x1b]0;owned\x07\x1b[2J\n\x1b[2Jbar: x\n";
        fs::copy_file(fs::path(PICTURE_DIR) / "VESK.001.pic", dir_ / "pic.pic");
    }

    // `tool` with `args` (shell words) in the test's directory, for at most 5 seconds.
    Outcome run(const std::string& tool, const std::string& args, const char* input = "/dev/null",
                const char* output = "/dev/null") {
        // The shell changes directory first, so relative names in args, input and output are all
        // taken from dir_. The arguments are not quoted here: a case has to quote its own special
        // characters. The standard error file is overwritten by the next run.
        const std::string command = "cd '" + dir_.string() + "' && timeout 5 '" + tools.at(tool) + "' " + args + " <" +
                                    input + " >" + output + " 2>stderr";
        const auto started = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        Outcome r;
        r.took = std::chrono::steady_clock::now() - started;
        // timeout hands on the tool's own exit code, or gives 124 if it had to stop the tool.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = read(dir_ / "stderr");
        return r;
    }
    support::ScratchDir scratch_{"hostile-input"};
    // Must stay below scratch_, as members are initialised in the order of their declaration and
    // this one takes its path from there.
    const fs::path dir_ = scratch_.path();
};

TEST_F(HostileInput, AnEndlessDeviceEndsAtTheToolsLimitWithAMessage) {
    // The device comes in as a named file, as standard input or, for vesk-issue, through the link
    // in the content directory, so each way of reading has to keep its limit.
    const struct {
        const char* tool;
        const char* args;
        const char* input;
        const char* what;  // the input named in the message
    } cases[] = {
        {"vesk-dat", "--check /dev/zero", "/dev/null", "a data file"},
        {"vesk-dat", "--list -", "/dev/zero", "a data file"},
        {"vesk-dat", "build -o out.dat /dev/zero", "/dev/null", "an article source"},
        {"vesk-issue", "zero", "/dev/null", "a content table"},
        {"crunch", "--format=bin -o out.cr /dev/zero", "/dev/null", "a screen's art"},
        {"cells2png", "-o out.png -", "/dev/zero", "an 80x25 screen's cell memory"},
        {"png2pic", "-o out.pic /dev/zero", "/dev/null", "a PNG file"},
        {"png2pic", "--check /dev/zero", "/dev/null", "a picture file"},
        {"embed_picture", "/dev/zero out.cpp", "/dev/null", "a picture file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args + " <" + c.input);
        const Outcome r = run(c.tool, c.args, c.input);
        // Below the 5 seconds of run(), so that a tool which ends only because of the timeout
        // fails here too.
        EXPECT_LT(r.took, std::chrono::seconds(4));
        EXPECT_NE(r.status, 0);
        // 124 is not zero either, so the check above would take a timeout for a proper refusal.
        EXPECT_NE(r.status, 124) << "stopped by the timeout";
        EXPECT_NE(r.err.find("more than "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
        // No case may leave an output, so all the names are looked for after every run.
        EXPECT_FALSE(fs::exists(dir_ / "out.dat") || fs::exists(dir_ / "out.cr") || fs::exists(dir_ / "out.png") ||
                     fs::exists(dir_ / "out.pic") || fs::exists(dir_ / "out.cpp"));
    }
}

TEST_F(HostileInput, NoMessageCarriesAControlByteOfTheInput) {
    // Here the file's name carries the control bytes; in the next file it is the title.
    std::ofstream(dir_ / "\x1b[2J.bin", std::ios::binary) << "short";
    std::ofstream(dir_ / "01-title.txt", std::ios::binary) << "Title: \x1b]0;owned\x07\nAuthor: A\nDate: 1\n\ntext\n";
    // The single quotes inside args make the shell pass the control bytes on unchanged.
    const struct {
        const char* tool;
        const char* args;
    } cases[] = {
        {"vesk-issue", "bad"},
        {"vesk-snap", "'{\x1b]0;owned\x07\x1b[2J}'"},
        {"vesk-dat", "--check '\x1b]0;owned\x07'"},
        {"vesk-dat", "build -o out.dat 01-title.txt"},
        {"cells2png", "-o out.png '\x1b[2J.bin'"},
        {"crunch", "-o out.cr '\x1b[2J.bin'"},
        {"png2pic", "--reserve '\x1b[2J' -o out.pic pic.pic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        const Outcome r = run(c.tool, c.args);
        EXPECT_NE(r.status, 0);
        // An empty message would pass the search for control bytes below without showing anything.
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
        // Dropping the byte silently is not enough. Three spellings are accepted, as the tools do
        // not all write it the same way.
        EXPECT_TRUE(r.err.find("\\e") != std::string::npos || r.err.find("\\x1B") != std::string::npos ||
                    r.err.find("U+001B") != std::string::npos)
            << "the byte is named or shown escaped: " << r.err;
    }
}

// The reports of --check quote the names and bytes they read, as the messages do.
TEST_F(HostileInput, NoReportOnStandardOutputCarriesAControlByteOfTheInput) {
    const std::string name = "\x1b]0;owned\x07\x1b[2J";
    fs::copy_file(dir_ / "pic.pic", dir_ / (name + ".pic"));
    // Takes whichever article the directory lists first; the test depends only on the new name.
    fs::copy_file(fs::path(ISSUE2_DIR) / "articles" /
                      fs::directory_iterator(fs::path(ISSUE2_DIR) / "articles")->path().filename(),
                  dir_ / ("01-" + name + ".txt"));
    // The first ten digits are a valid start offset of 10. The next ten bytes, from the escape to
    // the bell, fill the end offset field, so the report has to quote them as not being a number.
    std::ofstream(dir_ / (name + ".dat"), std::ios::binary) << "0000000010" << name << "\r\n";
    const struct {
        const char* tool;
        std::string args;
    } cases[] = {
        {"png2pic", "--check '" + name + ".pic'"},
        {"vesk-dat", "--check '01-" + name + ".txt'"},
        {"vesk-dat", "--check '" + name + ".dat'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        // The exit code is ignored, since only the report matters here. Its file lies in dir_,
        // where the command runs.
        run(c.tool, c.args, "/dev/null", "stdout");
        const std::string report = read(dir_ / "stdout");
        EXPECT_FALSE(report.empty());
        EXPECT_EQ(report.find_first_of("\x1b\x07"), std::string::npos) << report;
        EXPECT_NE(report.find("\\e"), std::string::npos) << "the byte is shown escaped: " << report;
    }
}

TEST_F(HostileInput, AFailedRunLeavesNoOutputAndAnEmptyInputIsRefused) {
    // Both links lead to this file. A tool that opened its output name plus ".tmp" for writing
    // would follow the link and overwrite the text.
    std::ofstream(dir_ / "victim", std::ios::binary) << "precious";
    fs::create_symlink("victim", dir_ / "out.pic.tmp");
    fs::create_symlink("victim", dir_ / "OUT.tmp");
    // In the first case the input is good and only the second output cannot be written; the main
    // output must then be missing as well.
    const struct {
        const char* tool;
        const char* args;
        const char* output;  // that must not appear
    } cases[] = {
        {"crunch", "--cells /nonexistent/c.bin -o out.cr cells.bin", "out.cr"},
        {"crunch", "-o out.cr empty.bin", "out.cr"},
        {"crunch", "--format=bin -o out.cr -", "out.cr"},  // standard input empty
        {"png2pic", "-o out.pic cells.bin", "out.pic"},    // not a PNG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.args);
        const Outcome r = run(c.tool, c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / c.output));
    }
    EXPECT_NE(run("crunch", "-o out.cr empty.bin").err.find("empty"), std::string::npos);

    // A run that succeeds writes beside the links, never through them.
    const Outcome made = run("png2pic", "--to-png pic.pic -o out.png");
    ASSERT_EQ(made.status, 0) << made.err;
    const Outcome back = run("png2pic", "-o out.pic out.png");
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(read(dir_ / "victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir_ / "out.pic.tmp"));
    EXPECT_EQ(fs::file_size(dir_ / "out.pic"), fs::file_size(dir_ / "pic.pic"));
    // rfind with position 0 tests only the start of the name: it gives 0 for a name that begins
    // with ".out." and npos for others.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_NE(e.path().filename().string().rfind(".out.", 0), 0u) << "a temporary file is left: " << e.path();
}

// Writes to /dev/full fail for lack of space. Output is usually buffered, so a tool notices this
// only if it flushes and checks the stream before it exits.
TEST_F(HostileInput, HelpAndVersionThatCannotBeWrittenFail) {
    for (const auto& [tool, path] : tools)
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(tool + " " + option);
            const Outcome r = run(tool, option, "/dev/null", "/dev/full");
            EXPECT_EQ(r.status, 1);
            // The whole text is compared, so the tool must name itself and print the error once.
            EXPECT_EQ(r.err, tool + ": write error: No space left on device\n");
        }
}

}  // namespace
