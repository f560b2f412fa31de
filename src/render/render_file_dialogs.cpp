// The render-to-file and save-last-image dialogs.
#include "render/render_file_dialogs.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "annotation/picture.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/render_utils.h"
#include "render/render_world.h"
#include "render/sun_settings.h"
#include "render_engine/render_engine.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/file_kinds.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Two modal dialogs and the helpers that decide which image types they offer. The render-to-file
// dialog copies its public members into the controls when it opens, writes each edit back to them,
// and checks them after each handled event to enable or disable the OK button. The file type
// decides which movie controls are laid out and shown and how tall the window is. Programmed
// changes of a field are told apart from typing by m_showing, so that width and height can set
// each other without a loop. The save dialog is a single list of the types that the last picture
// can be written as.
struct ExtensionType {
    const char* extension;
    unsigned short type;
};
constexpr ExtensionType kTypes[] = {
    {"eps", 12}, {"bmp", 19}, {"tga", 20}, {"tif", 21}, {"tiff", 21},
    {"jpg", 22}, {"jpeg", 22}, {"png", 69}, {"mov", 28},
};

} // namespace

unsigned short REN2_ImageTypeOfFile(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot in a directory name is no extension: "/a.b/pic" has its last dot before its last slash
    // and gives 0. A name that starts with a dot counts as all extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    const std::string extension = path.substr(dot + 1);
    // Upper and lower case are equal, so "x.TIFF" gives 21 just as "x.tif" does. An extension
    // outside the table gives 0, and so does a name that ends in a dot.
    for (const ExtensionType& t : kTypes)
        if (strcasecmp(extension.c_str(), t.extension) == 0) return t.type;
    return 0;
}

RenFileDialogHooks& REN2_RenFileDlgHooks()
{
    // One set of hooks for the whole program, made at the first call. The reference stays valid,
    // so a caller can fill in a hook before a dialog is opened.
    static RenFileDialogHooks hooks;
    return hooks;
}

RenFileKind REN2_RenFileKind(unsigned short type)
{
    // A type without a row counts as a still, which is the kind without movie controls and with
    // the fewest conditions in IsValid.
    for (const RenFileRow& row : kRenFileRows)
        if (row.type == type) return row.kind;
    return RenFileKind::Still;
}

std::vector<unsigned short> REN2_RenFileOfferedTypes(bool forced)
{
    // A forced type offers all rows, movies included, since the user cannot change the choice
    // then. A free choice lists just stills that the renderer has a writer for. The order matters:
    // the dialog finds a type by the index of its list row.
    std::vector<unsigned short> types;
    for (const RenFileRow& row : kRenFileRows)
        if (forced || (row.kind == RenFileKind::Still && engine::hasImageFileWriter(row.type)))
            types.push_back(row.type);
    return types;
}

namespace {

using Dlg = qozRenFileDlgC;

constexpr unsigned kTitleText = 3752, kModeText = 2893, kImageGroupText = 2894, kTypeText = 2895,
                   kWidthText = 2896, kHeightText = 2897, kLockText = 2898, kMovieGroupText = 2899,
                   kDescText = 2900, kDescDefaultText = 2901, kCopyrightText = 2902, kCopyrightDefaultText = 2903,
                   kCameraText = 2904, kFieldText = 2905, kEyeXText = 2906, kYText = 2163, kZText = 2547,
                   kFramesText = 2907, kRefXText = 2908, kPanText = 2909, kMinText = 2910, kMaxText = 2911,
                   kTiltText = 2912, kStartText = 2372, kOkText = 2914, kCancelText = 129,
                   kObjectMovieText = 3753, kSunlightText = 5428, kSunlightSettingsText = 5429,
                   kOpenResultText = 2913, kStaticTitleText = 2920, kPanoramaTitleText = 2921,
                   kObjectTitleText = 2922, kWalkTitleText = 2923, kFlyByTitleText = 2924, kPathsTitleText = 2925;
constexpr unsigned kCheckStyle = 0x10000000u;
constexpr const char* kSection = "Render to File";
constexpr const char* kOpenResultKey = "OpenResultedImage";
// Angles show in decimal degrees without trailing zeros.
constexpr unsigned kAngleFormat = 6;
constexpr short kTextLength = 64;
constexpr unsigned kRenderMenu = 139, kSunlightItem = 14;

std::string text(unsigned n) { return ISTR_Text(n); }

qozRect rect(int left, int top, int right, int bottom)
{
    return {short(left), short(top), short(right), short(bottom)};
}

short checked(const qozDialog& d, unsigned id)
{
    // The cast gives null for an id that is missing or belongs to another kind of control, and
    // that reads as not checked.
    auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id));
    return box != nullptr && box->IsChecked() != 0 ? 1 : 0;
}

void check(qozDialog& d, unsigned id, bool on)
{
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(d.FindControl(id))) box->SetChecked(on ? 1 : 0);
}

bool isEdit(const qozEvent& e) { return e.group == EVTGRP_EDIT && e.reason == EVT_EDIT_TEXTCHANGE; }

// A field's text set by the program (the dialog's own showing, a field
// formatting its value again), not typed by the user.
bool byProgram(const qozDialog& d, unsigned id)
{
    const qozControl* control = d.FindControl(id);
    return control != nullptr && control->QryAPISetText() != 0;
}
bool isClick(const qozEvent& e) { return e.group == EVTGRP_CHECKBTN && e.reason == EVT_CHECKBTN_HIT; }

std::string fieldText(const qozDialog& d, unsigned id)
{
    char buffer[128] = "";
    d.GetControlText(id, buffer, sizeof buffer);
    return buffer;
}

// A whole unsigned number of the text (blanks around it allowed).
bool parseUnsigned(const std::string& s, unsigned long long& out)
{
    const char* p = s.c_str();
    while (*p == ' ') ++p;
    // The first character must be a digit because strtoull would also take a minus sign and wrap
    // "-1" to a huge number. This refuses empty text as well.
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    out = std::strtoull(p, &end, 10);
    while (*end == ' ') ++end;
    // Anything but blanks after the number makes it invalid: "640 " is accepted and "640x" is not.
    // In the second case out has already been changed, so callers must test the result first. A
    // number too long for the type becomes the largest value, which the callers' limits refuse.
    return *end == '\0';
}

unsigned unsignedOf(const std::string& s)
{
    unsigned long long v = 0;
    // Text that is no number, or one beyond 32 bits, becomes 0. That suits sizes, where IsValid
    // refuses 0 anyway, but not a field in which 0 is a legal entry.
    if (!parseUnsigned(s, v) || v > 4294967295ULL) return 0;
    return unsigned(v);
}

bool intOf(const std::string& s, int& out)
{
    const char* p = s.c_str();
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // Unlike parseUnsigned this accepts a sign. An end pointer that has not moved means that no
    // digit was read, and out is then left as it was.
    if (end == p) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
    out = int(v);
    return true;
}

bool numberOf(const qozDialog& d, unsigned id, double& out)
{
    double v = 0.0;
    // Text that cannot be read, and infinite or undefined values, leave out unchanged. The
    // handlers rely on this to keep the last good number.
    if (d.GetControlText(id, &v) == 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool angleOf(const qozDialog& d, unsigned id, double& out)
{
    double v = 0.0;
    if (d.GetControlAngle(id, &v) == 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A size that fits the members: truncated towards zero, clamped.
unsigned clampedSize(double v)
{
    // Written as a negated comparison so that an undefined value also gives 0. The upper limit is
    // tested before the conversion, because converting a double that does not fit is undefined
    // behaviour.
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return unsigned(v);
}

// Where the movie controls lie by kind: the rows below the upper part.
constexpr int kGroupTop = Dlg::kUpperHeight;
constexpr int kRow = 26;

}  // namespace

// The controls are created once for all kinds and the movie ones get their places later, which is
// why their rectangles here start at 0. m_offered must be filled before the file type list is
// built from it.
qozRenFileDlgC::qozRenFileDlgC(unsigned forcedType, unsigned flags)
    : qozDialog(kDialogId, text(kTitleText).c_str(), {0, 0, kWindowWidth, kUpperHeight}, flags, forcedType, kSection),
      m_offered(REN2_RenFileOfferedTypes(forcedType != 0))
{
    // The upper part: mode, file type, size, the result check box and the buttons.
    AddControl(new qozTextControl(this, 0, 0, text(kModeText).c_str(), rect(10, 12, 108, 28)));
    AddControl(new qozDropDownControl(this, kRenderMode, 0, rect(110, 8, 432, 30)));
    AddControl(new qozGroupControl(this, 0, 0, text(kImageGroupText).c_str(), rect(8, 38, 432, 136)));
    AddControl(new qozTextControl(this, 0, 0, text(kTypeText).c_str(), rect(18, 60, 108, 76)));
    AddControl(new qozDropDownControl(this, kFileType, 0, rect(110, 56, 422, 78)));
    AddControl(new qozTextControl(this, 0, 0, text(kWidthText).c_str(), rect(18, 90, 80, 106)));
    AddControl(new qozEditControl(this, kWidth, 0, "", rect(82, 86, 160, 108)));
    AddControl(new qozTextControl(this, 0, 0, text(kHeightText).c_str(), rect(180, 90, 250, 106)));
    AddControl(new qozEditControl(this, kHeight, 0, "", rect(252, 86, 330, 108)));
    AddControl(new qozCheckBtnControl(this, kLockAspect, kCheckStyle, text(kLockText).c_str(), rect(18, 112, 330, 128)));
    AddControl(new qozCheckBtnControl(this, kOpenResult, kCheckStyle, text(kOpenResultText).c_str(),
                                      rect(10, 148, 250, 164)));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), rect(262, 144, 342, 168)));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkText).c_str(), rect(352, 144, 432, 168)));

    // The movie settings below it, laid out by the file type.
    AddControl(new qozGroupControl(this, kMovieGroup, 0, text(kMovieGroupText).c_str(),
                                   rect(8, kGroupTop, 432, kGroupTop + 100)));
    AddControl(new qozTextControl(this, kDescLabel, 0, text(kDescText).c_str(), rect(18, 0, 120, 16)));
    auto* desc = new qozEditControl(this, kDesc, 0, text(kDescDefaultText).c_str(), rect(122, 0, 422, 22));
    // The same limit of 64 characters applies to both movie texts.
    desc->SetTextMax(kTextLength);
    AddControl(desc);
    AddControl(new qozTextControl(this, kCopyrightLabel, 0, text(kCopyrightText).c_str(), rect(18, 0, 120, 16)));
    auto* copyright =
        new qozEditControl(this, kCopyright, 0, text(kCopyrightDefaultText).c_str(), rect(122, 0, 422, 22));
    copyright->SetTextMax(kTextLength);
    AddControl(copyright);
    AddControl(new qozTextControl(this, kCameraCaption, 0, text(kCameraText).c_str(), rect(18, 0, 100, 16)));
    AddControl(new qozBoxControl(this, kCameraLine, 0, rect(104, 0, 422, 1)));
    AddControl(new qozTextControl(this, kFieldLabel, 0, text(kFieldText).c_str(), rect(18, 0, 120, 16)));
    AddControl(new qozEditControl(this, kField, 0, "", rect(122, 0, 190, 22)));
    AddControl(new qozCheckBtnControl(this, kObjectMovie, kCheckStyle, text(kObjectMovieText).c_str(),
                                      rect(210, 0, 422, 16)));
    AddControl(new qozCheckBtnControl(this, kUseSunlight, kCheckStyle, text(kSunlightText).c_str(),
                                      rect(0, 0, 130, 16)));
    AddControl(new qozPushBtnControl(this, kSunlightSettings, 0, text(kSunlightSettingsText).c_str(),
                                     rect(0, 0, 150, 22)));
    const unsigned pointLabels[2][3] = {{kEyeXText, kYText, kZText}, {kRefXText, kYText, kZText}};
    for (int p = 0; p < 2; ++p)
        for (int c = 0; c < 3; ++c) {
            // Labels and fields alternate in their ids: x label, x field, y label, y field and so
            // on. The field is its label plus 1 and the next axis is 2 further, which evtCamera
            // and the opening code use to compute ids.
            const unsigned label = (p == 0 ? kEyeXLabel : kRefXLabel) + unsigned(2 * c);
            AddControl(new qozTextControl(this, label, 0, text(pointLabels[p][c]).c_str(), rect(0, 0, 60, 16)));
            AddControl(new qozFloatControl(this, label + 1, 0, 0.0, rect(0, 0, 70, 22)));
        }
    AddControl(new qozTextControl(this, kFramesLabel, 0, text(kFramesText).c_str(), rect(0, 0, 60, 16)));
    AddControl(new qozEditControl(this, kFrames, 0, "", rect(0, 0, 50, 22)));
    for (const unsigned first : {kPanCaption, kTiltCaption}) {
        AddControl(new qozTextControl(this, first, 0, text(first == kPanCaption ? kPanText : kTiltText).c_str(),
                                      rect(0, 0, 60, 16)));
        AddControl(new qozBoxControl(this, first + 1, 0, rect(0, 0, 100, 1)));
        // Both angle rows use the same pattern: caption, line, then four pairs of label and field
        // for frames, minimum, maximum and start. _ImgTypeChange shows and hides these ids as
        // ranges, so a new control must not be put in the middle without checking them.
        const unsigned labels[4] = {kFramesText, kMinText, kMaxText, kStartText};
        for (unsigned i = 0; i < 4; ++i) {
            AddControl(new qozTextControl(this, first + 2 + 2 * i, 0, text(labels[i]).c_str(), rect(0, 0, 50, 16)));
            AddControl(new qozEditControl(this, first + 3 + 2 * i, 0, "", rect(0, 0, 44, 22)));
        }
    }
    layOutMovieControls();

    // The camera's points may be picked in the drawing, the eye first.
    m_eyeSet = std::make_unique<qozInputSetXYZ>(this, 0, 0, kEyeXLabel, kEyeX, kEyeXLabel + 2, kEyeY, kEyeXLabel + 4,
                                                kEyeZ);
    m_refSet = std::make_unique<qozInputSetXYZ>(this, 0, 0, kRefXLabel, kRefX, kRefXLabel + 2, kRefY, kRefXLabel + 4,
                                                kRefZ);
    // The plain set has no points and serves the kinds that show none. The members own all three
    // sets and the dialog is given plain pointers.
    m_plainSet = std::make_unique<qozInputSet>();
    m_eyeSet->advanceAfterInput = 1;
    m_refSet->advanceAfterInput = 1;
    AddInputSet(m_eyeSet.get(), 0);
    AddInputSet(m_refSet.get(), 0);
    AddInputSet(m_plainSet.get(), 0);

    // The render modes by name.
    if (auto* modes = dynamic_cast<qozDropDownControl*>(FindControl(kRenderMode))) {
        unsigned cursor = 0, id = 0;
        char name[128] = "";
        // Modes are matched by name in both directions, so the order of this list has no meaning
        // for the code that reads the choice.
        for (const char* n = REN2_FindFirstModeStr(cursor, &id, name, sizeof name); n != nullptr;
             n = REN2_FindNextModeStr(cursor, &id, name, sizeof name))
            modes->AddItem(n);
    }
    // The file types as "extension (description)".
    if (auto* types = dynamic_cast<qozDropDownControl*>(FindControl(kFileType))) {
        // One row for each entry of m_offered, in the same order and without skipping, since the
        // selected index is used directly as an index into that vector.
        for (const unsigned short type : m_offered) {
            char ext[32] = "", desc[128] = "", item[192] = "";
            FILE_TypeToExt(short(type), ext, sizeof ext);
            FILE_TypeToDesc(short(type), desc, sizeof desc);
            std::snprintf(item, sizeof item, "%s (%s)", ext, desc);
            types->AddItem(item);
        }
    }
    m_builtHeight = kUpperHeight;
    check(*this, kUseSunlight, useSunlight != 0);
    RestorePosition(QOZ_REF_SCREEN, 0);
}

qozRenFileDlgC::~qozRenFileDlgC() { SavePosition(); }

// The rows of the movie controls for the current kind; those a kind does
// not show are hidden by _ImgTypeChange.
void qozRenFileDlgC::layOutMovieControls()
{
    const RenFileKind kind = REN2_RenFileKind(static_cast<unsigned short>(fileType));
    const int extra = kind == RenFileKind::Panorama      ? kPanoramaExtra
                      : kind == RenFileKind::ObjectMovie ? kObjectExtra
                      : kind == RenFileKind::PathMovie   ? kPathExtra
                      : kind == RenFileKind::StaticMovie ? kStaticExtra
                                                         : 160;
    SetControlBounds(kMovieGroup, rect(8, kGroupTop, 432, kGroupTop + extra - 6));
    int y = kGroupTop + 18;
    SetControlBounds(kDescLabel, rect(18, y + 4, 120, y + 20));
    SetControlBounds(kDesc, rect(122, y, 422, y + 22));
    y += kRow;
    SetControlBounds(kCopyrightLabel, rect(18, y + 4, 120, y + 20));
    SetControlBounds(kCopyright, rect(122, y, 422, y + 22));
    y += kRow + 2;
    SetControlBounds(kCameraCaption, rect(18, y, 100, y + 16));
    SetControlBounds(kCameraLine, rect(104, y + 8, 422, y + 9));
    y += 20;
    SetControlBounds(kFieldLabel, rect(18, y + 4, 120, y + 20));
    SetControlBounds(kField, rect(122, y, 190, y + 22));
    SetControlBounds(kObjectMovie, rect(210, y + 4, 422, y + 20));
    const int fieldRow = y;
    // The camera-path movies put the frames and the sunlight under the
    // field of view; the others put the points there.
    if (kind == RenFileKind::PathMovie) {
        y += kRow;
        SetControlBounds(kFramesLabel, rect(18, y + 4, 100, y + 20));
        SetControlBounds(kFrames, rect(102, y, 160, y + 22));
        SetControlBounds(kUseSunlight, rect(172, y + 4, 292, y + 20));
        SetControlBounds(kSunlightSettings, rect(296, y, 422, y + 22));
    }
    // Back to the field row, so the points get the place at 118 that a path movie gave to its
    // frames. The two do not collide on screen, as the points are hidden for that kind.
    y = fieldRow;
    for (int p = 0; p < 2; ++p) {
        y += kRow;
        const unsigned first = p == 0 ? kEyeXLabel : kRefXLabel;
        for (int c = 0; c < 3; ++c) {
            // Three columns 136 apart start at 18, 154 and 290; the last field ends at 420, inside
            // the group's right edge of 432.
            const int left = 18 + c * 136;
            SetControlBounds(first + unsigned(2 * c), rect(left, y + 4, left + 58, y + 20));
            SetControlBounds(first + unsigned(2 * c) + 1, rect(left + 60, y, left + 130, y + 22));
        }
    }
    // A static movie shows the points as well, so its frames and sunlight go below them, at 174
    // from the group's top.
    if (kind == RenFileKind::StaticMovie) {
        y += kRow + 4;
        SetControlBounds(kFramesLabel, rect(18, y + 4, 100, y + 20));
        SetControlBounds(kFrames, rect(102, y, 160, y + 22));
        SetControlBounds(kUseSunlight, rect(172, y + 4, 292, y + 20));
        SetControlBounds(kSunlightSettings, rect(296, y, 422, y + 22));
    }
    for (const unsigned first : {kPanCaption, kTiltCaption}) {
        y += kRow + 2;
        SetControlBounds(first, rect(18, y + 4, 58, y + 20));
        SetControlBounds(first + 1, rect(18, y, 422, y + 1));
        for (unsigned i = 0; i < 4; ++i) {
            const int left = 60 + int(i) * 92;
            SetControlBounds(first + 2 + 2 * i, rect(left, y + 6, left + 44, y + 22));
            SetControlBounds(first + 3 + 2 * i, rect(left + 44, y + 2, left + 88, y + 24));
        }
    }
}

void qozRenFileDlgC::SetMovieDesc(const char* t) { SetControlText(kDesc, t != nullptr ? t : ""); }
void qozRenFileDlgC::SetMovieCopyright(const char* t) { SetControlText(kCopyright, t != nullptr ? t : ""); }

const char* qozRenFileDlgC::GetMovieDesc(char* buffer, short length)
{
    // Without a buffer the text goes into a member, which stays valid as long as the dialog does
    // and until the next such call.
    if (buffer == nullptr) {
        buffer = m_desc;
        length = short(sizeof m_desc);
    }
    if (length <= 0) return buffer;
    // Emptied first, so that a read which stores nothing returns an empty string and not what the
    // buffer held before.
    buffer[0] = '\0';
    GetControlText(kDesc, buffer, length);
    return buffer;
}

const char* qozRenFileDlgC::GetMovieCopyright(char* buffer, short length)
{
    if (buffer == nullptr) {
        buffer = m_copyright;
        length = short(sizeof m_copyright);
    }
    if (length <= 0) return buffer;
    buffer[0] = '\0';
    GetControlText(kCopyright, buffer, length);
    return buffer;
}

// The points are kept in document units, as the fields show them, and converted at the border: the
// setters take inches and the getters return inches. Code inside the class must not mix the two.
void qozRenFileDlgC::SetCameraEye(const Pt3D& inches) { m_eye = UNIT_ConvertXYZTo(inches, UNIT_Document); }
void qozRenFileDlgC::SetCameraRef(const Pt3D& inches) { m_ref = UNIT_ConvertXYZTo(inches, UNIT_Document); }
Pt3D qozRenFileDlgC::GetCameraEye() const { return UNIT_ConvertXYZFrom(m_eye, UNIT_Document); }
Pt3D qozRenFileDlgC::GetCameraRef() const { return UNIT_ConvertXYZFrom(m_ref, UNIT_Document); }

void qozRenFileDlgC::showText(unsigned id, const std::string& t)
{
    // Setting a text can raise an edit event, and the handlers ignore it while m_showing is true.
    // The old value is restored instead of false, so that a call made inside another one does not
    // end the outer protection early.
    const bool was = m_showing;
    m_showing = true;
    SetControlText(id, t.c_str());
    m_showing = was;
}

void qozRenFileDlgC::showNumber(unsigned id, double value)
{
    const bool was = m_showing;
    m_showing = true;
    SetControlText(id, value);
    m_showing = was;
}

void qozRenFileDlgC::showAngle(unsigned id, double degrees)
{
    const bool was = m_showing;
    m_showing = true;
    SetControlAngle(id, degrees, kAngleFormat);
    m_showing = was;
}

void qozRenFileDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kDialogId: evtDLG_RenFile(event); break;
    case kRenderMode: evtDD_RenderMode(event); break;
    case kFileType: evtDD_ImageType(event); break;
    case kWidth: evtES_ImageWidth(event); break;
    case kHeight: evtES_ImageHeight(event); break;
    case kLockAspect: evtCHK_ForceAspect(event); break;
    case kField:
    case kEyeX:
    case kEyeY:
    case kEyeZ:
    case kRefX:
    case kRefY:
    case kRefZ:
    case kFrames: evtCamera(id, event); break;
    case kPanFrames:
    case kPanMin:
    case kPanMax:
    case kPanStart:
    case kTiltFrames:
    case kTiltMin:
    case kTiltMax:
    case kTiltStart: evtES_Movie(id, event); break;
    case kUseSunlight: evtCHK_UseSunlight(event); break;
    case kSunlightSettings: evtBTN_EditSunlightSettings(event); break;
    case kOpenResult: evtCHK_OpenResultedImage(event); break;
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    default: qozDialog::DispatchEvent(id, event); return;
    }
    // A handled event may have changed a value, so the OK button is judged again here and the
    // handlers need not do it. A handler that ignores an event leaves handled at 0 and costs no
    // check.
    if (event.handled != 0) _VerifyValidDlg();
}

void qozRenFileDlgC::evtDLG_RenFile(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    // The mode by its name.
    if (auto* modes = dynamic_cast<qozDropDownControl*>(FindControl(kRenderMode))) {
        char name[128] = "";
        if (REN2_ModeToStr(renderMode, name, sizeof name) != nullptr) modes->SetCurItem(name);
    }
    // The file type: a forced one names the window; one not listed becomes
    // the first row's.
    const unsigned forced = ForcedType();
    // A forced type replaces whatever the caller stored in fileType, and the list is disabled
    // below so that it cannot be changed.
    if (forced != 0) fileType = short(forced);
    unsigned index = 0;
    for (unsigned i = 0; i < m_offered.size(); ++i)
        if (m_offered[i] == static_cast<unsigned short>(fileType)) {
            index = i;
            if (forced != 0) {
                char desc[128] = "";
                SetTitle(FILE_TypeToDesc(fileType, desc, sizeof desc));
            }
            break;
        }
    if (auto* types = dynamic_cast<qozDropDownControl*>(FindControl(kFileType)); types != nullptr && !m_offered.empty())
        types->SetCurItem(index);
    // Forced, because fileType often equals the selected type already and the method would
    // otherwise return without laying out the movie controls. For a type that is not listed it
    // also moves fileType to the first row.
    _ImgTypeChange(1);
    EnableControl(kFileType, forced == 0 ? 1 : 0);

    showText(kWidth, std::to_string(imageWidth));
    showText(kHeight, std::to_string(imageHeight));
    // With a locked ratio the height follows from the width, so a height given by the caller that
    // does not fit the ratio is replaced.
    _SetHeightByAspect(imageWidth);
    // The sign of aspect is the lock: 1.5 is locked, -1.5 remembers the ratio with the lock off,
    // and 0 means that there is no ratio and the box is disabled.
    check(*this, kLockAspect, aspect > 0.0);
    EnableControl(kLockAspect, aspect != 0.0 ? 1 : 0);
    check(*this, kObjectMovie, objectMovieFlag != 0);

    showText(kPanFrames, std::to_string(panFrames));
    showText(kTiltFrames, std::to_string(tiltFrames));
    showAngle(kPanMin, panMin);
    showAngle(kPanMax, panMax);
    showAngle(kPanStart, panStart);
    showAngle(kTiltMin, tiltMin);
    showAngle(kTiltMax, tiltMax);
    showAngle(kTiltStart, tiltStart);
    const double eye[3] = {m_eye.x, m_eye.y, m_eye.z}, ref[3] = {m_ref.x, m_ref.y, m_ref.z};
    for (int c = 0; c < 3; ++c) {
        // The step of 2 skips the labels between the fields, so c = 1 reaches the y field.
        showNumber(kEyeX + unsigned(2 * c), eye[c]);
        showNumber(kRefX + unsigned(2 * c), ref[c]);
    }
    showAngle(kField, fieldOfView);
    showText(kFrames, std::to_string(frameCount));
    check(*this, kUseSunlight, useSunlight != 0);

    const std::string path = DLGC_DialogsIniPath();
    openResult = 0;
    if (!path.empty()) {
        const IniFile ini(path, false);
        // Without an ini file, or without the key in it, the box starts unchecked.
        openResult = ini.GetBool(kSection, kOpenResultKey, false) ? 1 : 0;
    }
    check(*this, kOpenResult, openResult != 0);

    // The size is what is most often changed: its field takes the keys.
    if (auto* width = dynamic_cast<qozEditControl*>(FindControl(kWidth))) {
        width->SetFocus(true);
        width->SelectAll();
        // Tells the dialog that the focus has been placed, which only its own event type can
        // carry.
        if (auto* opened = dynamic_cast<qozEventDlg*>(&event)) opened->focusSet = 1;
    }
    _VerifyValidDlg();
    event.handled = 1;
    // Runs last, so a hook sees the dialog with its values shown and its OK button settled.
    if (REN2_RenFileDlgHooks().onShown) REN2_RenFileDlgHooks().onShown(*this);
}

void qozRenFileDlgC::evtDD_RenderMode(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    auto* modes = dynamic_cast<qozDropDownControl*>(FindControl(kRenderMode));
    char name[128] = "";
    unsigned item = 0;
    if (modes != nullptr && modes->GetCurItem(&item, name, sizeof name)) renderMode = REN2_StrToMode(name);
    event.handled = 1;
}

void qozRenFileDlgC::evtDD_ImageType(qozEvent& event)
{
    if (event.reason != EVT_LIST_SELCHANGE) return;
    _ImgTypeChange(0);
    event.handled = 1;
}

void qozRenFileDlgC::evtES_ImageWidth(qozEvent& event)
{
    if (!isEdit(event)) return;
    // Marked as handled before the test for programmed changes, so that DispatchEvent checks the
    // OK button for those too.
    event.handled = 1;
    if (m_showing || byProgram(*this, kWidth)) return;
    // Unreadable text gives 0, which also empties the height when the ratio is locked and disables
    // OK.
    imageWidth = unsignedOf(fieldText(*this, kWidth));
    _SetHeightByAspect(imageWidth);
}

void qozRenFileDlgC::evtES_ImageHeight(qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    if (m_showing || byProgram(*this, kHeight)) return;
    imageHeight = unsignedOf(fieldText(*this, kHeight));
    _SetWidthByAspect(imageHeight);
}

void qozRenFileDlgC::evtCHK_ForceAspect(qozEvent& event)
{
    if (!isClick(event)) return;
    event.handled = 1;
    // Changing just the sign keeps the ratio while the lock is off, so checking the box again
    // restores the same one. On locking, the width leads, and the height is used when there is no
    // width.
    aspect = checked(*this, kLockAspect) != 0 ? std::fabs(aspect) : -std::fabs(aspect);
    if (aspect > 0.0) {
        if (imageWidth != 0) _SetHeightByAspect(imageWidth);
        else if (imageHeight != 0) _SetWidthByAspect(imageHeight);
    }
}

void qozRenFileDlgC::_SetHeightByAspect(unsigned width)
{
    if (!(aspect > 0.0)) return;
    // The fraction is cut off: at a ratio of 1.5 a width of 1000 gives 666.67 and so 666. A width
    // of 0 shows an empty field instead of "0". The result is written through showText, so the
    // height's handler does not compute the width back from it, which would turn 1000 into 999.
    imageHeight = width == 0 ? 0 : clampedSize(double(width) / aspect);
    showText(kHeight, width == 0 ? std::string() : std::to_string(imageHeight));
}

void qozRenFileDlgC::_SetWidthByAspect(unsigned height)
{
    if (!(aspect > 0.0)) return;
    imageWidth = height == 0 ? 0 : clampedSize(double(height) * aspect);
    showText(kWidth, height == 0 ? std::string() : std::to_string(imageWidth));
}

void qozRenFileDlgC::evtCamera(unsigned id, qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    if (m_showing || byProgram(*this, id)) return;
    double v = 0.0;
    switch (id) {
    case kField:
        // An entry that cannot be read keeps the last good value in the member. The OK button
        // still goes off, because _CameraIsValid and IsValid read the field again.
        if (angleOf(*this, id, v)) fieldOfView = v;
        break;
    case kFrames: {
        int frames = 0;
        if (intOf(fieldText(*this, id), frames)) frameCount = frames;
        break;
    }
    default: {
        if (!numberOf(*this, id, v)) break;
        // The eye's ids lie below those of the reference point. Dividing the distance by 2 gives
        // the axis: for kEyeY it is 2 / 2 = 1, which is y.
        const bool eye = id <= kEyeZ;
        Pt3D& point = eye ? m_eye : m_ref;
        const unsigned axis = (id - (eye ? kEyeX : kRefX)) / 2;
        (axis == 0 ? point.x : axis == 1 ? point.y : point.z) = v;
        break;
    }
    }
}

void qozRenFileDlgC::evtES_Movie(unsigned id, qozEvent& event)
{
    if (!isEdit(event)) return;
    event.handled = 1;
    if (m_showing || byProgram(*this, id)) return;
    const std::string t = fieldText(*this, id);
    double v = 0.0;
    switch (id) {
    case kPanFrames: {
        const unsigned n = unsignedOf(t);
        // More than 65535 would be cut to another number by the conversion, so it becomes 0, which
        // IsValid refuses for pan frames.
        panFrames = n > 65535u ? 0 : static_cast<unsigned short>(n);
        break;
    }
    case kTiltFrames: {
        unsigned long long n = 0;
        // Here 0 is a legal count, so it cannot stand for a bad entry as it does for the pan
        // frames. An unreadable or too large text becomes 65535, above the limit of 99 in IsValid.
        tiltFrames = parseUnsigned(t, n) && n <= 65535u ? static_cast<unsigned short>(n) : 65535;
        break;
    }
    // Unlike the camera fields, a bad angle overwrites the member with a value outside its range:
    // -1 for pan, which starts at 0, and -100 for tilt, which starts at -90. IsValid then refuses
    // it without reading the text again.
    case kPanMin: panMin = angleOf(*this, id, v) ? v : -1.0; break;
    case kPanMax: panMax = angleOf(*this, id, v) ? v : -1.0; break;
    case kPanStart: panStart = angleOf(*this, id, v) ? v : -1.0; break;
    case kTiltMin: tiltMin = angleOf(*this, id, v) ? v : -100.0; break;
    case kTiltMax: tiltMax = angleOf(*this, id, v) ? v : -100.0; break;
    case kTiltStart: tiltStart = angleOf(*this, id, v) ? v : -100.0; break;
    default: break;
    }
}

void qozRenFileDlgC::evtCHK_UseSunlight(qozEvent& event)
{
    if (!isClick(event)) return;
    event.handled = 1;
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (sun == nullptr) return;
    const short on = checked(*this, kUseSunlight);
    // The two flags are compared as true or false, as any non-zero value means on. The document is
    // marked as changed and the menu's check mark moved just when the setting really differs.
    if ((sun->on != 0) != (on != 0)) {
        sun->on = on;
        WINDOW_SetFileChanged(1);
        if (DLGC_Hooks().checkMenuItem != nullptr) DLGC_Hooks().checkMenuItem(kRenderMenu, kSunlightItem, on != 0);
    }
}

void qozRenFileDlgC::evtBTN_EditSunlightSettings(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    SUNLIGHTANIMATIONSETDLG();
}

void qozRenFileDlgC::evtCHK_OpenResultedImage(qozEvent& event)
{
    if (!isClick(event)) return;
    event.handled = 1;
    openResult = checked(*this, kOpenResult);
}

void qozRenFileDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // Checked once more, since the push could arrive without the button having been judged after
    // the last change. An invalid dialog simply stays open.
    if (!IsValid()) return;
    // This flag is read from its box on OK, whereas the sizes, angles and points reach their
    // members at each edit, so a cancelled dialog has those changed already.
    objectMovieFlag = checked(*this, kObjectMovie);
    const std::string path = DLGC_DialogsIniPath();
    if (!path.empty()) {
        IniFile ini(path, true);
        ini.PutBool(kSection, kOpenResultKey, openResult != 0);
    }
    Terminate(1);
}

void qozRenFileDlgC::_ImgTypeChange(short force)
{
    auto* types = dynamic_cast<qozDropDownControl*>(FindControl(kFileType));
    unsigned index = QOZ_LIST_NONE;
    // Without a selection, or with an index outside m_offered, the type and the layout stay as
    // they are.
    if (types == nullptr || types->GetCurItem(&index) == 0 || index >= m_offered.size()) return;
    const unsigned short type = m_offered[index];
    if (type == static_cast<unsigned short>(fileType) && force == 0) return;
    fileType = short(type);
    const RenFileKind kind = REN2_RenFileKind(type);
    layOutMovieControls();

    unsigned title = 0;
    short extra = 0;
    bool points = false;
    switch (kind) {
    case RenFileKind::Still: break;
    case RenFileKind::Panorama:
        title = kPanoramaTitleText, extra = kPanoramaExtra, points = true;
        break;
    case RenFileKind::ObjectMovie:
        title = kObjectTitleText, extra = kObjectExtra, points = true;
        break;
    case RenFileKind::PathMovie:
        // Types 39 and 40 have titles of their own and the other path movies share one.
        title = type == 39 ? kWalkTitleText : type == 40 ? kFlyByTitleText : kPathsTitleText;
        extra = kPathExtra;
        break;
    case RenFileKind::StaticMovie:
        title = kStaticTitleText, extra = kStaticExtra, points = true;
        break;
    }
    if (title != 0) SetControlText(kMovieGroup, text(title).c_str());
    const bool movie = kind != RenFileKind::Still;
    const bool pathMovie = kind == RenFileKind::PathMovie;
    const bool framed = pathMovie || kind == RenFileKind::StaticMovie;
    auto showRange = [this](unsigned from, unsigned to, bool on) {
        // Relies on the ids between the two ends being consecutive and belonging to the same group
        // of controls.
        for (unsigned id = from; id <= to; ++id) ShowControl(id, on ? 1 : 0);
    };
    ShowControl(kMovieGroup, movie ? 1 : 0);
    showRange(kDescLabel, kCopyright, movie);
    showRange(kCameraCaption, kField, true);
    ShowControl(kObjectMovie, kind == RenFileKind::ObjectMovie ? 1 : 0);
    // A path movie takes its positions from a path, so the two points are hidden and their row is
    // free for the frames.
    showRange(kEyeXLabel, kRefZ, !pathMovie);
    showRange(kFramesLabel, kFrames, framed);
    showRange(kUseSunlight, kSunlightSettings, framed);
    // A panorama shows the pan row up to its frame count; the pan angles after it and the whole
    // tilt row belong to the object movie.
    showRange(kPanCaption, kPanFrames, kind == RenFileKind::Panorama || kind == RenFileKind::ObjectMovie);
    showRange(kPanFrames + 1, kPanStart, kind == RenFileKind::ObjectMovie);
    showRange(kTiltCaption, kTiltStart, kind == RenFileKind::ObjectMovie);

    m_eyeSet->enabled = points ? 1 : 0;
    m_refSet->enabled = points ? 1 : 0;
    m_plainSet->enabled = points ? 0 : 1;
    // Enabled first and activated after that. Where points are shown the eye comes first, so a
    // pick in the drawing fills it before the reference point.
    ActivateInputSet(points ? static_cast<qozInputSet*>(m_eyeSet.get()) : m_plainSet.get());

    qozRect bounds;
    GetBounds(bounds);
    // Computed from the height of the upper part and not from the present one, so changing the
    // type several times does not make the window grow. The width is kept.
    const short height = short((m_builtHeight > 0 ? m_builtHeight : kUpperHeight) + extra);
    SetSize({short(bounds.right - bounds.left), height});
}

bool qozRenFileDlgC::_CameraIsValid() const
{
    double v = 0.0;
    if (!angleOf(*this, kField, v)) return false;
    // The text of each field is read as well as the members, because evtCamera keeps the old
    // number when an entry is bad. Checking the members alone would accept a field that shows
    // nonsense.
    for (const unsigned id : {kEyeX, kEyeY, kEyeZ, kRefX, kRefY, kRefZ})
        if (!numberOf(*this, id, v)) return false;
    if (!(fieldOfView > 0.0 && fieldOfView < 180.0)) return false;
    const Pt3D d = m_eye - m_ref;
    // Eye and reference point must differ, otherwise there is no direction to look in.
    return d.x * d.x + d.y * d.y + d.z * d.z > 0.0;
}

bool qozRenFileDlgC::IsValid() const
{
    // The size is required for all kinds. Stills and static movies need nothing more; the other
    // kinds add their own conditions.
    const bool size = imageWidth != 0 && imageHeight != 0;
    if (!size) return false;
    switch (REN2_RenFileKind(static_cast<unsigned short>(fileType))) {
    case RenFileKind::Still:
    case RenFileKind::StaticMovie: return true;
    case RenFileKind::Panorama: return _CameraIsValid() && panFrames >= 1 && panFrames <= 99;
    case RenFileKind::ObjectMovie:
        // Both ranges must have a real width and contain their start: tilt from -30 to 30 with a
        // start at 0 is accepted, while equal limits or a start at 40 are not. Tilt frames may be
        // 0, pan frames may not. The members hold out-of-range values for unreadable text, so
        // these comparisons refuse that as well.
        return tiltFrames <= 99 && -90.0 <= tiltMin && tiltMin < tiltMax && tiltMax <= 90.0 && tiltMin <= tiltStart &&
               tiltStart <= tiltMax && 0.0 <= panMin && panMin < panMax && panMax <= 360.0 && panMin <= panStart &&
               panStart <= panMax && _CameraIsValid() && panFrames >= 1 && panFrames <= 99;
    case RenFileKind::PathMovie: {
        double v = 0.0;
        int frames = 0;
        // A path needs at least two frames. The field is read again for the reason given for the
        // camera: frameCount keeps its last good value.
        return angleOf(*this, kField, v) && fieldOfView > 0.0 && fieldOfView < 180.0 &&
               intOf(fieldText(*this, kFrames), frames) && frameCount >= 2;
    }
    }
    return false;
}

void qozRenFileDlgC::_VerifyValidDlg() { EnableControl(SYS_OID_OK, IsValid() ? 1 : 0); }

std::vector<short> REN2_WritableLastImageTypes()
{
    std::vector<short> codes;
    // The writer is asked with a made-up name, as it judges by the extension. A type without an
    // extension or a writer is left out, and the order of the table is kept.
    for (const short code : kLastImageFileTypes)
        if (const char* ext = FILE_TypeToExt(code); ext != nullptr && PictClass::CanWriteFileOf(std::string("x.") + ext))
            codes.push_back(code);
    return codes;
}

namespace {

constexpr unsigned kTitleString = 5951;
constexpr unsigned kOkString = 128, kCancelString = 129;

}  // namespace

qozSaveLastImageDlgC::qozSaveLastImageDlgC(unsigned userData, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, ISTR_Text(kTitleString).c_str(), {0, 0, 200, 80}, flags, userData, "SaveLastImage"),
      offered(REN2_WritableLastImageTypes())
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    auto* list = new qozDropDownControl(this, kTypeList, 0, {10, 10, 190, 32});
    AddControl(list);
    // The rows follow offered one to one, because evtDD_ImgType uses the row number as an index
    // into it.
    for (const short code : offered) {
        char ext[16] = "";
        FILE_TypeToExt(code, ext, sizeof ext);
        list->AddItem(STR_SetCase(ext, 1));
    }
    if (!offered.empty()) {
        list->SetCurItem(0u);
        // The first row is selected and its type stored together, so OK without touching the list
        // still has a type. With nothing to offer fileType is not set here and OK is disabled
        // below.
        fileType = offered.front();
    }
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, ISTR_Text(kOkString).c_str(), {20, 46, 95, 68}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, ISTR_Text(kCancelString).c_str(), {105, 46, 180, 68}));
    if (offered.empty()) DisableControl(SYS_OID_OK);
}

qozSaveLastImageDlgC::~qozSaveLastImageDlgC() { SavePosition(); }

void qozSaveLastImageDlgC::evtDD_ImgType(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    auto* list = static_cast<qozDropDownControl*>(FindControl(kTypeList));
    unsigned item = 0;
    char text[16] = "";
    // The index is checked against offered before it is used, and a failed read keeps the type
    // chosen before.
    if (list != nullptr && list->GetCurItem(&item, text, sizeof text) && item < offered.size())
        fileType = offered[item];
    event.handled = 1;
}

void qozSaveLastImageDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kTypeList: evtDD_ImgType(event); return;
    // The dialog ends with 1 for OK and 0 for cancel. The chosen type is already in fileType, so
    // nothing has to be collected here.
    case SYS_OID_OK: DLG_EndOnPush(*this, event, 1); return;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); return;
    default: qozDialog::DispatchEvent(id, event); return;
    }
}
