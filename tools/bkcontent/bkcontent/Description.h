#pragma once
// A game description made of several files: the main file, the files and
// folders its "include" lists name (and theirs), and the scene files their
// "scenes" lists name. The record lists of every file are read as one list
// each, in the order the files are named; each record keeps its own file,
// so a fault names the file it is in. Every file lies inside the main
// file's folder and is read once. A main file may lie "over" another
// description (a test game made of the game and a few more scenes): that
// one is read first, with its own folder, and gives the configuration;
// the file over it adds records and configuration variants.

#include "bkcontent/Node.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bkcontent {

class Description {
public:
    // main is the parsed main file; baseFolder the folder that it and every
    // file it names lie in.
    Description(Node main, std::string baseFolder, std::string mainPath = "");

    // The main file that gives the configuration (the lowest of a stack).
    const Node& main() const { return mains_.front(); }
    // Every main file, the lowest first.
    const std::vector<Node>& mains() const { return mains_; }
    // True when any file gives the list (an empty one counts).
    bool has(const std::string& key) const { return lists_.count(key) > 0; }
    // The records of a list key from every file.
    const std::vector<Node>& list(const std::string& key) const;
    // Game attributes from every file, by name with their value.
    const std::vector<std::pair<std::string, Node>>& attributes() const { return attributes_; }
    // Every scene: objects given in place and the content of scene files.
    const std::vector<Node>& scenes() const { return scenes_; }

    // The keys a part may hold; the main file may also hold these.
    static const std::vector<std::string>& partKeys();
    static const std::vector<std::string>& mainKeys();

private:
    enum class Role { Part, Main, Over };
    // A main file and, first, the description it lies over.
    void stack(const Node& main, const std::string& folder);
    void read(const Node& part, const std::string& folder, Role role);
    // Files named by an entry (a file, or every .json file of a folder, in
    // name order), each checked to lie inside the base folder.
    std::vector<std::string> resolve(const Node& entry, const std::string& folder, const std::string& what);
    Node load(const Node& entry, const std::string& path);

    std::vector<Node> mains_;
    // The folder the files being read lie in (that of their main file).
    std::string base_;
    std::set<std::string> seen_;
    std::map<std::string, std::vector<Node>> lists_;
    std::vector<std::pair<std::string, Node>> attributes_;
    std::map<std::string, std::string> attributeFiles_;
    std::vector<Node> scenes_;
};

}  // namespace bkcontent
