// A picture program for tests: notes that it ran in RAN.LOG, under the name it was started by.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::FILE* log = std::fopen("RAN.LOG", "a")) {
        std::fprintf(log, "%s\n", argc > 0 ? argv[0] : "?");
        std::fclose(log);
    }
    const char* code = std::getenv("FAKE_PICTURE_STATUS");
    return code ? std::atoi(code) : 0;
}
