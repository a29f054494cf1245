#pragma once
// The contact bookkeeping of a scene's world: keys every contact that
// begins touching, files it with the actors it joins (or tells a region
// who came in), and undoes that when the contact ends.
//
// Box2D keeps no user data on a contact, so the keys live in a side table
// from contact to key; Box2D reuses contact memory, so an entry goes when
// its contact ends. Box2D also ends contacts itself when fixtures or bodies
// go or are switched off, after the engine may have ended them by hand:
// ending a contact without a key does nothing.

#include "com/tessary/models/ContactKeys.h"
#include "runtime/Object.h"

#include <box2d/box2d.h>

namespace com::tessary::models {

class B2ContactListener final : public rt::Object, public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { beginContact(contact); }
    void EndContact(b2Contact* contact) override { endContact(contact); }

    void beginContact(b2Contact* contact);
    void endContact(b2Contact* contact);
    // The contact's key, -1 while it has none.
    int keyOf(const b2Contact* contact) const;

    // The next key; never reset, so keys are unique for the run.
    static inline int KEY_LOCK = 0;

private:
    ContactKeys keys_;
};

}  // namespace com::tessary::models
