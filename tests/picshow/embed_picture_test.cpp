// embed_picture: a picture file in, the source of the stored data out; bad files refused with the place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Standard output and standard error come merged in output. status is the exit code, or -1 when
// the command could not be started or did not exit normally.
struct Result {
    int status;
    std::string output;
};

// The command goes through the shell, which splits it at blanks, so the paths put into it must
// contain none.
Result run(const std::string& command) {
    Result r{-1, {}};
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    // The loop above reads to the end of the output first, so the command can't block on a full
    // pipe. pclose then waits for it and gives its wait status, not yet an exit code.
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Each test gets its own fixture, so its own directory and a freshly made good.pic, whose bytes
// good_ holds for the tests to alter.
class EmbedPicture : public ::testing::Test {
protected:
    EmbedPicture() {
        const Result made = run(std::string(TEST_PICTURE) + " cycle " + file("good.pic"));
        EXPECT_EQ(made.status, 0) << made.output;
        std::ifstream in(file("good.pic"), std::ios::binary);
        good_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes in.pic
    // before the program opens it.
    Result embed(const std::vector<unsigned char>& data) const {
        std::ofstream(file("in.pic"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        return run(std::string(EMBED_PICTURE) + " " + file("in.pic") + " " + file("out.cpp"));
    }

    // Must stay declared before dir_, which is initialised from it; members are initialised in
    // order of declaration.
    support::ScratchDir scratch_{"embed-picture"};
    const fs::path dir_ = scratch_.path();
    std::vector<unsigned char> good_;
};

TEST_F(EmbedPicture, WritesTheStoredDataOfAGoodFile) {
    ASSERT_EQ(good_.size(), 66314u);
    const Result r = embed(good_);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(file("out.cpp"));
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(source.find("picshow_data stored = {"), std::string::npos);
    // exit_msg, then cycle_first 32, cycle_offset 96, cycle_count 96, cycle_spill 3.
    EXPECT_NE(source.find("{\n13,10,36,},\n32, 96, 96, 3,\n"), std::string::npos) << source.substr(0, 200);
}

// The picture file's own check: every file that png2pic --check refuses is refused here, with the byte.
TEST_F(EmbedPicture, RefusesABadFileAndSaysWhere) {
    // One byte to overwrite, with its offset from the start of the file.
    struct Edit {
        std::size_t at;
        unsigned char value;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::size_t size;  // the file's new size, or 0 to keep it
        const char* message;
    };
    // Two-byte fields are stored low byte first: setting byte 7 to 3 makes cycle_count 96 + 3 *
    // 256 = 864, and 96 + 864 = 960. Palette registers take three bytes each from byte 1546, so
    // the green of register 200 is at 1546 + 600 + 1 = 2147.
    const Case cases[] = {
        {"short", {}, 66313, "in.pic: size is 66313 bytes, not 66314"},
        {"no dollar", {{2, 'x'}}, 0, "in.pic: byte 0: exit_msg is not 0D 0A 24"},
        {"line feed before carriage return", {{0, 0x0A}, {1, 0x0D}}, 0, "in.pic: byte 0: exit_msg is not 0D 0A 24"},
        {"offset", {{4, 97}}, 0, "in.pic: byte 4: cycle_offset 97 is not 3 * cycle_first (96)"},
        {"past the palette",
         {{7, 3}},
         0,
         "in.pic: byte 6: cycle_offset + cycle_count = 960 is past the palette's 768 bytes"},
        {"count of part of a register",
         {{6, 4}, {7, 0}},
         0,
         "in.pic: byte 6: cycle_count 4 is not a whole number of registers"},
        {"spill", {{8, 0}}, 0, "in.pic: byte 8: cycle_spill is 0, not 3"},
        {"work_buf", {{9 + 700, 5}}, 0, "in.pic: byte 709: work_buf byte 700 is not 0"},
        {"no fade steps", {{1545, 0}}, 0, "in.pic: byte 1545: fade_steps is 0, not 64"},
        {"one fade step short", {{1545, 63}}, 0, "in.pic: byte 1545: fade_steps is 63, not 64"},
        {"component", {{1546 + 3 * 200 + 1, 64}}, 0, "in.pic: byte 2147: register 200 green is 64, above 63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one case's edits don't show up in the next.
        std::vector<unsigned char> data = good_;
        for (const Edit& e : c.edits) data[e.at] = e.value;
        if (c.size != 0) data.resize(c.size);
        // With no earlier output left, the check for out.cpp below speaks for this run alone.
        fs::remove(file("out.cpp"));
        const Result r = embed(data);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(file("out.cpp")));
    }
}

TEST_F(EmbedPicture, UsageAndHelp) {
    const Result help = run(std::string(EMBED_PICTURE) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: embed_picture PICTURE_FILE OUTPUT.cpp"), std::string::npos);
    // Missing arguments end with status 2, unlike a file that can't be read or is refused, which
    // gives 1.
    const Result none = run(EMBED_PICTURE);
    EXPECT_EQ(none.status, 2);
    const Result missing = run(std::string(EMBED_PICTURE) + " " + file("nothing.pic") + " " + file("out.cpp"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("nothing.pic: cannot open"), std::string::npos) << missing.output;
}

}  // namespace
