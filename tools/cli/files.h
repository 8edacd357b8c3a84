// Inputs and outputs of the authoring tools: "-" is standard input or output.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A file that cannot be read or written; the message names it and says why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline bool is_standard_stream(std::string_view path) { return path == "-"; }

// How messages name `path`: "(standard input)" for "-".
inline std::string name_of(const std::string& path) { return is_standard_stream(path) ? "(standard input)" : path; }

// The most a tool reads of one input, fitting its format, and what the input is, for the message.
struct InputLimit {
    std::size_t bytes;
    const char* what;  // "an article source"
};

// The bytes of `path`, or of `in` for "-", at most `limit.bytes` of them: a device or an endless pipe
// ends with a message instead of filling memory. Throws FileError "PATH: cannot open: REASON",
// "PATH: cannot read: REASON" or "PATH: more than N bytes, the most WHAT may have".
std::string read_input(const std::string& path, std::istream& in, InputLimit limit);

// Outputs that a run writes together. Each regular file (or new one) is written, as it is added, to a
// new temporary file beside it (mkstemp: never a fixed name, never through a link) and renamed over
// its place by commit(); what is not committed is removed, so a failed run leaves every output as
// it was. "-" (`out`) and a device such as /dev/null are written at commit. Throws FileError
// "PATH: cannot write: REASON".
class Outputs {
public:
    explicit Outputs(std::ostream& out) : out_(out) {}
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    void add(const std::string& path, std::string_view bytes);
    void commit();

private:
    struct Pending {
        std::string path;
        std::string temporary;  // empty: written directly at commit
        std::string bytes;      // for a direct write only
    };
    std::ostream& out_;
    std::vector<Pending> pending_;
};

// One output, written as Outputs writes it and committed at once.
void write_output(const std::string& path, std::string_view bytes, std::ostream& out);

}  // namespace cli
