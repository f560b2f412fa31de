// The preference values that the base services read: the units and the
// localisation groups of the process-wide preferences object `prefs`. Only
// the fields read here so far; the preferences folder adds the rest (files,
// pages, the other groups).
#pragma once

#include <cstdint>
#include <memory>

// Units: the document's length unit, the decimals shown, decimal angles.
class qozUnitPrefsGroup {
public:
    int16_t UnitType = 1;              // unit code, 1 inches
    int16_t DisplayDecimalDigits = 3;
    int16_t DisplayDecimalAngles = 0;
};

// Localisation: non-zero shows a comma in place of the decimal point.
class qozLocalPrefsGroup {
public:
    int16_t CommaAsDecimal = 0;
};

class UserPrefs {
public:
    UserPrefs();
    ~UserPrefs();
    UserPrefs(const UserPrefs&) = delete;
    UserPrefs& operator=(const UserPrefs&) = delete;

    std::unique_ptr<qozUnitPrefsGroup> unitGroup;
    std::unique_ptr<qozLocalPrefsGroup> localGroup;
};

// Null until start-up has read the preferences; readers then use the defaults.
extern UserPrefs* prefs;

// The values as the base services read them, with their defaults while the
// preferences or the group do not exist yet.
int16_t PREFS_DocumentUnit();          // 1 (inches)
int16_t PREFS_DisplayDecimalDigits();  // 3
bool PREFS_CommaAsDecimal();           // false
