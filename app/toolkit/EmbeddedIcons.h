#pragma once
// The images the kit loads itself, each in a plain and a double resolution:
// the information bar's info and warning signs and its close cross.

#include "app/toolkit/MultiRes.h"

namespace varnel::component::icons
{
MultiRes info();    // 16 x 16
MultiRes warning(); // 16 x 16
MultiRes close();   // 12 x 12
} // namespace varnel::component::icons
