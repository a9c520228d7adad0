#pragma once
// A screen's table of embedded images: every single image and button set the screen shows, by
// name in resources/embedded, with the size its layout gives it. A screen asks for its images
// only through its table, so a test can load every one at both resolutions and hold it against
// its size; a name outside the table is a fault of the program.

#include "app/toolkit/Button.h"
#include "app/toolkit/MultiRes.h"

#include <span>
#include <string_view>

namespace varnel::component
{
// How an image's edges are drawn: backgrounds, meters, scales and tracks cover their whole area;
// buttons, knobs, thumbs, icons and pictures drawn over a panel leave their corners transparent.
enum class ImageEdge
{
    opaque,
    transparentCorners,
};

struct ImageSpec
{
    std::string_view name;
    int width;
    int height;
    ImageEdge edge;
};

// A button's images "<base>-default", "-pressed", "-hover" and "-on", all of one size; a
// two-state set has only "-default" and "-on".
struct ButtonSpec
{
    std::string_view base;
    int width;
    int height;
    bool fourStates = true;
};

class ImageTable
{
public:
    // The screen's name starts the text of a lookup's error ("MARSK page: no image ...").
    constexpr ImageTable(std::string_view screenName, std::span<const ImageSpec> singleImagesToUse,
                         std::span<const ButtonSpec> buttonSetsToUse = {}) noexcept
        : screen(screenName), images(singleImagesToUse), buttonSets(buttonSetsToUse)
    {
    }

    std::span<const ImageSpec> singleImages() const noexcept { return images; }
    std::span<const ButtonSpec> buttonImageSets() const noexcept { return buttonSets; }

    // The entries of the table; std::logic_error for a name it does not hold.
    const ImageSpec& specOf(std::string_view name) const;
    const ButtonSpec& buttonSpecOf(std::string_view base) const;

    // The image of the table, both resolutions. Throws std::logic_error for a name the table
    // does not hold, resources::ResourceError when the build lacks the image.
    MultiRes image(std::string_view name) const;

    // The images of a button set of the table (a two-state set leaves pressed and hover empty).
    ButtonImageSet buttonImages(std::string_view base) const;

private:
    [[noreturn]] void unknown(const char* what, std::string_view name) const;

    std::string_view screen;
    std::span<const ImageSpec> images;
    std::span<const ButtonSpec> buttonSets;
};
} // namespace varnel::component
