// The issue's own VESK1.DAT, as the build makes it from the content directory: the articles in menu
// order, each with its source's title, author, date and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "support/issue_content.h"
#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/issue_build.h"

namespace {

TEST(IssueData, PassesTheCheckAndHoldsTheArticlesInMenuOrder) {
    const std::string data = fixture::read_bytes(ISSUE_DAT);
    const auto report = datafile::check_data_file(data);
    EXPECT_EQ(report.faults.size(), 0u) << datafile::format_check(report, ISSUE_DAT);
    const auto in_order = support::built_issue().in_menu_order();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(report.articles.size(), in_order.size());
    for (std::size_t i = 0; i < in_order.size(); ++i) {
        SCOPED_TRACE(in_order[i]->path);
        const datafile::Article source = datafile::parse_article(in_order[i]->path, in_order[i]->text).article;
        // The list counts from 0, the articles in the data file from 1.
        const auto article = datafile::extract_article(data, static_cast<int>(i) + 1);
        ASSERT_TRUE(article.article) << article.error;
        EXPECT_EQ(article.article->title, source.title);
        EXPECT_EQ(article.article->author, source.author);
        EXPECT_EQ(article.article->date, source.date);
        EXPECT_EQ(article.article->lines, source.lines);
        EXPECT_EQ(report.articles[i].records(), static_cast<std::int64_t>(source.lines.size()));
    }
}

// Takes every article out of the data file, writes it as source text again and builds from that.
// Anything lost or changed on the way shows up as a different byte.
TEST(IssueData, ExtractedArticlesBuildTheSameFile) {
    const std::string data = fixture::read_bytes(ISSUE_DAT);
    std::vector<datafile::SourceFile> sources;
    for (int n = 1; n <= static_cast<int>(support::built_issue().articles.size()); ++n) {
        const auto article = datafile::extract_article(data, n);
        ASSERT_TRUE(article.article) << article.error;
        // The number in front keeps the menu position in the file name.
        sources.push_back({std::to_string(n) + "-extracted.txt", datafile::article_source(*article.article)});
    }
    const auto rebuilt = datafile::build_issue(sources);
    // The text after << is evaluated only on failure, when there is a first error to show.
    ASSERT_TRUE(rebuilt.errors.empty()) << rebuilt.errors.front().text();
    // Compared inside EXPECT_TRUE so that a failure does not print both files in full, as
    // EXPECT_EQ would.
    EXPECT_TRUE(rebuilt.data == data) << "the rebuilt file differs from " << ISSUE_DAT;
}

}  // namespace
