// Compiled as a framework file: the run-time is a layer below, so this builds,
// which shows the upward probe fails for its include alone.
#include "framework/events/Event.h"
#include "runtime/Dynamic.h"
