#pragma once
// The queue of platform-service events, one list per kind of service.
// Nothing in the desktop game feeds or empties it; scripts reach it by name.

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace com::tessary::event {

class EventMaster : public rt::Object {
public:
    static inline int TYPE_ADS = 1;
    static inline int TYPE_PURCHASES = 2;
    static inline int TYPE_GAMECENTER = 3;
    static inline int TYPE_KEYBOARD = 4;

    EventMaster();

    // A value that is no TessaryEvent is stored as null.
    void addAdEvent(const rt::Dynamic& e);
    void addPurchaseEvent(const rt::Dynamic& e);
    void addGameCenterEvent(const rt::Dynamic& e);
    void addKeyboardEvent(const rt::Dynamic& e);
    // Empties the lists in place: holders of a list see it empty.
    void clear();

    // Kind key to list of events, in arrival order.
    rt::MapPtr eventTable;

private:
    void add(int kind, const rt::Dynamic& e);
};

}  // namespace com::tessary::event
