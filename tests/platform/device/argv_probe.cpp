// Stands in for the desktop's link opener in the tests: writes each argument it was given after the
// first (the file to write) on a line of its own, so a test sees exactly what was started.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f)
        return 1;
    for (int i = 2; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}
