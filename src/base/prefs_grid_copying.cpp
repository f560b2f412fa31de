// The grid of the construction plane ("Grid") and how dragged copies are
// made and long moves questioned ("Copying").
#include <cmath>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/units.h"

namespace {

constexpr unsigned kGridName = 6302;
constexpr unsigned kCopyingName = 6303;
// unusable() asks for "not greater than" this bound instead of "less than", so that NaN, for which
// every comparison is false, is caught together with zero and negative lengths.
constexpr double kTiny = 1e-6;

// A spacing that is not a usable positive length.
bool unusable(double d) { return !(d > kTiny); }

// The upcall is optional: while no one has installed it, the grid state changes without a menu
// item to check.
void checkGridItem(short on)
{
    if (PREFS_Upcalls().checkShowGridItem != nullptr) PREFS_Upcalls().checkShowGridItem(on);
}

}  // namespace

// ---- Grid

qozGridPrefsGroup::qozGridPrefsGroup() : qozPrefsGroup(kVendorId, 15, ISTR_Text(kGridName).c_str(), kVendorName) {}

void qozGridPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

// Unlike the Copying group's constructor, the Grid constructor reads nothing, so the stored values
// arrive when this is called. The defaults depend on the document's unit, which therefore has to
// be settled first.
void qozGridPrefsGroup::RestoreSettings2()
{
    GridCorner1 = GridCorner2 = Pt3D();
    const std::string section = SectionName("Grid");
    const PrefsReadFiles files(*this, section.c_str());
    const bool metric = UNIT_IsMetric(PREFS_DocumentUnit());
    // Lengths are in inches here: 10 mm is 10 / 25.4 = 0.3937, and its tenth, the metric snap
    // default, is 1 mm. Otherwise the grid is 1.0 and the snap 1.0 / 4 = 0.25.
    const double spacing = metric ? 10.0 / 25.4 : 1.0;
    const double divisions = metric ? 10.0 : 4.0;
    const uint16_t extent = metric ? 10 : 3;
    qozGridValues& v = *this;
    v.GridDX = files.Double("GridDX", spacing);
    if (unusable(v.GridDX)) v.GridDX = 1.0;
    v.GridDY = files.Double("GridDY", spacing);
    if (unusable(v.GridDY)) v.GridDY = 1.0;
    v.SnapDX = files.Double("SnapDX", spacing / divisions);
    // Falls back on the grid spacing as already repaired above, so the grid must be read first.
    // With a metric unit and a GridDX of 2.0, a stored snap of 0 becomes 0.2.
    if (unusable(v.SnapDX)) v.SnapDX = v.GridDX / divisions;
    v.SnapDY = files.Double("SnapDY", spacing / divisions);
    if (unusable(v.SnapDY)) v.SnapDY = v.GridDY / divisions;
    v.SizeX = files.UInt16("SizeX", extent);
    v.SizeY = files.UInt16("SizeY", extent);
    v.DisplayAsDots = files.Bool("DisplayAsDots", false) ? 1 : 0;
    v.GridInfinity = files.Bool("GridInfinity", false) ? 1 : 0;
    v.GridCount = files.UInt16("GridCount", 40);
    v.GridOnAtStart = files.Bool("GridOnAtStart", false) ? 1 : 0;
    files.Colour("GridColor", v.GridColor);
    // Taken after the repairs, so a repaired value counts as already stored and an unforced save
    // does not write it.
    saved = v;
    // Later toggling changes showGrid alone; GridOnAtStart keeps the stored choice.
    showGrid = v.GridOnAtStart;
    checkGridItem(showGrid);
}

void qozGridPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Grid");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    if (unusable(GridDX)) GridDX = 1.0;
    if (unusable(GridDY)) GridDY = 1.0;
    if (unusable(SnapDX)) SnapDX = 0.25 * saved.GridDX;
    if (unusable(SnapDY)) SnapDY = 0.25 * saved.GridDY;
    const bool force = forceSave != 0;
    bool redraw = false;
    {
        PrefsWriteFile own(*this, section.c_str());
        // A double is written when it differs or is not a number.
        auto real = [&](double& now, double& was, const char* key) {
            if (!force && now == was && !std::isnan(now)) return false;
            own.File().PutDFLOAT(own.Section(), key, now);
            // Remembering the written value lets the next unforced save skip this key.
            was = now;
            return true;
        };
        // The |= operator evaluates its right side even when redraw is already true, so no write
        // is lost; a short-circuiting || would skip the later keys. The results for snap, size and
        // GridOnAtStart are dropped, as these do not call for a new drawing.
        redraw |= real(GridDX, saved.GridDX, "GridDX");
        redraw |= real(GridDY, saved.GridDY, "GridDY");
        real(SnapDX, saved.SnapDX, "SnapDX");
        real(SnapDY, saved.SnapDY, "SnapDY");
        own.Save(SizeX, saved.SizeX, force, [this](IniFile& f, const char* s) { f.PutUINT16(s, "SizeX", SizeX); });
        own.Save(SizeY, saved.SizeY, force, [this](IniFile& f, const char* s) { f.PutUINT16(s, "SizeY", SizeY); });
        redraw |= own.Save(DisplayAsDots, saved.DisplayAsDots, force,
                           [this](IniFile& f, const char* s) { f.PutBool(s, "DisplayAsDots", DisplayAsDots != 0); });
        redraw |= own.Save(GridCount, saved.GridCount, force,
                           [this](IniFile& f, const char* s) { f.PutUINT16(s, "GridCount", GridCount); });
        own.Save(GridOnAtStart, saved.GridOnAtStart, force,
                 [this](IniFile& f, const char* s) { f.PutBool(s, "GridOnAtStart", GridOnAtStart != 0); });
        redraw |= own.Save(GridColor, saved.GridColor, force, [this](IniFile& f, const char* s) {
            f.PutRGB(s, "GridColor", GridColor.red, GridColor.green, GridColor.blue);
        });
        redraw |= own.Save(GridInfinity, saved.GridInfinity, force,
                           [this](IniFile& f, const char* s) { f.PutBool(s, "GridInfinity", GridInfinity != 0); });
    }
    // Runs after the block above, when the writer is already destroyed. A forced save writes both
    // spacings whether changed or not, and so asks for a redraw too.
    if (redraw && PREFS_Upcalls().redrawCurrentView != nullptr) PREFS_Upcalls().redrawCurrentView();
}

// Answers the new state, whereas ShowGrid answers the previous one.
short qozGridPrefsGroup::ToggleShowGrid()
{
    showGrid = showGrid != 0 ? 0 : 1;
    checkGridItem(showGrid);
    return showGrid;
}

// A caller can switch the grid for a while and hand the returned value back to restore it. Any
// nonzero argument is stored as 1.
short qozGridPrefsGroup::ShowGrid(short on)
{
    const short previous = showGrid;
    showGrid = on != 0 ? 1 : 0;
    checkGridItem(showGrid);
    return previous;
}

// ---- Copying

qozCopyingPrefsGroup::qozCopyingPrefsGroup()
    : qozPrefsGroup(kVendorId, 21, ISTR_Text(kCopyingName).c_str(), kVendorName)
{
    RestoreSettings();
}

void qozCopyingPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

void qozCopyingPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName("Copying");
    const PrefsReadFiles files(*this, section.c_str());
    qozCopyingValues& v = *this;
    v.SolidDragCopyMode = files.UInt16("SolidDragCopyMode", 0);
    v.SurfaceDragCopyMode = files.UInt16("SurfaceDragCopyMode", 0);
    // Any nonzero number in the file counts as on and is held as 1.
    v.ConfirmMove = files.UInt16("ConfirmMove", 0) != 0 ? 1 : 0;
    v.MovePercent = int32_t(files.UInt32("MovePercent", 0));
    v.MinLength = files.Double("MinLength", 0.0);
    saved = v;
}

void qozCopyingPrefsGroup::SaveSettings()
{
    const std::string section = SectionName("Copying");
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    PrefsWriteFile own(*this, section.c_str());
    const bool force = forceSave != 0;
    own.Save(SolidDragCopyMode, saved.SolidDragCopyMode, force, [this](IniFile& f, const char* s) {
        f.PutUINT16(s, "SolidDragCopyMode", uint16_t(SolidDragCopyMode));
    });
    own.Save(SurfaceDragCopyMode, saved.SurfaceDragCopyMode, force, [this](IniFile& f, const char* s) {
        f.PutUINT16(s, "SurfaceDragCopyMode", uint16_t(SurfaceDragCopyMode));
    });
    own.Save(ConfirmMove, saved.ConfirmMove, force,
             [this](IniFile& f, const char* s) { f.PutUINT16(s, "ConfirmMove", ConfirmMove != 0 ? 1 : 0); });
    // The signed value travels as its unsigned 32-bit pattern, and RestoreSettings casts it back:
    // -1 is written as 4294967295.
    own.Save(MovePercent, saved.MovePercent, force,
             [this](IniFile& f, const char* s) { f.PutUINT32(s, "MovePercent", uint32_t(MovePercent)); });
    own.Save(MinLength, saved.MinLength, force,
             [this](IniFile& f, const char* s) { f.PutDFLOAT(s, "MinLength", MinLength); });
}
