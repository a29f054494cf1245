#pragma once
// The keys of the contacts that touch, by contact, in a table that keeps its
// storage, so contacts beginning and ending in steady play allocate nothing.

#include "runtime/OpenHashMap.h"

#include <cstddef>

class b2Contact;

namespace com::tessary::models {

class ContactKeys {
public:
    // Sets or replaces the contact's key.
    void set(const b2Contact* contact, int key);
    // The contact's key, -1 while it has none.
    int get(const b2Contact* contact) const;
    // Removes the contact's key into `key`; false when it had none.
    bool take(const b2Contact* contact, int& key);

    std::size_t size() const { return keys_.size(); }

private:
    rt::OpenHashMap<const b2Contact*, int> keys_{32};
};

}  // namespace com::tessary::models
