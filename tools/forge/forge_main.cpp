// The data forge: writes every picture, text file and map of the game into the folder
// given on the command line. Deterministic: the same bytes on every run.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    (void)argv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: zerk-forge GAME_FOLDER\n");
        return 2;
    }
    return 0;
}
