/*
 * Asks the operating system and SDL for facts about the running process, with a fallback value
 * when either gives none.
 */
#include "framework/system/System.h"

#include <SDL.h>
#include <cstdio>
#include <unistd.h>

namespace fw {

double System::totalMemory() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    // The second statm field counts pages, not bytes: 1000 resident pages of 4096 bytes give
    // 4096000.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

}  // namespace fw

namespace fw {

std::string System::programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "./";
    // SDL hands over ownership of the string, so it is copied before being freed.
    std::string folder = base;
    SDL_free(base);
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace fw
