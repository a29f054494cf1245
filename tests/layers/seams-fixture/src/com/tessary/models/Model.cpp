#include "com/tessary/engine/framework/FrameworkNode.h"
