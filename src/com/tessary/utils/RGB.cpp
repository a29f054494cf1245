/*
 * Converts colours between double channels, bytes and packed integers. The instance methods work
 * on the three channel fields, while the class functions take a packed integer and return a
 * changed one without touching any object. Both sides go through the same byte and channel
 * conversions, so they round alike. They differ on values out of range: the float setters limit
 * them, the integer setters mask them, and the instance getters pass them on as they are.
 */
#include "com/tessary/utils/RGB.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"

namespace com::tessary::utils {

namespace {
// The double nearest 1/255: channels are bytes times this, not bytes / 255.
constexpr double kByteToChannel = 1.0 / 255.0;

// Shifts are done on unsigned values, since moving a bit into or past the sign bit of a signed
// integer was not always defined in C++.
std::int32_t bits(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t ubits(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

const std::int32_t RGB::BLACK = 0x000000;
const std::int32_t RGB::WHITE = 0xFFFFFF;
const std::int32_t RGB::RED = 0xFF0000;
const std::int32_t RGB::GREEN = 0x00FF00;
const std::int32_t RGB::BLUE = 0x0000FF;
const std::int32_t RGB::CYAN = 0x00FFFF;
const std::int32_t RGB::MAGENTA = 0xFF00FF;
const std::int32_t RGB::YELLOW = 0xFFFF00;

// The mask wraps instead of limiting: 256 gives 0.0 and -1 gives the channel for 255.
double RGB::byteToChannel(std::int32_t byte) {
    return static_cast<double>(byte & 255) * kByteToChannel;
}

// For 0.5 the product is 127.5, and adding the half gives 128. Out of range, 1.2 gives 306 and
// -0.2 gives -51. NaN fails both tests and gives 0.
std::int32_t RGB::channelToByte(double x) {
    double v = x * 255;
    if (v > 0) return rt::Std::toInt(v + 0.5);
    if (v < 0) return rt::Std::toInt(v - 0.5);
    return 0;
}

// NaN passes both limits unchanged and becomes 0 in channelToByte.
std::int32_t RGB::limitedChannelToByte(double x) {
    if (x < 0) x = 0;
    if (x > 1) x = 1;
    return channelToByte(x);
}

void RGB::set(double r_, double g_, double b_) {
    r = r_;
    g = g_;
    b = b_;
}

// Both pointers are checked before anything is written, so a null leaves the result untouched.
// Going from 0.2 to 0.6 with t = 0.5 gives 0.4, and a t above 1 runs past the other colour.
void RGB::lerp(const std::shared_ptr<RGB>& other, const std::shared_ptr<RGB>& result, double t) {
    const RGB& o = rt::ScriptError::deref(other);
    RGB& out = rt::ScriptError::deref(result);
    // Read everything first: result may be this or other.
    double nr = (o.r - r) * t + r;
    double ng = (o.g - g) * t + g;
    double nb = (o.b - b) * t + b;
    out.r = nr;
    out.g = ng;
    out.b = nb;
}

std::int32_t RGB::getR8() const { return channelToByte(r); }
std::int32_t RGB::getG8() const { return channelToByte(g); }
std::int32_t RGB::getB8() const { return channelToByte(b); }

// Channels 1, 0.5 and 0 pack to 0xFF8000. A green of 1.2 becomes 0x132, and its ninth bit lands in
// the lowest bit of red, so keep the channels in range before packing.
std::int32_t RGB::get24() const {
    return bits((ubits(getR8()) << 16) | (ubits(getG8()) << 8) | ubits(getB8()));
}

// Takes three separate bytes, not a packed colour, and uses the low 8 bits of each.
void RGB::set24(std::int32_t r8, std::int32_t g8, std::int32_t b8) {
    r = byteToChannel(r8);
    g = byteToChannel(g8);
    b = byteToChannel(b8);
}

// Writes into the caller's object and returns that same pointer for chaining; nothing is
// allocated. A null target raises a script error.
std::shared_ptr<RGB> RGB::copy(const std::shared_ptr<RGB>& target) const {
    RGB& t = rt::ScriptError::deref(target);
    t.r = r;
    t.g = g;
    t.b = b;
    return target;
}

// The right shift of a negative colour brings in copies of the sign bit, and the mask removes them
// along with any alpha: 0xFF336699 gives 0x33.
std::int32_t RGB::getR(std::int32_t c) { return (c >> 16) & 255; }
std::int32_t RGB::getG(std::int32_t c) { return (c >> 8) & 255; }
std::int32_t RGB::getB(std::int32_t c) { return c & 255; }
double RGB::getRf(std::int32_t c) { return byteToChannel(getR(c)); }
double RGB::getGf(std::int32_t c) { return byteToChannel(getG(c)); }
double RGB::getBf(std::int32_t c) { return byteToChannel(getB(c)); }

// Clears the old byte, then inserts the low 8 bits of v, so a wide value cannot reach its
// neighbours. Setting 0x144 in 0xFF112233 gives 0xFF442233, with the top byte kept.
std::int32_t RGB::setR(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & ~0xFF0000u) | ((ubits(v) << 16) & 0xFF0000u));
}
std::int32_t RGB::setG(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & ~0xFF00u) | ((ubits(v) << 8) & 0xFF00u));
}
std::int32_t RGB::setB(std::int32_t c, std::int32_t v) {
    return bits((ubits(c) & ~0xFFu) | (ubits(v) & 0xFFu));
}
// Limiting comes before the mask in setR, so 1.5 gives 255; unlimited it would be 383 and wrap to
// 127.
std::int32_t RGB::setRf(std::int32_t c, double f) { return setR(c, limitedChannelToByte(f)); }
std::int32_t RGB::setGf(std::int32_t c, double f) { return setG(c, limitedChannelToByte(f)); }
std::int32_t RGB::setBf(std::int32_t c, double f) { return setB(c, limitedChannelToByte(f)); }

// Each argument is masked, unlike in get24, and the top byte of the result is 0.
std::int32_t RGB::setRGBi(std::int32_t r, std::int32_t g, std::int32_t b) {
    return bits(((ubits(r) & 255u) << 16) | ((ubits(g) & 255u) << 8) | (ubits(b) & 255u));
}

std::int32_t RGB::setRGBf(double r, double g, double b) {
    return setRGBi(limitedChannelToByte(r), limitedChannelToByte(g), limitedChannelToByte(b));
}

namespace {
// byteToChannel and the two channel-to-byte conversions are not registered here; they serve C++
// callers.
const bool registered = rt::ClassBuilder<RGB>("com.tessary.utils.RGB")
                            .constructor<double, double, double>()
                            .field<&RGB::r>("r")
                            .field<&RGB::g>("g")
                            .field<&RGB::b>("b")
                            .method<&RGB::set>("set")
                            .method<&RGB::lerp>("lerp")
                            .method<&RGB::getR8>("getR8")
                            .method<&RGB::getG8>("getG8")
                            .method<&RGB::getB8>("getB8")
                            .method<&RGB::get24>("get24")
                            .method<&RGB::set24>("set24")
                            .method<&RGB::copy>("copy")
                            .staticConstant<&RGB::BLACK>("BLACK")
                            .staticConstant<&RGB::WHITE>("WHITE")
                            .staticConstant<&RGB::RED>("RED")
                            .staticConstant<&RGB::GREEN>("GREEN")
                            .staticConstant<&RGB::BLUE>("BLUE")
                            .staticConstant<&RGB::CYAN>("CYAN")
                            .staticConstant<&RGB::MAGENTA>("MAGENTA")
                            .staticConstant<&RGB::YELLOW>("YELLOW")
                            .staticMethod<&RGB::getR>("getR")
                            .staticMethod<&RGB::getG>("getG")
                            .staticMethod<&RGB::getB>("getB")
                            .staticMethod<&RGB::getRf>("getRf")
                            .staticMethod<&RGB::getGf>("getGf")
                            .staticMethod<&RGB::getBf>("getBf")
                            .staticMethod<&RGB::setR>("setR")
                            .staticMethod<&RGB::setG>("setG")
                            .staticMethod<&RGB::setB>("setB")
                            .staticMethod<&RGB::setRf>("setRf")
                            .staticMethod<&RGB::setGf>("setGf")
                            .staticMethod<&RGB::setBf>("setBf")
                            .staticMethod<&RGB::setRGBi>("setRGBi")
                            .staticMethod<&RGB::setRGBf>("setRGBf")
                            .done();
}  // namespace

}  // namespace com::tessary::utils
