/*
 * Adds moving noise to the picture, computed per pixel from a sine hash and gradient interpolation
 * without a noise texture. The shader's main turns the coordinates, scales them to noise cells,
 * samples the noise once, or three times in colour, and damps it by the pixel's luminance. The
 * constructor builds the pass and then sets every parameter through the setters, which only write
 * uniforms.
 */
#include "com/tessary/graphics/shaders/GrainShader.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"

namespace com::tessary::graphics::shaders {

namespace {
// rnm maps a point to four values from -1 to 1; adding uTime makes them change over time. noise3
// takes the cell from floor and the place in it from fract: x = 3.7 gives cell 3, stored as 3.5 /
// 256, and place 0.7. It then blends eight corner gradients along x, y and z. fade has zero slope
// at 0 and 1, so cells join smoothly; fade(0.5) is 0.5. rot multiplies x by the aspect ratio
// before turning about the centre and divides afterwards, so the turn does not stretch the noise.
const char* const DECLARATIONS =
    "uniform float uTime;\n"
    "uniform vec2 uResolution;\n"
    "uniform float grainamount;\n"
    "uniform float coloramount;\n"
    "uniform float grainsize;\n"
    "uniform float lumamount;\n"
    "uniform float colored;\n"
    "const float permTexUnit = 1.0 / 256.0;\n"
    "const float permTexUnitHalf = 0.5 / 256.0;\n"
    "vec4 rnm(vec2 p) {\n"
    "\tfloat n = sin(dot(p + vec2(uTime, uTime), vec2(12.9898, 78.233))) * 43758.5453;\n"
    "\treturn vec4(fract(n), fract(n * 1.2154), fract(n * 1.3453), fract(n * 1.3647)) * 2.0 - 1.0;\n"
    "}\n"
    "float fade(float t) {\n"
    "\treturn t * t * t * (t * (t * 6.0 - 15.0) + 10.0);\n"
    "}\n"
    "float corner(float perm, float z, vec3 f, vec3 offset) {\n"
    "\tvec3 g = rnm(vec2(perm, z + offset.z * permTexUnit)).xyz * 4.0 - 1.0;\n"
    "\treturn dot(g, f - offset);\n"
    "}\n"
    "float noise3(vec3 p) {\n"
    "\tvec3 cell = permTexUnit * floor(p) + permTexUnitHalf;\n"
    "\tvec3 f = fract(p);\n"
    "\tfloat perm00 = rnm(cell.xy).a;\n"
    "\tfloat perm01 = rnm(cell.xy + vec2(0.0, permTexUnit)).a;\n"
    "\tfloat perm10 = rnm(cell.xy + vec2(permTexUnit, 0.0)).a;\n"
    "\tfloat perm11 = rnm(cell.xy + vec2(permTexUnit, permTexUnit)).a;\n"
    "\tvec4 nx0 = vec4(corner(perm00, cell.z, f, vec3(0.0, 0.0, 0.0)), corner(perm00, cell.z, f, vec3(0.0, 0.0, 1.0)),\n"
    "\t                corner(perm01, cell.z, f, vec3(0.0, 1.0, 0.0)), corner(perm01, cell.z, f, vec3(0.0, 1.0, 1.0)));\n"
    "\tvec4 nx1 = vec4(corner(perm10, cell.z, f, vec3(1.0, 0.0, 0.0)), corner(perm10, cell.z, f, vec3(1.0, 0.0, 1.0)),\n"
    "\t                corner(perm11, cell.z, f, vec3(1.0, 1.0, 0.0)), corner(perm11, cell.z, f, vec3(1.0, 1.0, 1.0)));\n"
    "\tvec4 nx = mix(nx0, nx1, fade(f.x));\n"
    "\tvec2 nxy = mix(nx.xy, nx.zw, fade(f.y));\n"
    "\treturn mix(nxy.x, nxy.y, fade(f.z));\n"
    "}\n"
    "vec2 rot(vec2 tc, float angle, float aspect) {\n"
    "\tfloat x = (tc.x * 2.0 - 1.0) * aspect * cos(angle) - (tc.y * 2.0 - 1.0) * sin(angle);\n"
    "\tfloat y = (tc.y * 2.0 - 1.0) * cos(angle) + (tc.x * 2.0 - 1.0) * aspect * sin(angle);\n"
    "\treturn vec2(x / aspect * 0.5 + 0.5, y * 0.5 + 0.5);\n"
    "}\n";
// At 800 by 600 and grainsize 1.6 there are 500 by 375 cells of 1.6 pixels, so grainsize must not
// be 0. Green and blue use their own angle and z slice, mixed with red's noise by coloramount. The
// damping factor is 1 minus the fourth power of lum: luminance 0 gives t = 1 and lum = 1, hence no
// grain on black; 0.2 gives about 0.998, and 1 gives 0 again.
const char* const MAIN =
    "\t// Sizes come from uniforms inside main: strict compilers refuse them\n"
    "\t// as initialisers of globals.\n"
    "\tfloat aspect = uResolution.x / uResolution.y;\n"
    "\tvec2 s = uResolution / grainsize;\n"
    "\tvec3 noise = vec3(noise3(vec3(rot(vTexCoord, uTime + 1.425, aspect) * s, 0.0)));\n"
    "\tif (colored == 1.0) {\n"
    "\t\tnoise.g = mix(noise.r, noise3(vec3(rot(vTexCoord, uTime + 3.892, aspect) * s, 1.0)), coloramount);\n"
    "\t\tnoise.b = mix(noise.r, noise3(vec3(rot(vTexCoord, uTime + 5.835, aspect) * s, 2.0)), coloramount);\n"
    "\t}\n"
    "\tvec3 col = texture2D(uImage0, vTexCoord).rgb;\n"
    "\tfloat luminance = lumamount * dot(col, vec3(0.299, 0.587, 0.114));\n"
    "\t// A smooth step from 0.2 down to 0.0, written out: smoothstep is\n"
    "\t// undefined for falling edges.\n"
    "\tfloat t = clamp((luminance - 0.2) / (0.0 - 0.2), 0.0, 1.0);\n"
    "\tfloat lum = t * t * (3.0 - 2.0 * t) + luminance;\n"
    "\tnoise = noise * (1.0 - (lum * lum) * (lum * lum));\n"
    "\tgl_FragColor = vec4(col + noise * grainamount, 1.0);\n";
}  // namespace

GrainShader::GrainShader(std::optional<double> grainAmount, std::optional<bool> colored, std::optional<double> colorAmount, std::optional<double> grainSize, std::optional<double> luminance) {
    build(DECLARATIONS, MAIN);
    setGrainAmount(grainAmount.value_or(0.05));
    setColorAmount(colorAmount.value_or(0.6));
    setGrainSize(grainSize.value_or(1.6));
    setLuminance(luminance.value_or(1.0));
    // Either branch writes the uniform, so colored has a value from the start.
    if (colored.value_or(false)) {
        enableColor();
    } else {
        disableColor();
    }
}

void GrainShader::setGrainAmount(double amount) {
    setProperty("grainamount", amount);
}

void GrainShader::setColorAmount(double amount) {
    setProperty("coloramount", amount);
}

void GrainShader::setGrainSize(double size) {
    setProperty("grainsize", size);
}

void GrainShader::setLuminance(double amount) {
    // Scales the luminance used for damping only, not the picture. With 0 every pixel counts as
    // black and the grain disappears.
    setProperty("lumamount", amount);
}

void GrainShader::enableColor() {
    // The shader compares with exactly 1.0, so a value in between leaves the grain grey.
    setProperty("colored", 1.0);
}

void GrainShader::disableColor() {
    setProperty("colored", 0);
}

namespace {
const bool registered = rt::ClassBuilder<GrainShader>("com.tessary.graphics.shaders.GrainShader", "com.tessary.graphics.shaders.BasicShader")
                            .constructor<std::optional<double>, std::optional<bool>, std::optional<double>, std::optional<double>, std::optional<double>>()
                            .method<&GrainShader::setGrainAmount>("setGrainAmount")
                            .method<&GrainShader::setColorAmount>("setColorAmount")
                            .method<&GrainShader::setGrainSize>("setGrainSize")
                            .method<&GrainShader::setLuminance>("setLuminance")
                            .method<&GrainShader::enableColor>("enableColor")
                            .method<&GrainShader::disableColor>("disableColor")
                            .done();
}  // namespace

}  // namespace com::tessary::graphics::shaders
