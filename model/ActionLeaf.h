#pragma once
// Runs an action leaf of the parameter tree (a one-shot device command behind a leaf such as
// AutoGain or StartGainCalibration) through a binder that has it bound.

#include "model/ListeningPropertyBinder.h"

namespace varnel::ref
{
// Any value written runs the action once; the writers write the integer 0. Nothing happens when
// the path is not bound.
inline void runAction(ListeningPropertyBinder& binder, const PropertyPath& action)
{
    setInt(binder, action, 0);
}
} // namespace varnel::ref
