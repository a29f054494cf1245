#pragma once
// A growable list of dynamic values, shared by reference.

#include "runtime/Object.h"

#include <initializer_list>
#include <vector>

namespace rt {

class Array final : public Object {
public:
    Array() = default;
    Array(std::initializer_list<Dynamic> items) : items_(items) {}
    explicit Array(std::vector<Dynamic> items) : items_(std::move(items)) {}
    Array(const Array&) = default;
    Array& operator=(const Array&) = default;
    // Nested containers are freed one after another, not one inside another.
    ~Array() override;

    static ArrayPtr make() { return std::make_shared<Array>(); }
    static ArrayPtr of(std::initializer_list<Dynamic> items) { return std::make_shared<Array>(items); }

    Dynamic::Kind kind() const override { return Dynamic::Kind::Array; }
    std::string toString() const override;

    int length() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // Past the end (or before the start) reads null.
    Dynamic get(int index) const;
    // Past the end grows the list with nulls; a negative index does nothing.
    void set(int index, Dynamic value);
    void push(Dynamic value) { items_.push_back(std::move(value)); }
    Dynamic pop();
    void insert(int index, Dynamic value);
    void removeAt(int index);
    // Removes the first element equal to the value; reports whether one went.
    bool remove(const Dynamic& value);
    int indexOf(const Dynamic& value) const;
    void clear() { items_.clear(); }

    std::vector<Dynamic>& items() { return items_; }
    const std::vector<Dynamic>& items() const { return items_; }

    // The storage of the argument list a walk of this list calls its
    // listeners with, kept empty between walks so that steady walks
    // allocate nothing. A walk inside a walk of the same list finds none and
    // makes its own.
    std::vector<Dynamic> takeWalkArguments() { return std::move(walkArguments_); }
    void keepWalkArguments(std::vector<Dynamic>&& storage) {
        storage.clear();
        walkArguments_ = std::move(storage);
    }

private:
    std::vector<Dynamic> items_;
    std::vector<Dynamic> walkArguments_;
};

}  // namespace rt
