// Renames that the directory refuses (a read-only mount, another user's
// files) kept in name only: the file stays as it is and goes by the new name
// until it is renamed back, so a program renamed to be run still runs, under
// its stored name. An alias holds only while its file is the one it was made
// for (same device and inode).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace dos {

class NamesOnly {
public:
    void add(const std::string& name, const std::string& file);
    // The file that `name` stands for, while that file is still there.
    std::optional<std::string> file_of(const std::string& name) const;
    // True when `file` goes by another name.
    bool renamed(const std::string& file) const;
    void remove(const std::string& name);

private:
    struct Entry {
        std::string name, file;
        dev_t device;
        ino_t inode;
    };
    static bool still_there(const Entry& e);
    std::vector<Entry> entries_;
};

}  // namespace dos
