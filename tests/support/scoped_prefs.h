// A preferences store of the test's own for the life of the object (the
// previous `prefs` comes back afterwards), for tests of readers that take
// their values from the store's groups.
#pragma once

#include <memory>

#include "base/prefs.h"

namespace testing_support {

class ScopedPrefs {
public:
    ScopedPrefs() : m_saved(prefs), m_own(std::make_unique<UserPrefs>()) { prefs = m_own.get(); }
    ~ScopedPrefs() { prefs = m_saved; }
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    UserPrefs* operator->() const { return m_own.get(); }
    UserPrefs& get() const { return *m_own; }

private:
    UserPrefs* m_saved;
    std::unique_ptr<UserPrefs> m_own;
};

// A plain background of one colour (no gradient, no picture) in the
// store's colour group.
inline void plainBackground(UserPrefs& store, RGB8 background = RGB8{255, 255, 255})
{
    store.colorGroup->SetBackground(background);
    store.colorGroup->SetEnableGradient(0);
    store.colorGroup->SetEnableBgImage(0);
}

// A store of the test's own whose background is one plain colour, for
// readers of the colour preferences.
class ScopedColours : public ScopedPrefs {
public:
    explicit ScopedColours(RGB8 background = RGB8{255, 255, 255}) { plainBackground(get(), background); }
};

}  // namespace testing_support
