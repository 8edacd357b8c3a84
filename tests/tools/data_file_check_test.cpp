// Reading any file as a data file: number fields, the index, faults, extraction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "tools/datafile/data_file_check.h"

namespace datafile {
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Fault. With it a failed comparison of fault lists prints offset, article and message.
void PrintTo(const Fault& f, std::ostream* out) {
    *out << "{" << f.offset << ", " << f.article << ", \"" << f.message << "\"}";
}
}  // namespace datafile

namespace {

using datafile::check_data_file;
using datafile::read_number_field;
using fixture::pad;

// The length is passed because a std::string made from a char pointer alone ends at the first zero
// byte; bytes("1080\0abcde", 10) keeps all ten.
std::string bytes(const char* text, std::size_t n) { return std::string(text, n); }

// Value and fault are checked separately, since a faulty field can still have a value: "12ab"
// gives 12 and a fault, while a field without digits gives 0 and a fault. Leading blanks, a tab
// and a plus sign are accepted, and a zero byte ends the number whatever follows it.
TEST(DataFileNumberField, ValueAsTheViewerReadsItAndWhatIsWrongWithIt) {
    const struct {
        std::string field;
        // 64 bits wide, because 9999999999 is handed back as read and not cut to the limit of
        // 2147483647.
        std::int64_t value;
        // Empty for a well-formed field; otherwise it quotes the whole field, with zero bytes
        // written as \x00.
        std::string fault;
    } cases[] = {
        {"1080      ", 1080, ""},
        {"      1080", 1080, ""},
        {bytes("1080\0abcde", 10), 1080, ""},
        {"\t +1080   ", 1080, ""},
        {"2147483647", 2147483647, ""},
        {"0         ", 0, ""},
        {"9999999999", 9999999999, "\"9999999999\" exceeds 2147483647"},
        {"2147483648", 2147483648, "\"2147483648\" exceeds 2147483647"},
        {"          ", 0, "\"          \" is not a number"},
        {bytes("\0\0\0\0\0\0\0\0\0\0", 10), 0,
         "\"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\" is not a number"},
        {"+         ", 0, "\"+         \" is not a number"},
        {"-80       ", -80, "\"-80       \" is negative"},
        {"12ab      ", 12, "\"12ab      \" has more than a number in it"},
        {"12 34     ", 12, "\"12 34     \" has more than a number in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const auto n = read_number_field(c.field);
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.fault, c.fault);
    }
}

// The fixture's data file with one index field replaced by `text`, left-aligned.
std::string with_field(std::string data, int article, int field, const std::string& text) {
    // An entry is 20 bytes, the start offset and then the end offset, and articles count from 1:
    // the end offset of article 3 is at (3 - 1) * 20 + 10 = 50. pad() also cuts a text longer than
    // 10, so the data keeps its length.
    data.replace(static_cast<std::size_t>((article - 1) * 20 + field * 10), 10, pad(text, 10));
    return data;
}
// Two empty strings make an entry of 20 blanks. The data is copied on the way, so the caller's
// string stays intact for the next case.
std::string with_entry(const std::string& data, int article, const std::string& start, const std::string& end) {
    return with_field(with_field(data, article, 0, start), article, 1, end);
}
std::string with_bytes(std::string data, std::size_t at, const std::string& text) {
    // Overwrites as many bytes as the text has, so everything after it keeps its offset. This
    // holds only while the text fits before the end of the data.
    data.replace(at, text.size(), text);
    return data;
}

// One broken data file with the complete list of faults it must give. Article 0 in a fault stands
// for the file as a whole, when there is no article to blame.
struct Damage {
    const char* what;
    std::string data;
    std::vector<datafile::Fault> faults;
};

// The expected offsets follow from the fixture's layout: article 1 has its header at 60 and its
// records from 140, article 2 its header at 540 and its record at 620, article 3 its header at
// 700, and the file has 860 bytes. An end offset is the start + 160 + 80 for each record, so end
// offset 1020 gives article 3 two records, which reach from 780 to 940. A fault in an index field
// is placed at that field, one in a record at the record's first byte.
TEST(DataFileCheck, FindsEveryFaultOfADamagedFile) {
    const std::string good = fixture::expected_data();
    // The 11 characters are "Plain line." at 140; the case below puts a zero byte right after
    // them, at 151, where the padding blanks began.
    const std::string short_line =
        "holds 11 characters and no line feed; a shorter line is filled up with blanks to 80 or ends in a line feed";
    // clang-format off
    const std::vector<Damage> damages = {
        {"empty file", "", {{0, 0, "the file is empty"}}},
        {"shorter than its first entry", good.substr(0, 13), {{0, 1, "index entry cut short: the file ends at 13"}}},
        {"empty first entry", with_entry(good, 1, "", ""),
         {{0, 0, "the first index entry is empty: the file holds no article"}}},
        {"end offset not a number", with_field(good, 1, 1, "62O"),
         {{10, 1, "end offset \"62O       \" has more than a number in it"}}},
        {"negative end offset", with_field(good, 2, 1, "-780"), {{30, 2, "end offset \"-780      \" is negative"}}},
        {"offset beyond 32 bits", with_field(good, 3, 1, "9999999999"),
         {{50, 3, "end offset \"9999999999\" exceeds 2147483647"}}},
        // Without article 1's start the index runs on into its header.
        {"start offset not a number", with_field(good, 1, 0, "x1"),
         {{0, 1, "start offset \"x1        \" is not a number"},
          {60, 4, "start offset \"First     \" is not a number"},
          {70, 4, "end offset \"          \" is not a number"}}},
        {"header past the end", with_entry(good, 3, "2000", "2160"),
         {{40, 3, "header at 2000 lies past the end of the file (860 bytes)"},
          {50, 3, "text records reach to 2080, past the end of the file (860 bytes)"}}},
        {"text records past the end", with_field(good, 3, 1, "1020"),
         {{50, 3, "text records reach to 940, past the end of the file (860 bytes)"}}},
        {"file cut short", good.substr(0, 700),
         {{40, 3, "header at 700 lies past the end of the file (700 bytes)"},
          {50, 3, "text records reach to 780, past the end of the file (700 bytes)"}}},
        {"end below start + 160", with_field(good, 2, 1, "620"),
         {{30, 2, "end offset 620 lies below start offset + 160 (700)"}}},
        {"end at start + 80, length 0", with_field(good, 3, 1, "780"),
         {{50, 3, "end offset 780 lies below start offset + 160 (860)"}}},
        {"length not a multiple of 80", with_field(good, 1, 1, "630"),
         {{10, 1, "end offset - start offset = 570 is not a multiple of 80"},
          {540, 2, "header overlaps the text of article 1 at 540"}}},
        {"header in another article's text", with_entry(good, 2, "460", "700"),
         {{460, 2, "header overlaps the text of article 1 at 460"}}},
        {"two articles, one header", with_entry(good, 3, "540", "700"),
         {{540, 3, "header overlaps the header of article 2 at 540"}}},
        {"five articles, one header", [] {
             // Five entries of 20 bytes end at 100, exactly where the shared header begins. Each
             // later article is reported once, against article 1, which gives four faults and not
             // one for each of the ten pairs.
             std::string index;
             // 260 - 100 - 160 = 0, so none of the five has text records and the shared header is
             // the only fault.
             for (int i = 0; i < 5; ++i) index += "100       260       ";
             return index;
         }() + pad("Shared") + pad(""),
         {{100, 2, "header overlaps the header of article 1 at 100"},
          {100, 3, "header overlaps the header of article 1 at 100"},
          {100, 4, "header overlaps the header of article 1 at 100"},
          {100, 5, "header overlaps the header of article 1 at 100"}}},
        {"start inside the index", with_entry(good, 2, "20", "180"),
         {{20, 2, "start offset 20 lies inside the index (0 to 59)"}}},
        {"index entry running into the first header",
         "30        190       junk      " + pad("Title", 80) + pad(""),
         {{20, 2, "index entry overlaps the article header at offset 30"}}},
        {"short record without a line feed", with_bytes(good, 151, std::string(1, '\0')),
         {{140, 1, "text record 1 " + short_line}}},
        {"two line feeds in a record", with_bytes(good, 223, "\n\n"),
         {{220, 1, "text record 2 holds 2 line feeds; a record is one line"}}},
        {"line feed inside a full record", with_bytes(good, 310, "\n"),
         {{300, 1, "text record 3 has a line feed before the end of its text"}}},
        {"backspace", with_bytes(good, 621, "\b"),
         {{620, 2, "text record 1 holds byte 8 at column 2, which moves the cursor back"}}},
        {"bell", with_bytes(good, 140, "\a"), {{140, 1, "text record 1 holds byte 7 at column 1, which sounds the bell"}}},
        {"line feed followed by blanks", with_bytes(good, 622, "\r\n"),
         {{620, 2, "text record 1 has a line feed before the end of its text"}}},
        {"carriage return alone", with_bytes(good, 622, "\r"),
         {{620, 2, "text record 1 holds a carriage return at column 3, which moves the cursor to column 1"}}},
    };
    // clang-format on
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        const auto report = check_data_file(d.data);
        // The match is exact in number and order, so a fault that follows from another must be
        // listed too: end offset 630 is no multiple of 80 from the start, and it also leaves 410
        // bytes of text from 140, which run into the header at 540.
        EXPECT_THAT(report.faults, ::testing::ElementsAreArray(d.faults));
    }
}

TEST(DataFileCheck, ReportsTheFixtureArticles) {
    const auto report = check_data_file(fixture::expected_data());
    EXPECT_TRUE(report.faults.empty());
    // One past the last byte of the index, 3 * 20 = 60; the printed report shows the same range as
    // "bytes 0 to 59".
    EXPECT_EQ(report.index_end, 60);
    // The name is only a label for the report, as the data was checked from memory. Comparing the
    // whole text also fixes the singular in "1 record".
    EXPECT_EQ(datafile::format_check(report, "F.DAT"),
              "F.DAT: 860 bytes, index of 3 entries (bytes 0 to 59)\n"
              "article 1: start 60, end 620, 5 records, title \"First\", author \"Ann Author\", date \"1993-03-15\"\n"
              "article 2: start 540, end 780, 1 record, title \"Second\", author \"Bo\", date \"93\"\n"
              "article 3: start 700, end 860, 0 records, title \"Empty\", author \"\", date \"\"\n"
              "F.DAT: no faults\n");
    // Article 3 has no author and no date; its line count must still stand in the last column.
    EXPECT_EQ(datafile::format_list(report),
              " #  Title                                     Author                          Date        Lines\n"
              " 1  First                                     Ann Author                      1993-03-15  5\n"
              " 2  Second                                    Bo                              93          1\n"
              " 3  Empty                                                                                 0\n");
}

TEST(DataFileCheck, ReportLocatesFaultsAndCountsThem) {
    // End offset 620 leaves article 2 only 80 bytes from its start at 540, and article 3 has a
    // number neither as start nor as end. That makes three faults, at 30, 40 and 50.
    const std::string damaged = with_entry(with_field(fixture::expected_data(), 2, 1, "620"), 3, "zz", "");
    const std::string report = datafile::format_check(check_data_file(damaged), "F.DAT");
    // A wrong length does not hide the header, so article 2 is still shown with its title. Without
    // a start offset there is no header to read, and article 3 is only named.
    EXPECT_THAT(report, ::testing::HasSubstr("article 2: start 540, end 620, no whole records, title \"Second\""));
    EXPECT_THAT(report, ::testing::HasSubstr("article 3: unreadable index entry\n"));
    EXPECT_THAT(report, ::testing::HasSubstr(
                            "F.DAT: offset 30: article 2: end offset 620 lies below start offset + 160 (700)\n"));
    EXPECT_THAT(report,
                ::testing::HasSubstr("F.DAT: offset 40: article 3: start offset \"zz        \" is not a number\n"));
    EXPECT_THAT(report, ::testing::EndsWith("F.DAT: 3 faults\n"));
}

TEST(DataFileCheck, ShowsTenFaultyRecordsOfAnArticleAndCountsTheRest) {
    // The index entry takes 20 bytes, the header is at 20, and 1060 - 20 - 160 = 880 bytes make 11
    // records from 100 on. Filled with zero bytes, each of them has neither text nor a line feed.
    const std::string data = pad("20        1060", 20) + pad("T") + std::string(11 * 80, '\0') + pad("");
    const auto faults = check_data_file(data).faults;
    // Ten records and one closing count. Eleven listed records would give the same size, so the
    // message of the last fault is checked as well.
    ASSERT_EQ(faults.size(), 11u);
    EXPECT_EQ(faults[9].offset, 100 + 9 * 80);
    EXPECT_EQ(faults[10].message, "1 more faulty text records not shown");
}

// Files that follow the format in the ways our builder does not write.
TEST(DataFileCheck, AcceptsEveryFormOfAWellFormedFile) {
    const std::string good = fixture::expected_data();
    // The entry at 0 is followed by blanks up to the header at 1000, and the blank entry at 20
    // ends the index long before that header.
    std::string spec_example =
        pad("1000      2680", 20) + std::string(980, ' ') + pad("Example", 40) + pad("Me", 30) + pad("1/1/94", 10);
    // 2680 - 1000 - 160 = 1520 bytes, or 19 records from 1080 to 2599. The 80 bytes that the end
    // offset counts after the last record are left out, which is no fault.
    for (int k = 0; k < 19; ++k) spec_example += pad("record " + std::to_string(k));
    const struct {
        const char* what;
        std::string data;
        // Record counts in index order; the length of the list also checks how many articles were
        // found.
        std::vector<std::int64_t> records;
        // Read only where there are two articles or more, so it stays empty for the single one.
        std::string second_title;
    } cases[] = {
        {"as built", good, {5, 1, 0}, "Second"},
        {"right-aligned numbers", with_entry(good, 2, "       540", "       780"), {5, 1, 0}, "Second"},
        {"zero-terminated numbers", with_bytes(good, 20, bytes("540\0zzzzzz780\0zzzzzz", 20)), {5, 1, 0}, "Second"},
        {"zero-terminated title", with_bytes(good, 546, bytes("\0garbage", 8)), {5, 1, 0}, "Second"},
        {"record ending in a line feed", with_bytes(good, 623, bytes("\n\0junk", 6)), {5, 1, 0}, "Second"},
        {"record ending in CR LF", with_bytes(good, 623, bytes("\r\n\0junk", 7)), {5, 1, 0}, "Second"},
        {"line feed as the 80th byte", with_bytes(good, 620, std::string(79, 'x') + "\n"), {5, 1, 0}, "Second"},
        {"empty line as a line feed", with_bytes(good, 620, bytes("\n\0", 2)), {5, 1, 0}, "Second"},
        {"articles in another order, the last past the end",
         pad("140       380       60        220       ", 40) + std::string(20, '\0') + pad("Two") + pad("One") +
             pad("a line"),
         {1, 0},
         "Two"},
        {"an article far from the index, its end offset past the end of the file", spec_example, {19}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = check_data_file(c.data);
        // The junk in the cases above stands behind a zero byte, where the number, title or line
        // has already ended, so it must raise no fault.
        EXPECT_THAT(report.faults, ::testing::ElementsAre());
        std::vector<std::int64_t> records;
        for (const auto& a : report.articles) records.push_back(a.records());
        EXPECT_EQ(records, c.records);
        if (records.size() > 1) {
            EXPECT_EQ(report.articles[1].title, c.second_title);
        }
    }
}

// The cases replace the only record of article 2, at 620. Only padding and the line end may go: 79
// characters and a line feed give all 79, a lone line feed gives one empty line and not none, and
// bytes above 0x7F come through unchanged.
TEST(DataFileExtract, GivesTheLinesWithoutPaddingOrLineEnds) {
    const std::string good = fixture::expected_data();
    const struct {
        std::string data;
        std::string line;
    } cases[] = {
        {good, "one"},
        {with_bytes(good, 623, bytes("\r\n\0junk", 7)), "one"},
        {with_bytes(good, 620, bytes("\n\0xx", 4)), ""},
        {with_bytes(good, 620, std::string(79, 'x') + "\n"), std::string(79, 'x')},
        {with_bytes(good, 620, "\xC9\xCD\xBB"), "\xC9\xCD\xBB"},
    };
    for (const auto& c : cases) {
        const auto a = datafile::extract_article(c.data, 2);
        // Ends the test here, because the lines below dereference the article.
        ASSERT_TRUE(a.article) << a.error;
        EXPECT_EQ(a.article->title, "Second");
        EXPECT_THAT(a.article->lines, ::testing::ElementsAre(c.line));
    }
}

TEST(DataFileExtract, RefusesArticlesItCannotRead) {
    const std::string good = fixture::expected_data();
    // Articles count from 1, so 0 is refused with the same message as a number beyond the index.
    EXPECT_EQ(datafile::extract_article(good, 4).error, "no article 4: the index holds 3");
    EXPECT_EQ(datafile::extract_article(good, 0).error, "no article 0: the index holds 3");
    // All faults of the wanted article go into one message, joined by semicolons.
    EXPECT_EQ(datafile::extract_article(good.substr(0, 700), 3).error,
              "article 3 cannot be read: header at 700 lies past the end of the file (700 bytes); "
              "text records reach to 780, past the end of the file (700 bytes)");
    EXPECT_EQ(datafile::extract_article(with_field(good, 2, 1, "zz"), 2).error,
              "article 2 cannot be read: end offset \"zz        \" is not a number");
    // A fault in another article does not stand in the way.
    EXPECT_TRUE(datafile::extract_article(with_field(good, 2, 1, "zz"), 1).article);
}

}  // namespace
