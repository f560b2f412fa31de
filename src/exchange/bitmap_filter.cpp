// The bitmap import filter.
#include "exchange/bitmap_filter.h"

#include <cmath>
#include <cstring>

#include "annotation/picture.h"
#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "exchange/io_files_dialog.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTypeLabel = 6523, kCentreText = 5580, kCentreNote = 5581, kPlaneText = 5582, kPlaneNote = 5583;
constexpr unsigned kUnreadableImage = 6522, kInitialType = 5556;
constexpr const char* kCentreKey = "ImageCenter";
constexpr const char* kPlaneKey = "WorkPlaneStartPoint";
constexpr short kInitialFileType = 66;
constexpr short kFaceThePlane = 12, kRedraw = 1;

// The name is both the text shown in the list and the key GetFileType looks up, so changing it
// changes both together.
struct BitmapImageType {
    const char* name;
    short fileType;
};
// In list order.
constexpr BitmapImageType kImageTypes[] = {
    {"BMP (w/Alpha)", 19}, {"G3", 87},   {"GIF (w/Alpha)", 81}, {"HDR", 82},  {"ICO (w/Alpha)", 83},
    {"IFF", 88},           {"LBM", 89},  {"JNG", 90},           {"JPG", 68},  {"JPEG", 22},
    {"KOA", 91},           {"MNG", 92},  {"PBM", 75},           {"PCD", 93},  {"PCX", 94},
    {"PGM", 76},           {"PNG (w/Alpha)", 69}, {"PPM", 70},  {"PSD", 95},  {"RAS", 96},
    {"SGI", 97},           {"TGA (w/Alpha)", 78}, {"TIFF (w/Alpha)", 79},     {"WBMP", 84},
    {"XBM", 71},           {"XPM", 72},  {"LWI", 77},
};

}  // namespace

void BMP_PictureCorners(const ViewClass& view, long w, long h, bool centred, bool onPlane, const Pt3D& planeOrigin,
                        Pt3D corners[4])
{
    const double s = view.GetScale();
    // A scale worked out from the view box carries rounding noise: 100 may
    // come back as 99.99999999999, which must still give whole pixels.
    const double W = std::trunc(double(w) * s / 100.0 + 1e-9), H = std::trunc(double(h) * s / 100.0 + 1e-9);
    // The window position of the model origin, from which the corners are counted in whole pixel
    // steps before they are turned back into model points.
    double X = 0, Y = 0;
    view.ModToWin(0.0, 0.0, 0.0, &X, &Y);
    auto model = [&](double wx, double wy) {
        Pt3D p;
        view.WinToMod(wx, wy, &p.x, &p.y, &p.z);
        return p;
    };
    // Window rows grow downward: the picture rises from the origin's row.
    const Pt3D centre = model(X + std::trunc(W / 2), Y - std::trunc(H / 2));
    corners[0] = model(X, Y - H);
    corners[1] = model(X + W, Y);
    corners[2] = model(X, Y);
    corners[3] = model(X + W, Y - H);
    // Where the anchor lies once centred: the corner's first place.
    const Pt3D anchor = corners[2];
    if (centred) {
        // The whole picture moves by the step from its centre to its lower-left corner. With that
        // corner at window (400,300) and a size of 200 x 100, the centre is (500,250); the corner
        // goes to (300,350) and the centre lands on (400,300).
        const Pt3D d = corners[2] - centre;
        for (int i = 0; i < 4; ++i) corners[i] = corners[i] + d;
    }
    if (onPlane) {
        // Measured from the anchor saved before centring, because corners[2] may have moved since.
        // The same shift therefore brings either the corner or the centre onto the plane's origin.
        const Pt3D e = planeOrigin - anchor;
        for (int i = 0; i < 4; ++i) corners[i] = corners[i] + e;
    }
}

// The image type starts as the initial text, which is no entry of the table; GetFileType knows it
// and answers without a message.
qozBMPFilterC::qozBMPFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kBitmapType, tagLine, "bmp", 1, 0, 0), page(page), imageType(ISTR_Text(kInitialType))
{
}

short qozBMPFilterC::GetFileType() const
{
    // The match is exact. A text that is neither an entry nor the initial one, such as the "NONE"
    // DispatchEvent sets, is logged and still yields the initial file type.
    for (const BitmapImageType& t : kImageTypes)
        if (imageType == t.name) return t.fileType;
    if (imageType != ISTR_Text(kInitialType))
        MSGLOG_AddErrorMsg("Unsupported format specified", "files/FFltrBMP", 135);
    return kInitialFileType;
}

short qozBMPFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (!showsOptions() || page == nullptr) return 0;
    // The controls are made once, on the first activation that shows options, and only shown again
    // later. They are all made in this block, so a typeList that is not null stands for the boxes
    // and texts as well.
    if (typeList == nullptr) {
        texts[0] = new qozTextControl(owner, 0, 0, ISTR_Text(kTypeLabel).c_str(), {160, 30, EXCH_OptionRight(4), 50});
        page->AddControl(texts[0], 1);
        typeList = new qozDropDownControl(owner, kTypeList, 0, {160, 50, EXCH_OptionRight(4), 530});
        page->AddControl(typeList, 1);
        for (const BitmapImageType& t : kImageTypes) typeList->AddItem(t.name);
        // Shown first without naming the type: the name changes only when
        // the user picks an entry.
        typeList->SetCurItem(0u);
        centreBox = new qozCheckBtnControl(owner, kCentreBox, 0, ISTR_Text(kCentreText).c_str(), {160, 105, EXCH_OptionRight(4), 120});
        page->AddControl(centreBox, 1);
        texts[1] = new qozTextControl(owner, 0, 0, ISTR_Text(kCentreNote).c_str(), {178, 120, EXCH_OptionRight(4), 135});
        page->AddControl(texts[1], 1);
        planeBox = new qozCheckBtnControl(owner, kPlaneBox, 0, ISTR_Text(kPlaneText).c_str(), {160, 135, EXCH_OptionRight(4), 150});
        page->AddControl(planeBox, 1);
        texts[2] = new qozTextControl(owner, 0, 0, ISTR_Text(kPlaneNote).c_str(), {178, 150, EXCH_OptionRight(4), 165});
        page->AddControl(texts[2], 1);
    }
    // Comes after the boxes are made, so that the stored settings reach them as well as the
    // fields. It runs at each activation and replaces ticks that were not saved.
    RestoreSettings();
    typeList->Show(1);
    centreBox->Show(1);
    planeBox->Show(1);
    for (qozTextControl* t : texts) t->Show(1);
    return 1;
}

short qozBMPFilterC::Deactivate()
{
    // Tested before the base call, since activatedForImport is a field this class leaves to its
    // base.
    if (owner != nullptr && activatedForImport != 0 && typeList != nullptr) {
        typeList->Show(0);
        centreBox->Show(0);
        planeBox->Show(0);
        for (qozTextControl* t : texts) t->Show(0);
    }
    return qozFileFilterC::Deactivate();
}

void qozBMPFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id != kTypeList || typeList == nullptr || event.reason != EVT_LIST_SELCHANGE) return;
    char text[256] = {};
    unsigned index = QOZ_LIST_NONE;
    // Without a selected entry the type becomes a name that is in no table row, so an earlier
    // choice does not linger.
    if (typeList->GetCurItem(&index, text, sizeof text) != 0 && index != QOZ_LIST_NONE) imageType = text;
    else imageType = "NONE";
}

void qozBMPFilterC::SaveSettings()
{
    // Before the page was first shown there are no boxes to read, and the stored settings are left
    // untouched. The centre box stands for both, as they are made together.
    if (!showsOptions() || centreBox == nullptr || iniPath().empty()) return;
    IniFile ini(iniPath(), true);
    ini.PutBool(settingsSection, kPlaneKey, planeBox->IsChecked() != 0);
    ini.PutBool(settingsSection, kCentreKey, centreBox->IsChecked() != 0);
}

void qozBMPFilterC::RestoreSettings()
{
    if (!showsOptions() || iniPath().empty()) return;
    IniFile ini(iniPath(), false);
    // A key that is absent counts as true, the same default the fields start with.
    workPlaneStartPoint = ini.GetBool(settingsSection, kPlaneKey, true);
    imageCenter = ini.GetBool(settingsSection, kCentreKey, true);
    if (planeBox != nullptr) planeBox->SetChecked(workPlaneStartPoint ? 1 : 0);
    if (centreBox != nullptr) centreBox->SetChecked(imageCenter ? 1 : 0);
}

short qozBMPFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    // No look at NewOption here: every dialog's window suspension sets it,
    // so the dialog that asked for this import would always cancel it.
    if (!EXCH_FileToImport(file, spec, GetFileType())) return 0;
    // The picture is read before the import is opened below, so an unreadable file can be turned
    // away with nothing to undo. Until it is inserted in the list it belongs to this method, and
    // both early returns delete it.
    auto* pict = new (std::nothrow) PictClass(spec.FullName().c_str(), false);
    if (pict == nullptr || pict->invalid != 0 || pict->width <= 0 || pict->height <= 0) {
        delete pict;
        // Nothing opened, nothing recorded: the windows and the undo
        // history are as they were. The failure is the result, so that a
        // conversion writes nothing for the file.
        filecmd::note(ISTR_Text(kUnreadableImage), "Error");
        qozWindowClass* w = nullptr;
        if (WINDOW_CurDrawWinClass(&w) != 0 && w != nullptr) {
            WINDOW_Update(w->WindowId, 2);
            WINDOW_DrawName(w->WindowId);
        }
        return 0;
    }
    qozFilterImport into(optionFlag, spec.name);
    if (!into.Ready()) {
        delete pict;
        return 0;
    }
    // The view is changed before the corners are worked out, because BMP_PictureCorners takes its
    // scale and its window mapping from the view as it then stands.
    if (curDrawView != nullptr) curDrawView->Change(kFaceThePlane);
    // The boxes are read here, so a tick counts even if it was never saved. Where the page was not
    // shown, the fields keep their values.
    if (centreBox != nullptr) imageCenter = centreBox->IsChecked() != 0;
    if (planeBox != nullptr) workPlaneStartPoint = planeBox->IsChecked() != 0;
    Pt3D corners[4];
    if (curDrawView != nullptr) {
        // Without a construction plane the model origin takes its place.
        const Pt3D origin = cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0);
        BMP_PictureCorners(*curDrawView, pict->width, pict->height, imageCenter, workPlaneStartPoint, origin, corners);
        pict->AssignPts(corners, 4);
    }
    // Follows the placing, so that whatever the picture derives from its corners fits them before
    // the list and the windows see it.
    pict->Regen();
    thelist->Insert(pict);
    WINDOW_DrawAllWindows(1);
    if (curDrawView != nullptr) curDrawView->Change(kRedraw);
    into.Finish(false);
    return 1;
}
