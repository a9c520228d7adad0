/*
 * Keeps one shared limits object, created on first use and returned by reference.
 */
#include "app/update/UpdateLimits.h"

namespace varnel::update
{
UpdateLimits& updateLimits()
{
    static UpdateLimits limits;
    return limits;
}
} // namespace varnel::update
