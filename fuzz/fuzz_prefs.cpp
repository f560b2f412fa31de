// Fuzz target of the preferences store: the bytes, split at their first
// NUL-NUL pair (or halfway), become the user's and the factory preferences
// file; the store is started over them (a damaged user file is set aside),
// every group is saved with every key, and the store is cleaned up. Each run
// ends in values or a clean refusal, never a crash, a leak or a sanitizer
// report, and the user file then written reads cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/prefs.h"
#include "fuzz_files.h"

using fuzz_files::writeFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)fuzz_files::privateHome("Environ");
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find(std::string_view("\0\0", 2));
    const size_t skip = cut == std::string_view::npos ? 0 : 2;
    if (cut == std::string_view::npos) cut = size / 2;
    const std::string user = PREFS_UserFilePath();
    writeFile(user, all.substr(0, cut));
    writeFile(user + PREFS_DamagedSuffix, "");
    writeFile(PREFS_FactoryFilePath(), all.substr(cut + skip));
    PREFS_Init();
    for (long i = 0; i < prefs->GroupCount(); ++i) {
        qozPrefsGroup* group = prefs->GroupAt(i);
        group->forceSave = 1;
        group->SaveSettings();
        group->forceSave = 0;
    }
    prefs->WritePrefs();
    std::string error;
    if (PREFS_WriteUserFile(&error)) {
        IniFile::ForgetCopy(user);
        const IniFile again(user, false);
        if (!again.ReadCleanly()) std::abort();
    }
    PREFS_CleanUp();
    return 0;
}
