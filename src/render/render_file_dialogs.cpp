// The render-to-file and save-last-image dialogs' answers: the settings the
// user keeps in "Render.ini" and the kind of the file chosen.
#include "render/render_file_dialogs.h"

#include <strings.h>

#include "base/app_folders.h"
#include "base/ini_file.h"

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
    return 1;
}

void qozRenFileDlgC::TakeFile(const std::string& path)
{
    if (const unsigned short type = REN2_ImageTypeOfFile(path); type != 0) imgType = type;
}

qozSaveLastImageDlgC::qozSaveLastImageDlgC(unsigned, short) {}

void qozSaveLastImageDlgC::TakeFile(const std::string& path)
{
    if (const unsigned short type = REN2_ImageTypeOfFile(path); type != 0) fileType = short(type);
}
