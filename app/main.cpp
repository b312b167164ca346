// Otopark: the game in a window, or headless for tests and scripts (see runner.h for the options).
#include "app/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return oto::runMain(args);
}
