#pragma once
// The palette entries the PELLO page uses, by what they are for on this page.

#include "app/toolkit/Palette.h"

namespace varnel::component::pello::colours
{
inline constexpr int pageBackground = palette::windowBackground;
inline constexpr int text = palette::text;
inline constexpr int accent = palette::green;
inline constexpr int gainReduction = palette::orange;
inline constexpr int unset = palette::transparent; // a button state without a colour of its own
inline constexpr int note = 0xCCAD7;               // grey notes beside a control
} // namespace varnel::component::pello::colours
