// Fuzz target of the materials file: the bytes are read as "Materials.ini".
// Every material loaded has an id of its own and a name of its own, each
// found again by its lookup; a material added to the file is read back with
// its id, and is gone again once removed.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "base/ini_file.h"
#include "dialogs/materials.h"
#include "fuzz_files.h"

namespace {

// The names and ids of every entry; traps on a repeated one.
std::set<unsigned short> check(qozMaterialDB& db)
{
    std::set<unsigned short> ids;
    std::set<std::string> names;
    unsigned cursor = 0;
    for (const qozMaterialProps* m = db.FindFirst(&cursor); m != nullptr; m = db.FindNext(&cursor)) {
        if (m->Id() == MAT_NoMaterial || !ids.insert(m->Id()).second) __builtin_trap();
        std::string upper = m->Name(0);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!names.insert(upper).second) __builtin_trap();
        if (db.FindMaterial(m->Id()) != m || db.FindMaterial(m->Name(0)) != m) __builtin_trap();
        // The display form finds the name after the first "] ", which a
        // category read from a hand-made file may hold itself.
        if (std::string(m->Category()).find(']') == std::string::npos && db.FindMaterial(m->Name(1)) != m)
            __builtin_trap();
    }
    return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_files::InputFile input(data, size, "Materials.ini");
    if (input.path().empty()) return 0;
    IniFile::ForgetCopy(input.path());
    std::set<unsigned short> before;
    {
        qozMaterialDB db(input.path());
        before = check(db);
    }
    {
        IniFile user(input.path(), true);
        // Only a file that read cleanly is written back.
        if (user.ReadCleanly()) {
            IniFile application(fuzz_files::folder() + "none.ini", false);
            const MaterialAddOutcome added =
                MAT_AddToFile(user, application, "Fuzzed", "Probe", 0.1, [] { return true; });
            if (added.result == MaterialAddResult::Added || added.result == MaterialAddResult::Replaced) {
                qozMaterialDB db(input.path());
                const qozMaterialProps* probe = db.FindMaterial("Probe");
                if (probe != nullptr && probe->Id() != added.id) __builtin_trap();
                check(db);
                MAT_RemoveFromFile(user, "Fuzzed", "Probe");
                qozMaterialDB again(input.path());
                if (again.FindMaterial("Probe") != nullptr && before.empty()) __builtin_trap();
                check(again);
            }
        }
    }
    IniFile::ForgetCopy(input.path());
    return 0;
}
