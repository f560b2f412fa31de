// The preference values of the base services.
#include "base/prefs.h"

UserPrefs* prefs = nullptr;

UserPrefs::UserPrefs()
    : unitGroup(std::make_unique<qozUnitPrefsGroup>()), localGroup(std::make_unique<qozLocalPrefsGroup>())
{
}

UserPrefs::~UserPrefs() = default;

int16_t PREFS_DocumentUnit()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->UnitType : int16_t(1);
}

int16_t PREFS_DisplayDecimalDigits()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->DisplayDecimalDigits : int16_t(3);
}

bool PREFS_CommaAsDecimal()
{
    return prefs && prefs->localGroup && prefs->localGroup->CommaAsDecimal != 0;
}
