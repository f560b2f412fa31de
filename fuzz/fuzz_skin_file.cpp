// Fuzz target of skin files: the bytes become the skin file "F.ini" of the
// installation, the preferences start with "F" as the chosen skin, every
// kind's record and flag is read, and the store is cleaned up. Each run
// ends in a skin or in "None", never a crash, a leak or a sanitizer report,
// and no bitmap name it keeps leaves the skin's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/prefs.h"
#include "base/prefs_skins.h"

namespace {

namespace fs = std::filesystem;

const fs::path& home()
{
    static const fs::path path = [] {
        static char name[] = "/tmp/kestro-fuzz-skin-XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        setenv("HOME", name, 1);
        setenv("XDG_DATA_HOME", name, 1);
        setenv("XDG_CONFIG_HOME", name, 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(name, ignored);
        });
        fs::create_directories(fs::path(name) / "app/Environ/Skins");
        SYS_SetAppPath((fs::path(name) / "app").string());
        return fs::path(name);
    }();
    return path;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    IniFile::ForgetCopy(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& root = home();
    writeFile((root / "app/Environ/Skins/F.ini").string(),
              std::string_view(reinterpret_cast<const char*>(data), size));
    writeFile(PREFS_UserFilePath(), "[Skins]\nSkinName=F\n");
    PREFS_Init();
    const qozSkinPrefsGroup& skins = *prefs->skinGroup;
    for (SKIN_TYPE kind = 0; kind < kSkinKinds; ++kind) {
        const SkinParameters p = skins.GetSkinTypeParameters(kind);
        if (p.bitmapFile.find('/') != std::string::npos || p.bitmapFile.find("..") != std::string::npos)
            std::abort();
        (void)skins.IsSkinEnabled(kind);
    }
    (void)skins.IsSkinEnabled(kSkinToolbarColourQuery);
    PREFS_CleanUp();
    return 0;
}
