// The picture export filter.
#include "exchange/picture_filter.h"

#include <cctype>
#include <memory>

#include "annotation/picture.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "commands/progress.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_hooks.h"
#include "exchange/import_export_dialog.h"
#include "input/event_input.h"
#include "platform/clipboard.h"
#include "platform/dialog_routing.h"
#include "platform/windows.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Captures the current drawing window as a picture and saves it, with a page of options for image
// type, view area and background. Activate builds the controls once and loads the stored options;
// DispatchEvent keeps the chosen type in imageType. GetFileType turns that name into a file type
// number and EXCH_PictureExtension turns the number into an extension, both through kPictureTypes.
// Export reads the boxes, prepares the display through three scoped helpers and writes the picture
// under the name it is given.
constexpr unsigned kTypeLabel = 6523, kViewAreaText = 5595, kBackgroundText = 5596, kProgressText = 5552;
constexpr const char* kSection = "SaveBMP";
constexpr const char* kViewAreaKey = "ViewAreaOnly";
constexpr const char* kBackgroundKey = "IgnoreBackground";
constexpr short kUnknownType = 67;
constexpr unsigned kWindowMenu = 138, kHidePalettes = 24;
constexpr short kCaptureCursor = 87, kDefaultCursor = 38;
constexpr short kRedraw = 1, kZoomExtents = 25;

// One row ties the name shown in the list to a file type number and its extension. GetFileType
// compares with an upper-cased name, so a name with a lower-case letter here would never match.
struct PictureType {
    const char* name;
    short fileType;
    const char* extension;
};
// In list order.
constexpr PictureType kPictureTypes[] = {
    {"BMP", 19, ".bmp"},  {"GIF", 81, ".gif"},  {"HDR", 82, ".hdr"},   {"ICO", 83, ".ico"},   {"JPG", 68, ".jpg"},
    {"JPEG", 22, ".jpeg"}, {"PBM", 75, ".pbm"}, {"PGM", 76, ".pgm"},   {"PNG", 69, ".png"},   {"PPM", 70, ".ppm"},
    {"TGA", 78, ".tga"},  {"TIFF", 21, ".tif"}, {"WBMP", 84, ".wbmp"}, {"XPM", 72, ".xpm"},   {"LWI", 77, ".lwi"},
};

// Toggles the Window menu's hide-palettes command now and again when it goes.
class PalettesHidden {
public:
    PalettesHidden() { toggle(); }
    ~PalettesHidden() { toggle(); }
    PalettesHidden(const PalettesHidden&) = delete;
    PalettesHidden& operator=(const PalettesHidden&) = delete;

private:
    static void toggle()
    {
        // Without the hook neither call does anything. The command is a toggle, so the two calls
        // have to stay paired; a second object alive at the same time would undo the first.
        if (VIEW_Hooks().instreamOptions != nullptr) VIEW_Hooks().instreamOptions(kWindowMenu, kHidePalettes);
    }
};

// A plain white background while it lives: the two colours and the
// background picture of the preferences are given back on every way out,
// so that a failed capture never leaves them white, nor saves them so.
class WhiteBackground {
public:
    // A null colours pointer stands for switched off: the option is not set, there are no
    // preferences or they have no colour group. Constructor and destructor then return at once.
    explicit WhiteBackground(bool on) : colours(on && prefs != nullptr ? prefs->colorGroup : nullptr)
    {
        if (colours == nullptr) return;
        colours->GetBackground(top, bottom);
        pictureOn = colours->GetEnableBgImage() != 0;
        pictureName = colours->GetBgImageName();
        colours->SetBackground(RGB8{255, 255, 255}, RGB8{255, 255, 255});
        if (pictureOn) colours->SetEnableBgImage(0);
    }
    ~WhiteBackground()
    {
        if (colours == nullptr) return;
        colours->SetBackground(top, bottom);
        // The picture is touched only when it was on before. Its name goes back before it is
        // enabled, so that it is not switched on under another name.
        if (pictureOn) {
            colours->SetBgImageName(pictureName);
            colours->SetEnableBgImage(1);
        }
    }
    WhiteBackground(const WhiteBackground&) = delete;
    WhiteBackground& operator=(const WhiteBackground&) = delete;

private:
    qozColorPrefsGroup* colours;
    RGB8 top{}, bottom{};
    bool pictureOn = false;
    std::string pictureName;
};

// The progress note and the capture cursor, cleared on every way out.
struct CaptureStatus {
    CaptureStatus() { EVT_SetSarnixCursor(kCaptureCursor); }
    ~CaptureStatus()
    {
        PROMPT_ClearStatus(1);
        EVT_SetSarnixCursor(kDefaultCursor);
    }
    void show(long step) { PROMPT_ShowStatus(1, ISTR_Text(kProgressText).c_str(), 10, 1, step); }
};

}  // namespace

const char* EXCH_PictureExtension(short fileType)
{
    for (const PictureType& t : kPictureTypes)
        if (t.fileType == fileType) return t.extension;
    return ".unknown";
}

qozPictureFilterC::qozPictureFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kPictureType, tagLine, "bmp", 0, 1, 0), page(page)
{
}

short qozPictureFilterC::GetFileType() const
{
    // Works on an upper-cased copy, so "png" and "PNG" both give 69 and imageType keeps its
    // spelling. "NONE", set when nothing is chosen in the list, matches no row and gives 67 after
    // the logged message.
    std::string upper = imageType;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const PictureType& t : kPictureTypes)
        if (upper == t.name) return t.fileType;
    MSGLOG_AddErrorMsg("Unsupported format specified", "files/ffltrpicture", 125);
    return kUnknownType;
}

short qozPictureFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (owner == nullptr || page == nullptr) return 0;
    // The four controls are made together on the first activation, so a typeList that is not null
    // vouches for the other three; Deactivate relies on this too. Activate reads the stored
    // options only here, once the boxes exist, so that coming back to the page keeps what the user
    // has ticked.
    if (typeList == nullptr) {
        label = new qozTextControl(owner, 0, 0, ISTR_Text(kTypeLabel).c_str(), {160, 30, 275, 50});
        page->AddControl(label, 1);
        typeList = new qozDropDownControl(owner, kTypeList, 0, {160, 50, 275, 530});
        page->AddControl(typeList, 1);
        for (const PictureType& t : kPictureTypes) typeList->AddItem(t.name);
        viewAreaBox = new qozCheckBtnControl(owner, kViewAreaOnly, 0, ISTR_Text(kViewAreaText).c_str(),
                                             {160, 105, 275, 125});
        page->AddControl(viewAreaBox, 1);
        backgroundBox = new qozCheckBtnControl(owner, kIgnoreBackground, 0, ISTR_Text(kBackgroundText).c_str(),
                                               {160, 125, EXCH_OptionRight(9), 155});
        page->AddControl(backgroundBox, 1);
        RestoreSettings();
    }
    // The capture does not depend on a selection.
    if (auto* dialog = dynamic_cast<qozImportExportDlgC*>(owner))
        dialog->DisableControl(qozImportExportDlgC::kOptionFlag);
    // The entry shown is the type that decides the extension.
    if (typeList->SetCurItem(imageType.c_str()) == 0) typeList->SetCurItem(0u);
    label->Show(1);
    typeList->Show(1);
    viewAreaBox->Show(1);
    backgroundBox->Show(1);
    return 1;
}

short qozPictureFilterC::Deactivate()
{
    if (owner != nullptr) {
        // Undoes the disabling done in Activate; an owner that is another kind of dialog is left
        // alone.
        if (auto* dialog = dynamic_cast<qozImportExportDlgC*>(owner))
            dialog->EnableControl(qozImportExportDlgC::kOptionFlag);
        if (typeList != nullptr) {
            label->Show(0);
            typeList->Show(0);
            viewAreaBox->Show(0);
            backgroundBox->Show(0);
        }
    }
    return qozFileFilterC::Deactivate();
}

void qozPictureFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != kTypeList || typeList == nullptr || event.reason != EVT_LIST_SELCHANGE) return;
    char text[256] = {};
    unsigned index = QOZ_LIST_NONE;
    if (typeList->GetCurItem(&index, text, sizeof text) != 0 && index != QOZ_LIST_NONE) imageType = text;
    else imageType = "NONE";
}

void qozPictureFilterC::SaveSettings()
{
    // The values come from the boxes and not from the members, which can be older than the last
    // click. Without boxes nothing is written and the stored values stay.
    if (owner == nullptr || viewAreaBox == nullptr) return;
    IniFile ini(iniPath(), true);
    ini.PutBool(kSection, kViewAreaKey, viewAreaBox->IsChecked() != 0);
    ini.PutBool(kSection, kBackgroundKey, backgroundBox->IsChecked() != 0);
}

void qozPictureFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    viewAreaOnly = ini.GetBool(kSection, kViewAreaKey, false);
    ignoreBackground = ini.GetBool(kSection, kBackgroundKey, false);
    // Before the page is built only the members are set, and Export then uses them as they are.
    if (viewAreaBox != nullptr) viewAreaBox->SetChecked(viewAreaOnly ? 1 : 0);
    if (backgroundBox != nullptr) backgroundBox->SetChecked(ignoreBackground ? 1 : 0);
}

short qozPictureFilterC::Export(FileNameSpec& file)
{
    if (backgroundBox != nullptr) ignoreBackground = backgroundBox->IsChecked() != 0;
    if (viewAreaBox != nullptr) viewAreaOnly = viewAreaBox->IsChecked() != 0;
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0 || w == nullptr) return 0;
    short left = 0, top = 0, width = 0, height = 0;
    WINDOW_GetDrawLimits(w->WindowId, &left, &top, &width, &height);
    short result = 0;
    {
        // Palettes, background, cursor and progress come back on every way
        // out, in the reverse order.
        PalettesHidden palettes;
        WhiteBackground white(ignoreBackground);
        CaptureStatus status;
        // The view is redrawn or fitted after the palettes and the background have changed and
        // before the capture, so that the picture shows the new state.
        if (curDrawView != nullptr) curDrawView->Change(viewAreaOnly ? kRedraw : kZoomExtents);
        SYS_SetCurrentWindow(w->WindowId, 2);
        SYS_FlushDlgEvents(0);
        // The limits come as origin and size, the rectangle takes edges: left 10 and width 800
        // give a right edge of 810.
        host::Rect rect{left, top, left + width, top + height};
        EntData* made = nullptr;
        // The picture is owned here once the capture succeeds, and is deleted at the end of the
        // block before the helpers undo their changes. A failed call gives null and the result
        // stays 0.
        std::unique_ptr<EntData> shot(SYS_MakeScreenshot(2, &made, rect, false) != 0 ? made : nullptr);
        status.show(3);
        status.show(5);
        // The type is checked before the cast, since the capture is handed over as a plain
        // EntData.
        if (shot != nullptr && shot->m_flags.type == ENT_PICTURE)
            result = static_cast<PictClass*>(shot.get())->SaveToFile(file.FullName()) != 0 ? 1 : 0;
        status.show(8);
    }
    return result;
}
