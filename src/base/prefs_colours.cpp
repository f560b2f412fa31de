// The colour preferences: foreground, background colours, gradient and the
// background picture, read from and written to the section "Colors".
#include <strings.h>

#include <algorithm>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/prefs.h"
#include "base/upcalls.h"

namespace {

constexpr unsigned kColorName = 6300;
constexpr const char* kSection = "Colors";

}  // namespace

qozColorPrefsGroup::qozColorPrefsGroup()
    : qozPrefsGroup(kVendorId, 10, ISTR_Text(kColorName).c_str(), kVendorName)
{
    RestoreSettings();
}

qozColorPrefsGroup::~qozColorPrefsGroup() { DestroyBackgroundImage(); }

void qozColorPrefsGroup::AddPrefsPage(qozDialog& dialog, qozListPgMgrControl& pages)
{
    AddPageThroughUpcall(dialog, pages);
}

bool qozColorPrefsGroup::IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool qozColorPrefsGroup::SetBgImageName(const std::string& name)
{
    if (!name.empty() && (name.size() > kPictureNameMax || !IsPlainFileName(name))) return false;
    current.pictureName = name;
    return true;
}

void qozColorPrefsGroup::GetBackground(RGB8& top, RGB8& bottom) const
{
    top = current.background;
    bottom = current.background2;
}

void qozColorPrefsGroup::SetBackground(RGB8 top, RGB8 bottom)
{
    current.background = top;
    current.background2 = bottom;
}

void qozColorPrefsGroup::RestoreSettings()
{
    const std::string section = SectionName(kSection);
    const PrefsReadFiles files(*this, section.c_str());
    Values read;
    files.Colour("Foreground", read.foreground);
    files.Colour("Background", read.background);
    files.Colour("Background2", read.background2);
    read.gradientOn = files.Bool("Enable_Gradient", true) ? 1 : 0;
    if (const IniFile* own = files.Own()) {
        read.pictureOn = own->GetBool(section.c_str(), "Enable Background Image", false) ? 1 : 0;
        char name[kPictureNameMax + 1] = "";
        own->GetStr(section.c_str(), "Background Image", "", name, int(sizeof name));
        read.pictureName = name;
    }
    // The name is joined to the folder's path: only a plain file name of it.
    if (!read.pictureName.empty() && !IsPlainFileName(read.pictureName)) {
        MSGLOG_AddErrorMsg(("The background picture \"" + read.pictureName +
                            "\" is not a file name of the background-image folder; it is not used.")
                               .c_str(),
                           __FILE__, __LINE__);
        read.pictureName.clear();
    }
    current = saved = read;
}

void qozColorPrefsGroup::SaveSettings()
{
    const std::string section = SectionName(kSection);
    SwapPrefsName(section.c_str());
    qozPrefsGroup::SaveSettings();
    SwapPrefsName(nullptr);
    const bool force = forceSave != 0;
    bool redraw = false;
    {
        PrefsWriteFile own(*this, section.c_str());
        IniFile& f = own.File();
        const char* s = section.c_str();
        if (force || current.foreground != saved.foreground) {
            f.PutRGB(s, "Foreground", current.foreground.red, current.foreground.green, current.foreground.blue);
            saved.foreground = current.foreground;
        }
        if (force || current.pictureOn != saved.pictureOn || current.pictureName != saved.pictureName) {
            f.PutBool(s, "Enable Background Image", current.pictureOn != 0);
            f.PutStr(s, "Background Image", current.pictureName.c_str());
            saved.pictureOn = current.pictureOn;
            saved.pictureName = current.pictureName;
            DestroyBackgroundImage();
            if (current.pictureOn != 0) ReadBackgroundImage();
            redraw = true;
        }
        if (force || current.background != saved.background || current.background2 != saved.background2) {
            f.PutRGB(s, "Background", current.background.red, current.background.green, current.background.blue);
            f.PutRGB(s, "Background2", current.background2.red, current.background2.green, current.background2.blue);
            saved.background = current.background;
            saved.background2 = current.background2;
            redraw = true;
        }
        if (force || current.gradientOn != saved.gradientOn) {
            f.PutBool(s, "Enable_Gradient", current.gradientOn != 0);
            saved.gradientOn = current.gradientOn;
            redraw = true;
        }
    }
    forceSave = 0;
    if (redraw && PREFS_Upcalls().backgroundChanged != nullptr) PREFS_Upcalls().backgroundChanged();
}

short qozColorPrefsGroup::ReadBackgroundImage()
{
    const std::string& name = current.pictureName;
    if (name.empty() || !IsPlainFileName(name)) return 0;
    // The renderer's check may ask for a missing file; its answer is not
    // needed here, the load below fails for a file that is not there.
    if (PREFS_Upcalls().checkTextureFileExist != nullptr) PREFS_Upcalls().checkTextureFileExist(name.c_str(), kPictureFolder);
    if (!CheckExtensionSupported(name)) return 0;
    const PrefsUpcalls& up = PREFS_Upcalls();
    if (up.newPicture == nullptr || up.deletePicture == nullptr || BASE_Upcalls().loadPicture == nullptr) return 0;
    const std::string path = FILE_BuildAppFile(kPictureFolder, name);
    DestroyBackgroundImage();
    PictClass* loaded = up.newPicture();
    if (loaded == nullptr) return 0;
    if (!BASE_Upcalls().loadPicture(path.c_str(), 0, 0, loaded)) {
        up.deletePicture(loaded);
        return 0;
    }
    picture = loaded;
    return 1;
}

void qozColorPrefsGroup::DestroyBackgroundImage()
{
    if (picture != nullptr && PREFS_Upcalls().deletePicture != nullptr) PREFS_Upcalls().deletePicture(picture);
    picture = nullptr;
}

bool CheckExtensionSupported(const std::string& name)
{
    static const char* const kKinds[] = {"bmp", "gif",  "hdr", "ico",  "jpg",  "jpeg", "pbm", "pgm", "png",
                                         "ppm", "targa", "tga", "tif", "tiff", "wbmp", "xpm", "lwi"};
    const size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? name : name.substr(dot + 1);
    // At most four characters are compared (five for "targa"): "jpeg2000"
    // counts as "jpeg".
    for (const char* kind : kKinds)
        if (strncasecmp(extension.c_str(), kind, std::max<size_t>(4, std::char_traits<char>::length(kind))) == 0)
            return true;
    return false;
}

RGB8 PREFS_GradientRow(long i, long n, RGB8 top, RGB8 bottom)
{
    if (n <= 0) return top;
    auto channel = [&](uint8_t a, uint8_t b) { return uint8_t((n - i) * a / n + i * b / n); };
    return RGB8{channel(top.red, bottom.red), channel(top.green, bottom.green), channel(top.blue, bottom.blue)};
}

RGB8 PREFS_Foreground() { return prefs && prefs->colorGroup ? prefs->colorGroup->GetForeground() : RGB8{0, 0, 0}; }
bool PREFS_HaveColours() { return prefs != nullptr && prefs->colorGroup != nullptr; }
RGB8 PREFS_Background()
{
    return prefs && prefs->colorGroup ? prefs->colorGroup->GetBackground() : RGB8{255, 255, 255};
}
RGB8 PREFS_Background2()
{
    return prefs && prefs->colorGroup ? prefs->colorGroup->Current().background2 : RGB8{0, 64, 128};
}
bool PREFS_GradientEnabled() { return prefs && prefs->colorGroup && prefs->colorGroup->IsGradientEnabled() != 0; }
bool PREFS_BgImageEnabled() { return prefs && prefs->colorGroup && prefs->colorGroup->GetEnableBgImage() != 0; }

void PREFS_SetBackGround(RGB8 colour)
{
    if (prefs == nullptr || prefs->colorGroup == nullptr) return;
    prefs->colorGroup->SetBackground(colour);
    if (PREFS_Upcalls().backgroundChanged != nullptr) PREFS_Upcalls().backgroundChanged();
}
