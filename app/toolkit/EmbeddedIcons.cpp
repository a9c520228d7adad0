/*
 * Turns the resource pair found under a name into a MultiRes of its plain and twin images; each
 * icon function asks for one fixed name.
 */
#include "app/toolkit/EmbeddedIcons.h"

#include "resources/Resources.h"

namespace varnel::component
{
MultiRes embeddedImage(std::string_view name)
{
    const auto pair = resources::imagePair(name);
    return {pair.plain, pair.twin};
}

namespace icons
{
MultiRes info()
{
    return embeddedImage("info");
}

MultiRes warning()
{
    return embeddedImage("warning");
}

MultiRes close()
{
    return embeddedImage("close");
}
} // namespace icons
} // namespace varnel::component
