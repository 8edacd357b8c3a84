// vesk-dat fix: the changes the checks suggest, applied, and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "tools/datafile/article_fix.h"
#include "tools/datafile/article_source.h"

namespace {

using datafile::fix_article;

const std::string header = "Title: T\nAuthor: A\nDate: D\n\n";
// Twelve words of 6 letters, each with a blank, make 84 columns, and the last word adds 16. The
// blanks sit at indexes 6, 13, ... 69, 76, 83, so 76 is the last one with at most 80 columns
// before it.
const std::string words_100 =  // 100 columns: "word01 word02 ... word12 abcdefghijklmnop"
    "word01 word02 word03 word04 word05 word06 word07 word08 word09 word10 word11 word12 abcdefghijklmnop";

// Flattens each change to one string, so that a mismatch prints readably. The quotes and escapes
// seen in the expected strings come from was and now themselves.
std::vector<std::string> listed(const datafile::FixedSource& fixed) {
    std::vector<std::string> out;
    for (const auto& f : fixed.fixes) out.push_back(std::to_string(f.line) + ": " + f.was + " -> " + f.now);
    return out;
}

// Character changes are listed before the break of the same line, and the break quotes the line as
// already changed. A break replaces one blank and repeats the indent. Four blanks of indent plus
// 76 columns fill exactly 80; a tab counts as 8 columns, so the break moves back to index 69. The
// inserted line end is a bare LF, even in the CR LF case.
TEST(ArticleFix, AppliesEachSuggestedChangeAndListsIt) {
    struct Case {
        const char* what;
        std::string in, out;
        std::vector<std::string> fixes;
    };
    // clang-format off
    const Case cases[] = {
        {"a clean article is left as it is", header + "Plain text.\n\n  indented\n", header + "Plain text.\n\n  indented\n", {}},
        {"curly quotes, dashes, ellipsis in the text and the title",
         "Title: \xE2\x80\x9CHi\xE2\x80\x9D\nAuthor: A\nDate: D\n\nit\xE2\x80\x99s 1\xE2\x80\x93" "2 \xE2\x80\x94 so\xE2\x80\xA6\n",
         "Title: \"Hi\"\nAuthor: A\nDate: D\n\nit's 1-2 -- so...\n",
         {"1: \"\xE2\x80\x9C\" -> \"\\\"\"", "1: \"\xE2\x80\x9D\" -> \"\\\"\"", "5: \"\xE2\x80\x99\" -> \"'\"",
          "5: \"\xE2\x80\x93\" -> \"-\"", "5: \"\xE2\x80\x94\" -> \"--\"", "5: \"\xE2\x80\xA6\" -> \"...\""}},
        {"a decomposed accent is composed, an Angstrom sign made the letter",
         header + "cafe\xCC\x81 \xE2\x84\xAB\n", header + "caf\xC3\xA9 \xC3\x85\n",
         {"5: \"e\\u{0301}\" -> \"\xC3\xA9\"", "5: \"\xE2\x84\xAB\" -> \"\xC3\x85\""}},
        {"a line of 100 columns is broken at the last blank before column 81", header + words_100 + "\n",
         header + words_100.substr(0, 76) + "\n" + words_100.substr(77) + "\n",
         {"5: \"" + words_100 + "\" -> \"" + words_100.substr(0, 76) + "\" + \"" + words_100.substr(77) + "\""}},
        {"the indent is kept, blanks or a tab", header + "    " + words_100 + "\n\t" + words_100 + "\n",
         header + "    " + words_100.substr(0, 76) + "\n    " + words_100.substr(77) + "\n\t" +
             words_100.substr(0, 69) + "\n\t" + words_100.substr(70) + "\n",
         {"5: \"    " + words_100 + "\" -> \"    " + words_100.substr(0, 76) + "\" + \"    " + words_100.substr(77) + "\"",
          "6: \"\\x09" + words_100 + "\" -> \"\\x09" + words_100.substr(0, 69) + "\" + \"\\x09" + words_100.substr(70) + "\""}},
        {"a line that grows past 80 by its ellipsis is broken too",
         header + std::string(78, 'x') + " a\xE2\x80\xA6\n", header + std::string(78, 'x') + "\na...\n",
         {"5: \"\xE2\x80\xA6\" -> \"...\"", "5: \"" + std::string(78, 'x') + " a...\" -> \"" + std::string(78, 'x') + "\" + \"a...\""}},
        {"CR LF line ends stay, and so does a last line without one",
         header + "a\xE2\x80\x94" "b\r\n" + words_100, header + "a--b\r\n" + words_100.substr(0, 76) + "\n" + words_100.substr(77),
         {"5: \"\xE2\x80\x94\" -> \"--\"", "6: \"" + words_100 + "\" -> \"" + words_100.substr(0, 76) + "\" + \"" + words_100.substr(77) + "\""}},
        {"a word longer than a line is left whole, blanks after it too; header lines are never broken",
         "Title: " + std::string(50, 't') + "\nAuthor: A\nDate: D\n\n" + std::string(85, 'w') + " \t\n",
         "Title: " + std::string(50, 't') + "\nAuthor: A\nDate: D\n\n" + std::string(85, 'w') + " \t\n", {}},
        {"what has no stand-in is left, and bytes that are not UTF-8", header + "\xE2\x98\x83 caf\xE9\n",
         header + "\xE2\x98\x83 caf\xE9\n", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fixed = fix_article(c.in);
        EXPECT_EQ(fixed.text, c.out);
        // Order and count matter here as well as wording.
        EXPECT_EQ(listed(fixed), c.fixes);
    }
}

// What fix leaves, the build takes: the article of curly quotes, a decomposed é and a long line.
TEST(ArticleFix, TheFixedArticleBuilds) {
    // The indented line is 2 + 100 + 1 + 100 = 203 columns, so one break is not enough.
    const std::string in =
        "Title: Caf\xC3\xA9 Notes \xE2\x80\x94 \xE2\x80\x9CTips\xE2\x80\x9D\nAuthor: A\nDate: D\n\n"
        "She said \xE2\x80\x9Cit\xE2\x80\x99s fine\xE2\x80\xA6\xE2\x80\x9D at the cafe\xCC\x81.\n  " +
        words_100 + " " + words_100 + "\n";
    // The article must be refused before the fix, or its acceptance afterwards would prove
    // nothing.
    EXPECT_THAT(fixture::texts(datafile::parse_article("a.txt", in).errors), ::testing::Not(::testing::IsEmpty()));
    const auto fixed = fix_article(in);
    EXPECT_THAT(fixture::texts(datafile::parse_article("a.txt", fixed.text).errors), ::testing::IsEmpty());
    EXPECT_EQ(fix_article(fixed.text).fixes.size(), 0u);  // a second run finds nothing more to do
}

}  // namespace
