// The browser edition's C++ side run natively against a scripted page: the
// magazine with its picture programs in-process, through the command
// interpreter's renames, one frame per DAC load, keys kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_page.h"
#include "picshow/PICSHOW.h"
#include "platform/dos.h"
#include "platform/in_process_runner.h"
#include "platform/scripted/headless.h"
#include "platform/scripted/headless_vga.h"
#include "platform/test_hooks.h"
#include "platform/vga.h"
#include "platform/web/page.h"
#include "programs/scripted/fresh_start.h"
#include "programs/web/picture_loader.h"
#include "shell/VESK1.h"
#include "support/scratch_dir.h"
#include "support/table_items.h"
#include "tools/picture/picture_file.h"

namespace fs = std::filesystem;
using namespace vesk;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t pixel(const std::vector<std::uint8_t>& rgba, int x, int y, int width) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

bool all_black(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] || rgba[i + 1] || rgba[i + 2]) return false;
    return true;
}

// A scratch issue directory with the browser edition's files (VESK1.DAT and
// the picture programs' stored data), in which the page's program runs.
class WebRun : public ::testing::Test {
protected:
    WebRun() : previous_(fs::current_path()) {
        for (const auto& entry : fs::directory_iterator(WEB_ISSUE_DIR))
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
    ~WebRun() override { fs::current_path(previous_); }

    fake_page::Page& run(std::vector<std::string> script, int frames_per_entry = 0, bool reduced_motion = false) {
        fake_page::Page& page = fake_page::reset(std::move(script), frames_per_entry, reduced_motion);
        web::run_in_page(vesk_main, dir_.c_str(), load_picture_program);
        return page;
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
        return out;
    }
    Bytes picture_data(const char* name) const { return read_file(dir_ / name); }

    fs::path previous_;
    support::ScratchDir scratch_{"vesk-web"};
    const fs::path dir_ = scratch_.path();
    scripted::FreshStart fresh_;
};

TEST_F(WebRun, IntroFadesOneStepAFrameThenTheMagazineEndsOnYes) {
    const fake_page::Page& page = run({"x", "ArrowLeft", "Enter", "y"});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.problem, "");
    EXPECT_EQ(page.next, 4u);

    // First the intro (a black frame, the palette, then the pixels), the key, 64 faded frames, text mode.
    const std::size_t intro = page.log.find('p');
    EXPECT_EQ(intro, 0u);
    const std::size_t key = page.log.find("wir");
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(page.log.substr(intro, key - intro), "ppfp");
    ASSERT_GE(page.drawn.size(), 3u);
    EXPECT_EQ(std::vector<bool>(page.drawn.begin(), page.drawn.begin() + 3), (std::vector<bool>{false, false, true}));
    std::string fade;
    for (int i = 0; i < 64; ++i) fade += "pf";
    EXPECT_EQ(page.log.substr(key + 3, 128 + 1), fade + "b");

    // The picture as loaded, every component lowered by one a frame, black at the end.
    const Bytes data = picture_data("VESK.001");
    const picshow_data& shown = *reinterpret_cast<const picshow_data*>(data.data());
    ASSERT_EQ(page.pictures.size(), 3u + 64u);
    for (int x : {0, 97, 160, 319})
        for (int y : {0, 50, 131, 199}) {
            const unsigned reg = shown.pixels[y * 320 + x];
            for (int step = 0; step <= 64; ++step) {
                std::uint32_t want = 0;
                for (int k = 0; k < 3; ++k) {
                    const int v = std::max(0, shown.palette[reg * 3 + k] - step);
                    want = want << 8 | static_cast<std::uint32_t>(v << 2 | v >> 4);
                }
                SCOPED_TRACE(testing::Message() << x << "," << y << " step " << step);
                EXPECT_EQ(pixel(page.pictures[2 + step], x, y, 320), want);
            }
        }
    EXPECT_TRUE(all_black(page.pictures.back()));
    EXPECT_EQ(names(), (std::set<std::string>{"VESK.001", "VESK.002", "VESK.003", "VESK1.DAT"}));

    // Yes: the blank screen in white on black with the normal cursor at the top left.
    EXPECT_TRUE(all_black(page.text));
    EXPECT_FALSE(page.blinking);
    EXPECT_EQ(page.cursor.col, 1);
    EXPECT_EQ(page.cursor.row, 1);
    EXPECT_EQ(page.cursor.first_line, 13);
    EXPECT_EQ(page.cursor.last_line, 14);
    EXPECT_EQ(page.cursor.rgb, 0xFFFFFFu);
    EXPECT_EQ(page.log.back(), 'e');
}

TEST_F(WebRun, KeysTypedTogetherLeaveThePictureOneAtATime) {
    // x ends the intro; Left reaches the menu bar and moves to Exit; Enter opens the exit box.
    const fake_page::Page& page = run({"x ArrowLeft", "Enter", "y"});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.next, 3u);
}

TEST_F(WebRun, EachTextScreenGoesToThePageAsText) {
    const fake_page::Page& page = run({"x", "ArrowLeft", "y"});
    ASSERT_FALSE(page.screen_texts.empty());
    // The menu bar, on the first row of the first text screen: every section's caption.
    const std::string& first = page.screen_texts.front();
    const std::string menu_bar = first.substr(0, first.find('\n'));
    for (const char* caption : {choice1, choice2, choice3, choice4, choice5, choice6})
        EXPECT_NE(menu_bar.find(caption), std::string::npos) << caption << " in " << menu_bar;
    // Every screen: 25 rows.
    for (const std::string& text : page.screen_texts) EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
}

TEST_F(WebRun, MovingColoursShowAFrameEachLoadWithoutWaitingForInput) {
    // The issue's first picture item whose cycle range moves; a key after 100 frames.
    std::string open;
    for (const support::TableItem& t : support::table_items(ITEM_PICTURE)) {
        const std::string file = std::string(WEB_ISSUE_DIR) + "/VESK.00" + std::to_string(t.number);
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        if (picture::parse(bytes, file).cycle.registers == 0) continue;
        for (int k = 1; k < t.section; ++k) open += "ArrowRight ";
        open += "Enter";
        for (int k = 1; k < t.item; ++k) open += " ArrowDown";
        open += " Enter";
        break;
    }
    if (open.empty()) GTEST_SKIP() << "no picture of this issue moves its colours";
    const fake_page::Page& page = run({"x", open, "Escape", "ArrowRight Enter", "y"}, 100);
    EXPECT_EQ(page.status, 0);
    const std::size_t start = page.log.find('p', page.log.find('b'));
    ASSERT_NE(start, std::string::npos);
    const std::size_t fade_end = page.log.find('b', start);
    ASSERT_NE(fade_end, std::string::npos);
    const std::string shown = page.log.substr(start, fade_end - start);
    EXPECT_EQ(shown.find('i'), std::string::npos) << "waited for input while the colours moved";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'f'), std::count(shown.begin(), shown.end(), 'p') - 1);
    EXPECT_GE(std::count(shown.begin(), shown.end(), 'f'), 100 + 64);
    EXPECT_EQ(names(), (std::set<std::string>{"VESK.001", "VESK.002", "VESK.003", "VESK1.DAT"}));
}

TEST_F(WebRun, WithReducedMotionTheFadeIsACutAndMovingColoursStandStill) {
    // The intro, then the QTR logo (Ads, its fourth item), each left with a key.
    const fake_page::Page& page =
        run({"x", "ArrowLeft ArrowLeft Enter ArrowDown ArrowDown ArrowDown Enter", "Escape", "ArrowRight Enter", "y"},
            0, true);
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.log.find('f'), std::string::npos) << "a frame waited for: " << page.log;
    // Each picture: shown once in its own colours, then the text screen; a key is waited for in between.
    const Bytes intro = picture_data("VESK.001");
    const picshow_data& shown = *reinterpret_cast<const picshow_data*>(intro.data());
    ASSERT_EQ(page.pictures.size(), 2u + 2u) << page.log;
    const unsigned reg = shown.pixels[100 * 320 + 160];
    const auto eight = [](int v) { return static_cast<std::uint32_t>(v << 2 | v >> 4); };
    EXPECT_EQ(pixel(page.pictures[1], 160, 100, 320), eight(shown.palette[reg * 3]) << 16 |
                                                          eight(shown.palette[reg * 3 + 1]) << 8 |
                                                          eight(shown.palette[reg * 3 + 2]));
    std::size_t at = 0;
    for (int picture = 0; picture < 2; ++picture) {
        at = page.log.find('p', at);
        ASSERT_NE(at, std::string::npos) << page.log;
        const std::size_t text = page.log.find('b', at);
        const std::string between = page.log.substr(at, text - at);
        EXPECT_NE(between.find('i'), std::string::npos) << between;
        at = text;
    }
}

TEST_F(WebRun, AFileThatIsNoPictureIsNotRunAndTheMagazineGoesOn) {
    std::ofstream(dir_ / "VESK.001", std::ios::binary | std::ios::trunc) << "not a picture";
    const fake_page::Page& page = run({"ArrowLeft", "Enter", "y"});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.log.find('p'), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "VESK.001"));
    EXPECT_FALSE(fs::exists(dir_ / "VESK.EXE"));
}

TEST_F(WebRun, AMissingDirectoryEndsWithAProblem) {
    fake_page::Page& page = fake_page::reset({});
    EXPECT_EQ(web::run_in_page(vesk_main, (dir_ / "nowhere").c_str(), load_picture_program), 1);
    EXPECT_EQ(page.status, 1);
    EXPECT_NE(page.problem.find("nowhere"), std::string::npos);
}

// The loader takes what a picture program's file can hold and nothing else.
TEST(PictureLoader, TakesOnlyPictureProgramData) {
    const Bytes good = read_file(fs::path(WEB_ISSUE_DIR) / "VESK.003");
    ASSERT_EQ(good.size(), sizeof(picshow_data));
    ASSERT_EQ(load_picture_program(good), &picshow_main);
    EXPECT_EQ(std::memcmp(&stored, good.data(), good.size()), 0);

    struct Case {
        const char* name;
        void (*spoil)(Bytes&);
    };
    const Case cases[] = {
        {"short", [](Bytes& d) { d.pop_back(); }},
        {"long", [](Bytes& d) { d.push_back(0); }},
        {"no_dollar", [](Bytes& d) { d[0] = d[1] = d[2] = '!'; }},
        {"offset_not_three_times_first", [](Bytes& d) { d[4] = static_cast<unsigned char>(d[4] + 1); }},
        {"cycle_past_the_palette",
         [](Bytes& d) { d[3] = 250, d[4] = 750 & 0xFF, d[5] = 750 >> 8, d[6] = 30, d[7] = 0; }},
        {"colour_above_63", [](Bytes& d) { d[1546 + 100] = 64; }},
        {"fade_of_63_steps", [](Bytes& d) { d[1545] = 63; }},  // would not end on black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.spoil(bad);
        EXPECT_EQ(load_picture_program(bad), nullptr);
    }
}

// The in-process runner behind the command interpreter, on the headless VGA.
class InProcess : public WebRun {};

int exit_code = 0;
void exiting_program() {
    dos::set_video_mode(dos::mode_graphics);
    dos::kbd_read();
    dos::dos_exit(exit_code);
}

TEST_F(InProcess, RunsWhatTheLoaderKnowsWithTheVgaAttached) {
    fs::current_path(dir_);
    std::vector<Bytes> images;
    dos::HeadlessVga vga({{0, 0x2D78}, {1, 0x2D78}});
    dos::InProcessRunner runner(
        [&](const Bytes& image) -> dos::InProcessRunner::Entry {
            images.push_back(image);
            return image.size() == 3 ? exiting_program : nullptr;
        },
        vga);
    const dos::ProgramRunnerScope attached(runner);
    std::ofstream("GOOD.EXE", std::ios::binary) << "abc";
    std::ofstream("BAD.EXE", std::ios::binary) << "abcd";

    exit_code = 7;
    EXPECT_EQ(dos::system("GOOD"), 7);
    EXPECT_EQ(vga.modes(), std::vector<int>{dos::mode_graphics});
    EXPECT_EQ(dos::vga_front_end(), nullptr);  // attached only while the program runs
    dos::push_keystroke(0x1234);               // the next program starts with an empty keyboard buffer
    exit_code = 0;
    EXPECT_EQ(dos::system("good.exe"), 0);
    EXPECT_EQ(vga.asks(), 2);
    EXPECT_EQ(images, (std::vector<Bytes>{{'a', 'b', 'c'}, {'a', 'b', 'c'}}));

    dos::reset_console();
    EXPECT_EQ(dos::system("BAD"), 1);
    std::string said;
    for (int col = 1; col <= 24; ++col) said += static_cast<char>(dos::screen_memory()[(col - 1) * 2]);
    EXPECT_EQ(said, "Bad command or file name");

    // Too large to be a DOS program: refused without asking the loader.
    std::ofstream("HUGE.EXE", std::ios::binary) << std::string(dos::InProcessRunner::largest_image + 1, 'x');
    const std::size_t asked = images.size();
    EXPECT_EQ(dos::system("HUGE"), 1);
    EXPECT_EQ(images.size(), asked);
}

// A program that fails in a way of its own still gives the screen back to the magazine.
void failing_program() { throw std::runtime_error("out of order"); }

TEST_F(InProcess, TheScreenComesBackWhenTheProgramFails) {
    fs::current_path(dir_);
    dos::HeadlessFrontEnd screen;
    const dos::FrontEndScope shown(screen);
    dos::HeadlessVga vga;
    dos::InProcessRunner runner([](const Bytes&) -> dos::InProcessRunner::Entry { return failing_program; }, vga);
    const dos::ProgramRunnerScope attached(runner);
    std::ofstream("FAIL.EXE", std::ios::binary) << "abc";
    EXPECT_THROW(dos::system("FAIL"), std::runtime_error);
    EXPECT_EQ(screen.suspends(), 1);
    EXPECT_EQ(screen.resumes(), 1);
    EXPECT_EQ(dos::vga_front_end(), nullptr);
}

}  // namespace
