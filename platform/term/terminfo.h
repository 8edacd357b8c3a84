// A terminfo description, loaded for the life of the object, and its
// capabilities. Several may be loaded at once: each answers from its own.
#pragma once

#include <string>

struct term;

namespace frontend {

class Terminfo {
public:
    explicit Terminfo(const std::string& name);  // ok() tells whether it loaded
    ~Terminfo();
    Terminfo(const Terminfo&) = delete;
    Terminfo& operator=(const Terminfo&) = delete;

    bool ok() const { return loaded_ != nullptr; }

    // A string capability as bytes to send (padding applied); empty when absent.
    std::string string(const char* capname) const;
    // A parameterised string capability with its parameters filled in.
    std::string format(const char* capname, long p1, long p2 = 0) const;
    // The raw, unexpanded string; empty when absent.
    std::string raw(const char* capname) const;
    int number(const char* capname) const;  // -1 when absent
    bool flag(const char* capname) const;

private:
    struct term* loaded_ = nullptr;
};

}  // namespace frontend
