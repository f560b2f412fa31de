// Whether the test program is built with AddressSanitizer (the sanitizer
// build, scripts/sanitize.sh). The few test steps that cannot run under it
// (an address-space limit, which its shadow memory exceeds at once) are left
// out there, and only there.
#pragma once

namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace testing_support
