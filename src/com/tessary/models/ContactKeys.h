#pragma once
// The keys of the contacts that touch, by contact: an open-addressing table
// (linear probing, at most half full) that keeps its storage, so contacts
// beginning and ending in steady play allocate nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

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

    std::size_t size() const { return used_; }

private:
    struct Slot {
        const b2Contact* contact = nullptr;  // null: free
        int key = 0;
    };

    std::size_t home(const b2Contact* contact) const;
    // The contact's slot, or the free slot where it would go.
    std::size_t probe(const b2Contact* contact) const;
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    int shift_ = 64;
};

}  // namespace com::tessary::models
