// The content table the build makes from content/issue.txt, held against the values this issue's
// table had when it was written by hand in shell/VESK1.cpp: the same bytes in arrays of the same sizes,
// the same counts and the same item actions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/VESK1.h"

using namespace vesk;

namespace {

// The array holds `text`, then zeros to its end.
template <std::size_t N>
::testing::AssertionResult holds(const char (&array)[N], std::size_t size, const char* text) {
    // N is deduced from the array itself, so the declared size is checked exactly; a pointer
    // parameter would have lost it.
    if (N != size) return ::testing::AssertionFailure() << "an array of " << N << " bytes, not " << size;
    char expected[N] = {};
    // Copying at most N - 1 bytes keeps the last byte of the expected array zero, and strncpy pads
    // a shorter text with zeros.
    std::strncpy(expected, text, N - 1);
    // Comparing all N bytes, not just the string, makes stray bytes after the terminator fail too.
    // In the message strnlen stops at N in case the array has no zero at all.
    if (std::memcmp(array, expected, N) != 0)
        return ::testing::AssertionFailure() << "holds \"" << std::string(array, strnlen(array, N)) << "\"";
    return ::testing::AssertionSuccess();
}

TEST(ContentTable, SectionCaptionsAndInfoLinesAreTheHandWrittenOnes) {
    EXPECT_TRUE(holds(choice1, 80, "About Vesk"));
    EXPECT_TRUE(holds(choice2, 80, "Senior Staff"));
    EXPECT_TRUE(holds(choice3, 80, "Vesk Member"));
    EXPECT_TRUE(holds(choice4, 80, "Articles"));
    EXPECT_TRUE(holds(choice5, 80, "Ads"));
    EXPECT_TRUE(holds(choice6, 80, "Exit"));
    EXPECT_TRUE(holds(infoln1, 80, "Information about Vesk, the magazine, etc..."));
    EXPECT_TRUE(holds(infoln2, 80, "About the Senior Staff members of Vesk"));
    EXPECT_TRUE(holds(infoln3, 80, "The Vesk members and related material"));
    EXPECT_TRUE(holds(infoln4, 80, "Various articles for your enjoyment"));
    EXPECT_TRUE(holds(infoln5, 80, "Lots of Various Artwork"));
    EXPECT_TRUE(holds(infoln6, 80, "Quit and exit to Dos"));
    // These totals add up to the 18 items listed in the next test. Section 6, Exit, has no items.
    EXPECT_EQ(area1_tot, 4);
    EXPECT_EQ(area2_tot, 3);
    EXPECT_EQ(area3_tot, 1);
    EXPECT_EQ(area4_tot, 5);
    EXPECT_EQ(area5_tot, 5);
}

TEST(ContentTable, EveryItemHasTheHandWrittenCaptionAndAction) {
    // One row for each item. Articles are numbered 1 to 13 straight through sections 1 to 4, while
    // in section 5 the number counts within the kind: ad screens 1 to 3, then pictures 2 and 3.
    const struct {
        int section, item;
        const char* caption_array;
        // Carried separately because caption_array is a plain pointer, on which sizeof would give
        // the size of the pointer.
        std::size_t size;
        const char* caption;
        int kind, number;
    } items[] = {
        {1, 1, art1name, sizeof art1name, "About Vesk News #1", ITEM_ARTICLE, 1},
        {1, 2, art2name, sizeof art2name, "Vesk News Credits", ITEM_ARTICLE, 2},
        {1, 3, art3name, sizeof art3name, "The Vesk Policy", ITEM_ARTICLE, 3},
        {1, 4, art4name, sizeof art4name, "How Do I Join?", ITEM_ARTICLE, 4},
        {2, 1, art5name, sizeof art5name, "Vesk Courier Director", ITEM_ARTICLE, 5},
        {2, 2, art6name, sizeof art6name, "Vesk International Director", ITEM_ARTICLE, 6},
        {2, 3, art7name, sizeof art7name, "Vesk National Director", ITEM_ARTICLE, 7},
        {3, 1, art8name, sizeof art8name, "Current Vesk Sites/Couriers", ITEM_ARTICLE, 8},
        {4, 1, art9name, sizeof art9name, "Orlo Public Announcement", ITEM_ARTICLE, 9},
        {4, 2, art10name, sizeof art10name, "High Speed Modems", ITEM_ARTICLE, 10},
        {4, 3, art11name, sizeof art11name, "The Cache Test", ITEM_ARTICLE, 11},
        {4, 4, art12name, sizeof art12name, "Top Ten", ITEM_ARTICLE, 12},
        {4, 5, art13name, sizeof art13name, "The Vesk Ware Report", ITEM_ARTICLE, 13},
        {5, 1, art14name, sizeof art14name, "Quorrel Ad [Ansi]", ITEM_AD_SCREEN, 1},
        {5, 2, art15name, sizeof art15name, "Velto Logo [Ansi]", ITEM_AD_SCREEN, 2},
        {5, 3, art16name, sizeof art16name, "Ember Reach BBS [Ansi]", ITEM_AD_SCREEN, 3},
        {5, 4, art17name, sizeof art17name, "Glass Meadow Loader [Vga]", ITEM_PICTURE, 2},
        {5, 5, art18name, sizeof art18name, "QTR Logo [Vga]", ITEM_PICTURE, 3},
    };
    for (const auto& i : items) {
        SCOPED_TRACE("section " + std::to_string(i.section) + " item " + std::to_string(i.item));
        // The first caption of section 1 sits in an 80-byte array, the others in 40-byte ones.
        const std::size_t expected_size = i.section == 1 && i.item == 1 ? 80 : 40;
        EXPECT_EQ(i.size, expected_size);
        // Large enough for either size. The comparison below covers i.size bytes, so the zero
        // padding of the caption counts as well.
        char expected[80] = {};
        std::strncpy(expected, i.caption, sizeof expected - 1);
        EXPECT_EQ(std::memcmp(i.caption_array, expected, i.size), 0) << i.caption_array;
        // With two char pointers EXPECT_EQ compares addresses, so item_caption must return the
        // table's own array, not a copy with equal text.
        EXPECT_EQ(item_caption(i.section, i.item), i.caption_array);
        EXPECT_EQ(item_kind(i.section, i.item), i.kind);
        EXPECT_EQ(item_number(i.section, i.item), i.number);
    }
}

// Lookups outside the table must answer ITEM_NONE, 0 and a null caption rather than read beyond
// it.
TEST(ContentTable, NoItemOutsideTheSectionsCounts) {
    const int counts[] = {4, 3, 1, 5, 5, 0};
    for (int section = 0; section <= 7; ++section) {
        // Sections 0 and 7 do not exist and are given a count of 0, as is section 6, which exists
        // but is empty.
        const int count = section >= 1 && section <= 6 ? counts[section - 1] : 0;
        // The first number past the end is count + 1: item 5 in section 1, item 2 in section 3. No
        // section has more than 5 items, so 10 and 11 are outside everywhere, as are -1 and 0.
        for (const int item : {-1, 0, count + 1, 10, 11}) {
            SCOPED_TRACE("section " + std::to_string(section) + " item " + std::to_string(item));
            EXPECT_EQ(item_kind(section, item), ITEM_NONE);
            EXPECT_EQ(item_number(section, item), 0);
            EXPECT_EQ(item_caption(section, item), nullptr);
        }
    }
}

}  // namespace
