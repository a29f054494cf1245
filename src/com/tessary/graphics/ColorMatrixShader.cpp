#include "com/tessary/graphics/ColorMatrixShader.h"

#include "runtime/ClassBuilder.h"

namespace com::tessary::graphics {

namespace {

// The colour-transform inputs are declared for the framework's sake and
// not read.
const char* const VERTEX =
    "attribute float alpha;\n"
    "attribute vec4 colorMultipliers;\n"
    "attribute vec4 colorOffsets;\n"
    "attribute vec4 openfl_Position;\n"
    "attribute vec2 openfl_TexCoord;\n"
    "varying float vAlpha;\n"
    "varying vec2 openfl_vTexCoord;\n"
    "uniform mat4 openfl_Matrix;\n"
    "uniform bool openfl_HasColorTransform;\n"
    "void main(void) {\n"
    "\tvAlpha = alpha;\n"
    "\topenfl_vTexCoord = openfl_TexCoord;\n"
    "\tgl_Position = openfl_Matrix * openfl_Position;\n"
    "}\n";

// Texels are premultiplied: the matrix works on straight colour, and the
// result is premultiplied again. GL clamps what is written.
const char* const FRAGMENT =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying float vAlpha;\n"
    "varying vec2 openfl_vTexCoord;\n"
    "uniform sampler2D texture0;\n"
    "uniform mat4 uMultipliers;\n"
    "uniform vec4 uOffsets;\n"
    "void main(void) {\n"
    "\tvec4 s = texture2D(texture0, openfl_vTexCoord);\n"
    "\tif (s.a == 0.0) {\n"
    "\t\tgl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);\n"
    "\t} else {\n"
    "\t\tvec4 u = vec4(s.rgb / s.a, s.a);\n"
    "\t\tvec4 v = uOffsets + u * uMultipliers;\n"
    "\t\tgl_FragColor = vec4(v.rgb * v.a * vAlpha, v.a * vAlpha);\n"
    "\t}\n"
    "}\n";

double valueAt(const rt::Array& m, int i) { return i < m.length() ? m.get(i).toFloat() : 0.0; }

// Keeps `list` at `n` numbers, so a list a script put there is written in
// place as far as it goes.
void fit(rt::ArrayPtr& list, int n) {
    if (!list) list = std::make_shared<rt::Array>();
    while (list->length() < n) list->push(0.0);
}

}  // namespace

ColorMatrixShader::ColorMatrixShader() {
    set_glFragmentSource(FRAGMENT);
    set_glVertexSource(VERTEX);
}

void ColorMatrixShader::init(const rt::ArrayPtr& matrix) {
    auto multipliers = uMultipliers();
    auto offsets = uOffsets();
    // Only a shader without a matrix gets the identity; a loaded one keeps
    // its matrix through init(null).
    if (!multipliers->value) {
        multipliers->value = rt::Array::of({1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
        offsets->value = rt::Array::of({0.0, 0.0, 0.0, 0.0});
    }
    if (!matrix) return;
    fit(multipliers->value, 16);
    fit(offsets->value, 4);
    // Row k of the colour matrix: four multipliers then its offset (0..255).
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) multipliers->value->set(row * 4 + col, valueAt(*matrix, row * 5 + col));
        offsets->value->set(row, valueAt(*matrix, row * 5 + 4) / 255.0);
    }
}

namespace {

rt::Dynamic getParameter(const ColorMatrixShader& s, const char* name) {
    auto p = s.parameter(name);
    return p ? rt::Dynamic(p) : rt::Dynamic();
}

// Writing a parameter by name takes over the value of the one given (or a
// list of numbers as the value).
rt::Dynamic setParameter(ColorMatrixShader& s, const char* name, const rt::Dynamic& v) {
    auto p = s.parameter(name);
    if (!p) return {};
    if (auto other = v.as<fw::ShaderParameter>()) {
        p->value = other->value;
    } else {
        p->value = v.as<rt::Array>();
    }
    return rt::Dynamic(p);
}

const bool registered =
    rt::ClassBuilder<ColorMatrixShader>("com.tessary.graphics.ColorMatrixShader", "openfl.display.DisplayObjectShader")
        .fieldAdapter(
            "uMultipliers", rt::FieldType::Object,
            [](rt::Object& self) { return getParameter(static_cast<ColorMatrixShader&>(self), "uMultipliers"); },
            [](rt::Object& self, const rt::Dynamic& v) { return setParameter(static_cast<ColorMatrixShader&>(self), "uMultipliers", v); })
        .fieldAdapter(
            "uOffsets", rt::FieldType::Object, [](rt::Object& self) { return getParameter(static_cast<ColorMatrixShader&>(self), "uOffsets"); },
            [](rt::Object& self, const rt::Dynamic& v) { return setParameter(static_cast<ColorMatrixShader&>(self), "uOffsets", v); })
        .method<&ColorMatrixShader::init>("init")
        .done();

}  // namespace

}  // namespace com::tessary::graphics
