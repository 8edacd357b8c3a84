// A fresh stand-in PC for each test, driven by the headless front end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/child_program.h"
#include "platform/dos.h"
#include "platform/scripted/headless.h"
#include "platform/test_hooks.h"
#include "programs/scripted/fresh_start.h"
#include "support/scratch_dir.h"

class PcTest : public ::testing::Test {
protected:
    // Writes `attr` into every cell of the screen, with `ch` as the character.
    static void fill_screen(unsigned char ch, unsigned char attr) {
        unsigned char* cells = dos::screen_memory();
        for (int i = 0; i < dos::screen_bytes; i += 2) cells[i] = ch, cells[i + 1] = attr;
    }
    // Columns and rows count from 1 and a cell takes two bytes, character first: column 3 of row 2
    // is at (80 + 2) * 2 = 164.
    static unsigned char ch_at(int col, int row) { return dos::screen_memory()[((row - 1) * 80 + col - 1) * 2]; }
    static unsigned char attr_at(int col, int row) { return dos::screen_memory()[((row - 1) * 80 + col - 1) * 2 + 1]; }
    static std::string text_at(int col, int row, int length) {
        std::string s;
        for (int i = 0; i < length; ++i) s += static_cast<char>(ch_at(col + i, row));
        return s;
    }

    scripted::FreshStart fresh_;
    dos::HeadlessFrontEnd front_end_;
    // Members are destroyed in reverse order, so each scope must stay below the object it refers
    // to.
    dos::FrontEndScope attached_{front_end_};
    dos::ChildProgramRunner children_;
    dos::ProgramRunnerScope runner_{children_};
};

// Runs the test inside a new empty directory, removed afterwards.
using ScratchDir = support::InScratchDir;
