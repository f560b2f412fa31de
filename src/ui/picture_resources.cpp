// Picture resources read from PNG files of the installation, kept by number.
#include "ui/picture_resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "base/file_system.h"
#include "host/picture.h"
#include "platform/draw_hooks.h"

namespace {

// Pictures are small interface images: anything larger is not one of ours.
constexpr int kMaxSide = 1024;
constexpr long long kMaxPixels = 1024LL * 1024LL;

// Owns the handles it maps. PICTRES_Picture hands out borrowed ones, so clear() ends the life of
// each handle given out before.
struct Holder {
    // Null entries remember numbers that have no file.
    std::map<short, PicHandle> pictures;
    ~Holder() { clear(); }
    void clear()
    {
        for (auto& [id, picture] : pictures)
            Q2D_KillPicture(picture);
        pictures.clear();
    }
};

Holder& holder()
{
    // Built on the first call and destroyed at process exit, when the destructor releases the
    // pictures still held.
    static Holder h;
    return h;
}

PicHandle load(short id)
{
    std::ifstream in(PICTRES_FileOf(id), std::ios::binary);
    if (!in)
        return nullptr;
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!host::decodePng(data.data(), data.size(), kMaxSide, kMaxPixels, rgba, width, height))
        return nullptr;
    // The decoded pixels are four bytes each with no padding, so a row is width * 4 bytes.
    return Q2D_NewPicHandle(host::Picture::fromImage(rgba.data(), width, height, width * 4));
}

PictureData* pictureResource(short id) { return PICTRES_Picture(id); }

} // namespace

std::string PICTRES_FileOf(short id)
{
    // The folder is joined as it is and has to end with its separator: id 9100 gives the folder
    // followed by "Pictures/9100.png".
    return std::string(SYS_QueryInstallFolder(nullptr, 0)) + "Pictures/" + std::to_string(id) + ".png";
}

PicHandle PICTRES_Picture(short id)
{
    if (id <= 0)
        return nullptr;
    auto& pictures = holder().pictures;
    const auto found = pictures.find(id);
    // The test is for the key, not for a non-null handle. A number whose load failed is therefore
    // not read again until PICTRES_Forget, even if its file appears meanwhile.
    if (found != pictures.end())
        return found->second;
    PicHandle picture = load(id);
    pictures.emplace(id, picture);
    return picture;
}

void PICTRES_Forget() { holder().clear(); }

void PICTRES_InstallHooks() { PLATFORM_DrawHooks().pictureResource = pictureResource; }
