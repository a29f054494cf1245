/*
 * Merges a tree of description files into flat record lists while the constructor runs. stack()
 * goes down the "over" chain first, so the lowest description is read before those above it;
 * read() then takes one file's records, its scenes and, recursively, its includes. Paths named by
 * "scenes" and "include" go through resolve(), which keeps them inside base_, and every file
 * opened goes through load(), which refuses one already in seen_.
 */
#include "bkcontent/Description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace bkcontent {

namespace {

// Follows symbolic links in the part of the path that exists. If that fails, the path is only
// tidied as text, so a result is returned either way.
fs::path resolvedPath(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// Compares whole path components, not characters: "/a/b" holds "/a/b/c" but not "/a/bc". A folder
// counts as inside itself.
bool inside(const fs::path& folder, const fs::path& p) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
    (void)at;
    return end == folder.end();
}

}  // namespace

const std::vector<std::string>& Description::partKeys() {
    static const std::vector<std::string> keys = {"include", "groups", "collisions", "collisionShapes", "atlases",
                                                  "autotileFormats", "attributes", "behaviors", "actorTypes",
                                                  "sprites", "tilesets", "backgrounds", "fonts", "sounds", "scenes"};
    return keys;
}

const std::vector<std::string>& Description::mainKeys() {
    static const std::vector<std::string> keys = {"scales",       "config",    "configVariants",
                                                  "preloadPaths", "preloader", "over"};
    return keys;
}

Description::Description(Node main, std::string baseFolder, std::string mainPath) {
    // Marked before anything is read, so an include or "over" that leads back to the main file
    // fails instead of recursing.
    if (!mainPath.empty()) seen_.insert(resolvedPath(mainPath).string());
    stack(main, baseFolder);
}

void Description::stack(const Node& main, const std::string& folder) {
    if (main.isObject() && main.has("over")) {
        const Node entry = main.at("over");
        // This path does not go through resolve(), so the description underneath may lie
        // elsewhere: from folder "tests", "../game/main.json" gives "game/main.json", and "game"
        // becomes its folder.
        const std::string path = (fs::path(folder) / entry.asString()).lexically_normal().string();
        const Node under = load(entry, path);
        const std::string parent = fs::path(path).parent_path().string();
        stack(under, parent.empty() ? std::string(".") : parent);
    }
    // These steps follow the recursion because it sets base_ to the lower folder and must push the
    // lower file first. Only the lowest file finds the size at 1 and is read as Main.
    mains_.push_back(main);
    base_ = folder;
    read(main, folder, mains_.size() == 1 ? Role::Main : Role::Over);
}

const std::vector<Node>& Description::list(const std::string& key) const {
    static const std::vector<Node> none;
    auto it = lists_.find(key);
    return it == lists_.end() ? none : it->second;
}

std::vector<std::string> Description::resolve(const Node& entry, const std::string& folder, const std::string& what) {
    const std::string rel = entry.asString();
    // Refuses any ".." in the text, even within a name such as "a..b", before the disk is
    // consulted.
    if (rel.empty() || rel.find("..") != std::string::npos || rel[0] == '/')
        entry.fail(what + " files lie inside the description's folder: " + rel);
    // Resolved, so that a symbolic link cannot lead out of the folder either.
    const fs::path root = resolvedPath(base_);
    const fs::path target = resolvedPath(fs::path(folder) / rel);
    if (!inside(root, target)) entry.fail(what + " files lie inside the description's folder: " + rel);
    const std::string path = (fs::path(folder) / rel).lexically_normal().string();
    std::error_code ec;
    // Anything that is not a folder is returned as it is, even when it does not exist; load() then
    // reports that it cannot be read.
    if (!fs::is_directory(target, ec)) return {path};
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back((fs::path(path) / fs::relative(it->path(), target)).lexically_normal().string());
    if (ec) entry.fail("cannot read the folder " + rel + ": " + ec.message());
    // Folder iteration has no fixed order; sorting makes the record order the same on every run.
    std::sort(files.begin(), files.end());
    // A link within the folder may still point outside it, so each file found is checked again.
    for (const auto& f : files)
        if (!inside(root, resolvedPath(f))) entry.fail(what + " files lie inside the description's folder: " + f);
    return files;
}

Node Description::load(const Node& entry, const std::string& path) {
    const std::string key = resolvedPath(path).string();
    // The key is the resolved path, so two spellings of one file, or a link to it, count as the
    // same file. This also ends include cycles.
    if (!seen_.insert(key).second) entry.fail(path + " is named twice");
    std::ifstream in(path, std::ios::binary);
    if (!in) entry.fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return Node::parse(text.str(), path);
}

void Description::read(const Node& part, const std::string& folder, Role role) {
    if (!part.isObject()) part.fail("expected an object");
    for (const auto& key : part.keys()) {
        const auto& own = partKeys();
        if (std::find(own.begin(), own.end(), key) != own.end()) {
            part.use(key);
            continue;
        }
        const auto& top = mainKeys();
        if (std::find(top.begin(), top.end(), key) != top.end()) {
            if (role == Role::Part) part.failAt(key, "only the main description gives " + key);
            // The description underneath gives the configuration.
            if (role == Role::Over && key != "configVariants" && key != "over")
                part.failAt(key, "a description over another gives no " + key + " (the one under it does)");
            part.use(key);
        }
    }
    // Runs before any record is taken, so a misspelt key is reported first. The loop above has
    // marked each permitted key as used.
    part.close();
    for (const auto& key : partKeys()) {
        if (!part.has(key) || key == "include" || key == "scenes") continue;
        Node value = part.at(key);
        if (key == "attributes") {
            if (!value.isObject()) value.fail("expected an object of attribute name to initial value");
            for (const auto& name : value.keys()) {
                // One map serves all files, so a name repeated in another file is caught and the
                // message can name the file that gave it first.
                auto [it, fresh] = attributeFiles_.emplace(name, value.file());
                if (!fresh) value.failAt(name, "game attribute \"" + name + "\" is given twice (also in " + it->second + ")");
                attributes_.emplace_back(name, value.at(name));
            }
            continue;
        }
        // Creates the entry even when the list is empty, which is what makes has() true for it.
        auto& into = lists_[key];
        for (auto& n : value.elements()) into.push_back(std::move(n));
    }
    if (part.has("scenes"))
        for (const auto& s : part.at("scenes").elements()) {
            if (!s.isString()) {
                scenes_.push_back(s);
                continue;
            }
            // A folder entry yields one scene per file, in sorted order. These files are kept as
            // scenes and do not pass through read().
            for (const auto& path : resolve(s, folder, "scene")) scenes_.push_back(load(s, path));
        }
    if (part.has("include"))
        for (const auto& entry : part.at("include").elements())
            for (const auto& path : resolve(entry, folder, "included")) {
                Node sub = load(entry, path);
                // Paths in an included file are relative to that file's own folder, while the
                // limit remains base_.
                read(sub, fs::path(path).parent_path().string(), Role::Part);
            }
}

}  // namespace bkcontent
