#pragma once
// A mutable colour of four double channels (nominal range 0 to 1), and the
// class functions that pack and unpack 0xAARRGGBB integers. A packed value
// with an alpha of 128 or more is negative; its alpha is read unsigned.

#include "runtime/Object.h"

#include <cstdint>
#include <memory>

namespace com::tessary::utils {

class ARGB : public rt::Object {
public:
    static const std::int32_t BLACK;
    static const std::int32_t WHITE;
    static const std::int32_t RED;
    static const std::int32_t GREEN;
    static const std::int32_t BLUE;
    static const std::int32_t CYAN;
    static const std::int32_t MAGENTA;
    static const std::int32_t YELLOW;

    explicit ARGB(double a = 0, double r = 0, double g = 0, double b = 0) : a(a), r(r), g(g), b(b) {}

    void set(double a, double r, double g, double b);
    // Note the argument order: t comes before the result.
    void lerp(const std::shared_ptr<ARGB>& other, double t, const std::shared_ptr<ARGB>& result);
    std::int32_t getA8() const;
    std::int32_t getR8() const;
    std::int32_t getG8() const;
    std::int32_t getB8() const;
    // Alpha is ignored.
    std::int32_t get24() const;
    // Alpha is left as it is.
    void set24(std::int32_t r8, std::int32_t g8, std::int32_t b8);
    std::int32_t get32() const;
    void set32(std::int32_t a8, std::int32_t r8, std::int32_t g8, std::int32_t b8);
    std::shared_ptr<ARGB> copy(const std::shared_ptr<ARGB>& target) const;

    static std::int32_t getA(std::int32_t c);
    static std::int32_t getR(std::int32_t c);
    static std::int32_t getG(std::int32_t c);
    static std::int32_t getB(std::int32_t c);
    static double getAf(std::int32_t c);
    static double getRf(std::int32_t c);
    static double getGf(std::int32_t c);
    static double getBf(std::int32_t c);
    static std::int32_t getRGB(std::int32_t c);
    static std::int32_t setA(std::int32_t c, std::int32_t v);
    static std::int32_t setR(std::int32_t c, std::int32_t v);
    // setG, setB and setRGB do not mask their bytes.
    static std::int32_t setG(std::int32_t c, std::int32_t v);
    static std::int32_t setB(std::int32_t c, std::int32_t v);
    static std::int32_t setAf(std::int32_t c, double f);
    static std::int32_t setRf(std::int32_t c, double f);
    static std::int32_t setGf(std::int32_t c, double f);
    static std::int32_t setBf(std::int32_t c, double f);
    static std::int32_t setRGB(std::int32_t c, std::int32_t r, std::int32_t g, std::int32_t b);
    static std::int32_t setARGBi(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b);
    static std::int32_t setARGBf(double a, double r, double g, double b);
    static std::shared_ptr<ARGB> toARGB(std::int32_t c);

    double a;
    double r;
    double g;
    double b;
};

}  // namespace com::tessary::utils
