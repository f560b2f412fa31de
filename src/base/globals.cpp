// The process-wide interface state.
#include "base/globals.h"

#include <fcntl.h>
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

short GlobalClass::FillColor(const RGB8& colour)
{
    if (colour == fillColor) return 0;
    fillColor = colour;
    if (BASE_Upcalls().refreshColorPalette != nullptr) BASE_Upcalls().refreshColorPalette(kFillColorPalette, colour);
    return 1;
}
