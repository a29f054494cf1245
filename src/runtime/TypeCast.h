#pragma once
// A dynamic_cast that remembers, per dynamic type, where the wanted class
// lies in it. A cast across the class tree (an object to a seam beside its
// class, a seam to the display object) walks the type's bases every time,
// hundreds of instructions, and the hot paths cast the same few types over
// and over. A whole object's layout follows from its type, so the answer
// found once holds for every object of that type. An object still being
// made or already being destroyed may have another layout under the same
// type (its virtual bases elsewhere): cast only whole objects, those a
// shared pointer holds, or classes without virtual bases.

#include "runtime/Dynamic.h"

#include <cstddef>
#include <memory>
#include <typeinfo>

namespace rt {

class TypeCast {
public:
    TypeCast() = delete;

    // `from` as a T, null when it is none (or null).
    template <class T, class S>
    static T* cast(S* from) {
        if (!from) return nullptr;
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool found = false;
        };
        constexpr unsigned SLOTS = 4;
        thread_local Entry entries[SLOTS];
        thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*from);
        auto* bytes = reinterpret_cast<const char*>(from);
        for (const Entry& e : entries)
            if (e.type == type) return e.found ? reinterpret_cast<T*>(const_cast<char*>(bytes + e.offset)) : nullptr;
        T* to = dynamic_cast<T*>(from);
        Entry& slot = entries[next++ % SLOTS];
        slot.type = type;
        slot.found = to != nullptr;
        slot.offset = to ? reinterpret_cast<const char*>(to) - bytes : 0;
        return to;
    }

    // The same for a shared pointer; the result shares its ownership.
    template <class T, class S>
    static std::shared_ptr<T> cast(const std::shared_ptr<S>& from) {
        T* to = cast<T>(from.get());
        return to ? std::shared_ptr<T>(from, to) : nullptr;
    }

    // A value's reference as a T, as Dynamic::as gives it: a value holds
    // its object whole.
    template <class T>
    static std::shared_ptr<T> of(const Dynamic& value) {
        return value.isObject() ? cast<T>(value.objectValue()) : nullptr;
    }
};

}  // namespace rt
