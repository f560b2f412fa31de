// The preferences store: the groups of user settings, read at start-up
// from the factory file and the user file (the user file's value wins, the
// factory file's fills what it lacks, the compiled default what both lack)
// and written back to the user file key by key, only what changed. The
// process-wide object `prefs` holds the groups in a fixed order and a few
// values of its own ("Misc"). Groups whose pages have not been built yet
// stay plain value blocks with their compiled defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/file_name_spec.h"
#include "base/math/pt3d.h"

class IniFile;
class PictClass;
class UserPrefs;
class qozDialog;
class qozListPgMgrControl;
class qozPrefsGroup;
class qozDraftAsstPrefsGroup;
class qozSpaceMousePrefsGroup;
class qozPathesPrefsGroup;
class qozSkinPrefsGroup;

// What the groups ask of higher folders: the dialog, the pages (a group
// knows its page only by this slot), the selection transparency of the
// display and the factory layout of windows and palettes.
struct PrefsUpcalls {
    // Runs the preferences dialog over the store; its result.
    short (*editDialog)(UserPrefs& prefs) = nullptr;
    // Creates the page of a group in the dialog's category list.
    void (*addPrefsPage)(qozPrefsGroup& group, qozDialog& dialog, qozListPgMgrControl& pages) = nullptr;
    // The transparency of the selection highlight in percent: set, and the
    // one in force.
    void (*setSelectTransparency)(float percent) = nullptr;
    float (*selectTransparency)() = nullptr;
    // Puts windows and palettes where a fresh installation has them.
    void (*factoryWindowLayout)() = nullptr;
    // "NetFileSharing" was written: the files of the open, saved documents
    // not opened read-only are locked (on) or unlocked (off) at once.
    void (*netFileSharingChanged)(bool on) = nullptr;
    // An auto-save key was written: the timer takes the new period (when
    // `minutesWritten`) and is armed or stopped by the new values.
    void (*autoSaveSettingsChanged)(bool minutesWritten) = nullptr;
    // "FyrnspaceViewDefs" was written: the standard views are rebuilt.
    void (*standardViewsChanged)(bool aircraft) = nullptr;
    // Sets the check mark of a menu item (the View menu's axis item, the
    // work-plane menu's triad item).
    void (*checkMenuItem)(short menu, short item, bool on) = nullptr;
    // The General group's layout of windows and palettes: written at quit
    // (SavePalletPos on).
    void (*savePalletPositions)() = nullptr;
    // The section-plane transparency in percent, applied at once.
    void (*setSPTransparency)(double percent) = nullptr;
    // The background changed: the current drawing window takes the colour
    // and is redrawn whole.
    void (*backgroundChanged)() = nullptr;
    // Redraws the current drawing view (the grid changed).
    void (*redrawCurrentView)() = nullptr;
    // The check mark of the Planes menu's grid item.
    void (*checkShowGridItem)(short on) = nullptr;
    // Whether a texture file of the folder exists; the renderer's version
    // may ask the user to locate a missing one.
    short (*checkTextureFileExist)(const char* name, short folder) = nullptr;
    // A new empty picture entity and its deletion (the pictures' folder).
    PictClass* (*newPicture)() = nullptr;
    void (*deletePicture)(PictClass* picture) = nullptr;
};
PrefsUpcalls& PREFS_Upcalls();

// The visitor of the groups (IterPrefsGroup): Pre with the count, then Item
// for each group until one answers false, then Post, whose answer is the
// result.
class qozPrefsIter {
public:
    virtual ~qozPrefsIter() = default;
    virtual bool Pre(long count, void* user);
    virtual bool Item(qozPrefsGroup* group, void* user) = 0;
    virtual bool Post(void* user);
};

// ---- The group base

class qozPrefsGroup {
public:
    static constexpr short kUserFile = 0;
    static constexpr short kFactoryFile = 2;
    static constexpr short kPrefsFolder = 2;
    static constexpr unsigned short kVendorId = 1;
    static constexpr const char* kVendorName = "Brenvik Solutions, Inc.";

    qozPrefsGroup(unsigned short vendorId, unsigned short groupId, const char* name, const char* vendorName);
    virtual ~qozPrefsGroup() = default;
    qozPrefsGroup(const qozPrefsGroup&) = delete;
    qozPrefsGroup& operator=(const qozPrefsGroup&) = delete;

    // A group with a page creates it here (through the page slot).
    virtual void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages);
    // The full path of the group's file; copied into the buffer when given.
    virtual std::string QryPrefsFile(char* buffer = nullptr, short length = 0) const;
    // Reads the version key; the groups read their keys.
    virtual void RestoreSettings();
    virtual void RestoreSettings2() {}
    // Writes the version key when it is not 1.0.0; the groups write their
    // changed keys after it.
    virtual void SaveSettings();
    virtual void Quitting() {}

    const char* QryVendorName(char* buffer = nullptr, short length = 0) const;
    const char* QryPrefsName(char* buffer = nullptr, short length = 0) const;
    // The pointer is kept, not copied; null removes the swap.
    void SwapPrefsName(const char* name) { swappedName = name; }
    static unsigned QryVersion(unsigned* major, unsigned* minor, unsigned* patch);

    unsigned short VendorId() const { return vendorId; }
    unsigned short GroupId() const { return groupId; }
    unsigned StoredVersion() const { return storedVersion; }
    // The path of a file of the store by folder and ini file id.
    static std::string PrefsFilePath(short folder, short iniFile);

    short folderId = kPrefsFolder;
    short iniFileId = kUserFile;
    uint8_t forceSave = 0;

protected:
    // The section of a group: its fixed name swapped in for the call.
    std::string SectionName(const char* fixed);
    void AddPageThroughUpcall(qozDialog& dialog, qozListPgMgrControl& pages);

private:
    unsigned storedVersion = 0;
    unsigned short vendorId;
    unsigned short groupId;
    std::string groupName;
    std::string vendorName;
    const char* swappedName = nullptr;
};

// The two files of a group's read: its own file (A) and the factory file
// (B). A flag or number is B's value over the default, then A's over that;
// a colour is A's, else B's, else unchanged. A file that did not read
// cleanly is not used (its values are in doubt).
class PrefsReadFiles {
public:
    PrefsReadFiles(const qozPrefsGroup& group, const char* section);
    ~PrefsReadFiles();
    bool Bool(const char* key, bool value) const;
    int16_t Int16(const char* key, int16_t value) const;
    uint16_t UInt16(const char* key, uint16_t value) const;
    uint32_t UInt32(const char* key, uint32_t value) const;
    double Double(const char* key, double value) const;
    // True when either file held the colour.
    bool Colour(const char* key, RGB8& colour) const;
    // The own file alone (null when it cannot be used).
    const IniFile* Own() const;
    const char* Section() const { return section.c_str(); }

private:
    std::unique_ptr<IniFile> own;
    std::unique_ptr<IniFile> factory;
    std::string section;
};

// The group's own file opened for writing, and the rule of every key: it is
// written when its current value differs from the saved one, or when every
// key is to be written; the saved copy then takes the current value.
class PrefsWriteFile {
public:
    PrefsWriteFile(const qozPrefsGroup& group, const char* section);
    ~PrefsWriteFile();
    IniFile& File() { return *file; }
    const char* Section() const { return section.c_str(); }
    template <class T, class Put>
    bool Save(T& current, T& saved, bool force, Put put)
    {
        if (!force && current == saved) return false;
        put(*file, section.c_str());
        saved = current;
        return true;
    }

private:
    std::unique_ptr<IniFile> file;
    std::string section;
};

// ---- Localisation ("Localization"): the decimal comma, and the language
// the interface takes from the next start ("Language_new" of the strings
// settings file, written only from the languages offered).
class qozLocalPrefsGroup : public qozPrefsGroup {
public:
    qozLocalPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // False (nothing changed) for a name the strings module does not offer.
    bool SetChosenLanguage(const std::string& language);
    const std::string& ChosenLanguage() const { return chosenLanguage; }
    const std::string& LanguageInUse() const { return languageInUse; }
    const std::string& LanguageLastWritten() const { return languageWritten; }
    // "Auto" and every language of the strings module, in its order.
    const std::vector<std::string>& Languages() const { return languages; }
    static std::string StringsSettingsPath();

    int16_t CommaAsDecimal = 0;
    int16_t savedCommaAsDecimal = 0;

private:
    std::string languageInUse;
    std::string languageWritten;
    std::string chosenLanguage;
    std::vector<std::string> languages;
};

// ---- Mouse ("Mouse"): reverses the zoom direction of the wheel and of the
// two zoom-step commands.
class qozMousePrefsGroup : public qozPrefsGroup {
public:
    qozMousePrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    bool InvertMouse = false;
    bool savedInvertMouse = false;
};

// ---- Select ("Select"): how selected objects look and how picking works.
// The side in pixels of the square a single click picks with, whether an
// ambiguous click asks with the pick-object dialog, and whether box
// selection takes only objects whose extents lie inside the box.
class qozSelectPrefsGroup : public qozPrefsGroup {
public:
    struct Values {
        RGB8 selectColor{255, 0, 0};
        int16_t nameTracking = 1;
        int16_t ambPopup = 1;
        int16_t entireExtents = 1;
        int16_t pickBoxSize = 8;
        int16_t selectSize = 1;
        double selectTransparency = 0;
    };

    qozSelectPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // The highlight colour for a moment (an object drawn in its own colour);
    // the caller puts the old one back.
    void SetSelectColor(const RGB8& colour) { SelectColor = colour; }
    // Sets the transparency in percent and applies it at once.
    void SetSelectTransparency(double percent);
    // The page's limits: the largest pick box ("MaxPickSize", 2 to 100) and
    // the largest highlight weight ("MaxSelectSize", 0 to 10), from the
    // group's own file only.
    int MaxPickSize() const;
    int MaxSelectSize() const;
    // The transparency in force as a percentage (49.8 at the display's start).
    static double TransparencyInForce();

    RGB8 SelectColor{255, 0, 0};
    int16_t NameTracking = 1;
    int16_t AmbPopup = 1;
    int16_t EntireExtents = 1;
    int16_t PickBoxSize = 8;
    int16_t SelectSize = 1;
    double SelectTransparency = 0;
    Values saved;
};

// ---- Units ("Units"): the document's length unit, the decimals shown, and
// whether angles are shown as decimal degrees. English interfaces keep the
// unit under "UnitType", all others under "UnitTypeG", so that a factory
// file can give each its own default unit.
class qozUnitPrefsGroup : public qozPrefsGroup {
public:
    qozUnitPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    short IsMetric() const;
    short QryDisplayDecimalAngles() const { return DisplayDecimalAngles == -1 ? 0 : DisplayDecimalAngles; }
    // The unit for a run (a journal's inches): current and saved alike, so
    // that it is never written back.
    void SetUnitForRun(int16_t unit) { UnitType = savedUnitType = unit; }
    // The unit key of the language in use.
    static const char* UnitTypeKey();

    int16_t UnitType = 1;  // unit code, 1 inches
    int16_t DisplayDecimalDigits = 3;
    int16_t DisplayDecimalAngles = 0;
    int16_t savedUnitType = 1;
    int16_t savedDisplayDecimalDigits = 3;
    int16_t savedDisplayDecimalAngles = 0;
};

// ---- General ("General"): the interface switches of the whole program,
// what is shown at start-up, the convention of the standard views and the
// arrow-key nudge distance; also the current show-axis and show-triad state
// (set from the start-up keys whenever they are read, then by the menus,
// never written). The window and palette layout is written and read by the
// preferences pages' functions.
class qozGeneralPrefsGroup : public qozPrefsGroup {
public:
    struct Values {
        int16_t ToolTips = 1, ShortCutKeys = 1, ToolCursors = 1, AutoRegen = 1, SaveDlgPos = 1, SavePalletPos = 1,
                SaveLastToolOption = 1, AxisOnStartup = 1, TriadOnStartup = 1, AircraftViews = 1;
        double NudgeDistance = 0.0;
    };

    qozGeneralPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;
    // With SavePalletPos on, the layout of windows and palettes is written.
    void Quitting() override;

    // The state and the check mark of View menu item 32 (axis) and of the
    // work-plane menu's item 16 (triad).
    void ShowAxis(short on);
    void ShowTriad(short on);

    // The keys; "FyrnspaceViewDefs" is AircraftViews, whose compiled
    // default is on (the factory file has it off).
    int16_t ToolTips = 1, ShortCutKeys = 1, ToolCursors = 1, AutoRegen = 1, SaveDlgPos = 1, SavePalletPos = 1;
    // "Save Last Tool's Option": the tools' last choices are restored at
    // start-up and kept at shutdown.
    int16_t SaveLastToolOption = 1;
    int16_t AxisOnStartup = 1, TriadOnStartup = 1;
    int16_t AircraftViews = 0;
    // Model units (inches); 0 leaves the arrow keys their other meaning.
    double NudgeDistance = 0.0;
    Values saved;
    // Whether the views draw the model axes and the triad now.
    int16_t showAxis = 1;
    int16_t showTriad = 1;
};

// ---- Colours ("Colors"): the drawing foreground, the background (a plain
// colour, a vertical gradient from `background` at the top to `background2`
// at the bottom, or a picture of the background-image folder) and the
// picture's name. The setters change only the current values.
class qozColorPrefsGroup : public qozPrefsGroup {
public:
    // One limit for the picture's name on the page and in the file, so that
    // a chosen picture survives a restart.
    static constexpr size_t kPictureNameMax = 39;
    static constexpr short kPictureFolder = 34;
    struct Values {
        RGB8 foreground{0, 0, 0};
        RGB8 background{255, 255, 255};
        RGB8 background2{0, 64, 128};
        int16_t gradientOn = 1;
        int16_t pictureOn = 0;
        std::string pictureName;
        bool operator==(const Values&) const = default;
    };

    qozColorPrefsGroup();
    ~qozColorPrefsGroup() override;
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    const RGB8& GetForeground() const { return current.foreground; }
    void SetForeground(RGB8 colour) { current.foreground = colour; }
    const RGB8& GetBackground() const { return current.background; }
    void GetBackground(RGB8& top, RGB8& bottom) const;
    void SetBackground(RGB8 top, RGB8 bottom);
    void SetBackground(RGB8 colour) { SetBackground(colour, colour); }
    short IsGradientEnabled() const { return current.gradientOn; }
    void SetEnableGradient(short on) { current.gradientOn = on != 0 ? 1 : 0; }
    short GetEnableBgImage() const { return current.pictureOn; }
    void SetEnableBgImage(short on) { current.pictureOn = on != 0 ? 1 : 0; }
    const std::string& GetBgImageName() const { return current.pictureName; }
    // False (the name unchanged) for a name that is not a plain file name of
    // the folder or is longer than the limit.
    bool SetBgImageName(const std::string& name);
    PictClass* GetBackgroundImage() const { return picture; }
    // Loads the named picture: false with none loaded (no name, a kind that
    // is never loaded, a missing or undecodable file, no picture loader).
    short ReadBackgroundImage();
    void DestroyBackgroundImage();
    const Values& Current() const { return current; }
    const Values& Saved() const { return saved; }
    // A plain file name: no separator, not "." or "..".
    static bool IsPlainFileName(const std::string& name);

private:
    Values current;
    Values saved;
    PictClass* picture = nullptr;
};

// Whether a picture file of that extension is loaded as a background.
bool CheckExtensionSupported(const std::string& name);
// The colour of row i of n of a vertical gradient from top to bottom.
RGB8 PREFS_GradientRow(long i, long n, RGB8 top, RGB8 bottom);

// ---- Copying ("Copying"): how a dragged copy of a solid or free-form
// surface is made (0 or 1 a full copy, 2 an instance), and the question
// before a large move: asked when ConfirmMove is on and the move exceeds both
// MovePercent percent of the moved objects' size and MinLength (a length in
// the document's unit).
struct qozCopyingValues {
    int32_t SolidDragCopyMode = 0;
    int32_t SurfaceDragCopyMode = 0;
    int16_t ConfirmMove = 0;
    int32_t MovePercent = 0;
    double MinLength = 0.0;
    bool operator==(const qozCopyingValues&) const = default;
};

class qozCopyingPrefsGroup : public qozPrefsGroup, public qozCopyingValues {
public:
    qozCopyingPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    qozCopyingValues saved;
};

// ---- Grid ("Grid"): the grid of the construction plane: major and snap
// spacings (model units), the size in major steps when the grid is bounded,
// dots or lines, the colour, whether it fills the view, and whether it is on
// at start. Not stored: whether it is shown, and the two corners of the grid
// last drawn (model coordinates; the view code widens a view's extents to
// them).
struct qozGridValues {
    double GridDX = 1.0;
    double GridDY = 1.0;
    double SnapDX = 0.25;
    double SnapDY = 0.25;
    uint16_t SizeX = 3;
    uint16_t SizeY = 3;
    int16_t DisplayAsDots = 0;
    uint16_t GridCount = 40;
    int16_t GridOnAtStart = 0;
    RGB8 GridColor{0, 0, 0};
    int16_t GridInfinity = 0;
    bool operator==(const qozGridValues&) const = default;
};

class qozGridPrefsGroup : public qozPrefsGroup, public qozGridValues {
public:
    qozGridPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    // The keys are read once the unit is known (metric defaults).
    void RestoreSettings2() override;
    void SaveSettings() override;

    bool QryShowGrid() const { return showGrid != 0; }
    // Both keep the Planes menu's grid item checked in step.
    short ToggleShowGrid();
    short ShowGrid(short on);
    short IsGridInfinityEnabled() const { return GridInfinity; }
    void SetEnableGridInfinity(short on) { GridInfinity = on != 0 ? 1 : 0; }

    qozGridValues saved;
    Pt3D GridCorner1;
    Pt3D GridCorner2;
    int16_t showGrid = 0;
};

// ---- Display ("Display"): the display defaults that new objects take by
// category (curves, surfaces, solids) and the section-plane transparency.
// The getters read the saved block; the preferences page edits the edited
// block and saving brings the two level.
class qozDisplayPrefsGroup : public qozPrefsGroup {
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

    qozDisplayPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // The category's key prefix ("Curve", "Surface", "Solid"), null outside.
    static const char* KeyPrefix(short category);
    // The key of a value of a category: prefix, "_", name; the name itself
    // for a category outside the three.
    static std::string MakeEntry(short category, const char* name);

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

// ---- Filing ("Filing"): how documents are saved, opened and backed up,
// and the list of recently used documents (section "RecentFiles" of the
// user's file, read when the group is made and written when it goes, when
// it changed). Entry 0 is the newest; the used entries stand together at
// the front; MenuMaxFiles (0 to 20) says how many the list uses and the
// File menu shows. Every change of the list rebuilds the File menu's part
// of it (the loadRecentFilesMenu upcall). The auto-save counter, timer and
// scope belong to the file commands, which read these values.
class qozFilePrefsGroup : public qozPrefsGroup {
public:
    static constexpr unsigned char kMaxFiles = 20;
    static constexpr uint32_t kMaxTmpFilesLimit = 10;
    struct Values {
        bool NativeOnly = false;
        bool ClearUndoOnSave = false;
        bool CompactFile = true;
        // Read, never written.
        bool SaveWithSATFile = false;
        bool NetFileSharing = false;
        uint32_t MenuMaxFiles = 5;
        bool ShowPath = false;
        bool AutoSave = false;
        bool AcisCheckOnOpen = false;
        uint32_t AutoSaveCommands = 0;  // changes per backup, 0 no limit
        uint32_t AutoSaveMinutes = 0;   // minutes to the timed backup, 0 no timer
        uint32_t MaxTmpFiles = 5;       // rotating backup names, at most 10
        bool FilePreview = false;
        bool LastRenderedImg = false;
        uint32_t FilePreviewStyle = 0;
        bool operator==(const Values&) const = default;
    };

    qozFilePrefsGroup();
    ~qozFilePrefsGroup() override;
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // 1 when the file was put on top (also when MenuMaxFiles is 0 and the
    // list takes nothing); an empty name is refused: 0.
    short FileListPushEntry(const FileNameSpec& spec);
    // 1 when entry n (below MenuMaxFiles) existed and was removed.
    short FileListDeleteEntry(unsigned char n);
    // 1 with entry n copied into `spec`; 0 (spec untouched) when there is none.
    short FileListGetEntry(unsigned char n, FileNameSpec& spec) const;
    // The used entries before the first unused one.
    unsigned char FileListGetCnt() const;
    // True when `max` is at most 20; a change rebuilds the menus.
    bool FileListSetUserMax(unsigned char max);
    short FileListLoadMenu() const;
    // The recent-files list as the File menu shows it: at most MenuMaxFiles.
    unsigned char FileListShownCnt() const;
    // Reads and writes "RecentFiles" of the user's file.
    short FileListReadPrefs();
    short FileListWritePrefs();

    Values current;
    Values saved;

private:
    bool findEntry(const FileNameSpec& spec, unsigned& n) const;
    static bool unused(const FileNameSpec& spec) { return spec.name.empty() && spec.path.empty(); }
    unsigned limit() const;

    FileNameSpec files[kMaxFiles];
    // The list differs from what "RecentFiles" holds.
    bool listChanged = false;
};

// The values of "Misc": kept by the store itself.
struct PrefsStruct {
    int16_t snapToLockedObjects = 0;
    int16_t autoConstraints = 0;
    int16_t selectMode = 1;
    // The view's home zoom: pixels per model unit are 72 times this factor.
    double modelStartScale = 1.0;
    bool operator==(const PrefsStruct&) const = default;
};

class UserPrefs {
public:
    UserPrefs();
    ~UserPrefs();
    UserPrefs(const UserPrefs&) = delete;
    UserPrefs& operator=(const UserPrefs&) = delete;

    // Reads "Misc" from the file; at start-up (file 0) then lets every group
    // finish its read; otherwise (the factory settings) every group reads
    // the given file and writes every key to its own file. Always 1.
    short ReadPrefs(short folder, short file);
    // Writes the "Misc" values that changed since they were read or last
    // written. Always 1.
    short WritePrefs();
    // Runs the preferences dialog (which then restarts the running tool);
    // its result.
    short EditDlg();
    short AddPrefsGroup(qozPrefsGroup* group);
    qozPrefsGroup* FindPrefsGroup(const char* name) const;
    short IterPrefsGroup(qozPrefsIter& iter, void* user);
    void Quitting();
    long GroupCount() const { return long(groups.size()); }
    qozPrefsGroup* GroupAt(long index) const;

    // The "Misc" values through their setters: set and written at once.
    void SetSelectMode(bool on);
    void SetSnapToLockedObjects(bool on);
    void SetAutoConstraints(bool on);
    void SetModelStartScale(double scale);
    // The start scale for a run (a journal's 1): current and saved alike.
    void SetModelStartScaleForRun(double scale) { prefsData.modelStartScale = savedPrefs.modelStartScale = scale; }

    // The groups in the store's order (the pointers are null until their
    // group exists; the list owns them).
    qozLocalPrefsGroup* localGroup = nullptr;
    qozMousePrefsGroup* mouseGroup = nullptr;
    qozSelectPrefsGroup* selectGroup = nullptr;
    qozUnitPrefsGroup* unitGroup = nullptr;
    qozDraftAsstPrefsGroup* draftAsstGroup = nullptr;
    qozSpaceMousePrefsGroup* spaceMouseGroup = nullptr;
    qozPathesPrefsGroup* pathesGroup = nullptr;
    qozSkinPrefsGroup* skinGroup = nullptr;
    qozFilePrefsGroup* fileGroup = nullptr;
    qozGeneralPrefsGroup* generalGroup = nullptr;
    qozColorPrefsGroup* colorGroup = nullptr;
    qozDisplayPrefsGroup* displayGroup = nullptr;
    qozCopyingPrefsGroup* copyingGroup = nullptr;
    qozGridPrefsGroup* gridGroup = nullptr;
    // "Misc", as in use and as last read or written.
    PrefsStruct prefsData;
    PrefsStruct savedPrefs;
    // The current document's name and folder: the save dialog proposes its
    // name and puts an over-long choice back into it.
    FileNameSpec docFileSpec;
    // The user's name and company (at most 256 characters each), shown by
    // the splash and About windows and reported by the support mail.
    std::string userName;
    std::string userCompany;

private:
    std::vector<std::unique_ptr<qozPrefsGroup>> groups;
};

// Null until start-up has read the preferences; readers then use the defaults.
extern UserPrefs* prefs;

// Start-up: a user or factory file that does not read cleanly is reported
// (the user file set aside as "drPrefs.ini.damaged"), then the store is made
// and read, and the last tools' options restored. Always 1.
short PREFS_Init();
// A quit request is carried out: every group hears of it (nothing without
// the store).
void PREFS_Quitting();
// Shutdown: keeps the last tools' options and deletes the store; nothing
// without it.
void PREFS_CleanUp();
// The factory layout of windows and palettes (the page slot's work).
void PREFS_FactoryWindowLayout();
// The user file's path, and the name its damaged copy is set aside under.
std::string PREFS_UserFilePath();
std::string PREFS_FactoryFilePath();
constexpr const char* PREFS_DamagedSuffix = ".damaged";
// Writes what the groups stored into the user file now: false with the
// system's error (the old file stays whole, the values stay in effect).
bool PREFS_WriteUserFile(std::string* error);

// The values as the base services read them, with their defaults while the
// preferences or the group do not exist yet.
int16_t PREFS_DocumentUnit();          // 1 (inches)
bool PREFS_CompactFile();              // true
int16_t PREFS_DisplayDecimalDigits();  // 3
bool PREFS_CommaAsDecimal();           // false
bool PREFS_AircraftViews();            // false
bool PREFS_ShowAxis();                 // true
bool PREFS_ShowTriad();                // true
double PREFS_ModelStartScale();        // 1.0 ("Misc")
bool PREFS_SelectMode();               // true ("Misc"): selected objects in the highlight colour
// The Select group's highlight colour and extra width (red, 1).
RGB8 PREFS_SelectColor();
int16_t PREFS_SelectSize();
// Sets the highlight colour for a moment; answers the one it replaces.
RGB8 PREFS_SwapSelectColor(const RGB8& colour);
// The Mouse group's switch: the wheel and the zoom steps reversed.
bool PREFS_InvertMouse();              // false
bool PREFS_ToolCursors();              // true
double PREFS_NudgeDistance();          // 0
bool PREFS_ShortCutKeys();             // true
bool PREFS_ToolTips();                 // true
bool PREFS_SaveDlgPos();               // true
bool PREFS_AutoRegen();                // true
// The copying group, or its defaults while the preferences do not exist.
const qozCopyingValues& PREFS_Copying();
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
// The colour group's values, while it does not exist a plain white
// background and a black foreground: the foreground, the background's top
// and bottom colours (white and 0, 64, 128), the gradient (off without the
// group) and the picture (off).
RGB8 PREFS_Foreground();
RGB8 PREFS_Background();
// The colour preferences exist (the program runs with its store).
bool PREFS_HaveColours();
RGB8 PREFS_Background2();
bool PREFS_GradientEnabled();
bool PREFS_BgImageEnabled();
// Sets the background to one colour (a document's own background); the
// drawing window takes it and is redrawn.
void PREFS_SetBackGround(RGB8 colour);
