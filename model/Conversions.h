#pragma once

// Colour and meter conversions shared by the tree builders.

#include <cstdint>

namespace varnel::tree
{

// Three bytes, most significant first (red, green, blue), as 0xRRGGBB.
int readUint24BE(const std::uint8_t* bytes);

// Stores bits 23..0 of value, most significant first; higher bits are dropped.
std::uint8_t* writeUint24BE(std::uint8_t* bytes, int value);

// Level meters show -60 dB to 0 dB.
double clampMeterDb(double levelDb);

} // namespace varnel::tree
