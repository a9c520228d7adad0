#pragma once
// Colour ids of the program's palette (see KVLookAndFeel). Screens take every
// colour from the look-and-feel by these ids.

namespace varnel::palette
{
inline constexpr int firstId = 0xCCACE;
inline constexpr int lastId = 0xCCB03;

inline constexpr int transparent = 0xCCACE;
inline constexpr int windowBackground = 0xCCACF;
inline constexpr int panelBackground = 0xCCAD0;
inline constexpr int text = 0xCCAD2;
inline constexpr int green = 0xCCAED;
inline constexpr int orange = 0xCCAEF;
inline constexpr int blue = 0xCCAF0;
} // namespace varnel::palette
