// The Escape key pressed now, as the platform's event queue takes it: for
// the tests that stop a running command or close a modal box by the key.
#pragma once

#include "host/clock.h"
#include "host/events.h"

namespace testing_support {

inline void postEscape(host::EventQueue& events)
{
    host::EventRecord key;
    key.what = host::kKeyDown;
    key.message = 27;
    key.when = host::ticks();
    events.post(key);
}

}  // namespace testing_support
