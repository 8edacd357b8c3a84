// The renames that the command interpreter made in this run, so that every
// name the run has not given back is given back when it ends: by the
// journal's end on any way out, or by the crash path (crash_state.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace dos {

class RenameJournal {
public:
    RenameJournal() = default;
    ~RenameJournal();  // gives back every name still held
    RenameJournal(const RenameJournal&) = delete;
    RenameJournal& operator=(const RenameJournal&) = delete;

    // The entry `from` of the current directory has just been renamed `to`.
    void renamed(const std::string& from, const std::string& to);

    // Renames every file still held back to its stored name (never over another file).
    void give_back_all();

private:
    struct Entry {
        std::string stored, current;
        dev_t device;  // the file, so that a name found again later is known for another file
        ino_t inode;
        UniqueFd dir;
        int slot = -1;  // in the crash path's list
    };
    static bool still_there(const Entry& e);
    void release(Entry& e);
    std::vector<Entry> entries_;
};

}  // namespace dos
