// The skin preferences ("Skins"): the installed skins, the chosen skin and
// icon set, the press-effect switch, and the chosen skin's file parsed into
// one picture record per skin kind with an enable flag each. A skin named N
// is the file N(.ext).ini in the skins folder (every location), with its
// pictures in the folder N beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/prefs.h"
#include "base/skin_parameters.h"

class IniFile;

// The palettes' look under a skin: border colour and press-effect kind.
struct ToolBarProps {
    RGB8 border{120, 120, 120};
    int32_t pressEffect = 0;
};

// What a skin change asks of the folders that draw: empty the picture
// cache and rebuild the palettes' pictures.
struct SkinUpcalls {
    void (*rebuildPictures)() = nullptr;
};
SkinUpcalls& PREFS_SkinUpcalls();

class qozSkinPrefsGroup : public qozPrefsGroup {
public:
    static constexpr const char* kSection = "Skins";
    static constexpr const char* kNoSkin = "None";
    static constexpr size_t kNameMax = 255;

    qozSkinPrefsGroup();
    void AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages) override;
    void RestoreSettings() override;
    void SaveSettings() override;

    // Makes the skin current (redraw: rebuild the pictures when a skin was
    // active). A skin that fails to load becomes "None": `name` says so.
    virtual void SetCurSkin(std::string& name, short redraw);
    // A changed icon set with forceReload makes the next SetCurSkin load again.
    virtual void SetCurIcons(const std::string& name, short forceReload);
    // The built-in skin: one table.
    virtual void ApplyDefaultSkin();
    // Parses the skin file; false when no file of that name is installed.
    virtual bool LoadSkin(const std::string& name);

    // The kind's record; a kind beyond the table logs the failed assertion
    // and answers a default record.
    SkinParameters GetSkinTypeParameters(SKIN_TYPE kind) const;
    const ToolBarProps& GetToolBarProps() const { return toolBarProps; }
    // Kinds 0 to 8: their flag; 9: whether a skin is active.
    bool IsSkinEnabled(SKIN_TYPE kind) const;

    // The path of the installed skin file of a name ("" when none).
    static std::string FindSkinFile(const std::string& name);
    // The names of the installed skins: each file's name before its first ".".
    static std::vector<std::string> ListSkins();

    std::string fallbackIconFolder = "Default";
    int16_t pressEffect = 0;
    int16_t savedPressEffect = 0;
    std::vector<std::string> skinNames;
    std::string curSkinName;
    const std::string factorySkinName = kNoSkin;
    const std::string noSkinName = kNoSkin;
    std::string iconsName = "Classic";
    SkinParameters params[kSkinKinds];
    int16_t enabled[kSkinKinds] = {};
    ToolBarProps toolBarProps;
    std::string savedSkinName;
    std::string savedIconsName;

private:
    void disableAll();
};

// Fills `out` from one section of a skin file, `defaults` standing in for
// every missing key; a "SkinBmpFileName" that is not a plain name inside
// the skin's folder `skinFolder` is refused (logged) and not taken.
void LoadSkinParameters(SkinParameters& out, SkinParameters defaults, const IniFile& file, const char* section,
                        const std::string& skinFolder);

// The answers of the drawing code, with no skin while the group is missing.
bool PREFS_IsSkinEnabled(SKIN_TYPE kind);
SkinParameters PREFS_SkinTypeParameters(SKIN_TYPE kind);
RGB8 PREFS_SkinToolBarColour();
// Whether highlighted buttons are drawn pressed: the skin's press effect and
// the user's switch.
bool PREFS_SkinToolBarOption();
