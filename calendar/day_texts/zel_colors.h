// The main window's named colours, shared by the window and zelcal.
#pragma once

#include <cstdint>

// 0x00BBGGRR: the same packing as a Windows COLORREF, so the values pass
// straight to SetTextColor and CreateSolidBrush.
using ZelColor = std::uint32_t;

constexpr ZelColor ZelRgb(int r, int g, int b)
{
    return static_cast<ZelColor>(r & 0xFF) | (static_cast<ZelColor>(g & 0xFF) << 8) |
           (static_cast<ZelColor>(b & 0xFF) << 16);
}
constexpr int ZelRed(ZelColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int ZelGreen(ZelColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ZelBlue(ZelColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr ZelColor clrRed = ZelRgb(233, 2, 6);
constexpr ZelColor clrGreen = ZelRgb(0, 148, 0);
constexpr ZelColor clrBlue = ZelRgb(1, 73, 145);
constexpr ZelColor clrGrey = ZelRgb(175, 175, 175);
constexpr ZelColor clrDarkGrey = ZelRgb(96, 96, 96);
// The user's own days: a burnt orange, warm beside the festivals' red and
// dark enough for text on the grid's light blue (contrast about 4.8 : 1).
constexpr ZelColor clrOrange = ZelRgb(168, 64, 0);
constexpr ZelColor clrWatermark = ZelRgb(240, 240, 240);
constexpr ZelColor clrSelection = ZelRgb(211, 227, 240);
constexpr ZelColor clrBlack = ZelRgb(0, 0, 0);
constexpr ZelColor clrWhite = ZelRgb(255, 255, 255);

static_assert(clrRed == 0x000602E9 && clrGreen == 0x00009400 && clrBlue == 0x00914901);
static_assert(clrGrey == 0x00AFAFAF && clrWatermark == 0x00F0F0F0 && clrSelection == 0x00F0E3D3);

// What a text's colour means; the day texts decide roles, the window and
// zelcal map them to colours.
enum class ColorRole { Black, Red, Green, Blue, Grey, DarkGrey, Orange };

constexpr ZelColor ColorOf(ColorRole role)
{
    switch (role) {
    case ColorRole::Red: return clrRed;
    case ColorRole::Green: return clrGreen;
    case ColorRole::Blue: return clrBlue;
    case ColorRole::Grey: return clrGrey;
    case ColorRole::DarkGrey: return clrDarkGrey;
    case ColorRole::Orange: return clrOrange;
    case ColorRole::Black: break;
    }
    return clrBlack;
}
