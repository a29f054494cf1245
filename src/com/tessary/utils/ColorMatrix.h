#pragma once
// A 4 by 5 colour transformation in the layout of the display framework's
// colour-matrix filter: rows are the output red, green, blue and alpha,
// columns 1-4 weigh the input channels and column 5 is an offset in
// 0..255 units. Most operations concatenate an operation matrix onto the
// current one; the rotations and shears replace it.

#include "runtime/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace rt {
class EnumValue;
}
namespace fw {
class ColorMatrixFilter;
}

namespace com::tessary::utils {

class ARGB;

class ColorMatrix : public rt::Object {
public:
    static constexpr double LUMA_R = 0.212671;
    static constexpr double LUMA_G = 0.71516;
    static constexpr double LUMA_B = 0.072169;
    static constexpr double LUMA_R2 = 0.3086;
    static constexpr double LUMA_G2 = 0.6094;
    static constexpr double LUMA_B2 = 0.082;
    static constexpr double INV3 = 1.0 / 3.0;

    using Values = std::array<double, 20>;

    ColorMatrix();

    // Concatenating operations; each returns this matrix.
    std::shared_ptr<ColorMatrix> adjustBrightnessRGB(double r, double g, double b);
    std::shared_ptr<ColorMatrix> adjustBrightness(double amount);
    std::shared_ptr<ColorMatrix> adjustContrastRGB(double r, double g, double b);
    std::shared_ptr<ColorMatrix> adjustContrast(double amount);
    std::shared_ptr<ColorMatrix> adjustAlphaContrast(double amount);
    std::shared_ptr<ColorMatrix> adjustSaturation(double s);
    std::shared_ptr<ColorMatrix> adjustHue(double degrees);
    std::shared_ptr<ColorMatrix> desaturate();
    std::shared_ptr<ColorMatrix> average(std::optional<double> r = {}, std::optional<double> g = {},
                                         std::optional<double> b = {});
    // A tint by 0xRRGGBB; amount defaults to 1.
    std::shared_ptr<ColorMatrix> colorize(std::int32_t colour, std::optional<double> amount = {});
    std::shared_ptr<ColorMatrix> invert();
    std::shared_ptr<ColorMatrix> invertAlpha();
    std::shared_ptr<ColorMatrix> setAlpha(double alpha);
    std::shared_ptr<ColorMatrix> setMultiplicators(std::optional<double> r = {}, std::optional<double> g = {},
                                                   std::optional<double> b = {}, std::optional<double> a = {});
    // Each mask names an output's sources: 1 red, 2 green, 4 blue, 8 alpha.
    std::shared_ptr<ColorMatrix> setChannels(std::optional<std::int32_t> r = {}, std::optional<std::int32_t> g = {},
                                             std::optional<std::int32_t> b = {}, std::optional<std::int32_t> a = {});
    // factor defaults to 256.
    std::shared_ptr<ColorMatrix> threshold(double threshold, std::optional<double> factor = {});
    std::shared_ptr<ColorMatrix> thresholdAlpha(double threshold, std::optional<double> factor = {});
    std::shared_ptr<ColorMatrix> luminance2Alpha();
    std::shared_ptr<ColorMatrix> rgb2Alpha(double r, double g, double b);
    std::shared_ptr<ColorMatrix> averageRGB2Alpha();
    // By the kind's index; an unknown index leaves the matrix as it is.
    std::shared_ptr<ColorMatrix> applyColorDeficiency(const std::shared_ptr<rt::EnumValue>& kind);

    // Replacing operations; each returns this matrix.
    std::shared_ptr<ColorMatrix> identity();
    std::shared_ptr<ColorMatrix> rotateRed(double degrees);
    std::shared_ptr<ColorMatrix> rotateGreen(double degrees);
    std::shared_ptr<ColorMatrix> rotateBlue(double degrees);
    std::shared_ptr<ColorMatrix> shearRed(double a, double b);
    std::shared_ptr<ColorMatrix> shearGreen(double a, double b);
    std::shared_ptr<ColorMatrix> shearBlue(double a, double b);
    // Zeroes whole output rows, offsets included.
    std::shared_ptr<ColorMatrix> clearChannels(bool r = false, bool g = false, bool b = false, bool a = false);

    // Lists of the 20 values, row by row. A short list reads 0 for missing values.
    void set(const rt::ArrayPtr& values);
    void mul(const rt::ArrayPtr& values);
    void setValues(const Values& values);
    void concat(const Values& t);
    Values values() const;

    // A display filter on `matrix`, rewritten with the current values; every
    // filter made so far shares that list and shows the latest values.
    std::shared_ptr<fw::ColorMatrixFilter> getFilter();
    // Writes the values at 0..19 of the list (growing it) and returns it.
    rt::ArrayPtr toArray(const rt::ArrayPtr& list) const;
    // Applies the matrix, offsets included, to the first four entries
    // (red, green, blue, alpha) of the list and returns it.
    rt::ArrayPtr transformVector(const rt::ArrayPtr& values) const;
    // Channels on the 0..255 scale; results rounded and limited to 0..255.
    std::shared_ptr<ARGB> applyMatrix(const std::shared_ptr<ARGB>& source, const std::shared_ptr<ARGB>& target) const;

    void initHue();
    // A hue rotation that keeps the luminance (weights LUMA_R2, LUMA_G2,
    // LUMA_B2) of every colour.
    std::shared_ptr<ColorMatrix> rotateHue(double degrees);

    // result = a concatenated with b; result may be a.
    static std::shared_ptr<ColorMatrix> mulMatrixMatrix(const std::shared_ptr<ColorMatrix>& a,
                                                        const std::shared_ptr<ColorMatrix>& b,
                                                        const std::shared_ptr<ColorMatrix>& result);
    static std::shared_ptr<ColorMatrix> blendMatrixMatrix(const std::shared_ptr<ColorMatrix>& a,
                                                          const std::shared_ptr<ColorMatrix>& b,
                                                          const std::shared_ptr<ColorMatrix>& result, double amount);

    double m11 = 1, m12 = 0, m13 = 0, m14 = 0, m15 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0, m25 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0, m35 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1, m45 = 0;
    // The list getFilter writes into; every filter made keeps this list.
    rt::ArrayPtr matrix;
    std::shared_ptr<ColorMatrix> preHue;
    std::shared_ptr<ColorMatrix> postHue;
    bool hueInitialized = false;

private:
    std::shared_ptr<ColorMatrix> me();
    static Values identityValues();
};

}  // namespace com::tessary::utils
