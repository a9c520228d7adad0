#pragma once
// A pair of two-resolution images moved as a whole into a widget: a level
// meter's empty and full bar, or one image pair of a fader.

#include "app/toolkit/MultiRes.h"

#include <utility>

namespace varnel::component
{
struct ImageButtonPictures
{
    ImageButtonPictures() = default;
    ImageButtonPictures(MultiRes firstImage, MultiRes secondImage)
        : first(std::move(firstImage)), second(std::move(secondImage))
    {
    }

    // Moving leaves the source empty.
    ImageButtonPictures(ImageButtonPictures&& other) noexcept
        : first(std::exchange(other.first, {})), second(std::exchange(other.second, {}))
    {
    }
    ImageButtonPictures& operator=(ImageButtonPictures&& other) noexcept
    {
        first = std::exchange(other.first, {});
        second = std::exchange(other.second, {});
        return *this;
    }
    ImageButtonPictures(const ImageButtonPictures&) = delete;
    ImageButtonPictures& operator=(const ImageButtonPictures&) = delete;

    MultiRes first;
    MultiRes second;
};
} // namespace varnel::component
