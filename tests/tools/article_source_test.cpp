// Building the data file from article sources, and every source it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "tools/datafile/article_source.h"
#include "tools/datafile/cp437_text.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/issue_build.h"

namespace {

using datafile::build_issue;
using datafile::SourceFile;
using ::testing::ElementsAre;

const std::string header = "Title: A title\nAuthor: An author\nDate: 1993\n\n";

TEST(IssueBuild, FixtureGivesTheLayoutByteForByte) {
    const auto build = build_issue(fixture::sources());
    // Errors are checked first, since a refused build has empty data and the messages say more
    // than a byte mismatch.
    ASSERT_THAT(fixture::texts(build.errors), ElementsAre());
    EXPECT_EQ(build.articles, 3);
    EXPECT_EQ(build.data, fixture::expected_data());
}

TEST(IssueBuild, SourcesInAnyOrderAreTakenByNumber) {
    auto sources = fixture::sources();
    // The names move along with the texts, so the numbers in them still give the original order.
    std::swap(sources[0], sources[2]);
    EXPECT_EQ(build_issue(sources).data, fixture::expected_data());
}

TEST(IssueBuild, ExtractedArticlesBuildTheSameBytes) {
    const std::string data = build_issue(fixture::sources()).data;
    std::vector<SourceFile> extracted;
    for (int n = 1; n <= 3; ++n) {
        const auto article = datafile::extract_article(data, n);
        // Must stop here on failure, because the next line dereferences the article.
        ASSERT_TRUE(article.article) << article.error;
        // The name has to begin with the number and a dash, as build_issue takes the article's
        // place from it.
        extracted.push_back({"0" + std::to_string(n) + "-x.txt", datafile::article_source(*article.article)});
    }
    // Header in its usual order, tabs expanded, trailing blanks and CR dropped.
    EXPECT_EQ(extracted[0].text,
              "Title: First\nAuthor: Ann Author\nDate: 1993-03-15\n\nPlain line.\n        Tabbed ░▒▓ café\n"
              "12345678901234567890123456789012345678901234567890123456789012345678901234567890\n\n"
              "last line with trailing blanks\n");
    EXPECT_EQ(extracted[1].text, "Title: Second\nAuthor: Bo\nDate: 93\n\none\n");
    // Author and date may be empty, unlike the title, and come back without a blank after the
    // colon. An article with no text ends at the blank line.
    EXPECT_EQ(extracted[2].text, "Title: Empty\nAuthor:\nDate:\n\n");
    // The extracted text differs from the original source in tabs and trailing blanks, yet must
    // give the same bytes.
    EXPECT_EQ(build_issue(extracted).data, data);
}

// Every character that code page 437 shows goes in as its byte and comes out as itself.
TEST(IssueBuild, EveryShownCp437CharacterGoesInAsItsByte) {
    std::string bytes;
    std::string text;
    for (int b = 1; b < 256; ++b) {
        // Leaves out the blank and four control positions; 7 and 13, for instance, are refused
        // because the viewer would act on them. That leaves 250 characters: three full lines and
        // one of 10.
        if (b == 7 || b == 8 || b == 10 || b == 13 || b == ' ') continue;
        bytes += static_cast<char>(b);
        // Before :: the compiler looks for namespaces and types only, so text:: still finds the
        // namespace although a string of that name is in scope.
        text::append_utf8(text, text::cp437_unicode[b]);
        // Counts bytes rather than text, because text holds several UTF-8 bytes for many
        // characters, and line ends too.
        if (bytes.size() % 80 == 0) text += '\n';
    }
    const auto build = build_issue({{"01-all.txt", header + text + "\n"}});
    ASSERT_THAT(fixture::texts(build.errors), ElementsAre());
    // Full lines need no padding and records have no line ends, so the 250 bytes lie in one run.
    // The final byte, 255, must not be lost as a trailing blank.
    std::string records = build.data.substr(20 + 80, bytes.size());
    EXPECT_EQ(records, bytes);
    const auto back = datafile::extract_article(build.data, 1);
    ASSERT_TRUE(back.article);
    EXPECT_EQ(datafile::article_source(*back.article), header + text + "\n");
}

TEST(IssueBuild, FieldsAndLinesAtTheirLimitsAreAccepted) {
    const std::string title(40, 'T'), author(30, 'A'), date(10, 'D');
    // Columns are counted in characters after tabs are expanded: 79 y and an é are 81 bytes of
    // UTF-8 but 80 columns. After 64 x the tab goes to the next multiple of 8, adding 8 blanks,
    // and the 8 z end at column 80.
    const std::string text = "Title: " + title + "\nAuthor: " + author + "\nDate: " + date + "\n\n" +
                             std::string(79, 'y') + "é\n" + std::string(64, 'x') + "\tzzzzzzzz\n" +
                             std::string(80, 'w') + "   \t \n" + "ends in ○\n";
    const auto build = build_issue({{"01-limits.txt", text}});
    ASSERT_THAT(fixture::texts(build.errors), ElementsAre());
    // The three fields are full here, so they follow one another with no blank between them.
    EXPECT_EQ(build.data.substr(20, 80), title + author + date);
    EXPECT_EQ(build.data.substr(100, 80), std::string(79, 'y') + "\x82");
    EXPECT_EQ(build.data.substr(180, 80), std::string(64, 'x') + std::string(8, ' ') + std::string(8, 'z'));
    EXPECT_EQ(build.data.substr(260, 80), std::string(80, 'w'));          // trailing blanks past column 80 are dropped
    EXPECT_EQ(build.data.substr(340, 80), fixture::pad("ends in \x09"));  // the glyph of byte 9 is no blank
}

// Sources that must be refused, with every message expected, in order. Columns count characters
// from 1 with tabs expanded: after a tab and "wait" the ellipsis is at 8 + 4 + 1 = 13. A field
// that is too long is reported at its first character over the limit: "Title: " takes 7 columns,
// so the 41st character is at 48. The table below uses header while it is being built, so header
// must stay defined above it in this file.
struct Refusal {
    const char* what;
    std::vector<SourceFile> sources;
    std::vector<std::string> messages;
};

// Wraps one text as article 1, under the name that the messages begin with.
std::vector<SourceFile> one(std::string text) { return {{"01-a.txt", std::move(text)}}; }

// clang-format off
const std::vector<Refusal> refusals = {
    {"line of 81 columns", one(header + "ok\n" + std::string(81, 'x') + "\n"),
     {"01-a.txt:6:81: line is 81 columns, a record holds 80; break it or shorten it"}},
    {"tab past column 80", one(header + std::string(80, 'x') + "\n" + std::string(10, '\t') + "x\n"),
     {"01-a.txt:6:81: line is 81 columns, a record holds 80; break it or shorten it"}},
    {"curly quote", one(header + "He said “hi”\n"),
     {"01-a.txt:5:9: “ (U+201C) is not in code page 437; use a plain double quote (\") instead",
      "01-a.txt:5:12: ” (U+201D) is not in code page 437; use a plain double quote (\") instead"}},
    {"apostrophe", one(header + "it’s\n"), {"01-a.txt:5:3: ’ (U+2019) is not in code page 437; use \"'\" instead"}},
    {"em dash", one(header + "a — b\n"), {"01-a.txt:5:3: — (U+2014) is not in code page 437; use \"--\" instead"}},
    {"en dash", one(header + "1–2\n"), {"01-a.txt:5:2: – (U+2013) is not in code page 437; use \"-\" instead"}},
    {"ellipsis", one(header + "\twait…\n"), {"01-a.txt:5:13: … (U+2026) is not in code page 437; use \"...\" instead"}},
    {"euro sign", one(header + "5 €\n"), {"01-a.txt:5:3: € (U+20AC) is not in code page 437; use \"EUR\" instead"}},
    {"character without a replacement", one(header + "☃\n"),
     {"01-a.txt:5:1: ☃ (U+2603) is not in code page 437; use an ASCII character or one that code page 437 has"}},
    {"bullet, the bell byte", one(header + "• item\n"),
     {"01-a.txt:5:1: • (U+2022) is byte 7 of code page 437, which the viewer does not show: it sounds the bell; "
      "use \"*\" instead"}},
    {"note, the carriage return byte", one(header + "la ♪\n"),
     {"01-a.txt:5:4: ♪ (U+266A) is byte 13 of code page 437, which the viewer does not show: it moves the cursor "
      "to column 1"}},
    {"escape", one(header + "ab\x1b[1m\n"),
     {"01-a.txt:5:3: control character U+001B cannot stand in an article; remove it"}},
    {"lone carriage return", one(header + "ab\rcd\n"),
     {"01-a.txt:5:3: control character U+000D cannot stand in an article; remove it"}},
    {"C1 control", one(header + "a\xC2\x85\n"),
     {"01-a.txt:5:2: control character U+0085 cannot stand in an article; remove it"}},
    {"a combining accent on a letter code page 437 lacks it for",
     one(header + "x\xCC\x81 and \xCC\x81\n"),
     {"01-a.txt:5:2: U+0301 is not in code page 437; use an ASCII character or one that code page 437 has",
      "01-a.txt:5:8: U+0301 is not in code page 437; use an ASCII character or one that code page 437 has"}},
    {"Latin-1 byte", one(header + "caf\xE9\n"), {"01-a.txt:5:4: byte 0xE9 is not UTF-8; save the file as UTF-8"}},
    {"title of 41", one("Title: " + std::string(41, 't') + "\nAuthor: a\nDate: d\n\n"),
     {"01-a.txt:1:48: title is 41 characters, the header holds 40; shorten it"}},
    {"title of 41 counted in characters", one("Title: " + std::string(39, 't') + "éé\nAuthor: a\nDate: d\n\n"),
     {"01-a.txt:1:48: title is 41 characters, the header holds 40; shorten it"}},
    {"author of 31", one("Title: t\nAuthor: " + std::string(31, 'a') + "\nDate: d\n\n"),
     {"01-a.txt:2:39: author is 31 characters, the header holds 30; shorten it"}},
    {"date of 11", one("Title: t\nAuthor: a\nDate: 1993-03-150\n\n"),
     {"01-a.txt:3:17: date is 11 characters, the header holds 10; shorten it"}},
    {"missing title", one("Author: a\nDate: d\n\ntext\n"),
     {"01-a.txt:3: no \"Title:\" line before the blank line; the header needs Title:, Author: and Date:"}},
    {"missing author", one("Title: t\nDate: d\n\ntext\n"),
     {"01-a.txt:3: no \"Author:\" line before the blank line; the header needs Title:, Author: and Date:"}},
    {"missing date", one("Title: t\nAuthor: a\n\ntext\n"),
     {"01-a.txt:3: no \"Date:\" line before the blank line; the header needs Title:, Author: and Date:"}},
    {"empty title", one("Title:\nAuthor: a\nDate: d\n\n"), {"01-a.txt:1:7: the title is empty"}},
    {"unknown header field", one("Title: t\nAutor: a\nAuthor: a\nDate: d\n\n"),
     {"01-a.txt:2:1: unknown header field \"Autor\"; the header holds Title:, Author: and Date: only"}},
    {"header field twice", one("Title: t\nAuthor: a\nTitle: u\nDate: d\n\n"),
     {"01-a.txt:3:1: second \"Title:\" line; give each header field once"}},
    {"text before the blank line", one("Title: t\nAuthor: a\nDate: d\nHello\n"),
     {"01-a.txt:4:1: expected a header line such as \"Title: ...\", or the blank line that ends the header",
      "01-a.txt:4: the header must end with a blank line, followed by the text"}},
    {"no blank line after the header", one("Title: t\nAuthor: a\nDate: d\n"),
     {"01-a.txt:3: the header must end with a blank line, followed by the text"}},
    {"empty file", one(""),
     {"01-a.txt: empty file: an article begins with the header lines Title:, Author: and Date:"}},
    {"tab in a header field", one("Title: a\tb\nAuthor: a\nDate: d\n\n"),
     {"01-a.txt:1:9: a tab cannot stand in a header field; use blanks"}},
    {"curly quote in the title", one("Title: “Hi”\nAuthor: a\nDate: d\n\n"),
     {"01-a.txt:1:8: “ (U+201C) is not in code page 437; use a plain double quote (\") instead",
      "01-a.txt:1:11: ” (U+201D) is not in code page 437; use a plain double quote (\") instead"}},
    {"gap in the numbering", {{"01-a.txt", header}, {"03-c.txt", header}},
     {"03-c.txt: article 2 is missing; number the articles 01, 02, ... without gaps"}},
    {"wider gap", {{"01-a.txt", header}, {"02-b.txt", header}, {"06-f.txt", header}},
     {"06-f.txt: articles 3 to 5 are missing; number the articles 01, 02, ... without gaps"}},
    {"numbering not from 1", {{"02-b.txt", header}},
     {"02-b.txt: article 1 is missing; number the articles 01, 02, ... without gaps"}},
    {"number used twice", {{"01-a.txt", header}, {"02-b.txt", header}, {"02-c.txt", header}},
     {"02-c.txt: article number 2 is also that of 02-b.txt; give each article its own number"}},
    {"01 and 1 are the same number", {{"content/01-a.txt", header}, {"content/1-b.txt", header}},
     {"content/1-b.txt: article number 1 is also that of content/01-a.txt; give each article its own number"}},
    {"file name without a number", {{"01-a.txt", header}, {"dir/intro.txt", header}},
     {"dir/intro.txt: the file's name must begin with the article number (01, 02, ...) and a dash, "
      "as in 01-about-vesk-news.txt"}},
    {"article number 0", {{"00-a.txt", header}},
     {"00-a.txt: the file's name must begin with the article number (01, 02, ...) and a dash, "
      "as in 01-about-vesk-news.txt"}},
    {"no sources", {}, {"(no files): no article sources given"}},
    {"faults in two files, all reported",
     {{"01-a.txt", header + "a—b\n"}, {"02-b.txt", "Title: t\nDate: d\n\n"}},
     {"01-a.txt:5:2: — (U+2014) is not in code page 437; use \"--\" instead",
      "02-b.txt:3: no \"Author:\" line before the blank line; the header needs Title:, Author: and Date:"}},
};
// clang-format on

TEST(IssueBuild, RefusesWhatTheFileCannotHold) {
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto build = build_issue(r.sources);
        // Compares the full list, so a second message caused by the same fault also fails.
        EXPECT_EQ(fixture::texts(build.errors), r.messages);
        // One bad source is enough to leave the whole result empty, even when the other articles
        // are good.
        EXPECT_TRUE(build.data.empty());
        EXPECT_EQ(build.articles, 0);
    }
}

// Decomposed accents (as some editors save them) are the characters code page 437 has.
TEST(IssueBuild, DecomposedAccentsGoInAsTheirByte) {
    // The literals are split before "ber" because a \x escape takes in every hex digit that
    // follows, and b and e are hex digits. The same holds for the expected bytes below.
    const auto build =
        build_issue(one("Title: Cafe\xCC\x81\nAuthor: A\xCC\x8A\xE2\x84\xAB\nDate: d\n\n"
                        "nin\xCC\x83o U\xCC\x88"
                        "ber\n"));
    ASSERT_THAT(fixture::texts(build.errors), ElementsAre());
    // Letter and accent become one byte, so the title is 4 characters long and the fifth byte is
    // already padding.
    EXPECT_EQ(build.data.substr(20, 5), "Caf\x82 ");
    // The author starts at 20 + 40 = 60. A with a combining ring and the Angstrom sign both end up
    // as byte 0x8F.
    EXPECT_EQ(build.data.substr(60, 3), "\x8F\x8F ");
    EXPECT_EQ(build.data.substr(100, 10),
              "ni\xA4o \x9A"
              "ber ");
}

TEST(Cp437Text, ComposesWhatCodePage437HasAndQuotesTheSourceAsWritten) {
    struct Case {
        const char* source;
        const char* composed;
        const char* quoted;
    };
    // clang-format off
    const Case cases[] = {
        {"Caf\xC3\xA9 Notes \xE2\x80\x94 \xC3\x9C" "ber BBS \xE2\x80\x9CTips\xE2\x80\x9D",
         "Caf\xC3\xA9 Notes \xE2\x80\x94 \xC3\x9C" "ber BBS \xE2\x80\x9CTips\xE2\x80\x9D",
         "\"Caf\xC3\xA9 Notes \xE2\x80\x94 \xC3\x9C" "ber BBS \xE2\x80\x9CTips\xE2\x80\x9D\""},
        {"Cafe\xCC\x81", "Caf\xC3\xA9", "\"Cafe\xCC\x81\""},
        {"e\xCC\x81\xCC\x81", "\xC3\xA9\xCC\x81", "\"e\xCC\x81\xCC\x81\""},
        {"x\xCC\x81", "x\xCC\x81", "\"x\xCC\x81\""},
        {"\xCC\x81 alone", "\xCC\x81 alone", "\"\\u{0301} alone\""},
        {"\xE2\x84\xAB \xE2\x84\xA6", "\xC3\x85 \xCE\xA9", "\"\xE2\x84\xAB \xE2\x84\xA6\""},
        {"say \"hi\" \\ now", "say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
        {"ab\x1b[1m\tc", "ab\x1b[1m\tc", "\"ab\\x1B[1m\\x09c\""},
        {"caf\xE9 \xC3", "caf\xE9 \xC3", "\"caf\\xE9 \\xC3\""},
        {"zero\xE2\x80\x8Bwidth \xEF\xBB\xBF", "zero\xE2\x80\x8Bwidth \xEF\xBB\xBF",
         "\"zero\\u{200B}width \\u{FEFF}\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Bytes that are not UTF-8 must pass through compose unchanged, so that they can still be
        // reported or quoted later.
        EXPECT_EQ(datafile::compose(c.source), c.composed);
        EXPECT_EQ(datafile::quoted_source(c.source), c.quoted);
    }
}

TEST(IssueBuild, StopsReportingAfterTwentyErrorsInAFile) {
    // Thirty faults on one line: the first 20 are reported one by one, and the 21st entry, placed
    // at the column of the next fault, says that reporting stops.
    const auto build = build_issue(one(header + std::string(30, '\x1b') + "\n"));
    // Stops the test on a wrong count, since the lines below index entries 19 and 20.
    ASSERT_EQ(build.errors.size(), 21u);
    EXPECT_EQ(build.errors[19].text(), "01-a.txt:5:20: control character U+001B cannot stand in an article; remove it");
    EXPECT_EQ(build.errors[20].text(), "01-a.txt:5:21: too many errors; stopping here");
}

TEST(IssueBuild, HeaderFieldsInAnyOrderAndByteOrderMarkAccepted) {
    // Blanks around a value are dropped and none is needed after the colon, so this must equal the
    // plainly written article below.
    const auto a = build_issue(one("Date:   d  \nTitle:t\nAuthor: a b\n\nx\n"));
    // The byte order mark comes right before "Title:" and must not become part of the field's
    // name.
    const auto b = build_issue(one("\xEF\xBB\xBFTitle: t\nAuthor: a b\nDate: d\n\nx\n"));
    ASSERT_THAT(fixture::texts(a.errors), ElementsAre());
    ASSERT_THAT(fixture::texts(b.errors), ElementsAre());
    EXPECT_EQ(a.data, b.data);
    // The record has title, author and date in that order, whatever the order in the source, and
    // short fields are filled up with blanks.
    EXPECT_EQ(a.data.substr(20, 80), fixture::pad("t", 40) + fixture::pad("a b", 30) + fixture::pad("d", 10));
}

}  // namespace
