// The clock of the event layer: ticks of 1/60 s and microseconds from a
// monotonic clock. Everything that reads the time asks the installed clock,
// so tests replace it with one they advance by hand.
#pragma once

#include <cstdint>

namespace host {

class Clock {
public:
    virtual ~Clock() = default;
    // Ticks of 1/60 s since the clock started.
    virtual uint32_t ticks() const = 0;
    // Microseconds since the clock started.
    virtual double microseconds() const = 0;
    // Waits (or, for a test clock, advances) the given number of ticks.
    virtual void delay(uint32_t ticks) = 0;
};

// The real clock over CLOCK_MONOTONIC.
class MonotonicClock : public Clock {
public:
    MonotonicClock();
    uint32_t ticks() const override;
    double microseconds() const override;
    void delay(uint32_t ticks) override;

private:
    double m_startMicroseconds;
};

// A clock that moves only when told; waiting advances it at once.
class ManualClock : public Clock {
public:
    uint32_t ticks() const override { return static_cast<uint32_t>(m_microseconds * 60.0 / 1e6 + 1e-6); }
    double microseconds() const override { return m_microseconds; }
    void delay(uint32_t ticks) override { advanceTicks(ticks); }
    void advanceTicks(uint32_t ticks) { m_microseconds += ticks * 1e6 / 60.0; }
    void advanceMicroseconds(double us) { m_microseconds += us; }

private:
    double m_microseconds = 0;
};

// The installed clock: the monotonic one unless a test installed its own.
Clock& clock();
// Installs a clock (null puts the monotonic one back); the caller keeps it alive.
void setClock(Clock* replacement);

inline uint32_t ticks() { return clock().ticks(); }

} // namespace host
