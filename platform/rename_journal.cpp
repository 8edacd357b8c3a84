/*
 * Records each renamed file by directory, identity and both names, along with its slot in the
 * crash path's list. An entry's slot is released before the entry is changed, dropped or given
 * back, so the two lists stay in step. A file is acted on only while its current name still leads
 * to the recorded device and inode.
 */
#include "platform/rename_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/crash_state.h"
#include "platform/rename_noreplace.h"

namespace dos {
namespace {

int open_current_directory() {
#ifdef O_PATH
    return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    return ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

}  // namespace

RenameJournal::~RenameJournal() { give_back_all(); }

void RenameJournal::release(Entry& e) {
    crash::release_rename(e.slot);
    e.slot = -1;
}

bool RenameJournal::still_there(const Entry& e) {
    struct stat st {};
    return ::fstatat(e.dir.get(), e.current.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == e.device &&
           st.st_ino == e.inode;
}

void RenameJournal::renamed(const std::string& from, const std::string& to, UniqueFd lock) {
    struct stat st {};
    if (::lstat(to.c_str(), &st) != 0) return;
    // An entry for a file that has gone meanwhile (renamed or removed by someone else) is forgotten.
    std::erase_if(entries_, [&](Entry& e) {
        if (e.current != from && e.current != to && still_there(e)) return false;
        // The file being renamed again also stays, for the loop below to update: now found at
        // `to`, it has the identity recorded under `from`.
        if (e.current == from && e.device == st.st_dev && e.inode == st.st_ino) return false;
        release(e);
        return true;
    });
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->current != from) continue;
        release(*it);
        if (it->stored == to) {
            entries_.erase(it);  // given back
            return;
        }
        // The first stored name is kept: after A to B and B to C, a single rename from C to A
        // gives it back.
        it->current = to;
        if (lock) it->lock = std::move(lock);
        it->slot = crash::hold_rename(it->dir.get(), to.c_str(), it->stored.c_str(), it->device, it->inode);
        return;
    }
    Entry e{from, to, st.st_dev, st.st_ino, UniqueFd(open_current_directory()), std::move(lock)};
    if (e.dir) e.slot = crash::hold_rename(e.dir.get(), to.c_str(), from.c_str(), e.device, e.inode);
    entries_.push_back(std::move(e));
}

bool RenameJournal::holds(const std::string& file) const {
    for (const Entry& e : entries_)
        if (e.current == file && still_there(e)) return true;
    return false;
}

void RenameJournal::give_back_all() {
    // Newest first, so that names come free in time: after A to B and then C to A, the second file
    // must leave A before the first can return to it.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        release(*it);
        if (it->dir && still_there(*it))
            rename_noreplace(it->dir.get(), it->current.c_str(), it->dir.get(), it->stored.c_str());
    }
    entries_.clear();
}

namespace {

UniqueFd open_entry(const std::string& file) {
    // O_NONBLOCK keeps the open from hanging on a FIFO.
    return UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

}  // namespace

UniqueFd hold_for_run(const std::string& file) {
    UniqueFd fd = open_entry(file);
    if (fd && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) fd.reset();
    return fd;
}

bool held_by_a_run(const std::string& file) {
    const UniqueFd fd = open_entry(file);
    // A flock belongs to the open file, not the process, so even this run's own shared lock
    // refuses the exclusive one tried here.
    return fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

}  // namespace dos
