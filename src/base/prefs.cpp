// The preference values of the base services.
#include "base/prefs.h"

UserPrefs* prefs = nullptr;

UserPrefs::UserPrefs()
    : unitGroup(std::make_unique<qozUnitPrefsGroup>()),
      localGroup(std::make_unique<qozLocalPrefsGroup>()),
      generalGroup(std::make_unique<qozGeneralPrefsGroup>()),
      gridGroup(std::make_unique<qozGridPrefsGroup>()),
      skinGroup(std::make_unique<qozSkinPrefsGroup>())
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

bool PREFS_AircraftViews()
{
    return prefs && prefs->generalGroup && prefs->generalGroup->AircraftViews != 0;
}

bool PREFS_ShowAxis() { return !prefs || !prefs->generalGroup || prefs->generalGroup->showAxis != 0; }

bool PREFS_ShowTriad() { return !prefs || !prefs->generalGroup || prefs->generalGroup->showTriad != 0; }

double PREFS_ModelStartScale() { return prefs && prefs->generalGroup ? prefs->generalGroup->ModelStartScale : 1.0; }

std::string PREFS_SkinName() { return prefs && prefs->skinGroup ? prefs->skinGroup->curSkinName : "None"; }

std::string PREFS_SkinIconsName() { return prefs && prefs->skinGroup ? prefs->skinGroup->iconsName : "Default"; }

bool PREFS_SkinPressEffect() { return prefs && prefs->skinGroup && prefs->skinGroup->pressEffect != 0; }

qozGridPrefsGroup* PREFS_Grid() { return prefs ? prefs->gridGroup.get() : nullptr; }
