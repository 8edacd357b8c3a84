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

// A small issue that passes: its identity, three articles, the ad screens and the two picture programs.
const char* const good_table = R"(# a comment
issue: 2
title: Test News
date: 1995
section: About Vesk
info: Information
article: first
article: second = Second
section: Senior Staff
info: Staff

article: third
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

// Builds a source the way check_table takes it, as a path and the text. The path is the item's
// name between "articles/" and ".txt", and the title is on the text's first line, which is why
// expected messages name places such as articles/second.txt:1.
datafile::SourceFile article(const std::string& name, const std::string& title) {
    return {"articles/" + name + ".txt", "Title: " + title + "\nAuthor: Ann\nDate: 1993\n\nText.\n"};
}

std::vector<datafile::SourceFile> good_articles() {
    return {article("first", "First"), article("second", "Second"), article("third", "Third")};
}

// getline drops the line end and yields no empty line after the last one, while a blank line
// inside the text stays as an empty string. The good table thus gives 25 entries, and entry i is
// line i + 1, counted as the error messages count.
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
    // The two stages exclude each other: check_table runs when the reader found nothing. A text
    // with a reader's error therefore shows none of the checks' errors, and a test that wants
    // several faults at once has to take them from one stage.
    issue::ReadTable read = issue::read_table("issue.txt", text);
    std::vector<cli::Diagnostic> errors = read.errors;
    if (errors.empty()) errors = issue::check_table(read.table, "issue.txt", articles);
    std::vector<std::string> out;
    // The messages are compared as the text a user would see, place included, and stay in the
    // order in which the stage gave them.
    for (const auto& e : errors) out.push_back(e.text());
    return out;
}

TEST(IssueTable, TheGoodTableAndTablesAtEveryLimitPass) {
    const std::string longest_info(78, 'i');
    const std::string longest_caption = "An Item Caption Of 31 Chars [x]";
    // Guards the fixture itself: a caption edited to 30 or 32 characters would no longer test the
    // limit, though the cases below might still pass.
    ASSERT_EQ(longest_caption.size(), 31u);
    std::string ten_items = "ad 3: Ember Reach [Ansi]";
    for (int i = 0; i < 7; ++i) ten_items += "\nad 1: Again " + std::to_string(i);
    const struct {
        const char* what;
        std::string text;
        // A case that gives no articles gets the good ones. The last case gives its own, because
        // there the caption of 31 characters comes from the title of first.txt and not from the
        // table.
        std::vector<datafile::SourceFile> articles = good_articles();
    } cases[] = {
        {"the good table", good_table},
        {"an Exit caption of 7 characters", edited(24, "section: Goodbye")},
        {"an info line of 78 characters", edited(6, "info: " + longest_info)},
        {"an item caption of 31 characters", edited(15, "ad 1: " + longest_caption)},
        {"ten items in a section", edited(21, ten_items)},
        {"blanks around keys and values, CRLF line ends, a byte order mark",
         "\xEF\xBB\xBF" + edited(7, "  article :   first.txt  \r")},
        {"a caption given, the article's title", edited(7, "article: first = First")},
        {"an article title of 31 characters as the caption",
         good_table,
         {article("first", "An Item Caption Of 31 Chars [x]"), article("second", "Second"), article("third", "Third")}},
    };
    for (const auto& c : cases) {
        // Names the case in a failure's output, since the expectation below is the same source
        // line for each of them.
        SCOPED_TRACE(c.what);
        EXPECT_THAT(faults(c.text, c.articles), ::testing::IsEmpty());
    }
}

TEST(IssueTable, RefusesABrokenFileAtTheLineAndSaysWhatToChange) {
    const struct {
        const char* what;
        std::string text;
        std::string where;    // file:line[:column]:
        std::string message;  // a part of what it says
        // A case gives its own list when the articles are the fault, or when the good list would
        // add a second one. The article with two items leaves out third.txt, as its item is
        // overwritten and the file would be reported too.
        std::vector<datafile::SourceFile> articles = good_articles();
    } cases[] = {
        // What the menu bar and the section menus have room for.
        {"section 1's caption one longer", edited(5, "section: About Vesk!"),
         "issue.txt:5:", "caption \"About Vesk!\" has 11 characters; section 1's must have exactly 10"},
        {"section 5's caption shorter", edited(19, "section: Ad"),
         "issue.txt:19:", "section 5's must have exactly 3: the main menu bar writes caption 6 at column 72"},
        {"an Exit caption of 8 characters", edited(24, "section: Farewell"),
         "issue.txt:24:", "has 8 characters; the Exit section's has room for 7"},
        {"an info line of 79 characters", edited(10, "info: " + std::string(79, 'i')),
         "issue.txt:10:", "info line has 79 characters; row 25 has room for 78"},
        {"an item caption of 32 characters", edited(15, "ad 1: " + std::string(32, 'c')),
         "issue.txt:15:", "has 32 characters; the section menu's bar has room for 31"},
        {"eleven items in a section",
         edited(21, "ad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x\nad 3: x"),
         "issue.txt:31:", "section \"Ads\" has 11 items; a section menu has room for 10"},
        {"a section without items", edited(15, ""), "issue.txt:13:", "section \"Vesk Member\" has no items"},
        {"an item in the Exit section", good_table + std::string("ad 1: More\n"),
         "issue.txt:26:", "the sixth section is Exit and has no menu"},
        {"a section without its info line", edited(6, ""),
         "issue.txt:5:", "section \"About Vesk\" has no \"info:\" line"},
        {"five sections", first_lines(23), "issue.txt:", "this file has 5"},
        {"seven sections", good_table + std::string("section: More\ninfo: x\n"), "issue.txt:26:", "this file has 7"},
        {"no ad screen 4", edited(15, "ad 4: Fourth [Ansi]"), "issue.txt:15:", "there is no ad screen 4"},
        {"the intro as an item", edited(22, "picture 1: Intro [Vga]"), "issue.txt:22:", "VESK.001 is the intro"},
        // Every article reached once, under its own title.
        {"an article with two items",
         edited(12, "article: second"),
         "issue.txt:12:",
         "article \"second\" already has the item on line 8",
         {article("first", "First"), article("second", "Second")}},
        {"an item whose caption is not the article's title", edited(8, "article: second = Secnod"), "issue.txt:8:",
         "caption \"Secnod\" differs from the title of article \"second\", articles/second.txt:1 Title: \"Second\""},
        {"an article title too long for the menu",
         good_table,
         "articles/third.txt:1:",
         "title \"" + std::string(32, 't') +
             "\" has 32 characters; it is the caption of its item on issue.txt:12, and "
             "the section menu's bar has room for 31",
         {article("first", "First"), article("second", "Second"), article("third", std::string(32, 't'))}},
        {"an article without a title",
         good_table,
         "articles/third.txt:",
         "the article has no Title: line; its title is the caption of its item on issue.txt:12",
         {article("first", "First"), article("second", "Second"), {"articles/third.txt", "Author: A\n\nText.\n"}}},
        {"an article item with its number", edited(7, "article 1: First"),
         "issue.txt:7:1:", "an article item names its file, not its number"},
        {"an article file name with a blank", edited(7, "article: fir st"),
         "issue.txt:7:10:", "an article item names its file in content/articles"},
        // The issue's identity: above the sections, each once.
        {"no title", edited(3, ""), "issue.txt:", "no \"title: About Vesk News\" (its title"},
        {"a number that is not one", edited(2, "issue: two"), "issue.txt:2:1:", "a whole number from 1 to 9999"},
        {"a second date", edited(4, "date: 1995\ndate: 1996"),
         "issue.txt:5:1:", "a second \"date:\" line (the first is on line 4)"},
        {"a title below a section", edited(6, "info: Information\ntitle: Late"),
         "issue.txt:7:1:", "the issue's title belongs above the first section"},
        // What the reader cannot take.
        {"an unknown kind of line", edited(15, "advert 1: Quorrel"), "issue.txt:15:1:", "unknown line \"advert 1:\""},
        {"an item without its number", edited(15, "ad: Quorrel"), "issue.txt:15:1:", "ad needs its number"},
        {"a line without a colon", edited(15, "ad 1 Quorrel"), "issue.txt:15:1:", "expected \"KEY: VALUE\""},
        {"an item above every section", "ad 1: Early\n" + std::string(good_table),
         "issue.txt:1:1:", "put a \"section: CAPTION\" line above it"},
        {"a second info line", edited(7, "info: Again"),
         "issue.txt:7:1:", "a second info line for section \"About Vesk\""},
        {"a character code page 437 lacks", edited(6, "info: Costs 5 \xE2\x82\xAC"), "issue.txt:6:15:", "437"},
        {"a byte that is not UTF-8", edited(6, "info: Caf\xE9"), "issue.txt:6:10:", "is not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> said = faults(c.text, c.articles);
        // One mistake must give one message, with no others following from it. The assertion also
        // protects said[0] below, which does not exist when a broken table was accepted.
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_THAT(said[0], ::testing::StartsWith(c.where));
        EXPECT_THAT(said[0], HasSubstr(c.message));
    }
}

// Faults that lie between the table and the set of article files. ElementsAre fixes both the
// number of messages and their order, so an extra message fails the test as a missing one does.
TEST(IssueTable, TheArticlesFirstInMenuOrderAndEachWithAnItem) {
    // An ad before the third article: art3name would no longer be article 3's caption.
    EXPECT_THAT(faults(edited(12, "ad 1: Early [Ansi]\narticle: third"), good_articles()),
                ::testing::ElementsAre(::testing::AllOf(::testing::StartsWith("issue.txt:13:"),
                                                        HasSubstr("comes after the item on line 12"))));

    // A fourth article that no item shows, and an item for an article that has no file.
    std::vector<datafile::SourceFile> four = good_articles();
    // Its file is well formed and has a title; the lack of an item in the table is its one fault,
    // and the message names the article's file, not a line of the table.
    four.push_back(article("fourth", "Fourth"));
    EXPECT_THAT(faults(good_table, four),
                ::testing::ElementsAre("articles/fourth.txt: the article has no item in issue.txt; add \"article: "
                                       "fourth\" to one of its sections, where it is to show"));
    const std::vector<datafile::SourceFile> two = {article("first", "First"), article("second", "Second"),
                                                   article("thrid", "Third")};
    EXPECT_THAT(faults(good_table, two),
                ::testing::ElementsAre("issue.txt:12: there is no article \"third\": the articles have no file "
                                       "third.txt, did you mean \"thrid\"?",
                                       ::testing::StartsWith("articles/thrid.txt: the article has no item")));
}

// An article's number is its place among the article items: one new line and one new file put an
// article second, and the data file follows the menu.
TEST(IssueTable, AnArticleInsertedEarlyTakesItsPlaceAndTheNumbersAfterIt) {
    std::vector<datafile::SourceFile> articles = good_articles();
    // Put at the end of the list on purpose. The item is second in the menu, so the number 2
    // expected below shows that the table's order counts and not the order in which the files are
    // given.
    articles.push_back(article("inserted", "Inserted"));
    issue::ReadTable read = issue::read_table("issue.txt", edited(7, "article: first\narticle: inserted"));
    ASSERT_THAT(read.errors, ::testing::IsEmpty());
    // Has to come before the items are looked at. "article: first" gives no caption and the reader
    // does not see the articles, so the caption "First" expected below can be there after this
    // call only.
    ASSERT_THAT(issue::check_table(read.table, "issue.txt", articles), ::testing::IsEmpty());
    // Section and item count from 1 here and from 0 in the table's vectors, hence the - 1 in the
    // loop. The numbers run on across sections: section 1 holds articles 1 to 3, so the first item
    // of section 2 is article 4.
    const struct {
        int section, item;
        const char* file;
        int number;
        const char* caption;
    } expected[] = {{1, 1, "first", 1, "First"},
                    {1, 2, "inserted", 2, "Inserted"},
                    {1, 3, "second", 3, "Second"},
                    {2, 1, "third", 4, "Third"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        const issue::Item& item = read.table.sections[e.section - 1].items[e.item - 1];
        EXPECT_EQ(item.file, e.file);
        EXPECT_EQ(item.number, e.number);
        EXPECT_EQ(item.caption, e.caption);
    }
    const std::string module = issue::table_module(read.table, "issue.txt");
    // The expected text spans a line end, so the two names must also stand next to each other in
    // the module, the inserted article before the one it moved from 2 to 3.
    EXPECT_THAT(module, HasSubstr("char art2name[40] = \"Inserted\";\nchar art3name[40] = \"Second\";\n"));
    EXPECT_THAT(module, HasSubstr("case 2:\n            return 2;\n        case 3:\n            return 3;\n"));
}

// A title is quoted as its file writes it, with the characters the caption could not take.
TEST(IssueTable, QuotesATitleAsItsFileWritesIt) {
    // The literal is split after \x9C because a hexadecimal escape takes as many digits as follow,
    // and the "be" of "ber" would be read as two more. Code page 437 has the é and the Ü but
    // neither the long dash nor the curly quotes.
    const std::string title =
        "Caf\xC3\xA9 Notes \xE2\x80\x94 \xC3\x9C"
        "ber BBS \xE2\x80\x9CTips\xE2\x80\x9D";
    const std::vector<datafile::SourceFile> articles = {article("first", "First"), article("second", title),
                                                        article("third", "Third")};
    EXPECT_THAT(faults(good_table, articles),
                ::testing::ElementsAre("issue.txt:8: caption \"Second\" differs from the title of article \"second\", "
                                       "articles/second.txt:1 Title: \"" +
                                       title + "\"; the menu and the viewer show the same title"));
    // A control character the title cannot hold is shown escaped.
    const std::vector<datafile::SourceFile> escaped = {article("first", "First"), article("second", "Sec\x1Bnd"),
                                                       article("third", "Third")};
    EXPECT_THAT(faults(good_table, escaped), ::testing::ElementsAre(HasSubstr("Title: \"Sec\\x1Bnd\"; the menu")));
}

TEST(IssueTable, TellsEveryFaultInTheOrderOfTheFile) {
    // Replaced by one line, so that the line numbers below stay those of the good table. The two
    // replacements that follow stay within their lines as well.
    std::string text = edited(20, "info: " + std::string(80, 'i'));            // an info line too long
    text = text.replace(text.find("second = Second"), 15, "second = Secnod");  // a caption not the title
    text = text.replace(text.find("section: Exit"), 13, "section: Goodbye!");  // an Exit caption too long
    std::vector<datafile::SourceFile> articles = good_articles();
    // The fault that belongs to no line of the table; its message is expected after those that do.
    articles.push_back(article("fourth", "Fourth"));  // without an item
    const std::vector<std::string> said = faults(text, articles);
    // All four faults are ones that check_table finds. A fault of the reader's among them would
    // have kept the checks from running and hidden the rest.
    ASSERT_EQ(said.size(), 4u) << ::testing::PrintToString(said);
    EXPECT_THAT(said[0], ::testing::StartsWith("issue.txt:8: caption \"Secnod\""));
    EXPECT_THAT(said[1], ::testing::StartsWith("issue.txt:20: info line has 80 characters"));
    EXPECT_THAT(said[2], ::testing::StartsWith("issue.txt:24: caption \"Goodbye!\""));
    EXPECT_THAT(said[3], ::testing::StartsWith("articles/fourth.txt: the article has no item"));
}

TEST(IssueTable, TheModuleHoldsTheBytesOfCodePage437) {
    // Takes a character from each group the writer must handle: é and the light shade, which code
    // page 437 holds as 82 and B0 hexadecimal, the quote and the backslash, which C++ needs
    // escaped, and a percent sign that stays as it is.
    const std::string text = edited(6, "info: Caf\xC3\xA9 \"50%\" \\ \xE2\x96\x91");
    issue::ReadTable read = issue::read_table("issue.txt", text);
    ASSERT_THAT(read.errors, ::testing::IsEmpty());
    ASSERT_THAT(issue::check_table(read.table, "issue.txt", good_articles()), ::testing::IsEmpty());
    const std::string module = issue::table_module(read.table, "issue.txt");
    // The two bytes appear in octal, 82 hexadecimal as \202 and B0 as \260. An octal escape ends
    // after three digits, so a digit or letter after it cannot be taken into it.
    EXPECT_THAT(module, HasSubstr("char infoln1[80] = \"Caf\\202 \\\"50%\\\" \\\\ \\260\";\n"));
    EXPECT_THAT(module, HasSubstr("char art1name[80] = \"First\";\nchar art2name[40] = \"Second\";\n"));
    EXPECT_THAT(module, HasSubstr("int area3_tot = 1;\n"));
    // The header goes up to art8name although this table has three articles, and the closing brace
    // follows directly after it.
    EXPECT_THAT(issue::table_header(read.table, "issue.txt"), HasSubstr("extern char art8name[40];\n\n}"));
    // A decomposed accent (e + U+0301) is the same é.
    issue::ReadTable decomposed = issue::read_table("issue.txt", edited(6, "info: Cafe\xCC\x81"));
    ASSERT_THAT(decomposed.errors, ::testing::IsEmpty());
    EXPECT_THAT(issue::table_module(decomposed.table, "issue.txt"), HasSubstr("char infoln1[80] = \"Caf\\202\";\n"));
}

// The page's title and the package's description take the issue's identity as written.
TEST(IssueTable, TheIdentityGoesToCMakeAsWritten) {
    // Holds what CMake would change or end early in a quoted argument: quotes, a variable
    // reference and a backslash. A bracket argument takes them literally. The closers ]=] and ]==]
    // inside the title rule out brackets with one or two equals signs.
    const std::string title = "Caf\xC3\xA9 \"News\" ${x} \\ ]=] ]==]";
    issue::ReadTable read = issue::read_table("issue.txt", edited(3, "title: " + title));
    ASSERT_THAT(read.errors, ::testing::IsEmpty());
    EXPECT_EQ(read.table.identity.name(), title + " #2");
    const std::string script = issue::identity_script(read.table.identity, "issue.txt");
    // Three equals signs, as the title contains the closers with one and with two. The number and
    // the date contain no closer and keep one sign; the name contains the title and so needs three
    // again.
    EXPECT_THAT(script, HasSubstr("set(ISSUE_TITLE [===[" + title + "]===])\n"));
    EXPECT_THAT(script, HasSubstr("set(ISSUE_NUMBER [=[2]=])\n"));
    EXPECT_THAT(script, HasSubstr("set(ISSUE_DATE [=[1995]=])\n"));
    EXPECT_THAT(script, HasSubstr("set(ISSUE_NAME [===[" + title + " #2]===])\n"));
}

}  // namespace
