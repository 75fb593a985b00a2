#pragma once

#include <cstdint>

namespace krx::forms {

// Code page 437 glyphs and the fixed colours of the toolkit's own parts. Windows and
// controls draw in their own colours; menus and message boxes in these.
struct FrameGlyphs {
    std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
inline constexpr FrameGlyphs kSingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
inline constexpr FrameGlyphs kDoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

inline constexpr std::uint8_t kCloseMark = 0xFE;   // the square in the close control [■]
inline constexpr std::uint8_t kDropArrow = 0x19;   // the drive list's down arrow

inline constexpr int kMenuFg = 0;
inline constexpr int kMenuBg = 7;
inline constexpr int kMenuKeyFg = 4;               // access keys in menus and buttons
inline constexpr int kMenuSelectedBg = 2;
inline constexpr int kBoxFg = 0;                   // message boxes
inline constexpr int kBoxBg = 7;
inline constexpr int kDisabledFg = 8;

}  // namespace krx::forms
