#include "model/StateIds.h"

namespace varnel::tree::ids
{

// One translation unit: the constants are created in the order of the list.
#define VARNEL_DEFINE_STATE_ID(name) const juce::Identifier name{#name};
VARNEL_STATE_IDS(VARNEL_DEFINE_STATE_ID)
#undef VARNEL_DEFINE_STATE_ID

} // namespace varnel::tree::ids
