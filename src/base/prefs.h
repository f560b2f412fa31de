// The preference values that the base services read: the units and the
// localisation groups of the process-wide preferences object `prefs`. Only
// the fields read here so far; the preferences folder adds the rest (files,
// pages, the other groups).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/file_name_spec.h"
#include "base/math/pt3d.h"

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

// General: the aircraft view convention swaps the front and side planes.
class qozGeneralPrefsGroup {
public:
    int16_t AircraftViews = 0;
    // Whether the views draw the model axes and the triad (the current
    // state, set from the start-up settings and by the menus).
    int16_t showAxis = 1;
    int16_t showTriad = 1;
    // The view's home zoom: pixels per model unit are 72 times this factor.
    double ModelStartScale = 1.0;
    // Input: tools show their own cursors (else the arrow); the distance the
    // arrow keys nudge selected objects by in the selection tool (0: the
    // arrows scroll the view there too); single keys run their shortcuts.
    int16_t ToolCursors = 1;
    double NudgeDistance = 0.0;
    int16_t ShortCutKeys = 1;
    // "Save Last Tool's Option": the tools' last choices are restored at
    // start-up and kept at shutdown.
    int16_t SaveLastToolOption = 1;
    // Regenerate the dependants of changed entities at the end of a command.
    int16_t AutoRegen = 1;
};

// Copying ("Copying"): how a dragged copy of a solid or free-form surface is
// made (0 or 1 a full copy, 2 an instance), and the question before a large
// move is kept: asked when ConfirmMove is on and the move exceeds both
// MovePercent percent of the moved objects' size and MinLength (a length
// in the document's unit).
class qozCopyingPrefsGroup {
public:
    int16_t SolidDragCopyMode = 0;
    int16_t SurfaceDragCopyMode = 0;
    int16_t ConfirmMove = 0;
    int16_t MovePercent = 100;
    double MinLength = 0.0;
};

// Select: the side in pixels of the square a single click picks with,
// whether an ambiguous click asks with the pick-object dialog, and whether
// box selection takes only objects whose extents lie inside the box.
class qozSelectPrefsGroup {
public:
    int16_t PickBoxSize = 8;
    uint8_t AmbPopup = 1;
    uint8_t EntireExtents = 1;
};

// The grid of the construction plane: major and snap spacings, the size in
// major steps when the grid is bounded, dots for the snap subdivisions, the
// colour, whether it is shown, and the two corners of the grid last drawn
// (model coordinates; the view code widens a view's extents to them).
class qozGridPrefsGroup {
public:
    double GridDX = 1.0;
    double GridDY = 1.0;
    double SnapDX = 0.25;
    double SnapDY = 0.25;
    uint16_t SizeX = 10;
    uint16_t SizeY = 10;
    int16_t DisplayAsDots = 0;
    int16_t GridInfinity = 1;
    RGB8 GridColor{192, 192, 192};
    Pt3D GridCorner1;
    Pt3D GridCorner2;
    int16_t ShowGrid = 0;

    bool QryShowGrid() const { return ShowGrid != 0; }
    void ToggleShowGrid() { ShowGrid = ShowGrid != 0 ? 0 : 1; }
};

// Skins: the chosen skin ("None" for none), the chosen icon set and the
// press-effect switch; the skin preferences page adds the rest of the group.
class qozSkinPrefsGroup {
public:
    std::string curSkinName = "None";
    std::string iconsName = "Default";
    int16_t pressEffect = 0;
};

// Display: the display defaults that new objects take by category (curves,
// surfaces, solids) and the section-plane transparency. The getters read the
// saved block; the preferences page edits the edited block and saving brings
// the two level.
class qozDisplayPrefsGroup {
public:
    enum Category : short { Curve = 0, Surface = 1, Solid = 2, CategoryCount = 3 };
    struct PREFDISPLAY_DATAtag {
        uint8_t resolution = 2;
        int16_t isoU = 0;
        int16_t isoV = 0;
        // 0 no silhouette curves, 1 or 2 silhouettes (2 recomputed per view).
        uint8_t silhouette = 2;
        // 0 foreground, 1 background, 2 the object's colour, 3 edgeColor.
        uint8_t edgeMode = 3;
        RGB8 edgeColor{255, 255, 255};
        bool transparentByDefault = false;
    };
    struct Block {
        double sectionPlaneTransparency = 75.0;  // percent
        PREFDISPLAY_DATAtag records[CategoryCount];
    };

    // The category of an entity type: curves (1, 9 to 12, 16, 17), free-form
    // surfaces (15), solids (4); -1 for every other type, which gets the
    // fixed values 2, 0, 0, 2.
    static short CategoryOf(short entityType);

    // The sub-kind is accepted and not used.
    uint8_t GetETypeResolution(short entityType, unsigned char subKind = 0) const;
    int16_t GetETypeIsoU(short entityType, unsigned char subKind = 0) const;
    int16_t GetETypeIsoV(short entityType, unsigned char subKind = 0) const;
    uint8_t GetETypeSilhouette(short entityType, unsigned char subKind = 0) const;
    // The Solid category's flag for solids (4), the Surface category's for every other type.
    bool GetTransparentByDefault(short entityType) const;
    // The colour an entity's edges are drawn in, in `colour` (the caller
    // passes the entity's own colour): in the render modes that show edges
    // as lines (1, 7, 8, 12) the entity's own colour for every type; else by
    // the edge mode of the Solid record (type 4) or the Surface record (15
    // and 3): 0 the foreground, 1 the background, 2 the entity's own colour,
    // 3 the record's edge colour, other modes the colour as passed. 0 for
    // any other type, `colour` untouched.
    short GetEdgeColor(short entityType, short renderMode, const RGB8& foreground, const RGB8& background,
                       RGB8& colour) const;

    Block edited;
    Block saved;
};

// Files: the list of recently used documents, entry 0 the newest, at most
// kMaxFiles. A push moves an entry for the same file (its full name) to the
// top instead of adding a second one. Every change of the list rebuilds the
// File menu's part of it (the loadRecentFilesMenu upcall). Reading and
// writing the list with the preferences file comes with the preference pages.
class qozFilePrefsGroup {
public:
    static constexpr unsigned char kMaxFiles = 20;

    // 1 when the file was put on top (an empty name is refused: 0).
    short FileListPushEntry(const FileNameSpec& spec);
    // 1 when entry n existed and was removed.
    short FileListDeleteEntry(unsigned char n);
    // 1 with entry n copied into `spec`; 0 (spec untouched) when there is none.
    short FileListGetEntry(unsigned char n, FileNameSpec& spec) const;
    unsigned char FileListGetCnt() const { return static_cast<unsigned char>(files.size()); }
    short FileListLoadMenu() const;

    // "CompactFile": documents leave out what can be rebuilt (the bodies of
    // surfaces rebuilt from their parents, the facets).
    bool compactFile = true;

private:
    std::vector<FileNameSpec> files;
};

class UserPrefs {
public:
    UserPrefs();
    ~UserPrefs();
    UserPrefs(const UserPrefs&) = delete;
    UserPrefs& operator=(const UserPrefs&) = delete;

    std::unique_ptr<qozUnitPrefsGroup> unitGroup;
    std::unique_ptr<qozLocalPrefsGroup> localGroup;
    std::unique_ptr<qozGeneralPrefsGroup> generalGroup;
    std::unique_ptr<qozSelectPrefsGroup> selectGroup;
    std::unique_ptr<qozGridPrefsGroup> gridGroup;
    std::unique_ptr<qozSkinPrefsGroup> skinGroup;
    std::unique_ptr<qozDisplayPrefsGroup> displayGroup;
    std::unique_ptr<qozFilePrefsGroup> fileGroup;
    std::unique_ptr<qozCopyingPrefsGroup> copyingGroup;
    // The current document's name and folder: the save dialog proposes its
    // name and puts an over-long choice back into it.
    FileNameSpec docFileSpec;
    // The user's name and company (at most 256 characters each), shown by
    // the splash and About windows and reported by the support mail.
    std::string userName;
    std::string userCompany;
};

// Null until start-up has read the preferences; readers then use the defaults.
extern UserPrefs* prefs;

// The values as the base services read them, with their defaults while the
// preferences or the group do not exist yet.
int16_t PREFS_DocumentUnit();          // 1 (inches)
bool PREFS_CompactFile();              // true
int16_t PREFS_DisplayDecimalDigits();  // 3
bool PREFS_CommaAsDecimal();           // false
bool PREFS_AircraftViews();            // false
bool PREFS_ShowAxis();                 // true
bool PREFS_ShowTriad();                // true
double PREFS_ModelStartScale();        // 1.0
bool PREFS_ToolCursors();              // true
double PREFS_NudgeDistance();          // 0
bool PREFS_ShortCutKeys();             // true
bool PREFS_AutoRegen();                // true
// The copying group, or its defaults while the preferences do not exist.
const qozCopyingPrefsGroup& PREFS_Copying();
int16_t PREFS_PickBoxSize();           // 8
bool PREFS_AmbPopup();                 // true
bool PREFS_EntireExtents();            // true
// The skin group's values ("None", "Default", false without it).
std::string PREFS_SkinName();
std::string PREFS_SkinIconsName();
bool PREFS_SkinPressEffect();
// The display resolution new objects of the entity type take; 2 while the
// preferences or the display group do not exist.
uint8_t PREFS_ETypeResolution(short entityType);
// The grid group, null while the preferences do not exist.
qozGridPrefsGroup* PREFS_Grid();
