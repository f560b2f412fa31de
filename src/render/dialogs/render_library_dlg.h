// The render library browser: the libraries of materials, decals,
// backgrounds, foregrounds and environment maps that the program offers,
// held by one modeless dialog that shows the entries of one library and
// category as a grid of previews. The dialog is made (hidden) on first use
// and lives until the program quits; the rest of the program reaches the
// libraries through the RENLIBDLG_ functions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/material_spec.h"
#include "render/render_spec_db.h"
#include "ui/dialog.h"

class qozRenderMaterial;
class qozRenderSpec;
class qozDropDownControl;
class qozSliderControl;
enum class RenLibMenuAction : short;

// The two layouts, named by the scroll bar each shows.
enum : short { RENLIB_Vertical = 104, RENLIB_Horizontal = 105 };

// The layout a stored "Layout" value asks for: a value starting with "H"
// horizontal, any other non-empty value vertical, none horizontal.
short RENLIBDLG_LayoutOfIni(const char* value);

// Fits a proposed dialog size to whole 70-pixel cells of the layout: at
// least 5 columns (horizontal) or 3 rows (vertical), and at least one of
// the other. height and width become the fitted size.
void _CalcHtWdRowsCols(short layout, short& height, short& width, unsigned short& rows, unsigned short& cols);
// The fit of the layout, after the layout follows the shape: a horizontal
// fit with more rows than columns turns vertical, a vertical fit with
// fewer rows than columns horizontal, and the fit is made again.
void RENLIBDLG_FitHtWdRowsCols(short& layout, short& height, short& width, unsigned short& rows,
                               unsigned short& cols);

// The scroll range of the layout's scroll bar for so many cells: the first
// cell in view runs from 0 to `maximum`. When every cell fits the range is
// 0..1 with page and step the column count and the bars are disabled.
struct RenLibScrollLimits {
    unsigned maximum = 1;
    unsigned page = 0;
    unsigned step = 0;
    bool enabled = false;
};
RenLibScrollLimits RENLIBDLG_ScrollLimits(short layout, unsigned rows, unsigned cols, unsigned cells);

// The grid cell under a point of the dialog (grid is the grid rectangle,
// scroll the first cell in view): its index in grid order, or -1 outside
// the grid.
long RENLIBDLG_CellAt(short layout, const qozRect& grid, unsigned rows, unsigned cols, unsigned scroll,
                      const qozPoint& point);

// The category drop-down's fixed items: all entries, the system-defined
// ones, the user-defined ones; named categories follow.
enum : int { RENLIB_AllCat = 0, RENLIB_SystemCat = 1, RENLIB_UserCat = 2, RENLIB_FirstNamedCat = 3 };
// Whether an entry is shown under a category item: a none-category entry
// in every one; named categories compare without letter case.
bool RENLIBDLG_SpecIsInCategory(const qozRenderSpec* spec, int categoryIndex, const char* category);

// The grid's tooltip: the entry's full name with the drag hint of its
// library (folder kind), or the library's hint alone without an entry.
std::string RENLIBDLG_GridToolTip(const qozRenderSpec* spec, int folderKind);

class qozRenderLibraryDlgC : public qozDialog {
  public:
    static constexpr unsigned kDialogId = 100, kGrid = 101, kType = 102, kCat = 103, kVGrid = 104,
                              kHGrid = 105;
    static constexpr short kCell = 70;

    // One cell of the grid: an entry of the current library.
    struct Cell {
        std::string name;
        unsigned index = 0;
    };

    explicit qozRenderLibraryDlgC(unsigned flags);
    ~qozRenderLibraryDlgC() override;
    qozRenderLibraryDlgC(const qozRenderLibraryDlgC&) = delete;
    qozRenderLibraryDlgC& operator=(const qozRenderLibraryDlgC&) = delete;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // Takes an entry into the library of its kind and shows it: 1 when
    // taken (the library owns it then); 0 for an environment map, another
    // kind, an invalid entry or one whose category and name are there
    // already (whose preview is then made again; the caller keeps it).
    short AddSpec(qozRenderSpec& spec);
    // Deletes the entry's spec file, then drops it from its library and
    // deletes it: 1 when done. An entry whose file stays (an installed one
    // or a file that cannot be removed) stays listed: 0.
    short DeleteSpec(qozRenderSpec& spec);

    // The library of a folder kind (11 materials, 13 backgrounds, 14
    // foregrounds, 15 decals, 30 environment maps), null for another.
    qozRenderSpecDB* Library(short folderKind);
    qozRenderMaterialDB* Materials() { return &m_materials; }
    qozRenderSpecDB* CurrentLibrary();

    short Layout() const { return m_layout; }
    unsigned short Rows() const { return m_rows; }
    unsigned short Cols() const { return m_cols; }
    int CurType() const { return m_curType; }
    int CurCat() const { return m_curCat; }
    const char* CurCategory() const;
    const std::vector<Cell>& Cells() const { return m_cells; }
    const qozRect& GridRect() const { return m_grid; }
    qozRenderSpec* CurSpec() const { return m_curSpec; }
    unsigned ScrollValue() const;

    // The entry at a point of the dialog, null for none.
    qozRenderSpec* _MapMousePosToSpec(const qozPoint& point);
    // The entry under a screen point becomes the current one, named in the
    // title; whether there is one.
    short _CheckSpecUnderMouse(const qozPoint& screen);
    // While an entry is named, the pointer is looked at every fifth of a
    // second, since its moves beyond the dialog never reach it: the pointer
    // at a screen point off the entry names the one there, or none.
    void _WatchPointer(const qozPoint& screen);
    void showGridToolTip(const qozEvent& event);
    bool WatchingPointer() const;

    void _TypeChange(short force);
    void _CatChange(short force);
    void _LoadCatDD();
    void _LoadCellItems();
    void _SetScrollLimits();
    void _HandleResize(short height, short width);
    void _DoPaint();

    // The popup menu of the library of a folder kind at a screen point, the
    // extended part with ctrl: 0 when no menu was shown or nothing was
    // chosen, else the chosen action's result (render_library_menu.cpp).
    short _HandlePopupMenu(short kind, const qozPoint& point, short ctrl);
    // Runs one action of the menu on the entry under the mouse.
    short _DoPopupAction(short kind, RenLibMenuAction action);

  private:
    short _NewMaterial();
    short _NewDecal();
    void _UpdateAllPreviews();
    struct TypeRow {
        qozRenderSpecDB* library = nullptr;
        std::string category;
    };

    void evtDLG_RenderLibrary(qozEvent& event);
    void evtBOX_Grid(qozEvent& event);
    void evtSB_Grid(qozEvent& event);
    void createControls();
    void placeControls();
    void firstLoad();
    void selectCategoryAfterChange(const std::string& first, const std::string& second);
    void paintCell(const qozRect& cell, qozRenderSpec* spec);
    void setCurSpec(qozRenderSpec* spec);
    qozSliderControl* scrollBar() const;

    qozBackgroundSpecDB m_backgrounds;
    qozDecalSpecDB m_decals;
    qozForegroundSpecDB m_foregrounds;
    qozRenderMaterialDB m_materials;
    qozEnvMapSpecDB m_envMaps;
    qozRenderSpecDB m_postEffects;
    std::vector<TypeRow> m_types;
    qozRect m_grid{0, 0, 100, 100};
    qozPoint m_press{-1, -1};
    short m_layout = RENLIB_Horizontal;
    unsigned short m_rows = 0, m_cols = 0;
    unsigned short m_lastRows = 0, m_lastCols = 0;
    short m_lastLayout = 0;
    bool m_controlsMade = false;
    qozDropDownControl* m_typeDD = nullptr;
    qozDropDownControl* m_catDD = nullptr;
    qozSliderControl* m_vGrid = nullptr;
    qozSliderControl* m_hGrid = nullptr;
    int m_curType = -1, m_curCat = -1;
    std::vector<Cell> m_cells;
    qozRenderSpec* m_curSpec = nullptr;
    // The pixels of the cells painted last, by entry (see _DoPaint).
    struct PaintedCells;
    std::unique_ptr<PaintedCells> m_painted;
    class PointerWatch;
    std::unique_ptr<PointerWatch> m_pointerWatch;
};

// The Window menu's Render Library (user values 0, 0): mode 0 makes the
// dialog when needed and, unless noToggle, shows or hides it; 99 reopens it
// when it was shown at the last save of the palettes; 100 records whether
// it is shown. 1 when it reached the making step.
short RENLIBDLG_MenuRenLibraryCB(unsigned mode, unsigned noToggle);
// The libraries, the dialog made hidden when needed; null without one.
qozRenderMaterialDB* RENLIBDLG_GetMatDB();
qozRenderSpecDB* RENLIBDLG_GetDecalDB();
qozRenderSpecDB* RENLIBDLG_GetFgDB();
qozRenderSpecDB* RENLIBDLG_GetBgDB();
qozRenderSpecDB* RENLIBDLG_GetEnvMapDB();
// The dialog, null until first use.
qozRenderLibraryDlgC* RENLIBDLG_Dialog();
// Adds a copy of the material's library entry to the material library;
// false when it was not added (a duplicate's preview is made again).
bool RENLIBDLG_AddUserMaterial(qozRenderMaterial& material);
// Removes a file of the user's materials folder that a new material is to
// replace, with its library entry when the library lists it: whether the
// file is gone. Installed files are never removed.
bool RENLIBDLG_RemoveUserMaterialFile(const std::string& path);
// 1 at start-up does nothing; 0 at shutdown deletes the dialog. Returns 1.
short RENLIBDLG_Init(short starting);
// Shows or hides the dialog: whether it was shown before (0 without one).
short RENLIBDLG_ShowWindow(short show);
// Un-collapses the dialog, then moves it wholly onto the screen (show) or
// hides it.
void DLG_RenLibOnScreen(short show);
