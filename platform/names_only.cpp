/*
 * Keeps a list of aliases and checks an entry's device and inode again at each lookup, so a stale
 * one is passed over, not deleted.
 */
#include "platform/names_only.h"

#include <sys/stat.h>

#include "platform/dos_names.h"

namespace dos {

void NamesOnly::add(const std::string& name, const std::string& file) {
    struct stat st {};
    // When lstat finds no such file, no entry is made and the caller is not told.
    if (::lstat(file.c_str(), &st) == 0) entries_.push_back({name, file, st.st_dev, st.st_ino});
}

std::optional<std::string> NamesOnly::file_of(const std::string& name) const {
    for (const Entry& e : entries_)
        if (same_name(e.name, name) && still_there(e)) return e.file;
    return std::nullopt;
}

bool NamesOnly::renamed(const std::string& file) const {
    for (const Entry& e : entries_)
        if (e.file == file && still_there(e)) return true;
    return false;
}

void NamesOnly::remove(const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return same_name(e.name, name); });
}

bool NamesOnly::still_there(const Entry& e) {
    struct stat st {};
    return ::lstat(e.file.c_str(), &st) == 0 && st.st_dev == e.device && st.st_ino == e.inode;
}

}  // namespace dos
