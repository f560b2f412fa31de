// Fuzz target of skin files: the bytes become the skin file "F.ini" of the
// installation, the preferences start with "F" as the chosen skin, every
// kind's record and flag is read, and the store is cleaned up. Each run
// ends in a skin or in "None", never a crash, a leak or a sanitizer report,
// and no bitmap name it keeps leaves the skin's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/prefs.h"
#include "base/prefs_skins.h"
#include "fuzz_files.h"

using fuzz_files::writeFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& root = fuzz_files::privateHome("Environ/Skins");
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
