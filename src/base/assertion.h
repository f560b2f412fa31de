// Checks of programming errors. A failed check prints
// "file:line: failed assertion `expr'" to the error output and logs it, then
// the program goes on: ending it here would lose the user's unsaved work.
#pragma once

// Called for every failed check after it was printed and logged; tests
// install one that fails the test. Null restores the default (nothing more).
using AssertionHandler = void (*)(const char* file, unsigned line, const char* expression);
void QOZ_SetAssertionHandler(AssertionHandler handler);

// Reports a failed check; returns false so that callers can write
// `if (!QOZ_CHECK(x)) return 0;`.
bool QOZ_AssertionFailed(const char* file, unsigned line, const char* expression);

#define QOZ_ASSERT(expr) \
    ((expr) ? (void)0 : (void)QOZ_AssertionFailed(__FILE__, __LINE__, #expr))
#define QOZ_CHECK(expr) ((expr) ? true : QOZ_AssertionFailed(__FILE__, __LINE__, #expr))
