/*
 * Linear lookups by device value; with duplicate ids both return the first match, and a missing id
 * gives null or -1.
 */
#include "app/toolkit/Option.h"

#include <algorithm>

namespace varnel::component
{
const Option* OptionList::find(int id) const noexcept
{
    const auto found = std::find_if(begin(), end(), [id](const Option& o) { return o.id == id; });
    return found != end() ? &*found : nullptr;
}

int OptionList::indexOf(int id) const noexcept
{
    const auto found = std::find_if(begin(), end(), [id](const Option& o) { return o.id == id; });
    return found != end() ? static_cast<int>(found - begin()) : -1;
}
} // namespace varnel::component
