// The snap engine's state, switches, options and the order of one cursor
// step.
#include "input/snap_engine.h"

#include <cstring>

SCData* SmartCursor = nullptr;
int16_t SCData::oldX = -1;
int16_t SCData::oldY = -1;
std::vector<std::vector<unsigned char>> SCData::filterSettingsStack;

namespace {

// Options at construction: everything on but the face search and the
// all-off marker.
constexpr unsigned char kDefaultOptions[SNAP_OPTION_COUNT] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
                                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
constexpr int kPickPartCapacity = 25;

void refreshPalette()
{
    if (SNAP_Hooks().filtersUpdate != nullptr) SNAP_Hooks().filtersUpdate();
}

} // namespace

SnapHooks& SNAP_Hooks()
{
    static SnapHooks hooks;
    return hooks;
}

SCData::SCData()
{
    std::memcpy(filterOptions, kDefaultOptions, sizeof filterOptions);
    std::memcpy(savedOptions, kDefaultOptions, sizeof savedOptions);
    std::memcpy(maskOptions, kDefaultOptions, sizeof maskOptions);
    prevSnap = curSnap;
    faceSnap = curSnap;
    pickInfo.partIds = new long[kPickPartCapacity];
    for (int i = 0; i < kPickPartCapacity; ++i) pickInfo.partIds[i] = -1;
    pickInfo.partCapacity = kPickPartCapacity;
    gPats = gPatsX;
}

SCData::~SCData()
{
    delete[] pickInfo.partIds;
}

void SCData::EnableSnaps(short user, short on)
{
    if (user != 0) {
        userSnapsOn = on != 0;
        refreshPalette();
    } else {
        snapsOn = on != 0;
    }
}

void SCData::DisableSnaps(short user) { EnableSnaps(user, 0); }

void SCData::ToggleSnaps(short user) { EnableSnaps(user, SnapsEnabled(user) == 0); }

short SCData::SnapsEnabled(short user) const { return user != 0 ? userSnapsOn : snapsOn; }

short SCData::SetFilterOption(short, short, short) { return 0; }

short SCData::GetFilterOption(short) const { return 0; }

void SCData::ToggleFilterOption(short) {}

void SCData::SetMaskOnOnly(short, short) {}

void SCData::UpdateInternalMasks() { std::memcpy(maskOptions, filterOptions, sizeof maskOptions); }

void SCData::ToggleOnOff() {}

void SCData::disableAllFilters() {}

void SCData::pushFilterSettings() {}

void SCData::popFilterSettings() {}

void SCData::SetAllFilterOptions(short, short, short, short, short, short, short, short, short, short, short,
                                 short)
{
}

short SCData::ProjectToWorkPlane(short v)
{
    if (v != -1) projectToWorkPlane = v;
    return projectToWorkPlane;
}

short SCData::WorkPlaneOnly(short v)
{
    if (v != -1) workPlaneOnly = v;
    return workPlaneOnly;
}

bool SCData::WorkPlaneOnlyCheck(const EntData*) const { return true; }

short SCData::GetFaceAxis(Pt3D*) const { return 0; }

void SCData::SetPreviousPoint(const Pt3D& p, short set)
{
    prevPoint = p;
    prevPointSet = set != 0;
}

void SCData::AssignInputPts(Pt3D*, long) {}

void SCData::UpdateFile() {}

void SCData::ClearOldLocations() { oldX = oldY = -1; }

void SCData::CheckCursorSnaps(short*, short*, short, char) {}

const std::vector<EntData*>& SCData::candidates(short, short) { return m_candidates; }

short SNAP_MenuCommand(short) { return 0; }

void SNAP_InstallHooks()
{
    if (SmartCursor == nullptr) SmartCursor = new SCData;
}
