/*
 * Wraps a parsed JSON value with its file and its path, so that a failed read can say where it
 * happened. at() steps down to child nodes and the as...() methods convert with type checks. Each
 * node also records which of its keys were read; close() compares that record with the object and
 * fails on the first key left over, so it must be called after the reads.
 */
#include "bkcontent/Node.h"

#include <cmath>

namespace bkcontent {

// Copies of a node share the used-key set through the pointer, but each at() call builds a node
// with a new, empty set. Reads must therefore go through the same node, or a copy of it, that is
// later closed.
Node::Node(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* value, std::string file, std::string path)
    : root_(std::move(root)), value_(value), file_(std::move(file)), path_(std::move(path)),
      used_(std::make_shared<std::set<std::string>>()) {}

Node Node::parse(const std::string& text, const std::string& file) {
    std::shared_ptr<nlohmann::json> doc;
    try {
        doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
    }
    // Taken before the call, since doc is moved in the same argument list. The value pointer stays
    // valid because each node holds a share of the root.
    const nlohmann::json* value = doc.get();
    return Node(std::move(doc), value, file, "");
}

std::string Node::child(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

void Node::fail(const std::string& what) const { throw ContentError(file_, path_, what); }
void Node::failAt(const std::string& key, const std::string& what) const { throw ContentError(file_, child(key), what); }

// Does not mark the key as used, so a key that is only tested still fails close().
bool Node::has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

Node Node::at(const std::string& key) const {
    if (!value_->is_object()) fail("expected an object");
    auto it = value_->find(key);
    if (it == value_->end()) failAt(key, "missing");
    used_->insert(key);
    return Node(root_, &*it, file_, child(key));
}

Node Node::at(std::size_t index) const {
    if (!value_->is_array()) fail("expected a list");
    if (index >= value_->size()) fail("has no element " + std::to_string(index));
    return Node(root_, &(*value_)[index], file_, path_ + "[" + std::to_string(index) + "]");
}

std::size_t Node::size() const {
    if (!value_->is_array() && !value_->is_object()) fail("expected a list");
    return value_->size();
}

std::vector<Node> Node::elements() const {
    if (!value_->is_array()) fail("expected a list");
    std::vector<Node> out;
    for (std::size_t i = 0; i < value_->size(); ++i) out.push_back(at(i));
    return out;
}

std::vector<std::string> Node::keys() const {
    if (!value_->is_object()) fail("expected an object");
    std::vector<std::string> out;
    // The library's default object is sorted by key, so this is name order, not the order in the
    // file.
    for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
    return out;
}

int Node::asInt() const {
    if (value_->is_number_integer()) {
        auto v = value_->get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) fail("integer out of range");
        return static_cast<int>(v);
    }
    if (value_->is_number_float()) {
        double d = value_->get<double>();
        // Accepts a float with no fraction: 3.0 gives 3 and 1e3 gives 1000, while 3.5 falls
        // through to the failure. The bound is checked before the cast, which would be undefined
        // for a value too large for int.
        if (d == std::floor(d) && std::fabs(d) < 2147483648.0) return static_cast<int>(d);
    }
    if (value_->is_boolean()) fail("expected an integer, found a boolean");
    fail("expected an integer");
}

double Node::asDouble() const {
    if (!value_->is_number()) fail("expected a number");
    return value_->get<double>();
}

bool Node::asBool() const {
    if (!value_->is_boolean()) fail("expected true or false");
    return value_->get<bool>();
}

std::string Node::asString() const {
    if (!value_->is_string()) fail("expected a text");
    return value_->get<std::string>();
}

std::uint32_t Node::asColor() const {
    if (value_->is_number_integer()) return static_cast<std::uint32_t>(value_->get<std::int64_t>());
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        if (s.size() == 7 && s[0] == '#') {
            std::uint32_t v = 0;
            for (std::size_t i = 1; i < 7; ++i) {
                char c = s[i];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) fail("expected a colour \"#rrggbb\"");
                // Each digit shifts the earlier ones up by four bits, so "#ff8000" ends as
                // 0xff8000, with red in the highest of the three bytes.
                v = v * 16 + static_cast<std::uint32_t>(d);
            }
            return v;
        }
    }
    fail("expected a colour \"#rrggbb\"");
}

// The fallback covers only a missing key; a key that is present with the wrong type, null
// included, still fails.
int Node::intOr(const std::string& key, int fallback) const { return has(key) ? at(key).asInt() : fallback; }
double Node::doubleOr(const std::string& key, double fallback) const { return has(key) ? at(key).asDouble() : fallback; }
bool Node::boolOr(const std::string& key, bool fallback) const { return has(key) ? at(key).asBool() : fallback; }
std::string Node::stringOr(const std::string& key, const std::string& fallback) const {
    return has(key) ? at(key).asString() : fallback;
}

// Marks a key as known without reading it, for callers that handle it elsewhere.
void Node::use(const std::string& key) const { used_->insert(key); }

void Node::close() const {
    // Checks this level only, since nested objects have their own sets. A value that is not an
    // object passes.
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        if (!used_->count(it.key())) failAt(it.key(), "unknown field");
}

}  // namespace bkcontent
