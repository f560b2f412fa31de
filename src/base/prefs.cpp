// The preference values of the base services.
#include "base/prefs.h"

#include "base/upcalls.h"

UserPrefs* prefs = nullptr;

UserPrefs::UserPrefs()
    : unitGroup(std::make_unique<qozUnitPrefsGroup>()),
      localGroup(std::make_unique<qozLocalPrefsGroup>()),
      generalGroup(std::make_unique<qozGeneralPrefsGroup>()),
      selectGroup(std::make_unique<qozSelectPrefsGroup>()),
      gridGroup(std::make_unique<qozGridPrefsGroup>()),
      skinGroup(std::make_unique<qozSkinPrefsGroup>()),
      displayGroup(std::make_unique<qozDisplayPrefsGroup>()),
      fileGroup(std::make_unique<qozFilePrefsGroup>()),
      copyingGroup(std::make_unique<qozCopyingPrefsGroup>())
{
}

UserPrefs::~UserPrefs() = default;

short qozFilePrefsGroup::FileListPushEntry(const FileNameSpec& spec)
{
    if (spec.name.empty()) return 0;
    const std::string full = spec.FullName();
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it->FullName() == full) {
            files.erase(it);
            break;
        }
    FileNameSpec entry = spec;
    entry.stream = nullptr;
    files.insert(files.begin(), entry);
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    FileListLoadMenu();
    return 1;
}

short qozFilePrefsGroup::FileListDeleteEntry(unsigned char n)
{
    if (n >= files.size()) return 0;
    files.erase(files.begin() + n);
    FileListLoadMenu();
    return 1;
}

short qozFilePrefsGroup::FileListGetEntry(unsigned char n, FileNameSpec& spec) const
{
    if (n >= files.size()) return 0;
    spec = files[n];
    return 1;
}

short qozFilePrefsGroup::FileListLoadMenu() const
{
    if (BASE_Upcalls().loadRecentFilesMenu == nullptr) return 0;
    BASE_Upcalls().loadRecentFilesMenu();
    return 1;
}

int16_t PREFS_DocumentUnit()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->UnitType : int16_t(1);
}

bool PREFS_CompactFile() { return prefs && prefs->fileGroup ? prefs->fileGroup->compactFile : true; }

int16_t PREFS_DisplayDecimalDigits()
{
    return prefs && prefs->unitGroup ? prefs->unitGroup->DisplayDecimalDigits : int16_t(3);
}

bool PREFS_CommaAsDecimal()
{
    return prefs && prefs->localGroup && prefs->localGroup->CommaAsDecimal != 0;
}

bool PREFS_ToolCursors() { return !prefs || !prefs->generalGroup || prefs->generalGroup->ToolCursors != 0; }
double PREFS_NudgeDistance() { return prefs && prefs->generalGroup ? prefs->generalGroup->NudgeDistance : 0.0; }

bool PREFS_AutoRegen() { return prefs && prefs->generalGroup ? prefs->generalGroup->AutoRegen != 0 : true; }

const qozCopyingPrefsGroup& PREFS_Copying()
{
    static const qozCopyingPrefsGroup defaults;
    return prefs && prefs->copyingGroup ? *prefs->copyingGroup : defaults;
}
bool PREFS_ShortCutKeys() { return !prefs || !prefs->generalGroup || prefs->generalGroup->ShortCutKeys != 0; }

int16_t PREFS_PickBoxSize() { return prefs && prefs->selectGroup ? prefs->selectGroup->PickBoxSize : 8; }
bool PREFS_AmbPopup() { return prefs && prefs->selectGroup ? prefs->selectGroup->AmbPopup != 0 : true; }
bool PREFS_EntireExtents() { return prefs && prefs->selectGroup ? prefs->selectGroup->EntireExtents != 0 : true; }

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

short qozDisplayPrefsGroup::CategoryOf(short entityType)
{
    switch (entityType) {
    case 1: case 9: case 10: case 11: case 12: case 16: case 17: return Curve;
    case 15: return Surface;
    case 4: return Solid;
    default: return -1;
    }
}

namespace {

// A field of the category record of the entity type, or the fixed value of
// the types outside the three categories.
template <class T>
T categoryValue(const qozDisplayPrefsGroup::Block& block, short entityType, T outside,
                T qozDisplayPrefsGroup::PREFDISPLAY_DATAtag::*field)
{
    const short c = qozDisplayPrefsGroup::CategoryOf(entityType);
    return c < 0 ? outside : block.records[c].*field;
}

}  // namespace

uint8_t qozDisplayPrefsGroup::GetETypeResolution(short entityType, unsigned char) const
{
    return categoryValue<uint8_t>(saved, entityType, 2, &PREFDISPLAY_DATAtag::resolution);
}

int16_t qozDisplayPrefsGroup::GetETypeIsoU(short entityType, unsigned char) const
{
    return categoryValue<int16_t>(saved, entityType, 0, &PREFDISPLAY_DATAtag::isoU);
}

int16_t qozDisplayPrefsGroup::GetETypeIsoV(short entityType, unsigned char) const
{
    return categoryValue<int16_t>(saved, entityType, 0, &PREFDISPLAY_DATAtag::isoV);
}

uint8_t qozDisplayPrefsGroup::GetETypeSilhouette(short entityType, unsigned char) const
{
    return categoryValue<uint8_t>(saved, entityType, 2, &PREFDISPLAY_DATAtag::silhouette);
}

bool qozDisplayPrefsGroup::GetTransparentByDefault(short entityType) const
{
    return saved.records[entityType == 4 ? Solid : Surface].transparentByDefault;
}

short qozDisplayPrefsGroup::GetEdgeColor(short entityType, short renderMode, const RGB8& foreground,
                                          const RGB8& background, RGB8& colour) const
{
    // Where edges are the lines of the drawing, they keep the entity's colour.
    if (renderMode == 1 || renderMode == 7 || renderMode == 8 || renderMode == 12) return 1;
    Category category;
    if (entityType == 4) category = Solid;
    else if (entityType == 15 || entityType == 3) category = Surface;
    else return 0;
    const PREFDISPLAY_DATAtag& record = saved.records[category];
    switch (record.edgeMode) {
    case 0:
        colour = foreground;
        break;
    case 1:
        colour = background;
        break;
    case 3:
        colour = record.edgeColor;
        break;
    default:
        break;  // 2: the entity's own colour, as passed
    }
    return 1;
}

uint8_t PREFS_ETypeResolution(short entityType)
{
    return prefs && prefs->displayGroup ? prefs->displayGroup->GetETypeResolution(entityType) : uint8_t(2);
}
