// The exchange tests' world: the file commands' world (a drawing window
// with real undo, the shipped strings, scripted notes, questions and file
// dialogs) with a folder of the test's own for the dialogs ini file, the
// running edition, and recording readers and writers that the tests put
// under file types.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/edition.h"
#include "document/export_flavour.h"
#include "document/file_commands_fixture.h"
#include "document/file_types.h"
#include "document/open.h"
#include "entities/core/entity_list.h"
#include "exchange/file_filter.h"
#include "exchange/illustrator_filter.h"
#include "exchange/import_export_dialog.h"
#include "exchange/filter_catalogue.h"
#include "exchange/native_filters.h"
#include "host/controls.h"
#include "platform/controls.h"
#include "ui/control_pages.h"
#include "ui/list_controls.h"

namespace exchange_testing {

// What the recording readers and writers saw.
struct Record {
    std::vector<short> modes;
    std::vector<short> importFlags;   // IsImport during each read
    std::vector<int> selectedAtWrite; // selected live entities during each write
    std::vector<std::string> paths;
    bool fail = false;
    std::string bytes = "line 1\nline 2\n";
};
inline Record* gRecord = nullptr;

inline int selectedCount()
{
    int n = 0;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.selected != 0 && el->Data()->m_flags.deleted == 0) ++n;
    return n;
}

// The document's entities of the type that are not deleted, in its order.
template <class T>
std::vector<T*> liveOfType(unsigned char type)
{
    std::vector<T*> out;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data()->m_flags.type == type && el->Data()->m_flags.deleted == 0)
            out.push_back(static_cast<T*>(el->Data()));
    return out;
}

inline short recordingReader(FileNameSpec& spec, short mode)
{
    gRecord->modes.push_back(mode);
    gRecord->importFlags.push_back(IsImport);
    gRecord->paths.push_back(spec.FullName());
    return gRecord->fail ? 0 : 1;
}

inline short recordingWriter(const FileNameSpec& spec, short mode)
{
    gRecord->modes.push_back(mode);
    gRecord->selectedAtWrite.push_back(selectedCount());
    gRecord->paths.push_back(spec.FullName());
    if (gRecord->fail) return 0;
    filecmd_testing::writeBytes(spec.FullName(), gRecord->bytes);
    return 1;
}

class ExchangeTest : public filecmd_testing::FileCommandTest {
protected:
    void SetUp() override
    {
        FileCommandTest::SetUp();
        if (HasFatalFailure()) return;
        readersBefore = FILE_ReaderTypes();
        writersBefore = FILE_WriterTypes();
        BASE_SetEdition(qozEdition::Kestro);
        DLGC_ForgetIniPath();
        // The filters' own readers and writers start empty, whatever a test
        // that installed the program's left in place.
        EXCH_SarnixHooks() = SarnixHooks{};
        EXCH_IllustratorHooks() = IllustratorHooks{};
        gRecord = &record;
        IsImport = 0;
        FILECMD_Hooks().openDialog = [](FileNameSpec* spec) {
            if (filecmd_testing::gScript->saveAs.name.empty()) return false;
            *spec = filecmd_testing::gScript->saveAs;
            return true;
        };
    }
    void TearDown() override
    {
        for (short type : registered) {
            FILE_RegisterTypeReader(type, nullptr);
            FILE_RegisterTypeWriter(type, nullptr);
        }
        // What an install of the program's hooks registered goes too, so
        // that the tests after this one list only their own types.
        auto known = [](const std::vector<short>& types, short t) {
            return std::find(types.begin(), types.end(), t) != types.end();
        };
        for (short type : FILE_ReaderTypes())
            if (!known(readersBefore, type)) FILE_RegisterTypeReader(type, nullptr);
        for (short type : FILE_WriterTypes())
            if (!known(writersBefore, type)) FILE_RegisterTypeWriter(type, nullptr);
        EXCH_SarnixHooks() = SarnixHooks{};
        EXCH_IllustratorHooks() = IllustratorHooks{};
        FILE_SetExportFlavor(kCurrentFlavour);
        IsImport = 0;
        gRecord = nullptr;
        DLGC_ForgetIniPath();
        BASE_SetEdition(qozEdition::Kestro);
        FileCommandTest::TearDown();
    }
    // Recording readers and writers for the types.
    std::vector<short> readersBefore, writersBefore;
    void useType(short type, bool reader = true, bool writer = true)
    {
        if (reader) FILE_RegisterTypeReader(type, recordingReader);
        if (writer) FILE_RegisterTypeWriter(type, recordingWriter);
        registered.push_back(type);
    }
    // The dialog's start, a choice in one of its lists, a push of OK.
    static void start(qozImportExportDlgC& dialog)
    {
        qozEvent init(EVT_DLG_INIT, 0);
        dialog.DispatchEvent(qozImportExportDlgC::kDialogId, init);
    }
    static qozListControl* list(qozImportExportDlgC& dialog, unsigned id)
    {
        return static_cast<qozListControl*>(dialog.FindControl(id));
    }
    static void choose(qozImportExportDlgC& dialog, unsigned listId, const char* tag)
    {
        qozListControl* l = list(dialog, listId);
        ASSERT_NE(l, nullptr);
        unsigned index = 0;
        ASSERT_NE(l->GetItem(tag, &index), 0) << "no item " << tag;
        l->SetCurItem(index);
        qozEvent changed(EVT_LIST_SELCHANGE, 0);
        dialog.DispatchEvent(listId, changed);
    }
    // The dialog started with the format of the tag chosen: its filter.
    template <class Filter>
    static Filter* openFormat(qozImportExportDlgC& dialog, const char* tag)
    {
        start(dialog);
        choose(dialog, qozImportExportDlgC::kFormatsList, tag);
        return dynamic_cast<Filter*>(dialog.CurrentFilter());
    }
    static void press(qozImportExportDlgC& dialog, unsigned id)
    {
        qozEvent hit(EVT_PUSHBTN_HIT, 0);
        dialog.DispatchEvent(id, hit);
    }
    static std::vector<std::string> items(qozImportExportDlgC& dialog, unsigned listId)
    {
        std::vector<std::string> out;
        qozListControl* l = list(dialog, listId);
        unsigned n = 0;
        l->GetItemCount(&n);
        char text[40];
        for (unsigned i = 0; i < n; ++i)
            if (l->GetItem(i, text, sizeof text) != 0) out.push_back(text);
        return out;
    }
    // The names in the test's folder (the ini folders left out).
    std::vector<std::string> filesIn(const std::filesystem::path& dir) const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file()) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // An entity of the type, named, selected or not.
    static EntData* add(EntType type, const char* name, bool selected)
    {
        auto* e = new entity_testing::TestEntity(type, 1);
        if (name != nullptr) e->SetName(name);
        thelist->Insert(e);
        e->m_flags.SetSelected(selected ? 1 : 0);
        return e;
    }

    // Every type of the catalogue read and written, so that every filter
    // is listed in both directions.
    void useEveryCatalogueType()
    {
        for (const FilterRow& row : EXCH_FilterCatalogue())
            if (std::find(registered.begin(), registered.end(), row.fileType) == registered.end())
                useType(row.fileType);
    }
    // Whether the platform draws the control: it is visible and so is every
    // frame and tab page holding it.
    static bool drawn(const qozControl* c)
    {
        const ControlClass* rec = SYS_ControlRecord(c->GetSysObj());
        return rec != nullptr && rec->control != nullptr && rec->dialog != nullptr &&
               rec->dialog->controls != nullptr && rec->dialog->controls->shown(*rec->control);
    }
    // The controls of the tab control's pages that are not drawn as their
    // page shows them: on the current page, those the dialog shows and the
    // platform does not draw; on the other pages, any that is drawn.
    static std::string misdrawn(qozTabPgMgrControl& tabs)
    {
        std::string out;
        qozCtlPageMgr& pages = tabs.PageMgr();
        for (long p = 0; p < pages.PageCount(); ++p) {
            const qozCtlPage* page = pages.PageAt(p);
            const bool current = page == pages.GetCurrentPage();
            for (long i = 0; i < page->ControlCount(); ++i) {
                const qozControl* c = page->ControlAt(i);
                const bool wanted = current && c->IsVisible() != 0;
                if (wanted != drawn(c))
                    out += std::string(page->GetTagLine()) + ": control " + std::to_string(c->GetId()) +
                           (wanted ? " shown but not drawn; " : " drawn on a hidden page; ");
            }
        }
        return out;
    }

    Record record;
    std::vector<short> registered;
};

}  // namespace exchange_testing
