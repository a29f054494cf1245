#pragma once
// A fault in a content description: the file, the place in it (a path such
// as "scenes[0].actors[2].type") and what is wrong, all in the message.

#include <stdexcept>
#include <string>

namespace bkcontent {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& where, const std::string& what);

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }

private:
    std::string file_;
    std::string where_;
};

}  // namespace bkcontent
