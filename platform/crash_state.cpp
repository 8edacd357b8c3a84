/*
 * Holds, in one static object, what a signal handler needs: the first termination signal, the
 * running child with its terminal, and a fixed table of renames to undo. Normal code fills a slot
 * with hold_rename and frees it with release_rename; undo_renames_now walks the held slots and
 * gives the stored names back. The table uses fixed arrays, so no step here allocates memory.
 */
#include "platform/crash_state.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/program.h"
#include "platform/rename_noreplace.h"

namespace dos {
namespace {

struct HeldRename {
    volatile std::sig_atomic_t held = 0;
    volatile std::sig_atomic_t dir = -1;
    dev_t device = 0;
    ino_t inode = 0;
    char current[NAME_MAX + 1] = {};
    char stored[NAME_MAX + 1] = {};
};

struct CrashState {
    volatile std::sig_atomic_t pending_signal = 0;
    volatile std::sig_atomic_t child = 0;
    volatile std::sig_atomic_t child_tty = -1;
    HeldRename renames[crash::rename_slots];
};

CrashState state;

bool fits(const char* name) { return std::strlen(name) <= NAME_MAX; }

}  // namespace

void request_termination(int signal_number) {
    // The first signal wins; later ones are ignored until clear_termination.
    if (state.pending_signal == 0) state.pending_signal = signal_number;
}
int termination_signal() { return state.pending_signal; }
void clear_termination() { state.pending_signal = 0; }

namespace crash {

void set_child(pid_t pid) { state.child = pid; }
pid_t child() { return state.child; }
void set_child_terminal(int tty) { state.child_tty = tty; }
int child_terminal() { return state.child_tty; }

// The descriptor `dir` is kept as a number, not duplicated, so it must stay open while the slot is
// held. A name longer than NAME_MAX gives -1, as a full table does.
int hold_rename(int dir, const char* current, const char* stored, dev_t device, ino_t inode) {
    if (!fits(current) || !fits(stored)) return -1;
    for (int slot = 0; slot < rename_slots; ++slot) {
        HeldRename& r = state.renames[slot];
        if (r.held) continue;
        std::memcpy(r.current, current, std::strlen(current) + 1);
        std::memcpy(r.stored, stored, std::strlen(stored) + 1);
        r.dir = dir;
        r.device = device;
        r.inode = inode;
        std::atomic_signal_fence(std::memory_order_release);  // all of it is there before a handler sees it held
        r.held = 1;
        return slot;
    }
    return -1;
}

void release_rename(int slot) {
    if (slot >= 0 && slot < rename_slots) state.renames[slot].held = 0;
}

void forget_all() {
    state.child = 0;
    state.child_tty = -1;
    for (HeldRename& r : state.renames) r.held = 0;
}

void undo_renames_now() {
    for (HeldRename& r : state.renames) {
        if (!r.held) continue;
        // Released before the work, so a handler that interrupts this loop and runs it again does
        // not take the same slot twice.
        r.held = 0;
        std::atomic_signal_fence(std::memory_order_acquire);
        // A file that took the name after this run's had gone is someone else's.
        struct stat st {};
        if (::fstatat(r.dir, r.current, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != r.device || st.st_ino != r.inode)
            continue;
        rename_noreplace(r.dir, r.current, r.dir, r.stored);
    }
}

}  // namespace crash
}  // namespace dos
