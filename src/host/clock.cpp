// The monotonic clock and the slot of the installed clock.
#include "host/clock.h"

#include <ctime>

namespace host {

namespace {

// Reads CLOCK_MONOTONIC in microseconds and gives out time through one replaceable slot; while
// that is null, clock() falls back to a monotonic clock created on first use.
double monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

Clock* installed = nullptr;

} // namespace

MonotonicClock::MonotonicClock() : m_startMicroseconds(monotonicMicroseconds()) {}

uint32_t MonotonicClock::ticks() const
{
    // Fractions are cut off: 500000 microseconds give 30 ticks.
    return static_cast<uint32_t>((monotonicMicroseconds() - m_startMicroseconds) * 60.0 / 1e6);
}

double MonotonicClock::microseconds() const { return monotonicMicroseconds() - m_startMicroseconds; }

void MonotonicClock::delay(uint32_t ticks)
{
    double seconds = ticks / 60.0;
    timespec wait{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    // An interrupted nanosleep stores the time left in wait, so the loop sleeps only the
    // remainder.
    while (nanosleep(&wait, &wait) != 0) {
    }
}

Clock& clock()
{
    static MonotonicClock monotonic;
    return installed ? *installed : monotonic;
}

void setClock(Clock* replacement) { installed = replacement; }

} // namespace host
