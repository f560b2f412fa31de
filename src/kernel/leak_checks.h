// KESTRO_LEAK_CHECKS, defined in a build under the address sanitizer, with
// its leak checker's interface: the translators' tables filled once per run
// are kept out of the checker's report.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_LEAK_CHECKS 1
#endif
#endif
#if defined(KESTRO_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif
