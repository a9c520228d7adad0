#pragma once
// The files built into the program: the images (each PNG "name.png" with its
// double-resolution twin "name@2x.png", twice its size), the application icon
// and the maker's logo drawing. Callers name a file by its name in
// resources/embedded/. Only bytes and decoded images leave this layer: the
// widget kit above makes its own image type from them.

#include <juce_graphics/juce_graphics.h>

#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace varnel::resources
{
// A name that is not embedded, or an image that does not decode or whose twin
// is not twice its size: a fault of the build, never of the user's data.
class ResourceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The application icon, 255 by 255 pixels, a single image (no twin): the tray
// icon and the update windows' logo.
inline constexpr std::string_view applicationIconFile = "VarnelKorvane.png";

// The maker's logo, an SVG drawing whose view box is 411 by 30.
inline constexpr std::string_view logoFile = "logo.svg";

// The bytes of an embedded file. Throws ResourceError for an unknown name.
std::span<const unsigned char> data(std::string_view fileName);

// True when a file of that name is embedded.
bool contains(std::string_view fileName) noexcept;

// The names of all embedded files, sorted.
std::vector<std::string_view> fileNames();

// A PNG file decoded through juce::ImageCache (so every caller shares one
// image). Throws ResourceError for an unknown name or data that is no image.
juce::Image singleImage(std::string_view fileName);

// One image in both resolutions, both decoded through the cache.
struct ImagePair
{
    juce::Image plain; // "name.png"
    juce::Image twin;  // "name@2x.png", twice the plain size
};

// The image "name" in both resolutions: "name.png" and "name@2x.png". Throws
// ResourceError when either is missing, does not decode, or the twin is not
// exactly twice the plain size.
ImagePair imagePair(std::string_view name);
} // namespace varnel::resources
