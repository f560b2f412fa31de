// Dialog screen dumps.
#include "ui/screen_dumps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_folders.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "host/port.h"
#include "host/windows.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "ui/dialog.h"
#include "ui/input_dialogs.h"
#include "ui/text_size_dialog.h"

namespace {

constexpr const char* kSection = "ScreenShots";
constexpr short kSettingsFolder = 2;
constexpr short kDialogsIniFile = 1;
constexpr short kBackupFolder = 6;

// The dialogs dumped, in order.
constexpr const char* kDumpList[] = {
    "qozAddMaterialToLibDlgC", "qozRenFileDlgC", "qozAdvBlendOptsDlgC", "qozAdvSkinOptsDlgC",
    "qozArrowSizeDlgC", "qozAttBomDlgC", "qozBOMOptsDlgC", "qozChangeLayerDlgC", "qozConstLineDlgC",
    "qozConvertDlgC", "qozCrossHatchDlgC", "qozCurvatureOptsDlgC", "qozDcmVcrDlgC", "qozDimensionStdDlgC",
    "qozConvertFilesDlgC",
    "qozPDFOptionsDlgC",
    "qozDistanceDeltasDlgC", "qozDraftAsstFiltersDlgC", "qozDrawSizeDlgC", "qozDrawWizDlgC", "qozEquationDlgC",
    "qozEyeDropperFiltersDlgC", "qozFontSizeDlgC", "qozGDTDlgC", "qozIGESResultsDlgC", "qozImportExportDlgC",
    "qozInputStrDlgC", "qozInputXYZDlgC", "qozInterferenceDlgDlgC", "qozLightSourcePropsDlgC",
    "qozLinearDupDlgC", "qozLinePatternDlgC", "qozMeshParamsDlgC", "qozPenStylesDlgC", "qozPerspectiveDistDlgC",
    "qozPolarDupDlgC", "qozQTMovOptsDlgC", "qozRenderOptionsDlgC", "qozSelectDimFontDlgC", "qozSelectFontDlgC",
    "qozSelectMaskDlgC", "qozShortCutMgrDlgC", "qozSplashDlgC", "qozStitchOptsDlgC", "qozSymManagerDlgC", "qozVerify3PtAngleDlgC",
    "qozVerifyAreaDlgC", "qozVerifyXYZDlgC", "qozViewPropsDlgC", "qozViewRotationDlgC", "qozWorkPlnDlgC",
};
// Also the size of the builder table: slot i there belongs to name i here, so entries can be moved
// or added without touching any index.
constexpr size_t kDumpCount = sizeof kDumpList / sizeof kDumpList[0];

// Sample values of this folder's dialogs; they outlive the dialogs built on them.
struct Samples {
    double height = 12;
    double x = 1, y = 2, z = 3;
    char name[33] = "Name";
};
Samples& samples()
{
    // Built on first use and kept until the program ends, which lets a dialog hold a pointer such
    // as the one to height.
    static Samples s;
    return s;
}

std::array<ScreenDumpBuilder, kDumpCount>& builders()
{
    static std::array<ScreenDumpBuilder, kDumpCount> table = [] {
        std::array<ScreenDumpBuilder, kDumpCount> t;
        // Finds the slot by name. The name has to be spelled exactly as in kDumpList, since a miss
        // yields slot 0.
        auto at = [&t](const char* name) -> ScreenDumpBuilder& {
            for (size_t i = 0; i < kDumpCount; ++i)
                if (std::strcmp(kDumpList[i], name) == 0)
                    return t[i];
            return t[0];
        };
        at("qozFontSizeDlgC") = [] { return std::make_unique<qozFontSizeDlgC>(&samples().height, nullptr, 0, 0); };
        at("qozInputStrDlgC") = [] {
            // The limit passed is 32 while the array holds 33, which leaves room for the
            // terminating null.
            return std::make_unique<qozInputStrDlgC>(nullptr, "Name", samples().name, 32, 0, 0);
        };
        at("qozInputXYZDlgC") = [] {
            Samples& s = samples();
            return std::make_unique<qozInputXYZDlgC>("Normal vector", s.x, s.y, s.z, 0, 0);
        };
        // Slots not filled here stay empty until DEV_RegisterScreenDumpDialog fills them; the dump
        // loop passes over empty ones.
        return t;
    }();
    return table;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Lowest byte first, whatever the byte order of the machine: 54 in 4 bytes becomes 54, 0, 0,
    // 0.
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A bottom-up 24-bit BMP of a port's pixels.
std::vector<uint8_t> bmpOf(const host::Port& port)
{
    const int w = port.width(), h = port.height();
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and takes 16, so
    // the loop below adds one zero.
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t imageSize = uint32_t(rowBytes) * uint32_t(h);
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. The
    // order and width of these fields are fixed by the format.
    putLE(out, 54 + imageSize, 4);
    putLE(out, 0, 4);
    putLE(out, 54, 4);
    putLE(out, 40, 4);
    putLE(out, uint32_t(w), 4);
    // A positive height tells readers that the bottom row comes first, which is why the rows are
    // written from h - 1 down to 0.
    putLE(out, uint32_t(h), 4);
    putLE(out, 1, 2);
    putLE(out, 24, 2);
    putLE(out, 0, 4);
    putLE(out, imageSize, 4);
    putLE(out, 2835, 4); // 72 dots per inch
    putLE(out, 2835, 4);
    putLE(out, 0, 4);
    putLE(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            // BMP stores blue, green, red, so the port's pixel is taken to hold blue in its lowest
            // byte. The top byte is dropped.
            const uint32_t p = port.pixel(x, y);
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p >> 16));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

// Writes the bytes to a temporary file beside the path and renames it over
// the path, so that a failed write leaves the old picture.
bool writeReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SYS_WriteBeside(path, "dump", SYS_NewFileMode(), [&](int fd, const std::string&) {
        // The sync is part of success: the data has to reach the disk before the new file takes
        // the old one's place.
        return SYS_WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    });
}

} // namespace

std::string DEV_ScreenDumpFolder()
{
    const std::string user = _GetUserDirectory();
    // An empty result means there is no user folder, and DEV_DoScreenDump then skips the dump.
    return user.empty() ? std::string() : _QueryFolderPath(kBackupFolder, user);
}

std::string DEV_ScreenDumpFileName(const char* section)
{
    std::string name = section ? section : "";
    // Replaces what could act as a path separator or upset a file system: "A/B:1" becomes
    // "A_B_1.bmp". The cast is needed because isalnum is undefined for negative char values. Two
    // sections that differ only in replaced characters share one file.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_')
            c = '_';
    if (name.empty())
        name = "Dialog";
    return name + ".bmp";
}

bool DEV_WriteWindowBmp(unsigned dialogHandle, const std::string& path)
{
    // Without a control record or a window there are no pixels to read, so nothing is written and
    // an older picture stays.
    ControlClass* record = SYS_ControlRecord(dialogHandle);
    if (!record || !record->window)
        return false;
    return writeReplacing(path, bmpOf(record->window->port()));
}

bool DEV_RegisterScreenDumpDialog(const char* className, ScreenDumpBuilder build)
{
    // Only listed names are accepted; a null or unknown name changes nothing and gives false.
    // Registering a name again replaces its builder, and the dump order stays that of the list.
    for (size_t i = 0; i < kDumpCount; ++i)
        if (className && std::strcmp(kDumpList[i], className) == 0) {
            builders()[i] = std::move(build);
            return true;
        }
    return false;
}

void DEV_DoScreenDump(qozDialog& dialog, short overwrite, short close)
{
    const std::string folder = DEV_ScreenDumpFolder();
    // No separator is added here, so the folder path has to end with its own.
    const std::string path = folder + DEV_ScreenDumpFileName(dialog.QueryIniSection());
    bool skip = folder.empty();
    if (!skip && !overwrite && fileExists(path)) {
        // Asked only when the picture exists and overwrite is 0. The setting comes from the
        // dialog's own ini file, and without an entry the old picture is kept.
        const IniFile ini(dialog.QueryIniFolderFile(nullptr, 0), false);
        skip = ini.GetBool(kSection, "SkipExisting", true);
    }
    if (!skip) {
        CheckPathExist(folder);
        // The order matters: Manage opens the dialog, the flush lets pending drawing finish, and
        // only then are the window's pixels copied.
        dialog.Manage();
        SYS_FlushDlgEvents(0);
        DEV_WriteWindowBmp(dialog.GetSysObj(), path);
    }
    if (close)
        dialog.Terminate(0);
}

void DEV_DoDlgScreenDumps()
{
    {
        // Off unless the ini file asks for it. The enclosing block ends this object's life before
        // the first dialog is built, so it is not held open while the dialogs use ini files
        // themselves.
        IniFile ini(FILE_BuildIniFile(kSettingsFolder, kDialogsIniFile), true);
        if (!ini.GetBool(kSection, "DoScreenShots", false))
            return;
        // The switch is cleared before the dumps start, so a run that breaks off halfway is not
        // repeated at the next start.
        if (ini.GetBool(kSection, "OneShot", true))
            ini.PutBool(kSection, "DoScreenShots", false);
    }
    for (const ScreenDumpBuilder& build : builders()) {
        if (!build)
            continue;
        // The dialog is destroyed at the end of each round, so one at a time exists. Existing
        // pictures are subject to SkipExisting, as overwrite is 0.
        std::unique_ptr<qozDialog> dialog = build();
        if (dialog)
            DEV_DoScreenDump(*dialog, 0, 1);
    }
}
