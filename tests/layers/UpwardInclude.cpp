// Compiled as a framework file: the engine is a layer above, so its header
// must not be found (the layers test expects this file not to build).
#include "com/tessary/Engine.h"
