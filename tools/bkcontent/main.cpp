// bkcontent DESCRIPTION.json OUTPUT-FOLDER: writes the game folder the
// program runs from (data files, images, sounds, fonts, manifest, config).
#include "bkcontent/ContentTool.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bkcontent DESCRIPTION.json OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        bkcontent::ContentTool::buildFile(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bkcontent: %s\n", e.what());
        return 1;
    }
    return 0;
}
