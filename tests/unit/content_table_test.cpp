// The content table the build made, held against the content directory it was made from: every
// section's caption and info line, every item's caption, action and number, in arrays of the sizes
// the magazine declares. Whatever the issue, the module says what its issue.txt and articles say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/VESK1.h"
#include "support/issue_content.h"
#include "support/table_items.h"

using namespace vesk;

namespace {

// The array holds `text`, then zeros to its end.
::testing::AssertionResult holds(const char* array, std::size_t size, const std::string& text) {
    if (text.size() >= size) return ::testing::AssertionFailure() << "\"" << text << "\" does not fit " << size;
    std::string expected(size, '\0');
    expected.replace(0, text.size(), text);
    if (std::memcmp(array, expected.data(), size) != 0)
        return ::testing::AssertionFailure() << "holds \"" << std::string(array, strnlen(array, size)) << "\"";
    return ::testing::AssertionSuccess();
}

int kind_of(issue::Action action) {
    switch (action) {
    case issue::Action::article:
        return ITEM_ARTICLE;
    case issue::Action::ad_screen:
        return ITEM_AD_SCREEN;
    case issue::Action::picture:
        return ITEM_PICTURE;
    }
    return ITEM_NONE;
}

TEST(ContentTable, SectionCaptionsInfoLinesAndCountsAreTheContents) {
    const auto& sections = support::built_issue().table.sections;
    ASSERT_EQ(sections.size(), 6u);
    const char* const captions[] = {choice1, choice2, choice3, choice4, choice5, choice6};
    const char* const infos[] = {infoln1, infoln2, infoln3, infoln4, infoln5, infoln6};
    static_assert(sizeof choice1 == 80 && sizeof choice6 == 80 && sizeof infoln1 == 80 && sizeof infoln6 == 80);
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE("section " + std::to_string(s + 1));
        EXPECT_TRUE(holds(captions[s], 80, sections[s].caption));
        EXPECT_TRUE(holds(infos[s], 80, sections[s].info));
        if (s < 5) {
            EXPECT_EQ(support::section_items(s + 1), static_cast<int>(sections[s].items.size()));
        }
    }
}

TEST(ContentTable, EveryItemHasItsCaptionActionAndNumber) {
    const auto& sections = support::built_issue().table.sections;
    static_assert(sizeof art1name == 80, "the first caption keeps its 80 bytes");
    int article = 0;
    for (int s = 1; s <= 5; ++s)
        for (int i = 1; i <= static_cast<int>(sections[s - 1].items.size()); ++i) {
            SCOPED_TRACE("section " + std::to_string(s) + " item " + std::to_string(i));
            const issue::Item& item = sections[s - 1].items[i - 1];
            const char* caption = item_caption(s, i);
            ASSERT_NE(caption, nullptr);
            EXPECT_TRUE(holds(caption, caption == art1name ? 80 : 40, item.caption));
            EXPECT_EQ(item_kind(s, i), kind_of(item.action));
            EXPECT_EQ(item_number(s, i), item.number);
            // Articles are numbered by their places among the article items.
            if (item.action == issue::Action::article) {
                EXPECT_EQ(item.number, ++article);
            }
        }
    EXPECT_EQ(article, static_cast<int>(support::built_issue().articles.size()));
}

TEST(ContentTable, NoItemOutsideTheSectionsCounts) {
    for (int section = 0; section <= 7; ++section) {
        const int count = support::section_items(section);
        for (const int item : {-1, 0, count + 1, 10, 11}) {
            SCOPED_TRACE("section " + std::to_string(section) + " item " + std::to_string(item));
            EXPECT_EQ(item_kind(section, item), ITEM_NONE);
            EXPECT_EQ(item_number(section, item), 0);
            EXPECT_EQ(item_caption(section, item), nullptr);
        }
    }
}

}  // namespace
