// The dimension dialogs' tests: the in-memory screen of the dialog tests,
// the shipped strings, preferences in inches and the default dimension
// settings of a fresh document, each given back as it was at the end.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"
#include "dimensions/dimension.h"
#include "ui/ui_fixture.h"

namespace kestro_test {

class DimensionDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_savedStrings = SS;
        m_strings = std::make_unique<InternationalString>();
        ASSERT_TRUE(m_strings->LoadFile(KESTRO_SHIPPED_STRINGS));
        SS = m_strings.get();
        m_savedPrefs = prefs;
        m_prefs = std::make_unique<UserPrefs>();
        m_prefs->unitGroup->UnitType = 1;
        prefs = m_prefs.get();
        m_savedDefaults = gDimenData;
        DIMEN_InitDimenStruct(&gDimenData, 3);
    }
    void TearDown() override
    {
        gDimenData = m_savedDefaults;
        prefs = m_savedPrefs;
        SS = m_savedStrings;
        UiTest::TearDown();
    }
    void useMillimetres() { m_prefs->unitGroup->UnitType = UNIT_Millimeter; }

private:
    InternationalString* m_savedStrings = nullptr;
    std::unique_ptr<InternationalString> m_strings;
    UserPrefs* m_savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
    DimenStruct m_savedDefaults;
};

}  // namespace kestro_test
