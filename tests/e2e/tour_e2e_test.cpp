// The tour of a whole issue in a real terminal: the intro, every section of the bar with its info
// line, every item of every section menu and what it leads to (the article with its title, author,
// date and first line; the ad screen with its art's characters; the picture with its own colours),
// and the way back each time. It runs on the issue of this build and on the second issue that the
// build makes from tests/fixtures/issue2 the same way, so any issue passes the same tour.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "checks.h"
#include "issue_facts.h"
#include "programs.h"
#include "tools/datafile/article_source.h"
#include "tools/picture/picture_file.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Issue {
    const char* name;
    std::string issue_dir;    // VESK1, VESK1.DAT, VESK.001..003
    std::string content_dir;  // what it was made from
    std::string picture_dir;  // the picture files the build made (NAME.pic)
};

void PrintTo(const Issue& issue, std::ostream* out) { *out << issue.name << " (" << issue.content_dir << ")"; }

std::vector<Issue> issues() {
    return {{"this_build", std::string(VESK_BUILD_DIR) + "/issue", VESK_CONTENT_DIR,
             std::string(VESK_BUILD_DIR) + "/pictures"},
            {"issue2", std::string(ISSUE2_BUILD_DIR) + "/issue", ISSUE2_CONTENT_DIR,
             std::string(ISSUE2_BUILD_DIR) + "/pictures"}};
}

// The mean colour of a picture file's pixels, 0..255 a channel.
std::array<double, 3> picture_mean(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const picture::PictureFile f = picture::parse(bytes, file);
    std::array<double, 3> sum{};
    for (const std::uint8_t p : f.block.pixels) {
        const picture::Dac& c = f.block.palette[p];
        sum[0] += c.r * 255.0 / 63, sum[1] += c.g * 255.0 / 63, sum[2] += c.b * 255.0 / 63;
    }
    for (double& s : sum) s /= static_cast<double>(f.block.pixels.size());
    return sum;
}

// The mean colour the terminal shows: each cell half its foreground where it has a glyph.
std::array<double, 3> screen_mean(const PtyTerminal& t) {
    std::array<double, 3> sum{};
    for (int row = 1; row <= t.rows(); ++row)
        for (int col = 1; col <= t.cols(); ++col) {
            const Cell c = t.cell(col, row);
            const bool glyph = c.ch != 0 && c.ch != U' ';
            const Colour& fg = c.fg;
            const Colour& bg = c.bg;
            const double w = glyph ? 0.5 : 0.0;
            sum[0] += (1 - w) * bg.r + w * fg.r, sum[1] += (1 - w) * bg.g + w * fg.g,
                sum[2] += (1 - w) * bg.b + w * fg.b;
        }
    for (double& s : sum) s /= t.rows() * t.cols();
    return sum;
}

bool near(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > 40) return false;
    return true;
}

std::string describe(const std::array<double, 3>& c) {
    return std::to_string(int(c[0])) + "," + std::to_string(int(c[1])) + "," + std::to_string(int(c[2]));
}

// Code page 437 text as the terminal draws it: a full block is a blank in the foreground colour.
std::string as_drawn(std::string cp437) {
    for (char& c : cp437)
        if (static_cast<unsigned char>(c) == 0xDB) c = ' ';
    return support::shown(cp437);
}

class Tour : public ::testing::TestWithParam<Issue> {};

TEST_P(Tour, EverySectionAndItemShowsWhatTheContentSays) {
    const Issue& issue = GetParam();
    const issue::Content content = support::read_issue(issue.content_dir);
    TempDir dir;
    for (const auto& e : fs::directory_iterator(issue.issue_dir)) fs::copy(e.path(), dir.file(e.path().filename()));
    Launch launch;
    launch.argv = {dir.file("VESK1")};
    launch.cwd = dir.path();
    PtyTerminal t(launch);
    const int caption_cols[] = {3, 18, 35, 51, 64, 72};
    // The main menu bar on row 1 and the section's info line on row 25.
    const auto info_shown = [&](int section) {
        const std::string i = info(section, content);
        const std::string c = caption(section, content);
        return t.text(2, 25, static_cast<int>(i.size())) == i && t.text(2 + static_cast<int>(i.size()), 25, 1) == " " &&
               t.text(caption_cols[section - 1], 1, static_cast<int>(section_of(section, content).caption.size())) == c;
    };
    const auto picture_shows = [&](int number) {
        const auto want = picture_mean(issue.picture_dir + "/VESK.00" + std::to_string(number) + ".pic");
        std::array<double, 3> seen{};
        const bool ok = t.wait_until(
            [&] {
                if (!fs::exists(dir.file("VESK.EXE")) || !t.alternate_screen()) return false;
                seen = screen_mean(t);
                return near(seen, want);
            },
            10000ms);
        EXPECT_TRUE(ok) << "VESK.00" << number << ": the screen's mean colour " << describe(seen) << ", the picture's "
                        << describe(want);
    };

    // The intro, then the bar with every caption.
    picture_shows(1);
    t.send("x");
    ASSERT_TRUE(t.wait_until([&] { return info_shown(1); }, 8000ms)) << t.screen_text();
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(t.text(caption_cols[s - 1], 1, static_cast<int>(section_of(s, content).caption.size())),
                  caption(s, content));

    const int box_left[] = {1, 2, 17, 33, 43};
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE("section " + std::to_string(s));
        if (s > 1) t.send(send::right);
        ASSERT_TRUE(t.wait_until([&] { return info_shown(s); })) << t.screen_text();
        const std::vector<issue::Item>& section_items = section_of(s, content).items;
        for (std::size_t i = 0; i < section_items.size(); ++i) {
            const issue::Item& item = section_items[i];
            SCOPED_TRACE(support::shown(item.caption));
            t.send("\r");
            ASSERT_TRUE(t.wait_until([&] { return t.text(box_left[s - 1], 2, 1) == "╔"; })) << t.screen_text();
            t.settle(50ms);
            for (std::size_t k = 0; k < section_items.size(); ++k)
                EXPECT_EQ(t.text(box_left[s - 1] + 4, static_cast<int>(k) + 3,
                                 static_cast<int>(section_items[k].caption.size())),
                          support::shown(section_items[k].caption));
            std::string downs;
            for (std::size_t k = 0; k < i; ++k) downs += "\x1b[B";
            t.send(downs + "\r");
            if (item.action == issue::Action::article) {
                const datafile::SourceFile* source = content.in_menu_order().at(item.number - 1);
                const datafile::Article a = datafile::parse_article(source->path, source->text).article;
                const std::string title = support::shown(a.title);
                ASSERT_TRUE(t.wait_until([&] { return t.text(11, 2, static_cast<int>(title.size())) == title; }))
                    << t.screen_text();
                EXPECT_EQ(t.text(11, 3, static_cast<int>(a.author.size())), support::shown(a.author));
                EXPECT_EQ(t.text(11, 4, static_cast<int>(a.date.size())), support::shown(a.date));
                if (!a.lines.empty()) {
                    const std::string first = as_drawn(a.lines[0]);
                    EXPECT_TRUE(t.wait_until([&] { return t.text(1, 6, 80).substr(0, first.size()) == first; }))
                        << first << "\n"
                        << t.screen_text();
                }
                t.send(send::esc);
            } else if (item.action == issue::Action::ad_screen) {
                const std::string module = "ANSI_AD" + std::to_string(item.number);
                // The art's characters, row by row (what it leaves unwritten is blank).
                std::string art_text;
                const art::Picture p = support::content_art(module, issue.content_dir);
                for (int row = 0; row < 25 && p.rows > 0; ++row) {
                    std::string line;
                    for (int col = 0; col < 80; ++col) {
                        unsigned char ch = row < p.rows && p.is_covered(col, row) ? p.at(col, row).ch : ' ';
                        if (ch == 0 || ch == 0xFF) ch = ' ';
                        line += static_cast<char>(ch);
                    }
                    art_text += as_drawn(line) + "\n";
                }
                ASSERT_FALSE(art_text.empty()) << "no art for " << module;
                art_text.pop_back();
                ASSERT_TRUE(t.wait_until([&] {
                    std::string shown;
                    for (int row = 1; row <= 25; ++row) shown += t.text(1, row, 80) + (row < 25 ? "\n" : "");
                    return shown == art_text;
                })) << t.screen_text();
                t.send("x");
            } else {
                picture_shows(item.number);
                t.send("x");
            }
            ASSERT_TRUE(t.wait_until([&] { return info_shown(s); }, 8000ms)) << t.screen_text();
        }
    }
    t.send(send::right);
    ASSERT_TRUE(t.wait_until([&] { return info_shown(6); })) << t.screen_text();
    t.send("\r");
    ASSERT_TRUE(t.wait_for_text("Exit to DOS (y/N)?")) << t.screen_text();
    t.send("y");
    const Ended e = t.wait_exit();
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Issues, Tour, ::testing::ValuesIn(issues()),
                         [](const ::testing::TestParamInfo<Issue>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace e2e
