/*
 * Turns blend mode names and loosely typed script values into integer codes, and registers those
 * codes with the runtime under a class name. A name is looked up by its position in a fixed table,
 * and a dynamic value is range-checked and falls back to normal. The two lookups fail differently:
 * an unknown name gives -1, which the dynamic lookup in turn maps to normal.
 */
#include "framework/display/BlendMode.h"

#include "runtime/ClassBuilder.h"

#include <array>
#include <string_view>

namespace fw {

namespace {
// The index of a name is the code `fromName` returns, so "add" gives 0 and "multiply" gives 9.
// Inserting or reordering entries changes the codes of those after them.
constexpr std::array<std::string_view, 15> kNames = {"add",      "alpha",  "darken",   "difference", "erase",  "hardlight", "invert",  "layer",
                                                     "lighten",  "multiply", "normal", "overlay",    "screen", "shader",    "subtract"};

// `staticConstant` below takes addresses as template arguments, so each code needs a variable with
// static storage.
int codeAdd = BlendMode::ADD, codeAlpha = BlendMode::ALPHA, codeDarken = BlendMode::DARKEN, codeDifference = BlendMode::DIFFERENCE,
    codeErase = BlendMode::ERASE, codeHardlight = BlendMode::HARDLIGHT, codeInvert = BlendMode::INVERT, codeLayer = BlendMode::LAYER,
    codeLighten = BlendMode::LIGHTEN, codeMultiply = BlendMode::MULTIPLY, codeNormal = BlendMode::NORMAL, codeOverlay = BlendMode::OVERLAY,
    codeScreen = BlendMode::SCREEN, codeShader = BlendMode::SHADER, codeSubtract = BlendMode::SUBTRACT;
}  // namespace

int BlendMode::fromName(const std::string& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<int>(i);
    }
    // The match is exact and case-sensitive: "Add" ends up here.
    return -1;
}

int BlendMode::codeOf(const rt::Dynamic& mode) {
    if (!mode.isNumeric()) return NORMAL;
    int code = mode.toInt();
    // Relies on SUBTRACT being the highest code; a mode numbered above it would come out as
    // NORMAL.
    return code >= 0 && code <= SUBTRACT ? code : NORMAL;
}

// The initializer runs the registration during static initialization, without an explicit call.
static const bool registered = rt::ClassBuilder<BlendMode>("openfl.display.BlendMode")
                                   .noConstructor()
                                   .staticConstant<&codeAdd>("ADD")
                                   .staticConstant<&codeAlpha>("ALPHA")
                                   .staticConstant<&codeDarken>("DARKEN")
                                   .staticConstant<&codeDifference>("DIFFERENCE")
                                   .staticConstant<&codeErase>("ERASE")
                                   .staticConstant<&codeHardlight>("HARDLIGHT")
                                   .staticConstant<&codeInvert>("INVERT")
                                   .staticConstant<&codeLayer>("LAYER")
                                   .staticConstant<&codeLighten>("LIGHTEN")
                                   .staticConstant<&codeMultiply>("MULTIPLY")
                                   .staticConstant<&codeNormal>("NORMAL")
                                   .staticConstant<&codeOverlay>("OVERLAY")
                                   .staticConstant<&codeScreen>("SCREEN")
                                   .staticConstant<&codeShader>("SHADER")
                                   .staticConstant<&codeSubtract>("SUBTRACT")
                                   .staticMethod<&BlendMode::fromName>("fromName")
                                   .done();

}  // namespace fw
