#pragma once
// A script's handler for the platform-service events of one kind and code.
// Nothing in the desktop game produces such events, so nothing calls it on
// its own; scripts register it and may deliver by name.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <memory>

namespace com::tessary::event {

class EventMaster;

class NativeListener : public rt::Object {
public:
    NativeListener() = default;
    NativeListener(int metaType, int type, rt::Dynamic fn) : metaType(metaType), type(type), fn(std::move(fn)) {}

    // Calls `fn` for every queued event of this kind and code, in queue
    // order: advertising events with no argument, the others with the
    // event's text. The queue keeps the events.
    void checkEvents(const std::shared_ptr<EventMaster>& master);

    // An EventMaster kind: TYPE_ADS, TYPE_GAMECENTER or TYPE_KEYBOARD.
    int metaType = 0;
    // The TessaryEvent code waited for.
    int type = 0;
    rt::Dynamic fn;
};

}  // namespace com::tessary::event
