// Entry point of VARNEL KORVANE: the framework's application start-up. The
// program is the application shell with this layer's device pages.
#include "app/shell/KorvaneApplication.h"
#include "ui/DevicePages.h"

namespace varnel
{
namespace
{
class Program final : public KorvaneApplication
{
public:
    Program() : KorvaneApplication(makeDevicePageFactory()) {}
};
} // namespace
} // namespace varnel

START_JUCE_APPLICATION(varnel::Program)
