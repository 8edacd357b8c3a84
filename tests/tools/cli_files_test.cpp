// The tools' one input reader and output writer, and their messages: inputs end at a limit that
// names itself, outputs appear whole or not at all and never through a link, and no control byte
// of an input reaches the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "tools/cli/command_line.h"
#include "tools/cli/files.h"
#include "tools/cli/messages.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string rather than an error, so a missing output shows up as a failed comparison.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CliFiles : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before the path is returned. An existing file of that name is truncated and rewritten.
    fs::path file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    // The names in the directory: no temporary file may be left.
    std::set<std::string> names() const {
        // A sorted set, because a directory is listed in no fixed order. A symbolic link is listed
        // under its own name, whatever it points to.
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }
    support::ScratchDir scratch_{"cli-files"};
    // Initialised from scratch_, so it must stay declared after it: members are built in the order
    // of their declaration.
    const fs::path dir_ = scratch_.path();
};

// Both fields show up in the refusal: the number as "more than 10 bytes", the text in "the most a
// test input may have".
constexpr cli::InputLimit ten{10, "a test input"};

TEST_F(CliFiles, ReadsUpToTheLimitAndRefusesMoreNamingIt) {
    const struct {
        const char* name;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"empty", "", false},
        {"at_the_limit", "0123456789", false},
        {"one_over", "0123456789A", true},
        {"far_over", std::string(200000, 'x'), true},
    };
    // Ten bytes are accepted and eleven refused, which pins the limit as inclusive. The
    // 200000-byte case goes far past it and must give the same message, with the limit and not the
    // size of the input.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name, c.bytes).string();
        // Made anew for each case, since reading uses a stream up. It holds the same bytes as the
        // file, so both sources must give the same result.
        std::istringstream stdin_bytes(c.bytes);
        for (const std::string& from : {path, std::string("-")}) {
            std::istringstream unused;
            // With a path the reader gets an empty stream. If it took its bytes from there instead
            // of from the file, the cases with content would fail.
            std::istream& in = from == "-" ? static_cast<std::istream&>(stdin_bytes) : unused;
            if (!c.refused) {
                EXPECT_EQ(cli::read_input(from, in, ten), c.bytes);
                continue;
            }
            try {
                cli::read_input(from, in, ten);
                // Reached when nothing is thrown. An exception of another type passes the handler
                // below and fails the test through the framework.
                ADD_FAILURE() << from << " was read whole";
            } catch (const cli::FileError& e) {
                // name_of supplies the name shown for the source, so one expectation serves both
                // the path and "-".
                EXPECT_EQ(std::string(e.what()),
                          cli::name_of(from) + ": more than 10 bytes, the most a test input may have");
            }
        }
    }
}

TEST_F(CliFiles, ADeviceOrADirectoryEndsWithAMessage) {
    const auto started = std::chrono::steady_clock::now();
    // /dev/zero has no end, so it is the limit of 16 << 20 = 16777216 bytes that has to stop the
    // reading. The time bound below catches a reader that stops much too late.
    EXPECT_THROW(cli::read_input("/dev/zero", std::cin, {16 << 20, "a data file"}), cli::FileError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // A device that ends at once is an empty input, not an error.
    EXPECT_EQ(cli::read_input("/dev/null", std::cin, ten), "");
    // A directory can be opened for reading on POSIX systems and fails at the first read, yet the
    // message expected here speaks of opening. The reason after the last colon is the system's own
    // error text.
    const struct {
        std::string path;
        std::string message;
    } refused[] = {
        {dir_.string(), dir_.string() + ": cannot open: Is a directory"},
        {(dir_ / "missing").string(), (dir_ / "missing").string() + ": cannot open: No such file or directory"},
    };
    for (const auto& c : refused) {
        try {
            cli::read_input(c.path, std::cin, ten);
            ADD_FAILURE() << c.path;
        } catch (const cli::FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(CliFiles, OutputsAppearOnlyOnCommitAndAFailureLeavesEveryOutputAsItWas) {
    const fs::path first = file("first.out", "old first");
    {
        // The inner scope destroys the outputs without a commit. By then the first has been added
        // in full and the second has failed, so the checks after the scope show that the first
        // left neither a change nor a temporary file.
        cli::Outputs outputs(std::cout);
        outputs.add(first.string(), "new first");
        EXPECT_EQ(read(first), "old first") << "nothing changes before commit";
        EXPECT_THROW(outputs.add((dir_ / "no-such-dir" / "second.out").string(), "second"), cli::FileError);
    }
    EXPECT_EQ(read(first), "old first");
    EXPECT_EQ(names(), (std::set<std::string>{"first.out"})) << "no temporary file is left";

    // The same pair again, now with a second path that can be written: one output replaces an
    // existing file, the other creates a new one.
    cli::Outputs outputs(std::cout);
    outputs.add(first.string(), "new first");
    outputs.add((dir_ / "second.out").string(), "second");
    outputs.commit();
    EXPECT_EQ(read(first), "new first");
    EXPECT_EQ(read(dir_ / "second.out"), "second");
    EXPECT_EQ(names(), (std::set<std::string>{"first.out", "second.out"}));
}

TEST_F(CliFiles, AnOutputReplacesALinkAndNeverWritesThroughIt) {
    // Every link below points here, so a write that follows any of them changes these bytes.
    const fs::path victim = file("victim", "precious");
    // The names a writer with a fixed temporary name would use, planted as links.
    for (const char* planted : {"o.pic.tmp", ".o.pic.tmp", "OUT.tmp"}) fs::create_symlink(victim, dir_ / planted);
    // The output's own name is a link too. Opening it for writing would follow the link and
    // truncate the victim; putting a finished file in its place replaces the link itself.
    fs::create_symlink(victim, dir_ / "o.pic");
    cli::write_output((dir_ / "o.pic").string(), "picture", std::cout);
    EXPECT_EQ(read(victim), "precious");
    // The link check is needed beside the content check, because read follows links and would also
    // find "picture" if it had been written through to the victim.
    EXPECT_FALSE(fs::is_symlink(dir_ / "o.pic"));
    EXPECT_EQ(read(dir_ / "o.pic"), "picture");
    for (const char* planted : {"o.pic.tmp", ".o.pic.tmp", "OUT.tmp"}) EXPECT_TRUE(fs::is_symlink(dir_ / planted));
}

TEST_F(CliFiles, AnOutputKeepsTheModeOfTheFileItReplacesOrTakesTheUmasks) {
    const fs::path kept = file("kept", "x");
    // 0640 differs from the 0644 that a umask of 022 gives a new file and from the 0600 usual for
    // temporary files, so neither can pass for a mode that was kept.
    fs::permissions(kept, fs::perms(0640));
    cli::write_output(kept.string(), "y", std::cout);
    EXPECT_EQ(static_cast<unsigned>(fs::status(kept).permissions()), 0640u);
    // The umask belongs to the whole process, so it is put back straight after the write and
    // before the check. A new file gets 0666 without the bits of 022, which is 0644.
    const mode_t previous = ::umask(022);
    cli::write_output((dir_ / "new").string(), "z", std::cout);
    ::umask(previous);
    EXPECT_EQ(static_cast<unsigned>(fs::status(dir_ / "new").permissions()), 0644u);
}

// Neither target can be replaced by a finished file: standard output has no path, and a rename
// over /dev/null would replace the device node. Both still wait for commit, as the empty stream
// before it shows.
TEST_F(CliFiles, ADeviceAndStandardOutputAreWrittenDirectlyAtCommit) {
    std::ostringstream out;
    cli::Outputs outputs(out);
    outputs.add("-", "to stdout");
    outputs.add("/dev/null", "to nowhere");
    EXPECT_EQ(out.str(), "");
    outputs.commit();
    EXPECT_EQ(out.str(), "to stdout");
}

// Escapes are made byte by byte, but the decision is made per character. C2 9B is U+009B, a C1
// control, and is escaped; C2 A0 is U+00A0, just past that range, and is kept. ED A0 80 would be
// U+D800, a surrogate, and F4 90 80 80 would be U+110000, one past the last code point. A
// backslash stays single, so the text \x1B in an input looks the same as an escaped byte. Literals
// such as "\x9b" "2J" are split because \x would take the 2 as another hex digit.
TEST(Printable, EscapesControlsC1AndBytesThatAreNotUtf8AndKeepsLinesAndBackslashes) {
    // clang-format off
    const struct { const char* name; std::string in, out; } cases[] = {
        {"plain",          "caption \"News\"\n",             "caption \"News\"\n"},
        {"tab_kept",       "a\tb",                           "a\tb"},
        {"backslash_kept", "C:\\VESK \\x1B",                 "C:\\VESK \\x1B"},
        {"osc_title",      "\x1b]0;owned\x07\x1b[2J",        "\\e]0;owned\\a\\e[2J"},
        {"cr_and_bs",      "a\rb\bc",                        "a\\x0db\\x08c"},
        {"del",            "a\x7f",                          "a\\x7f"},
        {"c1_in_utf8",     "\xc2\x9b" "2J",                  "\\xc2\\x9b2J"},
        {"utf8_kept",      "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x98\x80"},
        {"nbsp_kept",      "\xc2\xa0",                       "\xc2\xa0"},
        {"raw_c1_byte",    "\x9b" "2J",                      "\\x9b2J"},
        {"overlong",       "\xc0\x9b",                       "\\xc0\\x9b"},
        {"surrogate",      "\xed\xa0\x80",                   "\\xed\\xa0\\x80"},
        {"cut_short",      "\xe2\x94",                       "\\xe2\\x94"},
        {"past_10ffff",    "\xf4\x90\x80\x80",               "\\xf4\\x90\\x80\\x80"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(cli::printable(c.in), c.out) << c.name;
}

TEST(Printable, ARunsMessagesGoOutEscapedEvenACharacterSplitAcrossWrites) {
    std::ostringstream err;
    const cli::Tool tool{"tool", "usage\n"};
    const int status = cli::run(tool, err, [&] {
        err << "name \x1b[2J: ";
        // E2 94 alone is an incomplete character, which printable would escape. The filter has to
        // hold it back, even over the flush, until 80 completes U+2500.
        err << "\xe2\x94";  // a character in two writes
        err.flush();
        err << "\x80 line\n";
        // The exception's text goes through the same escaping; run puts the tool's name before it,
        // ends the line and returns exit_failure. The return below is not reached, but it gives
        // the lambda its int result.
        throw std::runtime_error("bad \x1b]0;owned\x07");
        return 0;
    });
    EXPECT_EQ(status, cli::exit_failure);
    EXPECT_EQ(err.str(), "name \\e[2J: \xe2\x94\x80 line\ntool: bad \\e]0;owned\\a\n");
    err << "\x1b";
    EXPECT_EQ(err.str().back(), '\x1b') << "the stream is itself again after the run";
}

}  // namespace

namespace {

// Each option sets what its row of the table says, in every spelling getopt_long takes, in order.
TEST(CommandLine, EachOptionSetsWhatItsRowCarries) {
    std::string output;
    std::optional<std::string> symbol;
    bool verbose = false;
    std::vector<std::string> reserves;
    // Each row holds the long name, the short letter or 0 for none, whether a value follows, and
    // the function that receives it. The last row appends, so a repeated option keeps both values.
    const cli::Option options[] = {
        {"output", 'o', true, cli::into(output)},
        {"symbol", 0, true, cli::into(symbol)},
        {"verbose", 'v', false, cli::flag(verbose)},
        {"reserve", 0, true, [&](const std::string& value) { reserves.push_back(value); }},
    };
    const cli::Tool tool{"tool", "usage\n"};
    std::ostringstream out;
    const cli::CommandLine line = cli::parse(
        tool, {"-v", "in", "--reserve=1", "-oout", "--symbol", "name", "--reserve", "2", "--", "-x"}, options, out);
    EXPECT_EQ(output, "out");
    EXPECT_EQ(symbol, "name");
    EXPECT_TRUE(verbose);
    EXPECT_EQ(reserves, (std::vector<std::string>{"1", "2"}));
    // An operand between options does not end them: "in" is collected and --reserve=1 after it is
    // still read. After "--" even "-x" is an operand.
    EXPECT_EQ(line.operands, (std::vector<std::string>{"in", "-x"}));
    // Options are recorded by their long names however they were spelled, so -v becomes --verbose.
    // Repeats stay, in the order given.
    EXPECT_EQ(line.given, (std::vector<std::string>{"--verbose", "--reserve", "--output", "--symbol", "--reserve"}));
    EXPECT_FALSE(line.answered);
    EXPECT_EQ(out.str(), "");
}

TEST(CommandLine, AnOptionThatSetsNothingIsRefusedBeforeAnyIsRead) {
    bool verbose = false;
    // The empty setter belongs to quiet, which the arguments do not use. The throw therefore has
    // to come from checking the table itself, and verbose must still be false afterwards although
    // -v was given.
    const cli::Option options[] = {{"verbose", 'v', false, cli::flag(verbose)}, {"quiet", 'q', false, {}}};
    const cli::Tool tool{"tool", "usage\n"};
    std::ostringstream out;
    EXPECT_THROW(cli::parse(tool, {"-v"}, options, out), std::logic_error);
    EXPECT_FALSE(verbose);
}

}  // namespace
