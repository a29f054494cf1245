/*
 * Lets a tile be created by name from loosely typed arguments, and its fields be reached by name
 * afterwards.
 */
#include "framework/display/Tile.h"

#include "runtime/ClassBuilder.h"

namespace fw {

// Only the scales are tested for null, since their default is 1: a null scaleX gives 1, while a
// given 0 stays 0. alpha and visible are not arguments, so they start at 1 and true.
Tile::Tile(const rt::Dynamic& id, const rt::Dynamic& x, const rt::Dynamic& y, const rt::Dynamic& scaleX, const rt::Dynamic& scaleY,
           const rt::Dynamic& rotation)
    : Tile(id.toInt(), x.toFloat(), y.toFloat(), scaleX.isNull() ? 1 : scaleX.toFloat(), scaleY.isNull() ? 1 : scaleY.toFloat(), rotation.toFloat()) {}

static const bool registered = rt::ClassBuilder<Tile>("openfl.display.Tile")
                                   .constructor<rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic, rt::Dynamic>()
                                   .field<&Tile::id>("id")
                                   .field<&Tile::x>("x")
                                   .field<&Tile::y>("y")
                                   .field<&Tile::scaleX>("scaleX")
                                   .field<&Tile::scaleY>("scaleY")
                                   .field<&Tile::rotation>("rotation")
                                   .field<&Tile::alpha>("alpha")
                                   .field<&Tile::visible>("visible")
                                   .done();

}  // namespace fw
