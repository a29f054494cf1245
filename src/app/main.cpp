// Process entry. Start-up grows here as the engine's pieces land.
#include "runtime/ClassRegistry.h"

#include <cstdio>

int main() {
    std::printf("Bramblekeep: %zu classes registered; the engine cannot run a scene yet.\n",
                rt::ClassRegistry::instance().classNames().size());
    return 0;
}
