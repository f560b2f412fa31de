// The process-wide interface state.
#include "base/globals.h"

#include <fcntl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/upcalls.h"

GlobalClass* globals = nullptr;

namespace {

// The Window menu item of each input-window slot (index slot - 1); 0 for the
// slots that have none.
constexpr short kInpWinMenu[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 0,  12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 0,  0};
constexpr short kFillColorPalette = 250;

// Truncates or creates the file for reading and writing, never through a
// symbolic link planted at its name.
FILE* openErrorLog(const std::string& path)
{
    if (path.empty()) return nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "w+");
    if (file == nullptr) ::close(fd);
    return file;
}

}  // namespace

GlobalClass::GlobalClass() { errorLogFile = openErrorLog(FILE_BuildTempFile("BRNVErr.log")); }

GlobalClass::~GlobalClass()
{
    if (errorLogFile != nullptr) std::fclose(errorLogFile);
}

short GlobalClass::ShowInputWin(unsigned short slot, short show)
{
    if (slot < 1 || slot > 24) return 0;
    inputWinShown[slot - 1] = show != 0 ? 1 : 0;
    const short item = kInpWinMenu[slot - 1];
    if (item != 0 && BASE_Upcalls().checkWindowItem != nullptr)
        BASE_Upcalls().checkWindowItem(item, show);
    return 1;
}

short GlobalClass::InputWinIsVisible(unsigned short slot) const
{
    if (slot < 1 || slot > 24 || inputWinSysId[slot - 1] == 0) return 0;
    return inputWinShown[slot - 1];
}

unsigned short GlobalClass::FindInputWinId(short windowId) const
{
    // -1 marks a slot without a window: no window has that id.
    if (windowId < 0) return 0;
    for (unsigned short slot = 1; slot <= 24; slot++)
        if (inputWinSysId[slot - 1] == windowId) return slot;
    return 0;
}

namespace {

void writeTextPref(const char* key, const std::string& value)
{
    if (BASE_Upcalls().writeTextPref != nullptr) BASE_Upcalls().writeTextPref(key, value);
}

bool readTextPref(const char* key, std::string* value)
{
    return BASE_Upcalls().readTextPref != nullptr && BASE_Upcalls().readTextPref(key, value);
}

} // namespace

short GlobalClass::TextFontType(short font)
{
    textDefaults.font = font;
    std::string family = BASE_Upcalls().fontFamilyName != nullptr ? BASE_Upcalls().fontFamilyName(font) : std::string();
    if (family.size() > 64) family.resize(64);
    writeTextPref("TextFontType", family);
    return 1;
}

short GlobalClass::TextFontStyle(unsigned char style)
{
    textDefaults.style = style;
    writeTextPref("TextFontStyle", std::to_string(static_cast<int16_t>(style)));
    return 1;
}

short GlobalClass::TextFontHeight(double height, double scale)
{
    if (!(scale > 0.0)) scale = 1.0;
    textDefaults.height = static_cast<float>(height / scale);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", height / scale);
    writeTextPref("TextFontHeight", text);
    return 1;
}

short GlobalClass::TextFontHeight(float height, float scale)
{
    if (!(scale > 0.0f)) scale = 1.0f;
    textDefaults.height = height / scale;
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(textDefaults.height));
    writeTextPref("TextFontHeight", text);
    return 1;
}

void GlobalClass::RestoreTextFontSettings()
{
    const BaseUpcalls& up = BASE_Upcalls();
    std::string value;
    if (readTextPref("TextFontType", &value) && !value.empty()) {
        if (value.size() > 64) value.resize(64);
        textDefaults.font = up.fontOfFamily != nullptr ? up.fontOfFamily(value) : 0;
    } else {
        textDefaults.font = up.trueTypeFont != nullptr ? up.trueTypeFont() : 0;
    }
    textDefaults.style = 0;
    if (readTextPref("TextFontStyle", &value)) {
        char* end = nullptr;
        const long style = std::strtol(value.c_str(), &end, 10);
        if (end != value.c_str()) textDefaults.style = static_cast<unsigned char>(style & 0xFF);
    }
    double width = 0.0;
    double height = up.currentViewWidth != nullptr && up.currentViewWidth(&width) ? 0.05 * width : 1.0;
    if (readTextPref("TextFontHeight", &value)) {
        char* end = nullptr;
        const double stored = std::strtod(value.c_str(), &end);
        if (end != value.c_str() && std::isfinite(stored) && stored > 0.0) height = stored;
    }
    textDefaults.height = static_cast<float>(height);
}

short GlobalClass::FillColor(const RGB8& colour)
{
    if (colour == fillColor) return 0;
    fillColor = colour;
    if (BASE_Upcalls().refreshColorPalette != nullptr) BASE_Upcalls().refreshColorPalette(kFillColorPalette, colour);
    return 1;
}
