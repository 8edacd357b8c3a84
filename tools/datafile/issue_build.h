// From the article sources of an issue to its data file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/diagnostic.h"

namespace datafile {

struct SourceFile {
    std::string path;  // its name begins with the article number: "01-about-vesk-news.txt"
    std::string text;
};

struct IssueBuild {
    std::string data;                     // the data file; empty when there are errors
    std::vector<cli::Diagnostic> errors;  // every refusal, in file order
    int articles = 0;
};

// The sources in any order; they must be numbered 1..N without gaps or doubles.
IssueBuild build_issue(const std::vector<SourceFile>& sources);

// The sources in the order of their numbers, whatever their names: article 1 first.
IssueBuild build_articles(const std::vector<const SourceFile*>& in_order);

// The files a SOURCE argument stands for: the file itself, or a directory's *.txt files in name order;
// nothing when the directory cannot be read.
std::optional<std::vector<std::string>> source_paths(const std::string& arg);

// The article number at the start of a file's name ("07-x.txt" gives 7).
std::optional<int> article_number(std::string_view path);

}  // namespace datafile
