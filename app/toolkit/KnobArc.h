#pragma once
// The arc over which every knob of the program turns its pointer from the minimum to the
// maximum, and which the rings around knobs share.

namespace varnel::component
{
// Degrees, clockwise from straight up.
struct KnobArc
{
    float start;
    float end;
};
inline constexpr KnobArc knobArc{-141.0f, 141.0f};
} // namespace varnel::component
