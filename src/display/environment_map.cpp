// The environment map's picture and its document record: a plain colour,
// one of the ten stripe bitmaps, or an image of the environment-map folder.
// Names come from documents and ini files, so a name is used only when it
// is a plain name that the folder lists.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "display/render_options.h"
#include "ui/skin_cache.h"

namespace {

constexpr const char* kSource = "display/environment_map";
constexpr short kEnvMapFolder = 29;
constexpr long kNameLimit = 64;  // the record's name: up to 63 characters
constexpr int kStripeSize = 64;  // a stripe picture made when its bitmap is missing

// The places the folder may be in, the user's copy first.
std::vector<std::string> folderPlaces()
{
    std::vector<std::string> places;
    const std::string user = _GetUserDirectory();
    if (!user.empty()) places.push_back(_QueryFolderPath(kEnvMapFolder, user));
    const std::string install = _QueryAppFolderPath(kEnvMapFolder);
    if (!install.empty()) places.push_back(install);
    return places;
}

bool loadImage(const std::string& path, EnvMapPicture& out)
{
    _BitmapImage image;
    if (path.empty() || !SKIN_Cache().Load_BitmapImage(path.c_str(), image) || !image.HasPixels()) return false;
    out.width = image.width;
    out.height = image.height;
    out.pixels = std::move(image.pixels);
    return true;
}

// Stripes across a square picture: one dark band in four rows (or columns),
// its width by the thickness level.
EnvMapPicture makeStripes(int thickness, int orientation)
{
    EnvMapPicture p;
    p.width = p.height = kStripeSize;
    p.pixels.resize(static_cast<size_t>(kStripeSize) * kStripeSize);
    const int period = kStripeSize / 8;
    const int dark = 1 + thickness;  // of period 8: 1 to 5
    for (int y = 0; y < kStripeSize; ++y)
        for (int x = 0; x < kStripeSize; ++x) {
            const int along = orientation == 0 ? x : y;
            const bool isDark = along % period < dark;
            p.pixels[static_cast<size_t>(y) * kStripeSize + x] = isDark ? 0x141414u : 0xF0F0F0u;
        }
    return p;
}

void stripes(EnvMap& map)
{
    const std::string name = RND_ZebraFileName(map.thickness, map.stripeOrientation);
    if (name.empty()) return;
    if (!loadImage(RND_EnvMapPath(name), map.picture)) map.picture = makeStripes(map.thickness, map.stripeOrientation);
}

}  // namespace

std::vector<std::string> RND_EnvMapFiles()
{
    std::vector<std::string> names;
    for (const std::string& place : folderPlaces()) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            const std::string name = it->path().filename().string();
            if (RND_IsPlainEnvMapName(name) && name[0] != '.') names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string RND_EnvMapPath(const std::string& name)
{
    if (!RND_IsPlainEnvMapName(name)) return std::string();
    for (const std::string& place : folderPlaces()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::path(place) / name;
        if (std::filesystem::is_regular_file(path, error)) return path.string();
    }
    return std::string();
}

std::string RND_ZebraFileName(int thickness, int orientation)
{
    static const char* const kWords[] = {"Thinest", "Thin", "Medium", "Thick", "Thickest"};
    if (thickness < 0 || thickness > 4 || orientation < 0 || orientation > 1) return std::string();
    return std::string("Zebra") + kWords[thickness] + (orientation == 0 ? "V" : "H") + ".bmp";
}

void EnvMap::FileSettingsToProgramSettings()
{
    picture = EnvMapPicture{};
    switch (shaderType) {
    case 1:
        picture.width = picture.height = 1;
        picture.pixels.assign(1, red | (uint32_t(green) << 8) | (uint32_t(blue) << 16));
        return;
    case 2:
        stripes(*this);
        return;
    case 0:
        if (fileName.empty()) return;
        if (RND_EnvMapPath(fileName).empty()) {
            if (!RND_IsPlainEnvMapName(fileName)) {
                MSGLOG_AddErrorMsg(("Environment map name refused: " + fileName).c_str(), kSource, __LINE__);
            } else {
                MSGLOG_AddErrorMsg(("Environment map not found: " + fileName).c_str(), kSource, __LINE__);
            }
            // The default stripes, with settings that say so.
            shaderType = 2;
            fileName = ISTR_Text(1877);
            fileIndex = 0;
            stripes(*this);
            return;
        }
        if (!loadImage(RND_EnvMapPath(fileName), picture)) {
            MSGLOG_AddErrorMsg(("Environment map not loaded: " + fileName).c_str(), kSource, __LINE__);
            picture = EnvMapPicture{};
        }
        return;
    default:
        return;
    }
}

void EnvMap::WriteEM(FileStream file, char mode) const
{
    if (file == nullptr || mode == 0) return;
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_int(file, mode, shaderType);
    FILEIO_write_int(file, mode, attributeNum);
    FILEIO_write_int(file, mode, thickness);
    FILEIO_write_int(file, mode, stripeOrientation);
    FILEIO_write_char(file, mode, static_cast<char>(red));
    FILEIO_write_char(file, mode, static_cast<char>(green));
    FILEIO_write_char(file, mode, static_cast<char>(blue));
    FILEIO_write_int(file, mode, colorIndex);
    FILEIO_write_int(file, mode, fileIndex);
    FILEIO_write_string(file, mode, fileName.substr(0, kNameLimit - 1));
    FILEIO_write_bool(file, mode, useObjectColor);
}

short EnvMap::ReadEM(FileStream file, char mode)
{
    if (file == nullptr || mode == 0) return 0;
    FILEIO_read_short(file, mode);
    shaderType = FILEIO_read_int(file, mode);
    attributeNum = FILEIO_read_int(file, mode);
    thickness = FILEIO_read_int(file, mode);
    stripeOrientation = FILEIO_read_int(file, mode);
    red = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    green = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    blue = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    colorIndex = FILEIO_read_int(file, mode);
    fileIndex = FILEIO_read_int(file, mode);
    // A longer name is no plain name: the picture step refuses it.
    fileName = FILEIO_read_string(file, mode);
    useObjectColor = FILEIO_read_bool(file, mode);
    // Values out of their ranges take the defaults, so the dialog and the
    // picture agree.
    if (shaderType < 0 || shaderType > 2) shaderType = 2;
    if (thickness < 0 || thickness > 4) thickness = 2;
    if (stripeOrientation < 0 || stripeOrientation > 1) stripeOrientation = 1;
    if (attributeNum < 0 || attributeNum > 1) attributeNum = 0;
    if (fileIndex < 0) fileIndex = 0;
    if (colorIndex < 0) colorIndex = 0;
    FileSettingsToProgramSettings();
    return 1;
}
