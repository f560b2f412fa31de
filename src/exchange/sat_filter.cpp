// The SAT filter.
#include "exchange/sat_filter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/memory_handles.h"
#include "display/view.h"
#include "document/file_commands.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_utils.h"
#include "exchange/io_files_dialog.h"
#include "kernel/kernel.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"

namespace {

// Reads SAT files into the document and writes the document as SAT text of a chosen version,
// leaving the format itself to the GEI calls. Import wraps SAT_Read, which repairs the solids a
// file has added; Export hands the option flag and versionIndex to SAT_Write. versionIndex is a
// row of kVersions, or a value outside it for the kernel's own version, and the settings file and
// SAT_VersionOfIndex share that meaning. In the dialog it changes only on OK.
constexpr unsigned kGroupText = 5611;
constexpr unsigned kNothingWrittenText = 6505;
constexpr unsigned kNotWrittenText = 6506;
constexpr unsigned kTitleText = 6507;
constexpr const char* kVersionKey = "FlavorExport";

struct VersionRow {
    const char* item;
    unsigned major, minor;
};
// The position of a row is what the settings file keeps, so inserting or moving rows would change
// the version an earlier setting stands for. Index 11 is 10.0; 15, one past the last row, means
// the kernel's own version.
constexpr VersionRow kVersions[] = {{"1.5", 1, 5},  {"1.6", 1, 6},  {"1.7", 1, 7},   {"2.0", 2, 0},   {"2.1", 2, 1},
                                    {"3.0", 3, 0},  {"4.0", 4, 0},  {"5.0", 5, 0},   {"6.0", 6, 0},   {"7.0", 7, 0},
                                    {"8.0", 8, 0},  {"10.0", 10, 0}, {"11.0", 11, 0}, {"12.0", 12, 0}, {"16.0", 16, 0}};
constexpr int32_t kVersionCount = static_cast<int32_t>(sizeof kVersions / sizeof kVersions[0]);

// The whole text as the file at the path: written beside it under a unique
// name and put in its place only when complete, so that a failed write leaves
// an earlier file of the name as it was (a link at the name is replaced,
// never followed); false when any step fails.
bool writeFile(const std::string& path, const char* data, size_t size)
{
    return SYS_WriteBeside(path, "sat", SYS_NewFileMode(),
                           [&](int fd, const std::string&) { return SYS_WriteAll(fd, data, size); });
}

}  // namespace

void SAT_VersionOfIndex(int32_t index, unsigned& major, unsigned& minor)
{
    if (index >= 0 && index < kVersionCount) {
        major = kVersions[index].major;
        minor = kVersions[index].minor;
        return;
    }
    GEI_GetGEVersion(&major, &minor);
}

void RepairForeignSAT(EntData* last)
{
    if (thelist == nullptr) return;
    // A null last starts the walk at the first entity, which suits a list that was empty before. A
    // last that is not found in the list leaves nothing to repair; otherwise the walk starts right
    // behind it.
    EntListElement* el = last != nullptr ? thelist->Find(last) : nullptr;
    el = el != nullptr ? el->Next() : (last == nullptr ? thelist->GetFirst() : nullptr);
    for (; el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr || e->m_flags.type != ENT_SOLID) continue;
        double tolerance = 0;
        GEI_FixBadEdges(e, tolerance);
    }
}

qozSATFilterC::qozSATFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kSatType, tagLine, "sat", 1, 1, 1), page(page)
{
}

short qozSATFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (import != 0 || !showsOptions()) return 0;
    if (versionList == nullptr) {
        versionGroup = new qozGroupControl(owner, kVersionGroup, 0, ISTR_Text(kGroupText).c_str(), {152, 30, EXCH_OptionRight(2), 70});
        page->AddControl(versionGroup, 0);
        versionList = new qozDropDownControl(owner, kVersionList, 0, {157, 45, EXCH_OptionRight(6), 65});
        page->AddControl(versionList, 0);
        for (const VersionRow& row : kVersions) versionList->AddItem(row.item);
        RestoreSettings();
    }
    // An index outside the rows cannot be shown, so the default row is selected instead;
    // versionIndex keeps its value until OK reads the list.
    versionList->SetCurItem(static_cast<unsigned>(versionIndex >= 0 && versionIndex < kVersionCount ? versionIndex
                                                                                                    : kDefaultVersion));
    versionGroup->Show(1);
    versionList->Show(1);
    return 1;
}

short qozSATFilterC::Deactivate()
{
    if (activatedForImport == 0 && versionList != nullptr) {
        versionGroup->Show(0);
        versionList->Show(0);
    }
    return owner != nullptr ? 1 : 0;
}

void qozSATFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (activatedForImport != 0 || versionList == nullptr) return;
    unsigned index = 0;
    // The list is asked only on OK, and a failed query leaves the earlier versionIndex.
    if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT && versionList->GetCurItem(&index) != 0)
        versionIndex = static_cast<int32_t>(index);
}

void qozSATFilterC::SaveSettings()
{
    if (owner == nullptr || activatedForImport != 0) return;
    IniFile ini(iniPath(), true);
    ini.PutUINT32(settingsSection, kVersionKey, static_cast<unsigned>(versionIndex));
}

void qozSATFilterC::RestoreSettings()
{
    if (owner == nullptr || activatedForImport != 0) return;
    IniFile ini(iniPath(), false);
    // Read as unsigned, so that a negative index, saved as a huge number, also falls past the
    // list: 11 comes back as 11, while 15 and 4294967295 both come back as 15.
    const unsigned stored = ini.GetUINT32(settingsSection, kVersionKey, static_cast<unsigned>(kDefaultVersion));
    // Values past the list stand for the kernel's own version.
    versionIndex = stored < static_cast<unsigned>(kVersionCount) ? static_cast<int32_t>(stored) : kVersionCount;
}

short qozSATFilterC::Import(FileNameSpec* file)
{
    FileNameSpec spec;
    if (!EXCH_FileToImport(file, spec, kSatType)) return 0;
    qozFilterImport into(optionFlag, spec.name);
    if (!into.Ready()) return 0;
    SYS_CompactMem();
    const short read = SAT_Read(spec);
    // 25 is the command the picture filter calls kZoomExtents; it is issued after a failed read as
    // well.
    if (curview != nullptr) curview->Change(25);
    SYS_CompactMem();
    // Finish also runs after a failed read and learns of it from its second argument.
    into.Finish(false, read != 0);
    return read;
}

// SAT_Write tests the mode for 3 only, so 2 leads to set 4.
short qozSATFilterC::Export(FileNameSpec& file) { return SAT_Write(file, optionFlag != 0 ? 3 : 2, versionIndex); }

short SAT_Read(FileNameSpec& spec)
{
    if (thelist == nullptr) return 0;
    // Taken before the read, since it marks where the new entities begin: with 12 in the list and
    // 3 appended, the repair starts at the 13th. The repair runs whatever the read returned.
    EntData* last = thelist->Count() > 0 ? thelist->GetLastData() : nullptr;
    const short read = GEI_ReadSAT(spec, nullptr, 1, nullptr, 0);
    RepairForeignSAT(last);
    return read;
}

short SAT_Write(const FileNameSpec& spec, short mode, int32_t versionIndex)
{
    unsigned major = 0, minor = 0;
    SAT_VersionOfIndex(versionIndex, major, minor);
    // A version the writer cannot write is refused with its message before
    // any file is made.
    if (GEI_SetSATVersion(major, minor) == 0) return 0;
    const long count = ENTU_Counts(-1, nullptr);
    const short set = mode == 3 ? 3 : 4;
    // The text is made in memory first: the file is made only when there is
    // something to write.
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&text, &size);
    if (memory == nullptr) return 0;
    const short written = GEI_WriteSAT(memory, 1, 1, set, major, minor, 2 * count, 0, 1, 1, 0);
    // open_memstream brings text and size up to date only on a flush or close, so the stream has
    // to be closed before either is looked at.
    std::fclose(memory);
    short result = 0;
    if (written == 0 || size == 0) {
        filecmd::note(ISTR_Text(kNothingWrittenText), ISTR_Text(kTitleText));
    } else if (!writeFile(spec.FullName(), text, size)) {
        filecmd::note(ISTR_Text(kNotWrittenText), ISTR_Text(kTitleText));
    } else {
        result = 1;
    }
    // The buffer made by open_memstream is the caller's to free, on the failing paths as well.
    std::free(text);
    return result;
}
