// The issue's own VESK1.DAT, as the build makes it from content/articles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "shell/VESK1.h"
#include "tools/datafile/article_source.h"
#include "tools/datafile/data_file_check.h"
#include "tools/datafile/issue_build.h"

namespace {

using namespace vesk;

// Holds the built data file against the captions of the shell, then takes it apart and builds it
// again. The order of this array must be the order of the articles in the index, or the title
// check fails. Both tests read the file named by ISSUE_DAT and are skipped when that name is
// empty.
const char* const captions[] = {art1name, art2name, art3name,  art4name,  art5name,  art6name, art7name,
                                art8name, art9name, art10name, art11name, art12name, art13name};

TEST(IssueData, PassesTheCheckAndEveryTitleIsItsCaption) {
    const std::string path = ISSUE_DAT;
    if (path.empty()) GTEST_SKIP() << "content/articles holds no articles, so the build made no VESK1.DAT";
    const std::string data = fixture::read_bytes(path);
    const auto report = datafile::check_data_file(data);
    EXPECT_EQ(report.faults.size(), 0u) << datafile::format_check(report, path);
    // Has to end the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(report.articles.size(), std::size(captions));
    for (std::size_t i = 0; i < report.articles.size(); ++i) {
        SCOPED_TRACE("article " + std::to_string(i + 1));
        EXPECT_EQ(report.articles[i].title, captions[i]);
        EXPECT_GT(report.articles[i].records(), 0);
    }
}

// Extraction drops padding and line ends, so equal bytes show that the builder puts both back as
// they were.
TEST(IssueData, ExtractedArticlesBuildTheSameFile) {
    const std::string path = ISSUE_DAT;
    if (path.empty()) GTEST_SKIP() << "content/articles holds no articles, so the build made no VESK1.DAT";
    const std::string data = fixture::read_bytes(path);
    std::vector<datafile::SourceFile> sources;
    for (int n = 1; n <= static_cast<int>(std::size(captions)); ++n) {
        const auto article = datafile::extract_article(data, n);
        ASSERT_TRUE(article.article) << article.error;
        sources.push_back({std::to_string(n) + "-extracted.txt", datafile::article_source(*article.article)});
    }
    const auto rebuilt = datafile::build_issue(sources);
    ASSERT_TRUE(rebuilt.errors.empty()) << rebuilt.errors.front().text();
    // Compared as a bool, so a failure prints the message and not two whole files.
    EXPECT_TRUE(rebuilt.data == data) << "the rebuilt file differs from " << path;
}

}  // namespace
