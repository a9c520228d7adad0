#include "app/toolkit/EmbeddedIcons.h"

#include "resources/Resources.h"

namespace varnel::component::icons
{
MultiRes info()
{
    return resources::image("info");
}

MultiRes warning()
{
    return resources::image("warning");
}

MultiRes close()
{
    return resources::image("close");
}
} // namespace varnel::component::icons
