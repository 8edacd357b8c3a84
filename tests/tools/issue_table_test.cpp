// The content table file: what vesk-issue reads, what it refuses and why, and the module it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/issue/table_checks.h"
#include "tools/issue/table_reader.h"
#include "tools/issue/table_writer.h"

namespace {

using ::testing::HasSubstr;

// A small issue that passes: three articles, the ad screens and the two picture programs.
const char* const good_table = R"(# a comment
section: About Vesk
info: Information
article 1: First
article 2: Second
section: Senior Staff
info: Staff

article 3: Third
section: Vesk Member
info: Members
ad 1: Quorrel Ad [Ansi]
section: Articles
info: Articles
ad 2: Velto Logo [Ansi]
section: Ads
info: Lots of Artwork
ad 3: Ember Reach [Ansi]
picture 2: Glass Meadow [Vga]
picture 3: QTR Logo [Vga]
section: Exit
info: Quit and exit to Dos
)";

datafile::SourceFile article(int number, const std::string& title) {
    return {"0" + std::to_string(number) + "-a.txt", "Title: " + title + "\nAuthor: Ann\nDate: 1993\n\nText.\n"};
}

std::vector<datafile::SourceFile> good_articles() {
    return {article(1, "First"), article(2, "Second"), article(3, "Third")};
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The good table with line `line` (1-based) replaced by `with`; "" drops the line.
std::string edited(int line, const std::string& with) {
    std::string out;
    const std::vector<std::string> lines = lines_of(good_table);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (static_cast<int>(i) + 1 != line)
            out += lines[i] + "\n";
        else if (!with.empty())
            out += with + "\n";
    }
    return out;
}

// The good table's first `count` lines.
std::string first_lines(int count) {
    std::string out;
    const std::vector<std::string> lines = lines_of(good_table);
    for (int i = 0; i < count; ++i) out += lines[i] + "\n";
    return out;
}

// What vesk-issue says of `text`: the reader's errors, else the checks'.
std::vector<std::string> faults(const std::string& text, const std::vector<datafile::SourceFile>& articles) {
    issue::ReadTable read = issue::read_table("issue.txt", text);
    std::vector<datafile::Diagnostic> errors = read.errors;
    if (errors.empty()) errors = issue::check_table(read.table, "issue.txt", articles);
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.text());
    return out;
}

TEST(IssueTable, TheGoodTableAndTablesAtEveryLimitPass) {
    const std::string longest_info(78, 'i');
    const std::string longest_caption = "An Item Caption Of 31 Chars [x]";
    ASSERT_EQ(longest_caption.size(), 31u);
    std::string ten_items = "ad 3: Ember Reach [Ansi]";
    for (int i = 0; i < 7; ++i) ten_items += "\nad 1: Again " + std::to_string(i);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"the good table", good_table},
        {"an Exit caption of 7 characters", edited(21, "section: Goodbye")},
        {"an info line of 78 characters", edited(3, "info: " + longest_info)},
        {"an item caption of 31 characters", edited(12, "ad 1: " + longest_caption)},
        {"ten items in a section", edited(18, ten_items)},
        {"blanks around keys and values, CRLF line ends, a byte order mark",
         "\xEF\xBB\xBF" + edited(4, "  article   1 :   First  \r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(faults(c.text, good_articles()), ::testing::IsEmpty());
    }
}

TEST(IssueTable, RefusesABrokenFileAtTheLineAndSaysWhatToChange) {
    const struct {
        const char* what;
        std::string text;
        std::string where;    // file:line[:column]:
        std::string message;  // a part of what it says
        std::vector<datafile::SourceFile> articles = good_articles();
    } cases[] = {
        // What the menu bar and the section menus have room for.
        {"section 1's caption one longer", edited(2, "section: About Vesk!"),
         "issue.txt:2:", "caption \"About Vesk!\" has 11 characters; section 1's must have exactly 10"},
        {"section 5's caption shorter", edited(16, "section: Ad"),
         "issue.txt:16:", "section 5's must have exactly 3: the main menu bar writes caption 6 at column 72"},
        {"an Exit caption of 8 characters", edited(21, "section: Farewell"),
         "issue.txt:21:", "has 8 characters; the Exit section's has room for 7"},
        {"an info line of 79 characters", edited(7, "info: " + std::string(79, 'i')),
         "issue.txt:7:", "info line has 79 characters; row 25 has room for 78"},
        {"an item caption of 32 characters", edited(12, "ad 1: " + std::string(32, 'c')),
         "issue.txt:12:", "has 32 characters; the section menu's bar has room for 31"},
        {"eleven items in a section",
         edited(18, "ad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x"),
         "issue.txt:28:", "section \"Ads\" has 11 items; a section menu has room for 10"},
        {"a section without items", edited(12, ""), "issue.txt:10:", "section \"Vesk Member\" has no items"},
        {"an item in the Exit section", good_table + std::string("ad 1: More\n"),
         "issue.txt:23:", "the sixth section is Exit and has no menu"},
        {"a section without its info line", edited(3, ""),
         "issue.txt:2:", "section \"About Vesk\" has no \"info:\" line"},
        {"five sections", first_lines(20), "issue.txt:", "this file has 5"},
        {"seven sections", good_table + std::string("section: More\ninfo: x\n"), "issue.txt:23:", "this file has 7"},
        {"no ad screen 4", edited(12, "ad 4: Fourth [Ansi]"), "issue.txt:12:", "there is no ad screen 4"},
        {"the intro as an item", edited(19, "picture 1: Intro [Vga]"), "issue.txt:19:", "VESK.001 is the intro"},
        // Every article reached once, numbered in menu order, under its own title.
        {"a gap in the article numbers",
         edited(9, "article 4: Third"),
         "issue.txt:9:",
         "article 4 is the article item 3 in menu order",
         {article(1, "First"), article(2, "Second"), article(4, "Third")}},
        {"an article with two items",
         edited(9, "article 2: Second"),
         "issue.txt:9:",
         "article 2 already has the item on line 5",
         {article(1, "First"), article(2, "Second")}},
        {"an item whose caption is not the article's title", edited(5, "article 2: Secnod"),
         "issue.txt:5:", "caption \"Secnod\" differs from the title of article 2, 02-a.txt:1 Title: \"Second\""},
        // What the reader cannot take.
        {"an unknown kind of line", edited(12, "advert 1: Quorrel"), "issue.txt:12:1:", "unknown line \"advert 1:\""},
        {"an item without its number", edited(12, "ad: Quorrel"), "issue.txt:12:1:", "ad needs its number"},
        {"a line without a colon", edited(12, "ad 1 Quorrel"), "issue.txt:12:1:", "expected \"KEY: VALUE\""},
        {"an item above every section", "ad 1: Early\n" + std::string(good_table),
         "issue.txt:1:1:", "put a \"section: CAPTION\" line above it"},
        {"a second info line", edited(4, "info: Again"),
         "issue.txt:4:1:", "a second info line for section \"About Vesk\""},
        {"a character code page 437 lacks", edited(3, "info: Costs 5 \xE2\x82\xAC"), "issue.txt:3:15:", "437"},
        {"a byte that is not UTF-8", edited(3, "info: Caf\xE9"), "issue.txt:3:10:", "is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> said = faults(c.text, c.articles);
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_THAT(said[0], ::testing::StartsWith(c.where));
        EXPECT_THAT(said[0], HasSubstr(c.message));
    }
}

TEST(IssueTable, TheArticlesFirstInMenuOrderAndEachWithAnItem) {
    // An ad before article 3: art3name would no longer be article 3's caption.
    EXPECT_THAT(faults(edited(9, "ad 1: Early [Ansi]\narticle 3: Third"), good_articles()),
                ::testing::ElementsAre(::testing::AllOf(::testing::StartsWith("issue.txt:10:"),
                                                        HasSubstr("comes after the item on line 9"))));

    // A fourth article that no item shows, and an item for an article that has no file.
    std::vector<datafile::SourceFile> four = good_articles();
    four.push_back(article(4, "Fourth"));
    EXPECT_THAT(
        faults(good_table, four),
        ::testing::ElementsAre("04-a.txt: article 4 has no item in issue.txt; add \"article 4: Fourth\" to one of "
                               "its sections"));
    const std::vector<datafile::SourceFile> two = {article(1, "First"), article(2, "Second")};
    EXPECT_THAT(faults(good_table, two), ::testing::ElementsAre(::testing::AllOf(::testing::StartsWith("issue.txt:9:"),
                                                                                 HasSubstr("there is no article 3"))));
}

// A title is quoted as its file writes it, with the characters the caption could not take.
TEST(IssueTable, QuotesATitleAsItsFileWritesIt) {
    const std::string title =
        "Caf\xC3\xA9 Notes \xE2\x80\x94 \xC3\x9C"
        "ber BBS \xE2\x80\x9CTips\xE2\x80\x9D";
    std::vector<datafile::SourceFile> articles = good_articles();
    articles.push_back(article(4, title));
    EXPECT_THAT(faults(good_table, articles),
                ::testing::ElementsAre("04-a.txt: article 4 has no item in issue.txt; add \"article 4: " + title +
                                       "\" to one of its sections"));
    // A control character the title cannot hold is shown escaped.
    const std::vector<datafile::SourceFile> escaped = {article(1, "First"), article(2, "Sec\x1Bnd"),
                                                       article(3, "Third")};
    EXPECT_THAT(faults(good_table, escaped), ::testing::ElementsAre(HasSubstr("Title: \"Sec\\x1Bnd\"; the menu")));
}

TEST(IssueTable, TellsEveryFaultInTheOrderOfTheFile) {
    std::string text = edited(17, "info: " + std::string(80, 'i'));                // an info line too long
    text = text.replace(text.find("article 2: Second"), 17, "article 2: Secnod");  // a caption not the title
    text = text.replace(text.find("section: Exit"), 13, "section: Goodbye!");      // an Exit caption too long
    std::vector<datafile::SourceFile> articles = good_articles();
    articles.push_back(article(4, "Fourth"));  // without an item
    const std::vector<std::string> said = faults(text, articles);
    ASSERT_EQ(said.size(), 4u) << ::testing::PrintToString(said);
    EXPECT_THAT(said[0], ::testing::StartsWith("issue.txt:5: caption \"Secnod\""));
    EXPECT_THAT(said[1], ::testing::StartsWith("issue.txt:17: info line has 80 characters"));
    EXPECT_THAT(said[2], ::testing::StartsWith("issue.txt:21: caption \"Goodbye!\""));
    EXPECT_THAT(said[3], ::testing::StartsWith("04-a.txt: article 4 has no item"));
}

TEST(IssueTable, TheModuleHoldsTheBytesOfCodePage437) {
    const std::string text = edited(3, "info: Caf\xC3\xA9 \"50%\" \\ \xE2\x96\x91");
    const issue::ReadTable read = issue::read_table("issue.txt", text);
    ASSERT_THAT(read.errors, ::testing::IsEmpty());
    const std::string module = issue::table_module(read.table, "issue.txt");
    EXPECT_THAT(module, HasSubstr("char infoln1[80] = \"Caf\\202 \\\"50%\\\" \\\\ \\260\";\n"));
    EXPECT_THAT(module, HasSubstr("char art1name[80] = \"First\";\nchar art2name[40] = \"Second\";\n"));
    EXPECT_THAT(module, HasSubstr("int area3_tot = 1;\n"));
    EXPECT_THAT(issue::table_header(read.table, "issue.txt"), HasSubstr("extern char art8name[40];\n\n}"));
}

}  // namespace
