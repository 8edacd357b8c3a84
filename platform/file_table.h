// The DOS file handles inside the machine: each open handle's position and
// the block of the file read last. The table closes what is still open when
// the machine goes.
#pragma once

#include <map>
#include <vector>

#include "platform/test_hooks.h"

namespace dos {

// An open handle: its position, kept here so that a seek or a tell costs no
// system call, and the block of the file read last, so that the short reads
// of a record at a time mostly cost none either.
struct OpenFile {
    long position = 0;
    long block_start = -1;  // -1: no block read yet
    std::vector<char> block;
};

class FileTable {
public:
    FileTable() = default;
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    std::map<int, OpenFile> open;
    ReadObserver observer;
};

}  // namespace dos
