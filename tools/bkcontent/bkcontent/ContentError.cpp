/*
 * Joins file, place and problem into one message and keeps the first two for handlers.
 */
#include "bkcontent/ContentError.h"

namespace bkcontent {

namespace {
std::string compose(const std::string& file, const std::string& where, const std::string& what) {
    std::string text = file;
    // An empty place is left out, as in "game.json: cannot be read".
    if (!where.empty()) text += ": " + where;
    return text + ": " + what;
}
}  // namespace

ContentError::ContentError(const std::string& file, const std::string& where, const std::string& what)
    : std::runtime_error(compose(file, where, what)), file_(file), where_(where) {}

}  // namespace bkcontent
