/*
 * Keeps the fields as name and value pairs in one vector, and each lookup by name scans it from
 * the front, so its cost grows with the number of fields. Names stay unique because the
 * constructor and setFieldByName write through setField, the one place that appends.
 */
#include "runtime/Record.h"

#include "runtime/Array.h"
#include "runtime/ValueRelease.h"

namespace rt {

Record::~Record() {
    // Must outlive the loop: what take collects is freed when the outermost release on this thread
    // is destroyed, not inside the loop.
    ValueRelease release;
    for (auto& field : fields_) release.take(field.second);
}

Record::Record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    // A repeated name overwrites: {a, 1}, {b, 2}, {a, 3} leaves a = 3, still ahead of b.
    for (const auto& [name, value] : fields) setField(name, value);
}

std::string Record::toString() const {
    std::string out = "{";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        out += i ? ", " : " ";
        out += fields_[i].first + " : " + fields_[i].second.toString();
    }
    // No fields give "{}"; one field a holding 1 gives "{ a : 1 }".
    return out + (fields_.empty() ? "}" : " }");
}

bool Record::hasField(const std::string& name) const {
    for (const auto& f : fields_)
        if (f.first == name) return true;
    return false;
}

Dynamic Record::field(const std::string& name) const {
    for (const auto& f : fields_)
        if (f.first == name) return f.second;
    return Dynamic();
}

void Record::setField(const std::string& name, Dynamic value) {
    for (auto& f : fields_) {
        if (f.first == name) {
            f.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(name, std::move(value));
}

bool Record::deleteField(const std::string& name) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (it->first == name) {
            // Erasing invalidates the iterator, so the loop must end here; later fields move up
            // and keep their order.
            fields_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Record::fields() const {
    std::vector<std::string> out;
    out.reserve(fields_.size());
    for (const auto& f : fields_) out.push_back(f.first);
    return out;
}

Dynamic Record::getFieldByName(const std::string& name, bool) {
    return field(name);
}

Dynamic Record::setFieldByName(const std::string& name, const Dynamic& value) {
    setField(name, value);
    return value;
}

void Record::listFieldNames(Array& out) const {
    for (const auto& f : fields_) out.push(f.first);
}

}  // namespace rt
