// The render-to-file and save-last-image dialogs' answers: the settings the
// user keeps in "Render.ini" and the kind of the file chosen.
#include "render/render_file_dialogs.h"

#include <strings.h>

#include "annotation/picture.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/string_utils.h"
#include "ui/dialog_buttons.h"
#include "ui/file_kinds.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kRenderIni = 7;
constexpr const char* kSection = "ToFile";

struct ExtensionType {
    const char* extension;
    unsigned short type;
};
constexpr ExtensionType kTypes[] = {
    {"eps", 12}, {"bmp", 19}, {"tga", 20}, {"tif", 21}, {"tiff", 21},
    {"jpg", 22}, {"jpeg", 22}, {"mov", 28},
};

} // namespace

unsigned short REN2_ImageTypeOfFile(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    const std::string extension = path.substr(dot + 1);
    for (const ExtensionType& t : kTypes)
        if (strcasecmp(extension.c_str(), t.extension) == 0) return t.type;
    return 0;
}

qozRenFileDlgC::qozRenFileDlgC(unsigned m, short) : mode(m) {}

short qozRenFileDlgC::Run()
{
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kRenderIni);
    if (path.empty()) return 1;
    const IniFile ini(path, false);
    if (ini.GetBool(kSection, "Cancel", false)) return 0;
    mode = ini.GetUINT32(kSection, "Mode", int(mode));
    imgType = ini.GetUINT16(kSection, "Type", imgType);
    const unsigned w = ini.GetUINT32(kSection, "Width", int(width));
    const unsigned h = ini.GetUINT32(kSection, "Height", int(height));
    // A size of nothing keeps the previous one.
    if (w > 0 && h > 0) {
        width = w;
        height = h;
    }
    openResult = ini.GetBool(kSection, "OpenResult", openResult != 0) ? 1 : 0;
    char text[256];
    ini.GetStr(kSection, "Description", description.c_str(), text, sizeof text);
    description = text;
    ini.GetStr(kSection, "Copyright", copyright.c_str(), text, sizeof text);
    copyright = text;
    frames = ini.GetINT32(kSection, "Frames", int(frames));
    fieldOfView = ini.GetDFLOAT(kSection, "FieldOfView", fieldOfView);
    useSunlight = ini.GetBool(kSection, "UseSunlight", useSunlight != 0) ? 1 : 0;
    ini.GetDFLOAT3(kSection, "Eye", &eye.x, &eye.y, &eye.z);
    ini.GetDFLOAT3(kSection, "Ref", &ref.x, &ref.y, &ref.z);
    return 1;
}

void qozRenFileDlgC::TakeFile(const std::string& path)
{
    if (const unsigned short type = REN2_ImageTypeOfFile(path); type != 0) imgType = type;
}

std::vector<short> REN2_WritableLastImageTypes()
{
    std::vector<short> codes;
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
    for (const short code : offered) {
        char ext[16] = "";
        FILE_TypeToExt(code, ext, sizeof ext);
        list->AddItem(STR_SetCase(ext, 1));
    }
    if (!offered.empty()) {
        list->SetCurItem(0u);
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
    if (list != nullptr && list->GetCurItem(&item, text, sizeof text) && item < offered.size())
        fileType = offered[item];
    event.handled = 1;
}

void qozSaveLastImageDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case kTypeList: evtDD_ImgType(event); return;
    case SYS_OID_OK: DLG_EndOnPush(*this, event, 1); return;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); return;
    default: qozDialog::DispatchEvent(id, event); return;
    }
}
