// The render library browser: its libraries, the grid that follows the
// dialog's shape, the type and category drop-downs, scrolling, painting,
// hover titles and tooltips, adding and deleting entries, and the entry
// points through which the rest of the program reaches the libraries.
#include "render/dialogs/render_library_dlg.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "base/app_folders.h"
#include "base/edition.h"
#include "base/file_system.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "commands/palette.h"
#include "input/snap_dialogs.h"
#include "host/port.h"
#include "platform/controls.h"
#include "platform/draw_hooks.h"
#include "platform/g2d.h"
#include "platform/input.h"
#include "render/dialogs/render_library_drag.h"
#include "render/dialogs/render_library_menu.h"
#include "render/material_spec.h"
#include "render/render_image.h"
#include "render/render_material.h"
#include "render/render_spec.h"
#include "render/scene_specs.h"
#include "ui/dialog_port.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"
#include "ui/timers.h"

namespace {

constexpr const char* kSource = "photorender/qozrenderlibrarydlg";
// This one string is the ini section of the dialog's own settings, the name passed to the base
// dialog, and the key under which its display at startup is recorded. Changing it cuts the dialog
// off from everything stored under the old name.
constexpr const char* kSection = "Render Library";

// Strings-file entries.
constexpr unsigned kTitleText = 2680;
constexpr unsigned kAllText = 2688, kSystemText = 2689, kUserText = 2690;
constexpr unsigned kDragHintText = 4770;
constexpr unsigned kFaceHintText = 6597;

// Folder kinds of the libraries.
constexpr short kMaterialKind = 11, kBackgroundKind = 13, kForegroundKind = 14, kDecalKind = 15,
                kPostEffectsKind = 16, kEnvMapKind = 30;

constexpr unsigned kModelessSizable = 0x8000008;
constexpr unsigned kScrollBarFlag = 1;
constexpr short kWindowMenu = 138, kLibraryItem = 15;
// The 2D layer's rectangle modes, and the frame's state bits.
constexpr short kPaint = 2, kFrame = 5;
constexpr uint32_t kBevelState = 18;
// The cursors: the arrow, the open hand over an entry, the closed hand
// while an entry is held.
constexpr short kArrowCursor = 0, kOverEntryCursor = 9, kHoldingCursor = 114;

// The single dialog, which also holds the libraries. It is made on first need by
// RENLIBDLG_MenuRenLibraryCB, whether or not it is to be shown, and deleted by RENLIBDLG_Init(0),
// so it is null before the one and after the other.
qozRenderLibraryDlgC* RENLIBDLG_pDlg = nullptr;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

// The name is copied into the returned string before the local buffer goes out of scope. A null
// library gives an empty name.
std::string libraryName(const qozRenderSpecDB* db)
{
    char name[64] = "";
    return db != nullptr ? db->GetName(name, sizeof name) : "";
}

std::string dialogsIni()
{
    return DLGC_DialogsIniPath();
}

// An empty result stands both for a missing ini path and for a key without a value, so callers
// handle one case: the layout falls back to horizontal, the type to the first one, the category to
// the first row of its list.
std::string readSetting(const char* key)
{
    const std::string path = dialogsIni();
    if (path.empty()) return {};
    const IniFile ini(path, false);
    char value[128] = "";
    ini.GetStr(kSection, key, "", value, sizeof value);
    return value;
}

void writeSetting(const char* key, const std::string& value)
{
    const std::string path = dialogsIni();
    if (path.empty()) return;
    IniFile ini(path, true);
    ini.PutStr(kSection, key, value.c_str());
}

// The directory of the user's copy of a kind's folder, with its slash.
std::string userFolder(short kind)
{
    qozFolder folder(kind, "", "", 1, kUserLocation);
    std::string path;
    if (!folder.BuildFullName("", path)) return {};
    return path;
}

// Whether a file lies in the user's copy of the kind's folder (or below).
bool inUserFolder(const char* path, short kind)
{
    const std::string user = userFolder(kind);
    // The user folder ends in a slash, so the prefix test does not take a sibling folder whose
    // name merely begins the same way. The empty test has to come first, because a comparison over
    // zero characters would accept any path.
    return !user.empty() && path != nullptr && std::strncmp(path, user.c_str(), user.size()) == 0;
}

} // namespace

// ---- Plain rules

short RENLIBDLG_LayoutOfIni(const char* value)
{
    // Just the first letter counts, and it must be a capital H for horizontal. With nothing stored
    // the layout is horizontal; any other text means vertical. The destructor writes the matching
    // words.
    if (value == nullptr || value[0] == '\0') return RENLIB_Horizontal;
    return value[0] == 'H' ? RENLIB_Horizontal : RENLIB_Vertical;
}

// Rounds a proposed size to the nearest whole number of cells, then returns the exact size for
// that number. The amounts added or taken off before each division leave half a cell over an exact
// size: horizontally, 440 wide gives (440 + 15) / 70 = 6 columns and 6 * 70 + 20 = 440 again. A
// fitted size therefore passes through unchanged, which _HandleResize uses to recognise one. The
// least shapes are 5 columns by 1 row horizontally and 1 column by 3 rows vertically.
void _CalcHtWdRowsCols(short layout, short& height, short& width, unsigned short& rows, unsigned short& cols)
{
    const short cell = qozRenderLibraryDlgC::kCell;
    if (layout == RENLIB_Horizontal) {
        cols = static_cast<unsigned short>(std::max(5, (width + 15) / cell));
        width = static_cast<short>(cols * cell + 20);
        rows = static_cast<unsigned short>(std::max(1, (height - 6) / cell));
        height = static_cast<short>(rows * cell + 41);
    } else {
        cols = static_cast<unsigned short>(std::max(1, (width - 6) / cell));
        width = static_cast<short>(cols * cell + 41);
        rows = static_cast<unsigned short>(std::max(3, (height - 27) / cell));
        height = static_cast<short>(rows * cell + 62);
    }
}

// Fits the size in the present layout first and turns the layout when the shape contradicts it;
// equal rows and columns keep it. A horizontal dialog proposed at 500 high and 440 wide gives 7
// rows and 6 columns, so it turns vertical and is fitted again to 6 rows and 6 columns, 482 high
// and 461 wide.
void RENLIBDLG_FitHtWdRowsCols(short& layout, short& height, short& width, unsigned short& rows,
                               unsigned short& cols)
{
    short h = height, w = width;
    _CalcHtWdRowsCols(layout, h, w, rows, cols);
    const bool toVertical = layout == RENLIB_Horizontal && rows > cols;
    const bool toHorizontal = layout == RENLIB_Vertical && rows < cols;
    if (toVertical || toHorizontal) {
        layout = toVertical ? RENLIB_Vertical : RENLIB_Horizontal;
        // The second fit starts from the caller's size, because the first one has already rounded
        // h and w for the layout being left.
        h = height;
        w = width;
        _CalcHtWdRowsCols(layout, h, w, rows, cols);
    }
    height = h;
    width = w;
}

// Scroll values count cells, not lines: the value is the index of the first cell in view. For 20
// cells in a vertical grid of 3 rows and 4 columns there are 5 lines, so the maximum is 4 * (5 -
// 3) = 8, the step 4 and the page 12, and at 8 the view holds cells 8 to 19.
RenLibScrollLimits RENLIBDLG_ScrollLimits(short layout, unsigned rows, unsigned cols, unsigned cells)
{
    RenLibScrollLimits limits;
    // This covers a grid with room for every cell and also one without rows or columns, which
    // would otherwise lead to a division by zero below.
    if (rows == 0 || cols == 0 || rows * cols >= cells) {
        limits.maximum = 1;
        limits.page = cols;
        limits.step = cols;
        limits.enabled = false;
        return limits;
    }
    if (layout == RENLIB_Vertical) {
        const unsigned lines = (cells + cols - 1) / cols;
        limits.maximum = cols * (lines - rows);
        limits.step = cols;
    } else {
        // A horizontal grid is filled column by column, so a line is a column here and one step
        // moves by as many cells as there are rows.
        const unsigned lines = (cells + rows - 1) / rows;
        limits.maximum = rows * (lines - cols);
        limits.step = rows;
    }
    limits.page = rows * cols;
    limits.enabled = limits.maximum != 0;
    return limits;
}

// Turns a point in the dialog's own coordinates into an index among the loaded cells, or -1 off
// the grid. With the grid at 10, 10, four columns, a vertical layout and a scroll value of 8, the
// point 155, 85 is column 2, row 1 and so cell 8 + 4 + 2 = 14. The index may lie past the last
// entry, so callers compare it with the number of cells.
long RENLIBDLG_CellAt(short layout, const qozRect& grid, unsigned rows, unsigned cols, unsigned scroll,
                      const qozPoint& point)
{
    // The left and top edges belong to the grid, the right and bottom ones do not. The test must
    // precede the casts below, which would turn a negative distance into a huge unsigned one.
    if (point.x < grid.left || point.x >= grid.right || point.y < grid.top || point.y >= grid.bottom)
        return -1;
    const unsigned col = static_cast<unsigned>(point.x - grid.left) / qozRenderLibraryDlgC::kCell;
    const unsigned row = static_cast<unsigned>(point.y - grid.top) / qozRenderLibraryDlgC::kCell;
    if (row >= rows || col >= cols) return -1;
    return layout == RENLIB_Vertical ? long(scroll + row * cols + col) : long(scroll + col * rows + row);
}

// The index is the row of the category drop-down. Its first three rows are the fixed choices, so
// the order in which _LoadCatDD adds them has to agree with the constants tested here; any later
// row is matched by name, ignoring case.
bool RENLIBDLG_SpecIsInCategory(const qozRenderSpec* spec, int categoryIndex, const char* category)
{
    if (spec == nullptr || categoryIndex < 0) return false;
    // An entry of this kind is tested before the choice is looked at, so it shows under every
    // category, the system and user ones included.
    if (spec->IsNoneCat()) return true;
    switch (categoryIndex) {
    case RENLIB_AllCat:
        return true;
    case RENLIB_SystemCat:
        return spec->IsSysDefined() != 0;
    case RENLIB_UserCat:
        return spec->IsSysDefined() == 0;
    default:
        return category != nullptr && strcasecmp(spec->Category(), category) == 0;
    }
}

// Without an entry under the pointer just the material library has something to say. With one, the
// tip joins its full name and the drag hint, and adds the face hint for every kind but decals.
std::string RENLIBDLG_GridToolTip(const qozRenderSpec* spec, int folderKind)
{
    if (spec == nullptr) return folderKind == kMaterialKind ? text(kFaceHintText) : std::string();
    std::string tip = std::string(spec->FullName()) + " / " + text(kDragHintText);
    if (folderKind != kDecalKind) tip += " / " + text(kFaceHintText);
    return tip;
}

// ---- The dialog

// The pixels of the cells painted last, each a whole 70-pixel pitch of
// face, frame and preview, by entry: a cell whose entry still shows the
// same preview is copied back instead of drawn again. A preview read or
// made anew is always a new image, and the copy holds the one it was made
// from, so no later image can take its address and pass for it.
struct qozRenderLibraryDlgC::PaintedCells {
    struct Pixels {
        std::shared_ptr<const qozRenderImage> image;
        std::vector<uint32_t> words;
    };
    // The map kept holds the cells of the previous paint; next is filled during a paint and then
    // takes its place. Entries that were not in view drop out that way, so the store does not grow
    // beyond one grid of cells. The keys are used for lookup and are not dereferenced.
    std::unordered_map<const qozRenderSpec*, Pixels> kept, next;
};

// Notices that the pointer has left the entry when no mouse move reports it to the dialog, for
// example after it has gone straight to another window. Without it the title would go on naming an
// entry that is no longer under the pointer.
class qozRenderLibraryDlgC::PointerWatch : public qozTimer {
  public:
    explicit PointerWatch(qozRenderLibraryDlgC& dialog) : qozTimer(nullptr, 0), m_dialog(dialog)
    {
        // The timer fires once per start, so the watch ends by itself unless _WatchPointer starts
        // it again, which it does while an entry is still under the pointer.
        oneShot = 1;
        Tenths(2u);
    }
    void Trigger(unsigned code) override
    {
        if (code == TIMER_FIRED) m_dialog._WatchPointer(SYS_PeekMousePos());
    }

  private:
    qozRenderLibraryDlgC& m_dialog;
};

// The order of the body matters. Restoring the position can bring a resize event, and the first
// resize makes the controls and loads the lists, so the type rows and the layout have to be in
// place before RestorePosition is called.
qozRenderLibraryDlgC::qozRenderLibraryDlgC(unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, 440, 111}, flags, 0, kSection), m_backgrounds(1),
      m_decals(1), m_foregrounds(1), m_materials(1), m_envMaps(1),
      m_postEffects(kPostEffectsKind, "Post Effects", RENSPECDB_Scene, 1), m_painted(std::make_unique<PaintedCells>()),
      m_pointerWatch(std::make_unique<PointerWatch>(*this))
{
    // The position in this array is the row in the type drop-down and the value of m_curType. The
    // list of kinds in typeIndexOf repeats the same order and must be changed together with it.
    // The post effects library is not among the rows.
    qozRenderSpecDB* const order[] = {&m_backgrounds, &m_decals, &m_foregrounds, &m_materials, &m_envMaps};
    for (qozRenderSpecDB* db : order)
        m_types.push_back({db, std::string()});
    m_layout = RENLIBDLG_LayoutOfIni(readSetting("Layout").c_str());
    SetMenuCheck(kWindowMenu, kLibraryItem);
    RestorePosition(QOZ_REF_SCREEN | QOZ_PLACE_CENTER, 0);
    // A stored size has made the controls; the first opening makes them at
    // the dialog's own size.
    if (!m_controlsMade) {
        qozRect frame;
        if (GetBounds(frame, 0))
            SetSize(qozPoint{static_cast<short>(frame.Width()), static_cast<short>(frame.Height())});
    }
    // A last resort when setting the size brought no resize event. A height of 111 and a width of
    // 440 are an exact horizontal size of one row and six columns, so the dialog takes that layout
    // even if vertical was stored.
    if (!m_controlsMade) _HandleResize(111, 440);
}

// Layout and position are stored here and not when the window is closed, since closing merely
// hides it. They reach the settings when RENLIBDLG_Init(0) deletes the dialog.
qozRenderLibraryDlgC::~qozRenderLibraryDlgC()
{
    writeSetting("Layout", m_layout == RENLIB_Horizontal ? "Horizontal" : "Vertical");
    SavePosition();
}

// Folder kinds without a case here, the post effects kind among them, give null.
qozRenderSpecDB* qozRenderLibraryDlgC::Library(short folderKind)
{
    switch (folderKind) {
    case kMaterialKind:
        return &m_materials;
    case kBackgroundKind:
        return &m_backgrounds;
    case kForegroundKind:
        return &m_foregrounds;
    case kDecalKind:
        return &m_decals;
    case kEnvMapKind:
        return &m_envMaps;
    default:
        return nullptr;
    }
}

qozRenderSpecDB* qozRenderLibraryDlgC::CurrentLibrary()
{
    return m_curType >= 0 && size_t(m_curType) < m_types.size() ? m_types[size_t(m_curType)].library
                                                                : nullptr;
}

// The pointer belongs to the type row's string and holds good until _CatChange assigns that row
// another category. Code that needs the name beyond such a change has to copy it, as DeleteSpec
// does.
const char* qozRenderLibraryDlgC::CurCategory() const
{
    return m_curType >= 0 && size_t(m_curType) < m_types.size() ? m_types[size_t(m_curType)].category.c_str()
                                                                : "";
}

// Both bars exist once the controls are made, and the layout decides which one counts. Code that
// changes the layout must therefore set the limits again, because the other bar may still hold an
// old value.
qozSliderControl* qozRenderLibraryDlgC::scrollBar() const
{
    return m_layout == RENLIB_Vertical ? m_vGrid : m_hGrid;
}

unsigned qozRenderLibraryDlgC::ScrollValue() const
{
    unsigned short value = 0;
    if (qozSliderControl* bar = scrollBar()) bar->GetValue(value);
    return value;
}

// --- Layout

void qozRenderLibraryDlgC::createControls()
{
    auto* box = new qozBoxControl(this, kGrid, 0, {5, 5, 75, 75});
    AddControl(box);
    box->Hide();
    m_typeDD = new qozDropDownControl(this, kType, 0, {0, 0, 100, 20});
    AddControl(m_typeDD);
    m_catDD = new qozDropDownControl(this, kCat, 0, {0, 0, 100, 20});
    AddControl(m_catDD);
    m_vGrid = new qozSliderControl(this, kVGrid, kScrollBarFlag, {0, 0, 15, 100});
    AddControl(m_vGrid);
    m_hGrid = new qozSliderControl(this, kHGrid, kScrollBarFlag, {0, 0, 100, 15});
    AddControl(m_hGrid);
    m_controlsMade = true;
}

void qozRenderLibraryDlgC::placeControls()
{
    // The frame runs from 5 to these edges and the cells start at 10, which leaves a margin of
    // five pixels on each side. For 6 columns the frame ends at 435 and the cells at 430.
    const short right = static_cast<short>(m_cols * kCell + 15),
                bottom = static_cast<short>(m_rows * kCell + 15);
    SetControlBounds(kGrid, {5, 5, right, bottom});
    // Hit testing and painting both work from this rectangle. It must stay an exact multiple of
    // the cell size, or the cells found under the pointer would no longer match those drawn.
    m_grid = {10, 10, static_cast<short>(m_cols * kCell + 10), static_cast<short>(m_rows * kCell + 10)};
    if (m_layout == RENLIB_Vertical) {
        const short width = static_cast<short>(right + 21);
        SetControlBounds(kType, {5, static_cast<short>(bottom + 4), width, static_cast<short>(bottom + 24)});
        SetControlBounds(kCat, {5, static_cast<short>(bottom + 27), width, static_cast<short>(bottom + 47)});
        SetControlBounds(kVGrid, {static_cast<short>(right + 4), 5, static_cast<short>(right + 20), bottom});
    } else {
        // A quarter of the grid for each list, or as much as the longest
        // type ("Environment Maps") and the entries' own choice ("System
        // entries") need when the grid leaves the scroll bar its room.
        const short quarter = static_cast<short>((m_cols * kCell + 1) / 40 * 10);
        // With 6 columns a quarter comes to 421 / 40 * 10 = 100, so the lists take their least
        // widths of 160 and 136. That leaves 435 - 309 = 126 pixels for the scroll bar, well over
        // the 40 it is to have.
        short typeWidth = std::max<short>(quarter, 160), catWidth = std::max<short>(quarter, 136);
        if (right - (13 + typeWidth + catWidth) < 40) typeWidth = catWidth = quarter;
        const short top = static_cast<short>(bottom + 4), low = static_cast<short>(bottom + 22);
        SetControlBounds(kType, {5, top, static_cast<short>(5 + typeWidth), low});
        SetControlBounds(kCat, {static_cast<short>(9 + typeWidth), top,
                                static_cast<short>(9 + typeWidth + catWidth), low});
        SetControlBounds(kHGrid, {static_cast<short>(13 + typeWidth + catWidth), top, right, low});
    }
}

// Fills the type list and restores the last choices. Each library's category is stored under the
// library's own name, and all of them are read before _TypeChange runs, because that selects the
// remembered category of the current type.
void qozRenderLibraryDlgC::firstLoad()
{
    std::string current = readSetting("CurType");
    if (current.empty()) current = libraryName(m_types.front().library);
    // Row 0 stands when the stored name matches no library; the comparison ignores case.
    m_curType = 0;
    for (size_t i = 0; i < m_types.size(); ++i) {
        const std::string name = libraryName(m_types[i].library);
        m_typeDD->AddItem(name.c_str());
        m_types[i].category = readSetting(name.c_str());
        if (strcasecmp(name.c_str(), current.c_str()) == 0) m_curType = int(i);
    }
    m_typeDD->SetCurItem(static_cast<unsigned>(m_curType));
    _TypeChange(1);
    _LoadCellItems();
}

void qozRenderLibraryDlgC::_HandleResize(short height, short width)
{
    // A size snapped to whole cells (a corner drag's, which may have turned
    // the layout) is taken in the layout it was snapped for: fitted again
    // from the other layout, it could keep the other one and its least
    // columns, wider than the window.
    bool snapped = false;
    // The present layout is tried first, so a size that is exact in both keeps it. A size counts
    // as snapped when the fit gives back the same height and width, and then its counts are taken
    // as they are.
    for (const short layout : {m_layout, short(m_layout == RENLIB_Vertical ? RENLIB_Horizontal : RENLIB_Vertical)}) {
        short h = height, w = width;
        unsigned short rows = 0, cols = 0;
        _CalcHtWdRowsCols(layout, h, w, rows, cols);
        if (h == height && w == width) {
            m_layout = layout;
            m_rows = rows;
            m_cols = cols;
            snapped = true;
            break;
        }
    }
    // The fitted height and width end up in this method's own parameters and go no further. The
    // window keeps the size it was given, and what remains of the fit is the layout and the
    // counts.
    if (!snapped) RENLIBDLG_FitHtWdRowsCols(m_layout, height, width, m_rows, m_cols);
    // The same shape in the same layout needs nothing placed again.
    if (m_controlsMade && m_rows == m_lastRows && m_cols == m_lastCols && m_layout == m_lastLayout) return;
    const bool first = !m_controlsMade;
    if (first) createControls();
    // The bounds and counts have to be set before the first load, which already works out scroll
    // limits from the rows and columns.
    placeControls();
    if (first) firstLoad();
    ShowControl(kVGrid, m_layout == RENLIB_Vertical ? 1 : 0);
    ShowControl(kHGrid, m_layout == RENLIB_Horizontal ? 1 : 0);
    // Comes after the layout is settled, since it acts on the bar of the present layout. It also
    // sets that bar to 0, so a change of shape returns the view to the first entry.
    _SetScrollLimits();
    SYS_InvalidateRect(GetSysObj(), 0);
    m_lastRows = m_rows;
    m_lastCols = m_cols;
    m_lastLayout = m_layout;
}

// --- Types, categories, cells

void qozRenderLibraryDlgC::_TypeChange(short force)
{
    if (m_typeDD == nullptr) return;
    // A list that reports no selection is put on its first row, so the code below has a real row
    // to work with.
    unsigned item = QOZ_LIST_NONE;
    if (m_typeDD->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) {
        item = 0;
        m_typeDD->SetCurItem(item);
    }
    // A nonzero force reloads the same type as well, which is needed when the lists are new or the
    // library's contents may have changed.
    if (force == 0 && int(item) == m_curType) return;
    if (item >= m_types.size()) return;
    m_curType = int(item);
    // The category list is filled for the new type before _CatChange reads the choice from it.
    // Both go by m_curType, which is why it is assigned first.
    _LoadCatDD();
    _CatChange(1);
}

// Rebuilds the category list of the current library and selects the remembered category if the
// list still has it. The category number m_curCat is set here just for the fallback; after a
// successful selection _CatChange reads it from the list.
void qozRenderLibraryDlgC::_LoadCatDD()
{
    if (m_catDD == nullptr) return;
    m_catDD->Reset();
    // These three rows come first and in this order, because their row numbers are what
    // RENLIBDLG_SpecIsInCategory tests.
    m_catDD->AddItem(text(kAllText).c_str());
    m_catDD->AddItem(text(kSystemText).c_str());
    m_catDD->AddItem(text(kUserText).c_str());
    qozRenderSpecDB* db = CurrentLibrary();
    if (db == nullptr) return;
    char name[64] = "";
    for (const char* c = db->FindFirstCategory(name, sizeof name); c != nullptr;
         c = db->FindNextCategory(name, sizeof name))
        m_catDD->AddItem(c);
    const std::string& remembered = m_types[size_t(m_curType)].category;
    if (remembered.empty() || m_catDD->SetCurItem(remembered.c_str()) == 0) {
        m_curCat = RENLIB_AllCat;
        m_catDD->SetCurItem(0u);
    }
}

// Takes the selected row as the current category, remembers its label for the type and reloads the
// cells. The label is remembered and not the row number, since the rows after the fixed three
// differ from library to library.
void qozRenderLibraryDlgC::_CatChange(short force)
{
    if (m_catDD == nullptr) return;
    unsigned item = QOZ_LIST_NONE;
    if (m_catDD->GetCurItem(&item) == 0 || item == QOZ_LIST_NONE) {
        // No row was selected. The value -1 differs from row 0, so the comparison below does not
        // return early and the cells are loaded even without force.
        m_curCat = -1;
        item = 0;
        m_catDD->SetCurItem(item);
    }
    if (force == 0 && int(item) == m_curCat) return;
    m_curCat = int(item);
    char label[64] = "";
    if (m_curType >= 0 && size_t(m_curType) < m_types.size())
        m_types[size_t(m_curType)].category = m_catDD->GetCurItem(label, sizeof label) != 0 ? label : "";
    _LoadCellItems();
    SYS_InvalidateRect(GetSysObj(), 0);
}

// Gathers the entries that pass the current category. Each cell keeps the entry's index in the
// library, not the entry, so the cells must be loaded again after anything is added to or deleted
// from that library.
void qozRenderLibraryDlgC::_LoadCellItems()
{
    m_cells.clear();
    // The cells are about to change under the pointer, so no entry is current until the next mouse
    // move finds one.
    setCurSpec(nullptr);
    if (qozRenderSpecDB* db = CurrentLibrary()) {
        const char* category = CurCategory();
        for (unsigned i = 0; i < db->Count(); ++i) {
            const qozRenderSpec* spec = db->Spec(i);
            // A null entry fails the category test, so its name is not asked for.
            if (RENLIBDLG_SpecIsInCategory(spec, m_curCat, category)) m_cells.push_back({spec->Name(), i});
        }
    }
    _SetScrollLimits();
}

void qozRenderLibraryDlgC::_SetScrollLimits()
{
    qozSliderControl* bar = scrollBar();
    if (bar == nullptr) return;
    const RenLibScrollLimits limits =
        RENLIBDLG_ScrollLimits(m_layout, m_rows, m_cols, static_cast<unsigned>(m_cells.size()));
    // The slider takes 16-bit values, while the limits are worked out in full unsigned numbers.
    // Larger ones are held at 65535 instead of wrapping round to small values.
    const auto clamp16 = [](unsigned v) { return static_cast<unsigned short>(std::min(v, 65535u)); };
    bar->SetMinMax(static_cast<unsigned short>(0), clamp16(limits.maximum));
    bar->SetValue(static_cast<unsigned short>(0));
    bar->SetPageIncr(clamp16(limits.page));
    bar->SetStepIncr(clamp16(limits.step));
    // Both bars get the same state, although the layout shows just one of them.
    EnableControl(kVGrid, limits.enabled ? 1 : 0);
    EnableControl(kHGrid, limits.enabled ? 1 : 0);
}

// --- Entries under the mouse

qozRenderSpec* qozRenderLibraryDlgC::_MapMousePosToSpec(const qozPoint& point)
{
    const long cell = RENLIBDLG_CellAt(m_layout, m_grid, m_rows, m_cols, ScrollValue(), point);
    qozRenderSpecDB* db = CurrentLibrary();
    // The grid can have more places than there are entries left, so a point over an empty place
    // ends here with null. The index is valid for the library the cells were loaded from, which is
    // why changing type reloads them.
    if (cell < 0 || size_t(cell) >= m_cells.size() || db == nullptr) return nullptr;
    return db->Spec(m_cells[size_t(cell)].index);
}

// The one way to make another entry current, keeping the title and the pointer watch in step with
// it: an entry starts the watch, null stops it. The same entry again changes nothing, so ordinary
// mouse moves within a cell do not set the title anew.
void qozRenderLibraryDlgC::setCurSpec(qozRenderSpec* spec)
{
    if (spec == m_curSpec) return;
    m_curSpec = spec;
    if (spec == nullptr) {
        SetTitle(text(kTitleText).c_str());
        m_pointerWatch->Disable();
        return;
    }
    if (m_pointerWatch->IsEnabled() == 0) m_pointerWatch->Enable(1);
    const std::string title = text(kTitleText) + " -- " + spec->FullName();
    SetTitle(title.c_str());
}

short qozRenderLibraryDlgC::_CheckSpecUnderMouse(const qozPoint& screen)
{
    // ScreenToClient converts its argument in place, so it is given a copy of the caller's point.
    qozPoint local = screen;
    qozRenderSpec* spec = ScreenToClient(local) != 0 ? _MapMousePosToSpec(local) : nullptr;
    setCurSpec(spec);
    return spec != nullptr ? 1 : 0;
}

// Runs from the timer. A hidden dialog, or a pointer off the entries, counts as no entry: the
// tooltip goes, and setCurSpec restores the plain title and stops the watch.
void qozRenderLibraryDlgC::_WatchPointer(const qozPoint& screen)
{
    if (m_curSpec == nullptr) return;
    qozPoint local = screen;
    qozRenderSpec* under =
        IsManaged() != 0 && ScreenToClient(local) != 0 ? _MapMousePosToSpec(local) : nullptr;
    if (under == nullptr && DLGC_Hooks().hideToolTip != nullptr) DLGC_Hooks().hideToolTip(1);
    setCurSpec(under);
    // setCurSpec returns early for the entry that is already current and does not restart the
    // timer, so a one-shot timer that has fired must be started again here.
    if (m_curSpec != nullptr) m_pointerWatch->Enable(1);
}

bool qozRenderLibraryDlgC::WatchingPointer() const { return m_pointerWatch->IsEnabled() != 0; }

// The grid's box is hidden, so that the pointer over the grid is the
// dialog's: its tooltip is shown from here, after the usual delay, one for
// each cell, and hidden off the grid.
void qozRenderLibraryDlgC::showGridToolTip(const qozEvent& event)
{
    qozPoint local = event.position;
    const bool onGrid = ScreenToClient(local) != 0 && local.x >= m_grid.left && local.x < m_grid.right &&
                        local.y >= m_grid.top && local.y < m_grid.bottom;
    if (!onGrid) {
        if (DLGC_Hooks().hideToolTip != nullptr) DLGC_Hooks().hideToolTip(1);
        return;
    }
    if (DLGC_Hooks().showToolTip == nullptr) return;
    qozRenderSpecDB* db = CurrentLibrary();
    // The text follows m_curSpec, which the mouse handler brings up to date just before it calls
    // this method.
    const std::string tip = RENLIBDLG_GridToolTip(m_curSpec, db != nullptr ? db->FolderKind() : -1);
    const long cell = RENLIBDLG_CellAt(m_layout, m_grid, m_rows, m_cols, ScrollValue(), local);
    // The number differs from cell to cell, so neighbouring cells have tooltips of their own. It
    // is built from the cell's index among the entries, scroll included: cell 0 gives kGrid * 1000
    // + 1.
    DLGC_Hooks().showToolTip(event.source, static_cast<unsigned>(kGrid * 1000 + cell + 1), event.position.x,
                             event.position.y, tip.c_str());
}

// --- Painting

void qozRenderLibraryDlgC::paintCell(const qozRect& cell, qozRenderSpec* spec)
{
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_rect(kFrame, static_cast<short>(cell.left + 1), static_cast<short>(cell.top + 1),
             static_cast<short>(cell.right - 1), static_cast<short>(cell.bottom - 1), 0);
    const qozRect inner{static_cast<short>(cell.left + 3), static_cast<short>(cell.top + 3),
                        static_cast<short>(cell.right - 3), static_cast<short>(cell.bottom - 3)};
    qozRenderImage* image = spec != nullptr ? spec->GetPreviewImg(nullptr, 0) : nullptr;
    if (image != nullptr && image->IsValid()) {
        // The open drop-down list goes over the grid once, at the end.
        _BltToSysWin(*image, reinterpret_cast<long>(SYS_GetDialogPort(GetSysObj())), inner, 1, 0);
        return;
    }
    // No preview yet: a grey tile crossed out.
    G2D_setRGBcolor(RGB8{200, 200, 200});
    G2D_rect(kPaint, inner.left, inner.top, inner.right, inner.bottom, 0);
    G2D_setRGBcolor(RGB8{120, 120, 120});
    G2D_line2d(inner.left, inner.top, inner.right, inner.bottom);
    G2D_line2d(inner.left, inner.bottom, inner.right, inner.top);
}

// Paints the frame as four strips round the grid, then the empty places, then the entries. The
// strips leave the inside alone, so a cell copied back is not first wiped with the button face. A
// recording port, or none, gets one whole frame and freshly drawn cells, as no pixels are kept for
// it.
void qozRenderLibraryDlgC::_DoPaint()
{
    if (GetSysObj() == 0) return;
    qozDialogPort port(GetSysObj());
    host::Port* target = DRAW_CurrentPort();
    const qozRect frame{static_cast<short>(m_grid.left - 5), static_cast<short>(m_grid.top - 5),
                        static_cast<short>(m_grid.right + 5), static_cast<short>(m_grid.bottom + 5)};
    // The bevelled frame round the grid, with its face, drawn within a
    // part only: the cells copied back cover the rest.
    const auto bevelWithin = [&](int left, int top, int right, int bottom) {
        if (target == nullptr) return;
        const host::Rect saved = target->clip();
        const host::Rect part = host::Rect{left, top, right, bottom}.intersect(saved);
        if (part.empty()) return;
        target->setClip(part);
        POPUP_DrawButtonEx(frame.left, frame.top, frame.right, frame.bottom, kBevelState);
        target->setClip(saved);
    };
    qozRenderSpecDB* db = CurrentLibrary();
    const size_t first = ScrollValue(), inView = size_t(m_rows) * m_cols;
    // With 20 cells and 12 places, a scroll value of 8 shows 12 entries and one of 18 shows 2. A
    // value past the end or a missing library shows none, and the subtraction is not reached in
    // those cases, so it cannot wrap.
    const size_t shown = db == nullptr || first >= m_cells.size() ? 0 : std::min(inView, m_cells.size() - first);
    if (target == nullptr || target->isRecorder()) {
        POPUP_DrawButtonEx(frame.left, frame.top, frame.right, frame.bottom, kBevelState);
    } else {
        bevelWithin(frame.left, frame.top, frame.right + 2, m_grid.top);
        bevelWithin(frame.left, m_grid.bottom, frame.right + 2, frame.bottom + 2);
        bevelWithin(frame.left, m_grid.top, m_grid.left, m_grid.bottom);
        bevelWithin(m_grid.right, m_grid.top, frame.right + 2, m_grid.bottom);
    }
    const bool vertical = m_layout == RENLIB_Vertical;
    const unsigned lines = vertical ? m_cols : m_rows;
    // The reverse of RENLIBDLG_CellAt without the scroll value, and the two must agree. In a
    // vertical grid of 4 columns place 6 is row 1, column 2; in a horizontal grid of 2 rows place
    // 5 is the same spot.
    const auto pitchOf = [&](size_t n) {
        const unsigned row = unsigned(vertical ? n / lines : n % lines), col = unsigned(vertical ? n % lines : n / lines);
        return host::Rect::fromSize(m_grid.left + int(col) * kCell, m_grid.top + int(row) * kCell, kCell, kCell);
    };
    PaintedCells& painted = *m_painted;
    painted.next.clear();
    for (size_t n = 0; n < inView && target != nullptr && !target->isRecorder(); ++n)
        if (n >= shown) {
            const host::Rect empty = pitchOf(n);
            // Places past the last entry get the plain face, which wipes out a preview left there
            // by a longer list or an earlier scroll position.
            bevelWithin(empty.left, empty.top, empty.right, empty.bottom);
        }
    for (size_t n = 0; n < shown; ++n) {
        qozRenderSpec* spec = db->Spec(m_cells[first + n].index);
        const host::Rect pitch = pitchOf(n);
        const qozRect r{static_cast<short>(pitch.left), static_cast<short>(pitch.top),
                        static_cast<short>(pitch.right - 1), static_cast<short>(pitch.bottom - 1)};
        if (target == nullptr || target->isRecorder()) {
            paintCell(r, spec);
            continue;
        }
        std::shared_ptr<const qozRenderImage> image = spec != nullptr ? spec->PreviewImgShared() : nullptr;
        const auto known = painted.kept.find(spec);
        // It is the identity of the image that is compared, not its contents, so the copy is used
        // as long as the entry still holds the very same preview.
        if (image != nullptr && known != painted.kept.end() && known->second.image == image) {
            target->putWords(pitch.left, pitch.top, known->second.words.data(), kCell, kCell, kCell);
            // The pixels move to the new map, which spares a copy. What is left in the old map is
            // empty and is thrown away at the end of the paint.
            painted.next.emplace(spec, std::move(known->second));
            continue;
        }
        bevelWithin(pitch.left, pitch.top, pitch.right, pitch.bottom);
        paintCell(r, spec);
        // The cell is kept when it shows a preview and was drawn whole.
        image = spec != nullptr ? spec->PreviewImgShared() : nullptr;
        // A cell partly outside the clip was drawn in part, and keeping it would bring old pixels
        // back at the next paint. The overlap must therefore be the full 70 by 70.
        const host::Rect clip = target->clip(), at = target->bounds();
        if (image == nullptr || !image->IsValid() || clip.intersect(pitch).width() != kCell ||
            clip.intersect(pitch).height() != kCell)
            continue;
        PaintedCells::Pixels pixels;
        pixels.image = image;
        // The port is read in coordinates that start at its own corner, hence the shift by its
        // bounds. If the area handed back is not one whole cell, the words stay empty and the cell
        // is not kept.
        target->readRows(pitch.offset(-at.left, -at.top), [&](const uint8_t* topLeft, int rowBytes, int w, int h) {
            if (w != kCell || h != kCell) return;
            pixels.words.resize(size_t(kCell) * kCell);
            // Copied row by row, because a row of the port can be longer than the cell's 70 words.
            for (int y = 0; y < kCell; ++y)
                std::memcpy(&pixels.words[size_t(y) * kCell], topLeft + size_t(y) * rowBytes, kCell * sizeof(uint32_t));
        });
        if (!pixels.words.empty()) painted.next.emplace(spec, std::move(pixels));
    }
    painted.kept.swap(painted.next);
    painted.next.clear();
    // An open drop-down list of the dialog stays on top of the previews.
    if (shown != 0) SYS_DrawOpenList(GetSysObj());
}

// --- Events

void qozRenderLibraryDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId:
        evtDLG_RenderLibrary(event);
        break;
    case kGrid:
        evtBOX_Grid(event);
        break;
    case kType:
        if (event.reason != EVT_LIST_SELCHANGE) break;
        // The type changes before the setting is written, so that CurrentLibrary already names the
        // new one.
        _TypeChange(0);
        writeSetting("CurType", libraryName(CurrentLibrary()));
        event.SetHandled();
        break;
    case kCat:
        if (event.reason != EVT_LIST_SELCHANGE) break;
        _CatChange(0);
        // Stored under the library's name, the key from which firstLoad reads it back.
        writeSetting(libraryName(CurrentLibrary()).c_str(), CurCategory());
        event.SetHandled();
        break;
    case kVGrid:
    case kHGrid:
        evtSB_Grid(event);
        break;
    default:
        break;
    }
}

// The grid is not scrolled itself: a repaint reads the new value from the bar. While the thumb is
// being dragged the event is merely marked as handled, without asking for a repaint.
void qozRenderLibraryDlgC::evtSB_Grid(qozEvent& event)
{
    switch (event.reason) {
    case EVT_SLIDER_VALCHANGE:
    case EVT_SLIDER_STEP_LEFTUP:
    case EVT_SLIDER_STEP_RIGHTDN:
    case EVT_SLIDER_PAGE_LEFTUP:
    case EVT_SLIDER_PAGE_RIGHTDN:
        SYS_InvalidateRect(GetSysObj(), 0);
        event.SetHandled();
        break;
    case EVT_SLIDER_VALDRAG:
        event.SetHandled();
        break;
    default:
        break;
    }
}

void qozRenderLibraryDlgC::evtBOX_Grid(qozEvent& event)
{
    if (event.reason != EVT_TOOLTIP_MAYSHOW) return;
    qozRenderSpecDB* db = CurrentLibrary();
    const std::string tip = RENLIBDLG_GridToolTip(m_curSpec, db != nullptr ? db->FolderKind() : -1);
    // The entry's address, cut to an unsigned, serves as the tooltip's number, so that it changes
    // with the entry.
    if (event.control != nullptr)
        event.control->SetToolTipTxt(tip.c_str(),
                                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_curSpec)));
    event.SetHandled();
}

// The order of the mouse tests matters. The cursor request comes before ordinary moves, the
// secondary click before the left-button cases, and the double click before the plain press, since
// a double click has the left button down too and would otherwise end as a press.
void qozRenderLibraryDlgC::evtDLG_RenderLibrary(qozEvent& event)
{
    if (event.group == EVTGRP_MOUSEKEY) {
        if ((event.modifiers & EVTMOD_ON_BORDER) != 0) return;
        if (event.reason == EVT_MOUSEMOVE && (event.modifiers & EVTMOD_SETCURSOR) != 0) {
            SYS_SetCursor(m_curSpec != nullptr ? kOverEntryCursor : kArrowCursor);
            m_press = event.position;
            event.SetHandled();
        } else if (event.reason == EVT_MOUSEMOVE && (event.modifiers & EVTMOD_LBUTTON_DOWN) == 0) {
            // Finds the entry first, because the tooltip shown next is made from m_curSpec.
            _CheckSpecUnderMouse(event.position);
            showGridToolTip(event);
            m_press = event.position;
        } else if (event.reason == EVT_MOUSEMOVE) {
            // The button is down over an entry: it is dragged into the
            // drawing window.
            if (qozRenderSpecDB* db = CurrentLibrary(); db != nullptr && m_curSpec != nullptr) {
                // Collects which of objects, faces and scene the library's entries can go to. The
                // set picks the tracking routine, and without one no drag starts.
                unsigned caps = 0;
                for (unsigned bit : {RENSPECDB_Objects, RENSPECDB_Faces, RENSPECDB_Scene})
                    if (db->QryCaps(bit, 0) != 0) caps |= bit;
                if (DragCallback track = RENLIBDRAG_TrackOfCaps(caps)) HandleDragDrop(m_curSpec, track);
            }
            m_press = event.position;
        } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_SECONDARY_DOWN) != 0) {
            // A secondary click (control-click) opens the library's menu;
            // with Shift held too it has its extended part.
            _CheckSpecUnderMouse(event.position);
            if (qozRenderSpecDB* db = CurrentLibrary())
                _HandlePopupMenu(static_cast<short>(db->FolderKind()), event.position,
                                 (event.modifiers & EVTMOD_SHIFT) != 0 ? 1 : 0);
            event.SetHandled();
        } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN) != 0 &&
                   (event.modifiers & EVTMOD_DOUBLECLICK) == EVTMOD_DOUBLECLICK && m_curSpec != nullptr) {
            // A double click on an entry applies it as the menu's Apply to
            // Selection does.
            m_press = event.position;
            if (qozRenderSpecDB* db = CurrentLibrary())
                _DoPopupAction(static_cast<short>(db->FolderKind()), RenLibMenuAction::Apply);
            event.SetHandled();
        } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_LBUTTON_DOWN) != 0) {
            m_press = event.position;
            if (m_curSpec != nullptr) SYS_SetCursor(kHoldingCursor);
        } else if (event.reason == EVT_MOUSEBTN && (event.modifiers & EVTMOD_BUTTON_UP) != 0) {
            // The release looks up the entry anew, since the pointer may have ended over another
            // one or off the grid.
            SYS_SetCursor(_CheckSpecUnderMouse(event.position) != 0 ? kOverEntryCursor : kArrowCursor);
        }
        return;
    }
    if (event.group != EVTGRP_DIALOG) return;
    auto* dlg = dynamic_cast<qozEventDlg*>(&event);
    switch (event.reason) {
    case EVT_DLG_INIT:
        // The box only frames the grid: the previews are painted where it
        // stands.
        HideControl(kGrid);
        // Each empty library gets its own message when the dialog is initialised; libraries with
        // entries pass silently.
        for (const TypeRow& row : m_types) {
            if (row.library == nullptr || row.library->Count() != 0) continue;
            char message[128];
            std::snprintf(message, sizeof message, "No files found for [%s]",
                          libraryName(row.library).c_str());
            ShowMsgBox(MSGBOX_OK, message, "Warning");
        }
        // Forced, so that the lists are loaded afresh even though the type is the same as before.
        _TypeChange(1);
        break;
    case EVT_DLG_CLOSEBOX:
        // The dialog is hidden, not deleted, as its libraries go on serving the rest of the
        // program.
        Unmanage();
        event.SetHandled();
        break;
    case EVT_DLG_DRAW:
        _DoPaint();
        break;
    case EVT_DLG_RESIZING:
        if (dlg != nullptr) {
            // The proposal holds its last row and column (a rectangle as
            // the dialog's bounds are given): its size is one more than
            // its edges' distance.
            qozRect& r = dlg->rect1;
            short height = static_cast<short>(r.Height()), width = static_cast<short>(r.Width());
            // Works on a copy, so a drag does not turn the layout while it lasts. The change is
            // made in _HandleResize when the resized event arrives. A proposal 450 wide in
            // horizontal layout snaps to 440, and with the left edge at 100 the right one becomes
            // 539.
            short layout = m_layout;
            unsigned short rows = 0, cols = 0;
            RENLIBDLG_FitHtWdRowsCols(layout, height, width, rows, cols);
            // The edge opposite the dragged one stays.
            if ((dlg->edges & 0x1) != 0)
                r.left = static_cast<short>(r.right - width + 1);
            else
                r.right = static_cast<short>(r.left + width - 1);
            if ((dlg->edges & 0x4) != 0)
                r.top = static_cast<short>(r.bottom - height + 1);
            else
                r.bottom = static_cast<short>(r.top + height - 1);
            event.SetHandled();
        }
        break;
    case EVT_DLG_RESIZED:
        if (dlg != nullptr) _HandleResize(dlg->height, dlg->width);
        break;
    default:
        break;
    }
}

// --- Adding and deleting

namespace {

// Picks the library by the entry's class. Environment maps are turned away before the other
// classes are tried, so AddSpec and DeleteSpec both answer 0 for them.
qozRenderSpecDB* libraryOfClass(qozRenderLibraryDlgC& dialog, qozRenderSpec& spec)
{
    if (dynamic_cast<qozEnvMapSpec*>(&spec) != nullptr) return nullptr;
    if (dynamic_cast<qozMaterialSpec*>(&spec) != nullptr) return dialog.Library(kMaterialKind);
    if (dynamic_cast<qozDecalSpec*>(&spec) != nullptr) return dialog.Library(kDecalKind);
    if (dynamic_cast<qozBackgroundSpec*>(&spec) != nullptr) return dialog.Library(kBackgroundKind);
    if (dynamic_cast<qozForegroundSpec*>(&spec) != nullptr) return dialog.Library(kForegroundKind);
    return nullptr;
}

// Gives the row of a library in the type drop-down. The kinds are listed in the order in which the
// constructor adds the rows.
int typeIndexOf(const qozRenderSpecDB* db, qozRenderLibraryDlgC& dialog)
{
    const short kinds[] = {kBackgroundKind, kDecalKind, kForegroundKind, kMaterialKind, kEnvMapKind};
    for (int i = 0; i < 5; ++i)
        if (dialog.Library(kinds[i]) == db) return i;
    return -1;
}

// Which preview is made depends on whether photorendering is emulated. AddSpec makes the same
// choice when it renews the preview of an entry it already knows.
void makePreview(qozRenderSpec& spec)
{
    if (spec.ImgAllowed() == 0) return;
    if (rtiMgr.IsPhotorenderEmulated())
        spec.GetPreviewPict(nullptr, 1);
    else
        spec.GetPreviewImg(nullptr, 1);
}

} // namespace

// A result of 1 means that the library has taken the entry over and the caller must not free it.
// After 0 the caller still owns it, and that includes the case where an equal entry was found and
// just its preview was renewed.
short qozRenderLibraryDlgC::AddSpec(qozRenderSpec& spec)
{
    qozRenderSpecDB* db = libraryOfClass(*this, spec);
    if (db == nullptr || spec.IsValidSpec() == 0) return 0;
    if (qozRenderSpec* known = db->FindSpec(spec)) {
        // The library keeps its entry; its preview shows the given one's
        // look from now on.
        if (known->ImgAllowed() != 0) {
            if (rtiMgr.IsPhotorenderEmulated())
                known->GetPreviewPict(&spec, 1);
            else
                known->GetPreviewImg(&spec, 1);
        }
        if (IsManaged()) SYS_InvalidateRect(GetSysObj(), 0);
        return 0;
    }
    if (db->AddSpec(&spec) == 0) return 0;
    makePreview(spec);
    // Asked before the category is added, as the answer also decides below whether the drop-down
    // has to be rebuilt.
    const bool newCategory = !spec.IsNoneCat() && db->IsCategory(spec.Category()) == 0;
    if (newCategory) db->AddCategory(spec.Category());
    if (IsManaged() && m_typeDD != nullptr) {
        m_typeDD->SetCurItem(static_cast<unsigned>(typeIndexOf(db, *this)));
        // Reloads just when the entry's library was not the one on view. If it was, the category
        // list is still the old one, so a new category needs the rebuild that follows before it
        // can be selected.
        _TypeChange(0);
        if (newCategory) _LoadCatDD();
        if (!spec.IsNoneCat()) m_catDD->SetCurItem(spec.Category());
        // Forced, because the new entry has to appear even when the selected category has not
        // changed.
        _CatChange(1);
    } else if (db == CurrentLibrary()) {
        if (newCategory) _LoadCatDD();
        // The dialog is hidden but this is its current library, so the cells are rebuilt to match
        // the library's contents.
        _LoadCellItems();
    }
    return 1;
}

// Tries each choice in turn until the list accepts one: the category in use before, the deleted
// entry's own, the user entries, and at last the first row. A category may have gone with its last
// entry, which is why a selection can fail.
void qozRenderLibraryDlgC::selectCategoryAfterChange(const std::string& first, const std::string& second)
{
    if (m_catDD == nullptr) return;
    if ((first.empty() || m_catDD->SetCurItem(first.c_str()) == 0) &&
        (second.empty() || m_catDD->SetCurItem(second.c_str()) == 0) &&
        m_catDD->SetCurItem(text(kUserText).c_str()) == 0)
        m_catDD->SetCurItem(0u);
}

// On success the entry is destroyed as well as its file, so the caller's reference is no longer
// usable after a result of 1.
short qozRenderLibraryDlgC::DeleteSpec(qozRenderSpec& spec)
{
    qozRenderSpecDB* db = libraryOfClass(*this, spec);
    // The library has to hold this very object; an equal one held in its place is refused.
    if (db == nullptr || db->FindSpec(spec) != &spec) return 0;
    // The file goes first: an entry whose file stays would come back at the
    // next start. Installed entries are never touched.
    const char* path = spec.GetPath();
    if (path == nullptr || path[0] == '\0' || !inUserFolder(path, db->FolderKind())) {
        MSGLOG_AddErrorMsg("Only entries of the user's library can be deleted", kSource, -1);
        return 0;
    }
    if (std::remove(path) != 0) {
        MSGLOG_AddErrorMsg((std::string("The library file could not be deleted: ") + path).c_str(), kSource,
                           -1);
        return 0;
    }
    IniFile::ForgetCopy(path);
    if (db->DeleteSpec(&spec) == 0) return 0;
    // The library has let go of the entry, so this pointer now owns it. It is freed at the end of
    // the method, which keeps its category readable for the selection below.
    std::unique_ptr<qozRenderSpec> gone(&spec);
    gone->ClrPreviewImg();
    if (db == CurrentLibrary()) {
        const std::string remembered = CurCategory();
        _LoadCatDD();
        selectCategoryAfterChange(remembered, gone->Category());
        setCurSpec(nullptr);
        // Forced, since the selected row may be the same as before while the cells still hold
        // indices from before the deletion.
        _CatChange(1);
    }
    m_curSpec = m_curSpec == gone.get() ? nullptr : m_curSpec;
    SetTitle(text(kTitleText).c_str());
    return 1;
}

// ---- Entry points

qozRenderLibraryDlgC* RENLIBDLG_Dialog()
{
    // Unlike the library getters below, this does not make the dialog, so it can return null.
    return RENLIBDLG_pDlg;
}

// Serves the menu and the program's start and end. Mode 100 records whether the dialog is showing,
// mode 99 goes on just if that was recorded, mode 0 is the ordinary call, and other modes do
// nothing. A nonzero noToggle makes the dialog exist without changing whether it is shown.
short RENLIBDLG_MenuRenLibraryCB(unsigned mode, unsigned noToggle)
{
    if (mode == 100) {
        DLG_RecordDisplayAtStartup(kSection, RENLIBDLG_pDlg != nullptr && RENLIBDLG_pDlg->IsManaged());
        return 0;
    }
    if (mode == 99) {
        if (!DLG_DisplayAtStartup(kSection)) return 0;
        NewOption = 1;
    } else if (mode != 0) {
        return 0;
    }
    if (RENLIBDLG_pDlg == nullptr) {
        // Folder caching is on while the constructor builds and loads the libraries, and the
        // setting found before is put back afterwards.
        const bool cached = FILE_CacheFolders(true);
        RENLIBDLG_pDlg = new qozRenderLibraryDlgC(kModelessSizable);
        FILE_CacheFolders(cached);
    }
    if (noToggle == 0) {
        if (RENLIBDLG_pDlg->IsManaged())
            RENLIBDLG_pDlg->Unmanage();
        else
            RENLIBDLG_pDlg->Manage();
    }
    return 1;
}

namespace {

// Makes the dialog if need be but does not show it, so a caller can reach a library that the user
// has not opened.
qozRenderSpecDB* libraryOfKind(short kind)
{
    RENLIBDLG_MenuRenLibraryCB(0, 1);
    return RENLIBDLG_pDlg != nullptr ? RENLIBDLG_pDlg->Library(kind) : nullptr;
}

} // namespace

qozRenderMaterialDB* RENLIBDLG_GetMatDB()
{
    RENLIBDLG_MenuRenLibraryCB(0, 1);
    return RENLIBDLG_pDlg != nullptr ? RENLIBDLG_pDlg->Materials() : nullptr;
}
qozRenderSpecDB* RENLIBDLG_GetDecalDB()
{
    return libraryOfKind(kDecalKind);
}
qozRenderSpecDB* RENLIBDLG_GetFgDB()
{
    return libraryOfKind(kForegroundKind);
}
qozRenderSpecDB* RENLIBDLG_GetBgDB()
{
    return libraryOfKind(kBackgroundKind);
}
qozRenderSpecDB* RENLIBDLG_GetEnvMapDB()
{
    return libraryOfKind(kEnvMapKind);
}

// Puts a copy of the material's specification into the library, and the caller keeps its own
// object. False also comes back when the library already has an equal entry, in which case that
// entry's preview has been renewed.
bool RENLIBDLG_AddUserMaterial(qozRenderMaterial& material)
{
    RENLIBDLG_MenuRenLibraryCB(0, 1);
    if (RENLIBDLG_pDlg == nullptr) return false;
    auto entry = std::make_unique<qozMaterialSpec>(static_cast<const qozMaterialSpec&>(material));
    if (RENLIBDLG_pDlg->AddSpec(*entry) == 0) return false;
    // The library owns the copy from here on. Released any earlier, it would leak whenever AddSpec
    // refuses it.
    entry.release();
    return true;
}

// Removes a material file from the user's folder, with its library entry if one was loaded from
// it. A path outside that folder is refused before the dialog is made or anything is touched.
bool RENLIBDLG_RemoveUserMaterialFile(const std::string& path)
{
    if (path.empty() || !inUserFolder(path.c_str(), kMaterialKind)) return false;
    qozRenderMaterialDB* db = RENLIBDLG_GetMatDB();
    if (db != nullptr && RENLIBDLG_pDlg != nullptr) {
        for (unsigned i = 0; i < db->Count(); ++i) {
            qozRenderSpec* spec = db->Spec(i);
            // The deletion shifts the library's entries and frees this one, so the loop ends with
            // it. DeleteSpec also removes the file.
            if (spec != nullptr && path == spec->GetPath()) return RENLIBDLG_pDlg->DeleteSpec(*spec) != 0;
        }
    }
    // No entry came from this file, so the file is all there is to delete.
    if (std::remove(path.c_str()) != 0) return false;
    IniFile::ForgetCopy(path);
    return true;
}

// A nonzero argument does nothing, as the dialog is made on first use. With 0 the dialog is
// deleted, which saves its layout and position, and the pointer is cleared so that a later call
// would make a new one.
short RENLIBDLG_Init(short starting)
{
    if (starting == 0) {
        delete RENLIBDLG_pDlg;
        RENLIBDLG_pDlg = nullptr;
    }
    return 1;
}

// Returns whether the dialog was showing before, so that a caller can hide it for a while and then
// pass the result back to restore it. It does not make a dialog that does not exist yet.
short RENLIBDLG_ShowWindow(short show)
{
    if (RENLIBDLG_pDlg == nullptr) return 0;
    const short before = RENLIBDLG_pDlg->IsManaged();
    if (show != 0 && before == 0)
        RENLIBDLG_pDlg->Manage();
    else if (show == 0 && before != 0)
        RENLIBDLG_pDlg->Unmanage();
    return before;
}

void DLG_RenLibOnScreen(short show)
{
    DLG_ModelessOnScreen(RENLIBDLG_pDlg, show);
}
