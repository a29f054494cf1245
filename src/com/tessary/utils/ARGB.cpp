/*
 * Converts colours between four double channels and packed 32-bit integers, leaving the step
 * between channel and byte to the helpers in RGB. Instance methods read or change the channels of
 * an object, while the static ones take values and return a new packed integer, a component or a
 * new object. Packing is done on unsigned values through ubits and bits, because alpha occupies
 * the sign bit of the signed result.
 */
#include "com/tessary/utils/ARGB.h"

#include "com/tessary/utils/RGB.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace com::tessary::utils {

namespace {
// Keeps the bit pattern and changes only its reading: 0xFF000000 becomes -16777216, and ubits
// turns it back.
std::int32_t bits(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t ubits(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

// All eight constants are opaque, so each is negative as a signed integer; WHITE is -1.
const std::int32_t ARGB::BLACK = bits(0xFF000000u);
const std::int32_t ARGB::WHITE = bits(0xFFFFFFFFu);
const std::int32_t ARGB::RED = bits(0xFFFF0000u);
const std::int32_t ARGB::GREEN = bits(0xFF00FF00u);
const std::int32_t ARGB::BLUE = bits(0xFF0000FFu);
const std::int32_t ARGB::CYAN = bits(0xFF00FFFFu);
const std::int32_t ARGB::MAGENTA = bits(0xFFFF00FFu);
const std::int32_t ARGB::YELLOW = bits(0xFFFFFF00u);

void ARGB::set(double a_, double r_, double g_, double b_) {
    a = a_;
    r = r_;
    g = g_;
    b = b_;
}

// t is not limited to 0 to 1. From 0.2 towards 0.6, a t of 0.5 gives 0.4 and a t of 1.5 runs on to
// 0.8.
void ARGB::lerp(const std::shared_ptr<ARGB>& other, double t, const std::shared_ptr<ARGB>& result) {
    const ARGB& o = rt::ScriptError::deref(other);
    ARGB& out = rt::ScriptError::deref(result);
    // All four values are computed before the first write, so result may be this colour or other.
    double na = (o.a - a) * t + a;
    double nr = (o.r - r) * t + r;
    double ng = (o.g - g) * t + g;
    double nb = (o.b - b) * t + b;
    out.a = na;
    out.r = nr;
    out.g = ng;
    out.b = nb;
}

std::int32_t ARGB::getA8() const { return RGB::channelToByte(a); }
std::int32_t ARGB::getR8() const { return RGB::channelToByte(r); }
std::int32_t ARGB::getG8() const { return RGB::channelToByte(g); }
std::int32_t ARGB::getB8() const { return RGB::channelToByte(b); }

// The bytes are joined without masks and so must lie in 0 to 255; a larger one would spill into
// the channel above. Bytes 255, 128 and 0 give 0xFF8000.
std::int32_t ARGB::get24() const {
    return bits((ubits(getR8()) << 16) | (ubits(getG8()) << 8) | ubits(getB8()));
}

void ARGB::set24(std::int32_t r8, std::int32_t g8, std::int32_t b8) {
    r = RGB::byteToChannel(r8);
    g = RGB::byteToChannel(g8);
    b = RGB::byteToChannel(b8);
}

// Same layout as get24 with alpha on top: bytes 255, 18, 52 and 86 give 0xFF123456, a negative
// number.
std::int32_t ARGB::get32() const {
    return bits((ubits(getA8()) << 24) | (ubits(getR8()) << 16) | (ubits(getG8()) << 8) | ubits(getB8()));
}

void ARGB::set32(std::int32_t a8, std::int32_t r8, std::int32_t g8, std::int32_t b8) {
    a = RGB::byteToChannel(a8);
    set24(r8, g8, b8);
}

// Overwrites the given object and returns that same pointer, so no new colour is created and the
// call can be used inside an expression.
std::shared_ptr<ARGB> ARGB::copy(const std::shared_ptr<ARGB>& target) const {
    ARGB& t = rt::ScriptError::deref(target);
    t.a = a;
    t.r = r;
    t.g = g;
    t.b = b;
    return target;
}

// Shifted as unsigned so that an alpha of 255 reads as 255; a signed shift would give -1.
std::int32_t ARGB::getA(std::int32_t c) { return bits(ubits(c) >> 24); }
// This shift is signed and drags copies of the sign bit down, but the mask removes them:
// 0x80FF0000 still gives 255.
std::int32_t ARGB::getR(std::int32_t c) { return (c >> 16) & 255; }
std::int32_t ARGB::getG(std::int32_t c) { return (c >> 8) & 255; }
std::int32_t ARGB::getB(std::int32_t c) { return c & 255; }
double ARGB::getAf(std::int32_t c) { return RGB::byteToChannel(getA(c)); }
double ARGB::getRf(std::int32_t c) { return RGB::byteToChannel(getR(c)); }
double ARGB::getGf(std::int32_t c) { return RGB::byteToChannel(getG(c)); }
double ARGB::getBf(std::int32_t c) { return RGB::byteToChannel(getB(c)); }
// Clearing alpha makes the result non-negative: 0xFF123456 becomes 0x123456.
std::int32_t ARGB::getRGB(std::int32_t c) { return c & 0xFFFFFF; }

// Needs no mask on v, as the shift pushes everything above its low byte out of the word; 256
// therefore gives an alpha of 0.
std::int32_t ARGB::setA(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & 0x00FFFFFFu) | (ubits(v) << 24));
}
std::int32_t ARGB::setR(std::int32_t c, std::int32_t v) {
    // v is masked after the shift, so its extra bits cannot reach alpha; 256 gives a red of 0.
    return bits((ubits(c) & ~0xFF0000u) | ((ubits(v) << 16) & 0xFF0000u));
}
// v must be 0 to 255: 256 shifted by 8 is 0x10000, the lowest bit of red.
std::int32_t ARGB::setG(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & 0xFFFF00FFu) | (ubits(v) << 8));
}
std::int32_t ARGB::setB(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & 0xFFFFFF00u) | ubits(v));
}
// The four fraction setters depend on limitedChannelToByte returning 0 to 255, since setG and setB
// merge the byte unmasked.
std::int32_t ARGB::setAf(std::int32_t c, double f) { return setA(c, RGB::limitedChannelToByte(f)); }
std::int32_t ARGB::setRf(std::int32_t c, double f) { return setR(c, RGB::limitedChannelToByte(f)); }
std::int32_t ARGB::setGf(std::int32_t c, double f) { return setG(c, RGB::limitedChannelToByte(f)); }
std::int32_t ARGB::setBf(std::int32_t c, double f) { return setB(c, RGB::limitedChannelToByte(f)); }

// Keeps the alpha of c and replaces the rest: 0x80000000 with 1, 2 and 3 gives 0x80010203.
std::int32_t ARGB::setRGB(std::int32_t c, std::int32_t r, std::int32_t g, std::int32_t b) {
    return bits((ubits(c) & 0xFF000000u) | (ubits(r) << 16) | (ubits(g) << 8) | ubits(b));
}

// Each argument is cut to its low byte, which wraps instead of clamping: 256 becomes 0 and -1
// becomes 255.
std::int32_t ARGB::setARGBi(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    return bits(((ubits(a) & 255u) << 24) | ((ubits(r) & 255u) << 16) | ((ubits(g) & 255u) << 8) | (ubits(b) & 255u));
}

std::int32_t ARGB::setARGBf(double a, double r, double g, double b) {
    return setARGBi(RGB::limitedChannelToByte(a), RGB::limitedChannelToByte(r), RGB::limitedChannelToByte(g),
                    RGB::limitedChannelToByte(b));
}

// The new object has no tie to the packed value; after changing its channels, get32 is needed to
// pack them again.
std::shared_ptr<ARGB> ARGB::toARGB(std::int32_t c) {
    return std::make_shared<ARGB>(getAf(c), getRf(c), getGf(c), getBf(c));
}

namespace {
// Stands below the colour constants, so within this file they are initialised before the
// registration runs.
const bool registered = rt::ClassBuilder<ARGB>("com.tessary.utils.ARGB")
                            .constructor<double, double, double, double>()
                            .field<&ARGB::a>("a")
                            .field<&ARGB::r>("r")
                            .field<&ARGB::g>("g")
                            .field<&ARGB::b>("b")
                            .method<&ARGB::set>("set")
                            .method<&ARGB::lerp>("lerp")
                            .method<&ARGB::getA8>("getA8")
                            .method<&ARGB::getR8>("getR8")
                            .method<&ARGB::getG8>("getG8")
                            .method<&ARGB::getB8>("getB8")
                            .method<&ARGB::get24>("get24")
                            .method<&ARGB::set24>("set24")
                            .method<&ARGB::get32>("get32")
                            .method<&ARGB::set32>("set32")
                            .method<&ARGB::copy>("copy")
                            .staticConstant<&ARGB::BLACK>("BLACK")
                            .staticConstant<&ARGB::WHITE>("WHITE")
                            .staticConstant<&ARGB::RED>("RED")
                            .staticConstant<&ARGB::GREEN>("GREEN")
                            .staticConstant<&ARGB::BLUE>("BLUE")
                            .staticConstant<&ARGB::CYAN>("CYAN")
                            .staticConstant<&ARGB::MAGENTA>("MAGENTA")
                            .staticConstant<&ARGB::YELLOW>("YELLOW")
                            .staticMethod<&ARGB::getA>("getA")
                            .staticMethod<&ARGB::getR>("getR")
                            .staticMethod<&ARGB::getG>("getG")
                            .staticMethod<&ARGB::getB>("getB")
                            .staticMethod<&ARGB::getAf>("getAf")
                            .staticMethod<&ARGB::getRf>("getRf")
                            .staticMethod<&ARGB::getGf>("getGf")
                            .staticMethod<&ARGB::getBf>("getBf")
                            .staticMethod<&ARGB::getRGB>("getRGB")
                            .staticMethod<&ARGB::setA>("setA")
                            .staticMethod<&ARGB::setR>("setR")
                            .staticMethod<&ARGB::setG>("setG")
                            .staticMethod<&ARGB::setB>("setB")
                            .staticMethod<&ARGB::setAf>("setAf")
                            .staticMethod<&ARGB::setRf>("setRf")
                            .staticMethod<&ARGB::setGf>("setGf")
                            .staticMethod<&ARGB::setBf>("setBf")
                            .staticMethod<&ARGB::setRGB>("setRGB")
                            .staticMethod<&ARGB::setARGBi>("setARGBi")
                            .staticMethod<&ARGB::setARGBf>("setARGBf")
                            .staticMethod<&ARGB::toARGB>("toARGB")
                            .done();
}  // namespace

}  // namespace com::tessary::utils
