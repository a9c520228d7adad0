/*
 * Hands out the program's icon, read from the embedded application icon resource.
 */
#include "app/ApplicationIcon.h"

#include "resources/Resources.h"

namespace varnel
{
juce::Image applicationIcon()
{
    return resources::singleImage(resources::applicationIconFile);
}
} // namespace varnel
