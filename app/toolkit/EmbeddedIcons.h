#pragma once
// The kit's images from the files built into the program, each in a plain
// and a double resolution: any embedded image by name, and the information
// bar's info and warning signs and its close cross.

#include "app/toolkit/MultiRes.h"

#include <string_view>

namespace varnel::component
{
// The embedded image "name" ("name.png" with its twin "name@2x.png"). Throws
// resources::ResourceError when the build lacks either or they do not match.
MultiRes embeddedImage(std::string_view name);

namespace icons
{
MultiRes info();    // 16 x 16
MultiRes warning(); // 16 x 16
MultiRes close();   // 12 x 12
} // namespace icons
} // namespace varnel::component
