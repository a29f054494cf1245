/*
 * Looks up display-list blend codes by name in one table, built when the program's statics are
 * initialised and also open to scripts as a static field.
 */
#include "com/tessary/graphics/BlendModes.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Map.h"

namespace com::tessary::graphics {

namespace {
rt::MapPtr makeMap() {
    auto map = rt::Map::make();
    const std::pair<const char*, int> entries[] = {{"add", 0},      {"alpha", 1},    {"darken", 2},  {"difference", 3}, {"erase", 4},
                                                   {"hardlight", 5}, {"invert", 6},   {"lighten", 8}, {"multiply", 9},   {"normal", 10},
                                                   {"overlay", 11},  {"screen", 12},  {"subtract", 14}};
    for (const auto& [name, code] : entries) map->set(std::string(name), code);
    return map;
}
}  // namespace

rt::MapPtr BlendModes::stringBlendMap = makeMap();

// "multiply" gives 9, while "Multiply" gives null.
rt::Dynamic BlendModes::get(const std::string& name) {
    // Scripts can write the field, so the table itself may be null; each name then counts as
    // unknown.
    if (!stringBlendMap) return {};
    return stringBlendMap->get(name);
}

namespace {
const bool registered = rt::ClassBuilder<BlendModes>("com.tessary.graphics.BlendModes")
                            .noConstructor()
                            .staticField<&BlendModes::stringBlendMap>("stringBlendMap")
                            .staticMethod<&BlendModes::get>("get")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics
