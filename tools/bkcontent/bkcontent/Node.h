#pragma once
// One value of a description with the file it came from and its path in
// that file, so every fault names both. Objects are read key by key and
// then closed: a key nobody asked for is a wrong field name.

#include "bkcontent/ContentError.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bkcontent {

class Node {
public:
    Node(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* value, std::string file, std::string path);
    // Parses text; a syntax error names the file.
    static Node parse(const std::string& text, const std::string& file);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& json() const { return *value_; }

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }
    bool isNumber() const { return value_->is_number(); }
    bool has(const std::string& key) const;
    // The member; a missing one is an error naming it.
    Node at(const std::string& key) const;
    Node at(std::size_t index) const;
    std::size_t size() const;
    std::vector<Node> elements() const;
    // Keys of an object in file order.
    std::vector<std::string> keys() const;

    int asInt() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // "#rrggbb" or a number.
    std::uint32_t asColor() const;

    int intOr(const std::string& key, int fallback) const;
    double doubleOr(const std::string& key, double fallback) const;
    bool boolOr(const std::string& key, bool fallback) const;
    std::string stringOr(const std::string& key, const std::string& fallback) const;

    // Marks keys as read; close() then reports the first unread one.
    void use(const std::string& key) const;
    void close() const;

    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void failAt(const std::string& key, const std::string& what) const;
    std::string child(const std::string& key) const;

private:
    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    std::shared_ptr<std::set<std::string>> used_;
};

}  // namespace bkcontent
