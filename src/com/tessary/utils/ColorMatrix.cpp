/*
 * Builds colour transformations as twenty numbers and applies them to colours, lists and display
 * filters. Most operations fill a small operation matrix and hand it to concat, which multiplies
 * the current weights by it, so the operation added last is the first to weigh the input colour.
 * Rotations and shears instead start again from identity, which is why the hue code builds them on
 * helper matrices and concatenates their values. Results leave through toArray, getFilter,
 * transformVector or applyMatrix. Chained calls work on one mutable object, not on copies.
 */
#include "com/tessary/utils/ColorMatrix.h"

#include "com/tessary/utils/ARGB.h"
#include "com/tessary/utils/ColorDeficiencyTypes.h"
#include "com/tessary/utils/Utils.h"
#include "framework/filters/ColorMatrixFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ConvertOptional.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"

#include <bit>
#include <cmath>

namespace com::tessary::utils {

namespace {
// Degrees to radians: the engine-wide literal, not pi/180.
constexpr double kRad = 0.01745329251994278;
// The double nearest 1/255.
constexpr double kByteToChannel = 1.0 / 255.0;

}  // namespace

// The weights start as identity through the member initialisers in the header, so only the list
// that getFilter fills has to be made here.
ColorMatrix::ColorMatrix() : matrix(rt::Array::make()) {}

// Lets an operation return its own object for chaining. shared_from_this needs a shared_ptr to own
// the object already, so matrices are made with make_shared; on a plain local object a chaining
// call would throw.
std::shared_ptr<ColorMatrix> ColorMatrix::me() {
    return std::static_pointer_cast<ColorMatrix>(shared_from_this());
}

// The ones sit at 0, 6, 12 and 18, because entry (row, column) is at row * 5 + column, counted
// from 0.
ColorMatrix::Values ColorMatrix::identityValues() {
    return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
}

// Returns a copy, so a caller may change this matrix afterwards, or concatenate it with itself,
// without disturbing the values it took.
ColorMatrix::Values ColorMatrix::values() const {
    return {m11, m12, m13, m14, m15, m21, m22, m23, m24, m25, m31, m32, m33, m34, m35, m41, m42, m43, m44, m45};
}

// Must keep the same order as values(), since the pair is used to save and restore matrices.
void ColorMatrix::setValues(const Values& v) {
    m11 = v[0], m12 = v[1], m13 = v[2], m14 = v[3], m15 = v[4];
    m21 = v[5], m22 = v[6], m23 = v[7], m24 = v[8], m25 = v[9];
    m31 = v[10], m32 = v[11], m33 = v[12], m34 = v[13], m35 = v[14];
    m41 = v[15], m42 = v[16], m43 = v[17], m44 = v[18], m45 = v[19];
}

// The weights become the product old * t. With old weights that swap red and green and a t that
// halves red, the halved red ends up in the green output.
void ColorMatrix::concat(const Values& t) {
    // Row by row from that row's old weights; the old offset takes no part,
    // so the new offsets are the old weights applied to t's offsets.
    auto row = [&t](double& a1, double& a2, double& a3, double& a4, double& a5) {
        // The old weights are copied first because a1 to a4 are overwritten while later columns
        // still need them.
        const double x1 = a1, x2 = a2, x3 = a3, x4 = a4;
        a1 = x1 * t[0] + x2 * t[5] + x3 * t[10] + x4 * t[15];
        a2 = x1 * t[1] + x2 * t[6] + x3 * t[11] + x4 * t[16];
        a3 = x1 * t[2] + x2 * t[7] + x3 * t[12] + x4 * t[17];
        a4 = x1 * t[3] + x2 * t[8] + x3 * t[13] + x4 * t[18];
        a5 = x1 * t[4] + x2 * t[9] + x3 * t[14] + x4 * t[19];
    };
    // Each output row depends only on its own old weights and on t, so the four calls could run in
    // any order.
    row(m11, m12, m13, m14, m15);
    row(m21, m22, m23, m24, m25);
    row(m31, m32, m33, m34, m35);
    row(m41, m42, m43, m44, m45);
}

// Amounts are fractions of the full range: 0.2 adds an offset of 255 * 0.2 = 51, and a negative
// amount darkens.
std::shared_ptr<ColorMatrix> ColorMatrix::adjustBrightnessRGB(double r, double g, double b) {
    concat({1, 0, 0, 0, 255 * r, 0, 1, 0, 0, 255 * g, 0, 0, 1, 0, 255 * b, 0, 0, 0, 1, 0});
    return me();
}

std::shared_ptr<ColorMatrix> ColorMatrix::adjustBrightness(double amount) {
    return adjustBrightnessRGB(amount, amount, amount);
}

// Scales by 1 + amount around the midpoint 128, which the offset holds in place. For 0.5 the scale
// is 1.5 and the offset -64, so 128 stays 128 * 1.5 - 64 = 128 while 200 becomes 236. An amount of
// -1 flattens the channel to 128.
std::shared_ptr<ColorMatrix> ColorMatrix::adjustContrastRGB(double r, double g, double b) {
    concat({1 + r, 0, 0, 0, (1 - (1 + r)) * 128, 0, 1 + g, 0, 0, (1 - (1 + g)) * 128,
            0, 0, 1 + b, 0, (1 - (1 + b)) * 128, 0, 0, 0, 1, 0});
    return me();
}

std::shared_ptr<ColorMatrix> ColorMatrix::adjustContrast(double amount) {
    return adjustContrastRGB(amount, amount, amount);
}

// The same pivot around 128 as adjustContrastRGB, applied to alpha alone; colour rows of the
// operation matrix stay identity.
std::shared_ptr<ColorMatrix> ColorMatrix::adjustAlphaContrast(double amount) {
    double s = 1 + amount;
    concat({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, s, (1 - s) * 128});
    return me();
}

// Mixes each channel with the luminance: s = 1 gives the identity, s = 0 the matrix of desaturate,
// and s above 1 pushes channels away from grey. The luma weights add up to 1, so each row does too
// and greys keep their value for any s.
std::shared_ptr<ColorMatrix> ColorMatrix::adjustSaturation(double s) {
    double wr = LUMA_R * (1 - s), wg = LUMA_G * (1 - s), wb = LUMA_B * (1 - s);
    concat({wr + s, wg, wb, 0, 0, wr, wg + s, wb, 0, 0, wr, wg, wb + s, 0, 0, 0, 0, 0, 1, 0});
    return me();
}

// Approximates a hue turn with fixed luma-based coefficients, unlike rotateHue, which builds its
// turn from rotations and shears. At 0 degrees the cosine terms leave the identity. In each row
// the sine terms cancel, for example 0.143 + 0.14 - 0.283 = 0 in green, so the row still sums to 1
// and greys are unchanged.
std::shared_ptr<ColorMatrix> ColorMatrix::adjustHue(double degrees) {
    const double angle = degrees * kRad;
    const double c = std::cos(angle), s = std::sin(angle);
    const double lr = LUMA_R, lg = LUMA_G, lb = LUMA_B;
    concat({lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0, 0,
            lr - c * lr + 0.143 * s, lg + c * (1 - lg) + 0.14 * s, lb - c * lb - 0.283 * s, 0, 0,
            lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0, 0,
            0, 0, 0, 1, 0});
    return me();
}

// All three colour rows get the same luma weights, so the outputs are equal; pure red 255 becomes
// about 54 in each.
std::shared_ptr<ColorMatrix> ColorMatrix::desaturate() {
    concat({LUMA_R, LUMA_G, LUMA_B, 0, 0, LUMA_R, LUMA_G, LUMA_B, 0, 0, LUMA_R, LUMA_G, LUMA_B, 0, 0, 0, 0, 0, 1, 0});
    return me();
}

// Each missing weight falls back to a third on its own, and nothing is normalised: passing only r
// = 1 gives weights that sum to about 1.67 and brightens greys.
std::shared_ptr<ColorMatrix> ColorMatrix::average(std::optional<double> r, std::optional<double> g,
                                                  std::optional<double> b) {
    const double wr = r.value_or(0.33333333), wg = g.value_or(0.33333333), wb = b.value_or(0.33333333);
    concat({wr, wg, wb, 0, 0, wr, wg, wb, 0, 0, wr, wg, wb, 0, 0, 0, 0, 0, 1, 0});
    return me();
}

// Replaces a share of the colour by its luminance times the tint. For 0xFF8000 and amount 1, red
// becomes the luminance, green about 0.502 of it and blue 0; an amount of 0 gives the identity.
std::shared_ptr<ColorMatrix> ColorMatrix::colorize(std::int32_t colour, std::optional<double> amount) {
    const double am = amount.value_or(1.0);
    // The mask after each shift drops higher bits, so a colour carrying a top byte, even a
    // negative number, yields the same channels.
    const double cr = static_cast<double>((colour >> 16) & 255) * kByteToChannel;
    const double cg = static_cast<double>((colour >> 8) & 255) * kByteToChannel;
    const double cb = static_cast<double>(colour & 255) * kByteToChannel;
    // The share of the original colour that stays, added on the diagonal only.
    const double q = 1 - am;
    concat({am * cr * LUMA_R + q, am * cr * LUMA_G, am * cr * LUMA_B, 0, 0,
            am * cg * LUMA_R, am * cg * LUMA_G + q, am * cg * LUMA_B, 0, 0,
            am * cb * LUMA_R, am * cb * LUMA_G, am * cb * LUMA_B + q, 0, 0,
            0, 0, 0, 1, 0});
    return me();
}

// Maps a channel x to 255 - x, so 200 becomes 55; alpha passes through.
std::shared_ptr<ColorMatrix> ColorMatrix::invert() {
    concat({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
    return me();
}

std::shared_ptr<ColorMatrix> ColorMatrix::invertAlpha() {
    concat({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 255});
    return me();
}

// Scales the alpha weights rather than assigning an alpha: from identity, two calls with 0.5 leave
// m44 at 0.25.
std::shared_ptr<ColorMatrix> ColorMatrix::setAlpha(double alpha) {
    concat({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, alpha, 0});
    return me();
}

// A missing factor counts as 1 and leaves that input channel alone, while an explicit 0 removes
// it.
std::shared_ptr<ColorMatrix> ColorMatrix::setMultiplicators(std::optional<double> r, std::optional<double> g,
                                                            std::optional<double> b, std::optional<double> a) {
    concat({r.value_or(1), 0, 0, 0, 0, 0, g.value_or(1), 0, 0, 0, 0, 0, b.value_or(1), 0, 0,
            0, 0, 0, a.value_or(1), 0});
    return me();
}

// An output becomes the plain average of the channels named in its mask. The defaults 1, 2, 4 and
// 8 send each channel to itself, so a call without arguments concatenates the identity.
std::shared_ptr<ColorMatrix> ColorMatrix::setChannels(std::optional<std::int32_t> r, std::optional<std::int32_t> g,
                                                      std::optional<std::int32_t> b,
                                                      std::optional<std::int32_t> a) {
    // Zeroed first because mix writes only the four weights of a row, never its offset.
    Values t{};
    auto mix = [&t](std::size_t row, std::int32_t mask) {
        // Bits above the lowest four are ignored. A mask of 3 gives red and green 0.5 each; a mask
        // of 0 gives a row of zeros, with the test on n avoiding a division by zero.
        const unsigned m = static_cast<unsigned>(mask) & 15u;
        const int n = std::popcount(m);
        const double w = n > 0 ? 1.0 / n : 0.0;
        for (std::size_t bit = 0; bit < 4; ++bit) t[row * 5 + bit] = (m & (1u << bit)) ? w : 0.0;
    };
    mix(0, r.value_or(1));
    mix(1, g.value_or(2));
    mix(2, b.value_or(4));
    mix(3, a.value_or(8));
    concat(t);
    return me();
}

// Computes factor * (luminance - threshold) in all three colour channels, with the threshold on
// the 0..255 scale. With 128 and the default factor, grey 129 gives 256 and grey 127 gives -256,
// which applyMatrix limits to 255 and 0. A smaller factor leaves a softer edge.
std::shared_ptr<ColorMatrix> ColorMatrix::threshold(double threshold, std::optional<double> factor) {
    const double f = factor.value_or(256);
    const double r = f * LUMA_R, g = f * LUMA_G, b = f * LUMA_B, o = -f * threshold;
    concat({r, g, b, 0, o, r, g, b, 0, o, r, g, b, 0, o, 0, 0, 0, 1, 0});
    return me();
}

// The same steep ramp on alpha, using alpha itself in place of the luminance.
std::shared_ptr<ColorMatrix> ColorMatrix::thresholdAlpha(double threshold, std::optional<double> factor) {
    const double f = factor.value_or(256);
    concat({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, f, -f * threshold});
    return me();
}

// Turns the colour into coverage: the operation outputs white, and alpha becomes the input
// luminance. The input alpha has weight 0 and is lost.
std::shared_ptr<ColorMatrix> ColorMatrix::luminance2Alpha() {
    concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, LUMA_R, LUMA_G, LUMA_B, 0, 0});
    return me();
}

// Like luminance2Alpha with the caller's weights, which are not normalised; a sum above 1 can
// drive alpha past 255.
std::shared_ptr<ColorMatrix> ColorMatrix::rgb2Alpha(double r, double g, double b) {
    concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, r, g, b, 0, 0});
    return me();
}

std::shared_ptr<ColorMatrix> ColorMatrix::averageRGB2Alpha() {
    concat({0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, INV3, INV3, INV3, 0, 0});
    return me();
}

// operationMatrix writes t only when it returns true, so t must not be read on the other path.
std::shared_ptr<ColorMatrix> ColorMatrix::applyColorDeficiency(const std::shared_ptr<rt::EnumValue>& kind) {
    Values t;
    if (ColorDeficiencyTypes::operationMatrix(rt::ScriptError::deref(kind).index(), t)) concat(t);
    return me();
}

// Resets the twenty values only; the list behind getFilter keeps its old contents until getFilter
// runs again.
std::shared_ptr<ColorMatrix> ColorMatrix::identity() {
    setValues(identityValues());
    return me();
}

// Turns the green-blue plane and leaves red alone: at 90 degrees green takes minus blue and blue
// takes green. The identity call comes first because only four entries are set, and it discards
// whatever was accumulated.
std::shared_ptr<ColorMatrix> ColorMatrix::rotateRed(double degrees) {
    const double angle = degrees * kRad, c = std::cos(angle), s = std::sin(angle);
    identity();
    m22 = c, m23 = -s, m32 = s, m33 = c;
    return me();
}

// The sine signs are mirrored against the other two rotations: at 90 degrees red takes blue and
// blue takes minus red. initHue relies on this direction.
std::shared_ptr<ColorMatrix> ColorMatrix::rotateGreen(double degrees) {
    const double angle = degrees * kRad, c = std::cos(angle), s = std::sin(angle);
    identity();
    m11 = c, m13 = s, m31 = -s, m33 = c;
    return me();
}

// Turns red and green and leaves the blue output untouched, the property rotateHue needs to hold
// luminance.
std::shared_ptr<ColorMatrix> ColorMatrix::rotateBlue(double degrees) {
    const double angle = degrees * kRad, c = std::cos(angle), s = std::sin(angle);
    identity();
    m11 = c, m12 = -s, m21 = s, m22 = c;
    return me();
}

// Red gains a times green plus b times blue; the other outputs pass through.
std::shared_ptr<ColorMatrix> ColorMatrix::shearRed(double a, double b) {
    identity();
    m12 = a, m13 = b;
    return me();
}

std::shared_ptr<ColorMatrix> ColorMatrix::shearGreen(double a, double b) {
    identity();
    m21 = a, m23 = b;
    return me();
}

// Blue gains a times red plus b times green. Shearing again by -a and -b undoes it, as initHue
// does for postHue.
std::shared_ptr<ColorMatrix> ColorMatrix::shearBlue(double a, double b) {
    identity();
    m31 = a, m32 = b;
    return me();
}

// Edits the rows in place instead of concatenating. A cleared row stays zero through later concat
// calls, because each new entry is a sum over old weights that are all 0.
std::shared_ptr<ColorMatrix> ColorMatrix::clearChannels(bool r, bool g, bool b, bool a) {
    if (r) m11 = m12 = m13 = m14 = m15 = 0;
    if (g) m21 = m22 = m23 = m24 = m25 = 0;
    if (b) m31 = m32 = m33 = m34 = m35 = 0;
    if (a) m41 = m42 = m43 = m44 = m45 = 0;
    return me();
}

namespace {
// Copies the twenty entries out before the matrix is touched; entries past index 19 are ignored.
ColorMatrix::Values fromList(const rt::ArrayPtr& list) {
    const rt::Array& l = rt::ScriptError::deref(list);
    ColorMatrix::Values v{};
    for (int i = 0; i < 20; ++i) v[static_cast<std::size_t>(i)] = l.get(i).toFloat();
    return v;
}
}  // namespace

void ColorMatrix::set(const rt::ArrayPtr& values) {
    setValues(fromList(values));
}

void ColorMatrix::mul(const rt::ArrayPtr& values) {
    concat(fromList(values));
}

// The field can be set from outside and so may be null. Otherwise the existing list is reused,
// because a new one would cut earlier filters off from updates.
std::shared_ptr<fw::ColorMatrixFilter> ColorMatrix::getFilter() {
    if (!matrix) matrix = rt::Array::make();
    toArray(matrix);
    return std::make_shared<fw::ColorMatrixFilter>(matrix);
}

rt::ArrayPtr ColorMatrix::toArray(const rt::ArrayPtr& list) const {
    rt::Array& l = rt::ScriptError::deref(list);
    const Values v = values();
    for (int i = 0; i < 20; ++i) l.set(i, v[static_cast<std::size_t>(i)]);
    return list;
}

// Works in place, so all four inputs are read before the first write; otherwise the new red would
// feed into green. Results are neither rounded nor limited, which initHue needs for its fractional
// weights.
rt::ArrayPtr ColorMatrix::transformVector(const rt::ArrayPtr& values) const {
    rt::Array& l = rt::ScriptError::deref(values);
    const double r = l.get(0).toFloat(), g = l.get(1).toFloat(), b = l.get(2).toFloat(), a = l.get(3).toFloat();
    l.set(0, m11 * r + m12 * g + m13 * b + m14 * a + m15);
    l.set(1, m21 * r + m22 * g + m23 * b + m24 * a + m25);
    l.set(2, m31 * r + m32 * g + m33 * b + m34 * a + m35);
    l.set(3, m41 * r + m42 * g + m43 * b + m44 * a + m45);
    return values;
}

std::shared_ptr<ARGB> ColorMatrix::applyMatrix(const std::shared_ptr<ARGB>& source,
                                               const std::shared_ptr<ARGB>& target) const {
    const ARGB& s = rt::ScriptError::deref(source);
    ARGB& t = rt::ScriptError::deref(target);
    auto channel = [&s](double w1, double w2, double w3, double w4, double offset) {
        // The 0.5 makes the cut to an integer round: 99.6 becomes 100.1 and then 100.
        const double v = (w1 * s.r + 0.5 + w2 * s.g + w3 * s.b) + w4 * s.a + offset;
        return static_cast<double>(rt::Std::toInt(Utils::clamp(rt::Std::toInt(v), 0, 255)));
    };
    // All four results are computed before any is stored, so source and target may be the same
    // object.
    const double a = channel(m41, m42, m43, m44, m45);
    const double r = channel(m11, m12, m13, m14, m15);
    const double g = channel(m21, m22, m23, m24, m25);
    const double b = channel(m31, m32, m33, m34, m35);
    t.a = a;
    t.r = r;
    t.g = g;
    t.b = b;
    return target;
}

// Builds the helpers once per matrix, on the first rotateHue. They depend only on constants, so
// changes to this matrix never make them stale.
void ColorMatrix::initHue() {
    if (hueInitialized) return;
    hueInitialized = true;
    // Turn the grey axis towards blue, then shear so that colours of equal
    // luminance lie in planes of equal blue: a rotation about blue then
    // keeps the luminance. postHue undoes both.
    preHue = std::make_shared<ColorMatrix>();
    // One scratch matrix serves all the steps: every rotation or shear resets it, and values()
    // copies the result before the next step.
    postHue = std::make_shared<ColorMatrix>();
    auto step = std::make_shared<ColorMatrix>();
    preHue->concat(step->rotateGreen(-39.182655)->values());
    preHue->concat(step->rotateRed(45)->values());
    auto lum = rt::Array::of({LUMA_R2, LUMA_G2, LUMA_B2, 1.0});
    preHue->transformVector(lum);
    const double x = lum->get(0).toFloat(), y = lum->get(1).toFloat(), z = lum->get(2).toFloat();
    // Saved now because shearBlue resets preHue to identity; the rotation is then concatenated
    // behind the shear, so a colour is rotated first and sheared second.
    const Values rotation = preHue->values();
    preHue->shearBlue(x / z, y / z);
    preHue->concat(rotation);

    // The inverse steps in reverse order: a colour meets the opposite shear first, then the
    // opposite green and red rotations.
    postHue->concat(step->rotateRed(-45)->values());
    postHue->concat(step->rotateGreen(39.182655)->values());
    postHue->concat(step->shearBlue(-x / z, -y / z)->values());
}

// Blue after preHue is the luminance divided by z, and rotateBlue does not change it, so the
// luminance survives the turn.
std::shared_ptr<ColorMatrix> ColorMatrix::rotateHue(double degrees) {
    initHue();
    // For a colour: preHue first, then the rotation, then postHue, then
    // what the matrix did before.
    concat(postHue->values());
    // Needs its own matrix, since rotateBlue called on this one would wipe the accumulated
    // weights.
    auto rotation = std::make_shared<ColorMatrix>();
    concat(rotation->rotateBlue(degrees)->values());
    concat(preHue->values());
    return me();
}

// Both inputs are copied before result is written, so result may also be b.
std::shared_ptr<ColorMatrix> ColorMatrix::mulMatrixMatrix(const std::shared_ptr<ColorMatrix>& a,
                                                          const std::shared_ptr<ColorMatrix>& b,
                                                          const std::shared_ptr<ColorMatrix>& result) {
    const Values left = rt::ScriptError::deref(a).values();
    const Values right = rt::ScriptError::deref(b).values();
    ColorMatrix& out = rt::ScriptError::deref(result);
    out.setValues(left);
    out.concat(right);
    return result;
}

// Interpolates entry by entry: amount 0 gives a, 1 gives b, and 0.25 between entries 1 and 3 gives
// 1.5. The amount is not limited, so values outside 0..1 extrapolate. The copies let result be
// either input.
std::shared_ptr<ColorMatrix> ColorMatrix::blendMatrixMatrix(const std::shared_ptr<ColorMatrix>& a,
                                                            const std::shared_ptr<ColorMatrix>& b,
                                                            const std::shared_ptr<ColorMatrix>& result,
                                                            double amount) {
    const Values va = rt::ScriptError::deref(a).values();
    const Values vb = rt::ScriptError::deref(b).values();
    Values out;
    for (std::size_t i = 0; i < 20; ++i) out[i] = va[i] * (1 - amount) + vb[i] * amount;
    rt::ScriptError::deref(result).setValues(out);
    return result;
}

namespace {
// Runs during static initialisation and ties the names to the members. setValues, concat and
// values are not listed; by name the same work goes through set, mul and toArray.
const bool registered = rt::ClassBuilder<ColorMatrix>("com.tessary.utils.ColorMatrix")
                            .field<&ColorMatrix::m11>("m11")
                            .field<&ColorMatrix::m12>("m12")
                            .field<&ColorMatrix::m13>("m13")
                            .field<&ColorMatrix::m14>("m14")
                            .field<&ColorMatrix::m15>("m15")
                            .field<&ColorMatrix::m21>("m21")
                            .field<&ColorMatrix::m22>("m22")
                            .field<&ColorMatrix::m23>("m23")
                            .field<&ColorMatrix::m24>("m24")
                            .field<&ColorMatrix::m25>("m25")
                            .field<&ColorMatrix::m31>("m31")
                            .field<&ColorMatrix::m32>("m32")
                            .field<&ColorMatrix::m33>("m33")
                            .field<&ColorMatrix::m34>("m34")
                            .field<&ColorMatrix::m35>("m35")
                            .field<&ColorMatrix::m41>("m41")
                            .field<&ColorMatrix::m42>("m42")
                            .field<&ColorMatrix::m43>("m43")
                            .field<&ColorMatrix::m44>("m44")
                            .field<&ColorMatrix::m45>("m45")
                            .field<&ColorMatrix::matrix>("matrix")
                            .field<&ColorMatrix::preHue>("preHue")
                            .field<&ColorMatrix::postHue>("postHue")
                            .field<&ColorMatrix::hueInitialized>("hueInitialized")
                            .staticConstant<&ColorMatrix::LUMA_R>("LUMA_R")
                            .staticConstant<&ColorMatrix::LUMA_G>("LUMA_G")
                            .staticConstant<&ColorMatrix::LUMA_B>("LUMA_B")
                            .staticConstant<&ColorMatrix::LUMA_R2>("LUMA_R2")
                            .staticConstant<&ColorMatrix::LUMA_G2>("LUMA_G2")
                            .staticConstant<&ColorMatrix::LUMA_B2>("LUMA_B2")
                            .staticConstant<&ColorMatrix::INV3>("INV3")
                            .method<&ColorMatrix::adjustBrightnessRGB>("adjustBrightnessRGB")
                            .method<&ColorMatrix::adjustBrightness>("adjustBrightness")
                            .method<&ColorMatrix::adjustContrastRGB>("adjustContrastRGB")
                            .method<&ColorMatrix::adjustContrast>("adjustContrast")
                            .method<&ColorMatrix::adjustAlphaContrast>("adjustAlphaContrast")
                            .method<&ColorMatrix::adjustSaturation>("adjustSaturation")
                            .method<&ColorMatrix::adjustHue>("adjustHue")
                            .method<&ColorMatrix::desaturate>("desaturate")
                            .method<&ColorMatrix::average>("average")
                            .method<&ColorMatrix::colorize>("colorize")
                            .method<&ColorMatrix::invert>("invert")
                            .method<&ColorMatrix::invertAlpha>("invertAlpha")
                            .method<&ColorMatrix::setAlpha>("setAlpha")
                            .method<&ColorMatrix::setMultiplicators>("setMultiplicators")
                            .method<&ColorMatrix::setChannels>("setChannels")
                            .method<&ColorMatrix::threshold>("threshold")
                            .method<&ColorMatrix::thresholdAlpha>("thresholdAlpha")
                            .method<&ColorMatrix::luminance2Alpha>("luminance2Alpha")
                            .method<&ColorMatrix::rgb2Alpha>("rgb2Alpha")
                            .method<&ColorMatrix::averageRGB2Alpha>("averageRGB2Alpha")
                            .method<&ColorMatrix::applyColorDeficiency>("applyColorDeficiency")
                            .method<&ColorMatrix::identity>("identity")
                            .method<&ColorMatrix::rotateRed>("rotateRed")
                            .method<&ColorMatrix::rotateGreen>("rotateGreen")
                            .method<&ColorMatrix::rotateBlue>("rotateBlue")
                            .method<&ColorMatrix::shearRed>("shearRed")
                            .method<&ColorMatrix::shearGreen>("shearGreen")
                            .method<&ColorMatrix::shearBlue>("shearBlue")
                            .method<&ColorMatrix::clearChannels>("clearChannels")
                            .method<&ColorMatrix::set>("set")
                            .method<&ColorMatrix::mul>("mul")
                            .method<&ColorMatrix::getFilter>("getFilter")
                            .method<&ColorMatrix::toArray>("toArray")
                            .method<&ColorMatrix::transformVector>("transformVector")
                            .method<&ColorMatrix::applyMatrix>("applyMatrix")
                            .method<&ColorMatrix::initHue>("initHue")
                            .method<&ColorMatrix::rotateHue>("rotateHue")
                            .staticMethod<&ColorMatrix::mulMatrixMatrix>("mulMatrixMatrix")
                            .staticMethod<&ColorMatrix::blendMatrixMatrix>("blendMatrixMatrix")
                            .done();
}  // namespace

}  // namespace com::tessary::utils
