/*
 * Index and value operations on the list's storage, in which an index out of range is absorbed
 * rather than reported; remove builds on indexOf and removeAt.
 */
#include "runtime/Array.h"

#include "runtime/ValueRelease.h"

namespace rt {

Array::~Array() {
    ValueRelease release;
    for (Dynamic& v : items_) release.take(v);
}

std::string Array::toString() const {
    std::string out = "[";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        out += items_[i].toString();
    }
    return out + "]";
}

Dynamic Array::get(int index) const {
    if (index < 0 || index >= length()) return Dynamic();
    return items_[static_cast<std::size_t>(index)];
}

void Array::set(int index, Dynamic value) {
    if (index < 0) return;
    // The slot must exist before the store: setting index 5 in a list of 2 leaves nulls at 2 to 4.
    if (index >= length()) items_.resize(static_cast<std::size_t>(index) + 1);
    items_[static_cast<std::size_t>(index)] = std::move(value);
}

Dynamic Array::pop() {
    if (items_.empty()) return Dynamic();
    // Moved out first, since pop_back destroys the element.
    Dynamic last = std::move(items_.back());
    items_.pop_back();
    return last;
}

void Array::insert(int index, Dynamic value) {
    // Counts back from the end, stopping at the front: with length 3, -1 inserts at 2 and -5 at 0.
    if (index < 0) index = std::max(0, length() + index);
    if (index > length()) index = length();
    items_.insert(items_.begin() + index, std::move(value));
}

void Array::removeAt(int index) {
    if (index < 0 || index >= length()) return;
    items_.erase(items_.begin() + index);
}

bool Array::remove(const Dynamic& value) {
    int i = indexOf(value);
    if (i < 0) return false;
    removeAt(i);
    return true;
}

int Array::indexOf(const Dynamic& value) const {
    for (int i = 0; i < length(); ++i)
        if (items_[static_cast<std::size_t>(i)] == value) return i;
    return -1;
}

}  // namespace rt
