/*
 * Passes the command line to run_png2pic and returns its exit status.
 */
#include <iostream>

#include "tools/picture/png2pic.h"

int main(int argc, char** argv) {
    return picture::run_png2pic(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
