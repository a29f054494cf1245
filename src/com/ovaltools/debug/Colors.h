/*
 * Holds each colour in two forms, a number for drawing and a text for HTML font tags, which must
 * be changed together. The numbers carry no alpha; Stats adds 0xFF000000 where it fills its
 * bitmap.
 */
#pragma once
// The statistics overlay's palette, as RGB integers and as "#rrggbb" texts.

#include <cstdint>

namespace com::ovaltools::debug {

class Colors final {
public:
    static constexpr std::uint32_t BG = 0x000033;
    static constexpr const char* BG_TEXT = "#000033";
    static constexpr std::uint32_t FPS = 0xffff00;
    static constexpr const char* FPS_TEXT = "#ffff00";
    static constexpr std::uint32_t MS = 0x00ff00;
    static constexpr const char* MS_TEXT = "#00ff00";
    static constexpr std::uint32_t MEM = 0x00ffff;
    static constexpr const char* MEM_TEXT = "#00ffff";
    static constexpr std::uint32_t MEM_MAX = 0xff0070;
    static constexpr const char* MEM_MAX_TEXT = "#ff0070";
};

}  // namespace com::ovaltools::debug
