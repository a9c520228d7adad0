#pragma once
// Under ThreadSanitizer and AddressSanitizer every memory access is checked and the program
// runs several times slower. Tests that allow a margin for work to finish ("at once", "the
// message thread was never held") widen that margin by this factor there; the limits the
// program itself keeps (time-outs, deadlines) stay as they are.

namespace varnel::testing
{
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr int instrumentedSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline constexpr int instrumentedSlowdown = 4;
#else
inline constexpr int instrumentedSlowdown = 1;
#endif
#else
inline constexpr int instrumentedSlowdown = 1;
#endif
} // namespace varnel::testing
