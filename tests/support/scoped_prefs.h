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

}  // namespace testing_support
