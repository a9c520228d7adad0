/*
 * Looks names up by linear search in the table's spans and throws a logic_error for unknown ones.
 * Found entries become embedded images, loaded by name or by the button set's suffixed names.
 */
#include "app/toolkit/ImageTable.h"

#include "app/toolkit/EmbeddedIcons.h"

#include <stdexcept>
#include <string>

namespace varnel::component
{
void ImageTable::unknown(const char* what, std::string_view name) const
{
    // Screen "Setup", what "image" and name "knob" give: Setup: no image "knob" in the image
    // table.
    throw std::logic_error(std::string(screen) + ": no " + what + " \"" + std::string(name) + "\" in the image table");
}

const ImageSpec& ImageTable::specOf(std::string_view name) const
{
    for (const auto& spec : images)
        if (spec.name == name)
            return spec;
    // unknown never returns, so no return follows.
    unknown("image", name);
}

const ButtonSpec& ImageTable::buttonSpecOf(std::string_view base) const
{
    for (const auto& set : buttonSets)
        if (set.base == base)
            return set;
    unknown("button set", base);
}

MultiRes ImageTable::image(std::string_view name) const
{
    return embeddedImage(specOf(name).name);
}

ButtonImageSet ImageTable::buttonImages(std::string_view base) const
{
    const auto& set = buttonSpecOf(base);
    const std::string prefix(set.base);
    // Base "mute" loads "mute-default" and "mute-on"; pressed and hover stay empty MultiRes.
    if (!set.fourStates)
        return {embeddedImage(prefix + "-default"), MultiRes(), MultiRes(), embeddedImage(prefix + "-on")};
    return {embeddedImage(prefix + "-default"), embeddedImage(prefix + "-pressed"), embeddedImage(prefix + "-hover"),
            embeddedImage(prefix + "-on")};
}
} // namespace varnel::component
