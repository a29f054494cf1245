#pragma once
// A mutable colour of three double channels (nominal range 0 to 1), and the
// class functions that pack and unpack 0xRRGGBB integers.

#include "runtime/Object.h"

#include <cstdint>
#include <memory>

namespace com::tessary::utils {

class RGB : public rt::Object {
public:
    static const std::int32_t BLACK;
    static const std::int32_t WHITE;
    static const std::int32_t RED;
    static const std::int32_t GREEN;
    static const std::int32_t BLUE;
    static const std::int32_t CYAN;
    static const std::int32_t MAGENTA;
    static const std::int32_t YELLOW;

    explicit RGB(double r = 0, double g = 0, double b = 0) : r(r), g(g), b(b) {}

    void set(double r, double g, double b);
    // result = this + (other - this) * t per channel; t is not limited.
    void lerp(const std::shared_ptr<RGB>& other, const std::shared_ptr<RGB>& result, double t);
    std::int32_t getR8() const;
    std::int32_t getG8() const;
    std::int32_t getB8() const;
    // The bytes are not masked: a channel outside 0..1 spills over.
    std::int32_t get24() const;
    void set24(std::int32_t r8, std::int32_t g8, std::int32_t b8);
    std::shared_ptr<RGB> copy(const std::shared_ptr<RGB>& target) const;

    static std::int32_t getR(std::int32_t c);
    static std::int32_t getG(std::int32_t c);
    static std::int32_t getB(std::int32_t c);
    static double getRf(std::int32_t c);
    static double getGf(std::int32_t c);
    static double getBf(std::int32_t c);
    static std::int32_t setR(std::int32_t c, std::int32_t v);
    static std::int32_t setG(std::int32_t c, std::int32_t v);
    static std::int32_t setB(std::int32_t c, std::int32_t v);
    static std::int32_t setRf(std::int32_t c, double f);
    static std::int32_t setGf(std::int32_t c, double f);
    static std::int32_t setBf(std::int32_t c, double f);
    static std::int32_t setRGBi(std::int32_t r, std::int32_t g, std::int32_t b);
    static std::int32_t setRGBf(double r, double g, double b);

    // Conversions shared with ARGB. A byte becomes (byte & 255) times the
    // double nearest 1/255; a channel becomes x * 255 rounded half away
    // from zero, unlimited, or limited to 0..1 first.
    static double byteToChannel(std::int32_t byte);
    static std::int32_t channelToByte(double x);
    static std::int32_t limitedChannelToByte(double x);

    double r;
    double g;
    double b;
};

}  // namespace com::tessary::utils
