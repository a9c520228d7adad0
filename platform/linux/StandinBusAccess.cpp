// Reaches the emulated bus of the stand-in driver library, loaded the way the driver back end
// loads the driver library: stand-in registry, file check, dlopen of the same path (which
// yields the same loaded instance, so both share one bus).

#include "platform/DynamicLibrary.h"
#include "platform/FileExists.h"
#include "platform/Registry.h"
#include "platform/driver/TusbAudioApi.h"
#include "platform/standin/StandinBus.h"

#include <stdexcept>

namespace varnel::standin
{

IStandinBus* findBus()
{
    static IStandinBus* const bus = []() -> IStandinBus* {
        const auto path = platform::readClassesRootDefaultValue(tusb::kLibraryRegistryKey);
        if (!path || !platform::fileExists(*path))
            return nullptr;
        // Kept loaded for the rest of the process.
        static const auto library = platform::DynamicLibrary::load(*path);
        if (!library)
            return nullptr;
        using BusFunction = IStandinBus* (*)();
        const auto get = library->function<BusFunction>("VarnelStandin_bus");
        return get != nullptr ? get() : nullptr;
    }();
    return bus;
}

IStandinBus& bus()
{
    if (auto* found = findBus())
        return *found;
    throw std::runtime_error("The stand-in driver library is not registered or cannot be loaded "
                             "(see VARNEL_REGISTRY_FILE).");
}

} // namespace varnel::standin
