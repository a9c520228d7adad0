#pragma once

// The parameter tree of the six-channel interface MARSK: "Main" with 38 groups below it and
// 269 leaves, each bound to fields of the device's blocks (see MarskTreeTables.cpp).

#include "model/TreeNodes.h"

#include <memory>

namespace VRN::Marsk
{
class MarskDevice;
}

namespace varnel::tree
{

// Builds the tree over an open device whose blocks have been read. The leaves keep the device
// pointer: the tree must be deleted before the device.
std::unique_ptr<Group> buildMarskTree(VRN::Marsk::MarskDevice* device);

} // namespace varnel::tree
