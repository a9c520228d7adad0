#pragma once
// Runs an update check to its end on the message loop, for tests that want its outcome.

#include "app/update/UpdateChecker.h"
#include "support/MessageLoop.h"

#include <optional>

namespace varnel::testing
{
// The offer the check handed back; none when it could not start or did not end in time
// (it is then dropped).
inline std::optional<update::Offer> checkAndWait(update::UpdateChecker& checker, update::DeviceModel kind,
                                                 int timeoutMs = reactionDeadlineMs)
{
    auto result = std::make_shared<std::optional<update::Offer>>();
    if (!checker.checkForUpdates(kind, [result](update::Offer offer) { *result = offer; }))
        return std::nullopt;
    if (!pumpUntil([&] { return result->has_value(); }, timeoutMs))
        checker.cancelCheck();
    return *result;
}
} // namespace varnel::testing
