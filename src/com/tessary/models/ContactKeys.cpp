/*
 * Puts null checks before the key table: for a null contact, set does nothing, get answers -1 and
 * take answers false.
 */
#include "com/tessary/models/ContactKeys.h"

namespace com::tessary::models {

void ContactKeys::set(const b2Contact* contact, int key) {
    if (contact) keys_.set(contact, key);
}

int ContactKeys::get(const b2Contact* contact) const {
    const int* key = contact ? keys_.find(contact) : nullptr;
    return key ? *key : -1;
}

bool ContactKeys::take(const b2Contact* contact, int& key) { return contact && keys_.take(contact, key); }

}  // namespace com::tessary::models
