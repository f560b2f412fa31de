// The user styles in the pen styles file "PenStyles.ini", section "Styles".
#include "entities/core/pen_styles.h"

#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/string_utils.h"

namespace {

// The settings folder, which holds the colour, pen style and pattern files.
constexpr short kSettingsFolder = 2;
constexpr short kPenStylesFileId = 14;
constexpr const char* kSection = "Styles";

// Numbers the entries of one style: key("color", 3) gives "color3". Reading and writing both build
// their keys here and must use the same stems.
std::string key(const char* stem, long i) { return stem + std::to_string(i); }

}  // namespace

// Appends the file's styles to those the manager already holds; nothing is cleared first, so a
// second call would read the same entries again.
void StyleMgr::ReadAllStyles()
{
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPenStylesFileId);
    if (path.empty()) return;
    const IniFile file(path, false);
    // A missing count reads as 0, and the loop then adds nothing.
    const unsigned short count = file.GetUINT16(kSection, "numberofuserstyles", 0);
    // Entries count from 1. Reading also stops once the manager holds STYLE_MaxId styles, even if
    // the file lists more, because style ids are passed around as unsigned char.
    for (long i = 1; i <= count && Qty() < STYLE_MaxId; ++i) {
        std::string name(1001, '\0');
        file.GetStr(kSection, key("name", i).c_str(), "", name.data(), 1001);
        auto style = std::make_unique<classStyle>(name.c_str());
        unsigned char r = 0, g = 0, b = 0;
        // If no colour can be read, the style keeps the one classStyle gave it.
        if (file.GetRGB(kSection, key("color", i).c_str(), &r, &g, &b)) style->colour = RGB8{r, g, b};
        style->weight = file.GetSFLOAT(kSection, key("weight", i).c_str(), 0.0f);
        style->scale = file.GetSFLOAT(kSection, key("scale", i).c_str(), 0.0f);
        style->pattern = static_cast<unsigned char>(file.GetUINT16(kSection, key("pattern", i).c_str(), 0));
        style->arrowStart = static_cast<unsigned char>(file.GetUINT16(kSection, key("arrowStart", i).c_str(), 0));
        style->arrowEnd = static_cast<unsigned char>(file.GetUINT16(kSection, key("arrowEnd", i).c_str(), 0));
        style->arrowLength = file.GetSFLOAT(kSection, key("arrowLength", i).c_str(), 0.0f);
        style->arrowWidth = file.GetSFLOAT(kSection, key("arrowWidth", i).c_str(), 0.0f);
        style->isStatic = 0;
        // Ownership passes to the manager here, so style must not be used afterwards.
        append(std::move(style));
    }
}

void StyleMgr::WriteAllStyles()
{
    const std::string path = FILE_BuildIniFile(kSettingsFolder, kPenStylesFileId);
    if (path.empty()) return;
    IniFile file(path, true);
    // The section is emptied first; otherwise, going from 5 styles to 3, the keys numbered 4 and 5
    // would stay in the file.
    file.PurgeSection(kSection);
    const long users = Qty_User();
    file.PutUINT16(kSection, "numberofuserstyles", static_cast<unsigned short>(users));
    for (long i = 1; i <= users; ++i) {
        // Relies on the user styles following the static ones without gaps: with 10 static and 3
        // user styles, ids 11 to 13 are written as entries 1 to 3. The file thus does not depend
        // on the number of static styles.
        const classStyle& s = *GetStyle(static_cast<unsigned char>(Qty_Static() + i));
        file.PutStr(kSection, key("name", i).c_str(), s.name);
        file.PutRGB(kSection, key("color", i).c_str(), s.colour.red, s.colour.green, s.colour.blue);
        file.PutSFLOAT(kSection, key("weight", i).c_str(), s.weight);
        file.PutSFLOAT(kSection, key("scale", i).c_str(), s.scale);
        file.PutUINT16(kSection, key("pattern", i).c_str(), s.pattern);
        file.PutUINT16(kSection, key("arrowStart", i).c_str(), s.arrowStart);
        file.PutUINT16(kSection, key("arrowEnd", i).c_str(), s.arrowEnd);
        file.PutSFLOAT(kSection, key("arrowLength", i).c_str(), s.arrowLength);
        file.PutSFLOAT(kSection, key("arrowWidth", i).c_str(), s.arrowWidth);
    }
}
