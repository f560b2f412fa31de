// The fixture of the input dialogs' tests: the framework's in-memory screen
// with a home of the test's own (so "drDialogs.ini" starts empty), the
// strings file the program ships, a fresh snap engine and selection, a
// small document (entity list, layers, colour table), and doubles of the
// menu check marks and the message box. The user's actions reach a dialog
// as the platform reports them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "input/pick_object_dialog.h"
#include "input/select_mask_dialog.h"
#include "input/selection.h"
#include "input/snap_dialogs.h"
#include "input/snap_engine.h"
#include "platform/controls.h"
#include "ui/list_controls.h"
#include "ui/standard_controls.h"
#include "ui/ui_fixture.h"

namespace dlg_testing {

// An object of a chosen type that counts its regenerations.
class DlgTestEntity : public EntData {
public:
    // A null name leaves the entity as EntData made it, because SetName is then not called.
    explicit DlgTestEntity(EntType type, const char* name = nullptr)
    {
        m_flags.SetType(type);
        if (name)
            SetName(name);
    }
    // Rebuilds nothing and reports 1, so a test can read from regens how many times the code asked
    // for a regeneration.
    short Regen() override
    {
        ++regens;
        return 1;
    }
    // Records the mode instead of drawing, in call order, so draws.back() is the latest request.
    void DrawAllWindows(short mode) override { draws.push_back(mode); }
    int regens = 0;
    std::vector<short> draws;
};

// Swaps the program's global pointers for fresh objects in SetUp and puts the old ones back in
// TearDown. A global added to one of the two needs its counterpart in the other, or it will point
// at a destroyed object in the next test.
class DlgTest : public kestro_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(shipped.LoadFile(KESTRO_SHIPPED_STRINGS)) << KESTRO_SHIPPED_STRINGS;
        savedStrings = SS;
        SS = &shipped;
        savedCursor = SmartCursor;
        SmartCursor = new SCData;
        savedSelect = gSelect;
        savedOneSelect = oneSelect;
        gSelect = new SelectClass;
        // Taken from the new selection's own candidate block, so it has to be set after gSelect
        // and is of no use once gSelect is deleted.
        oneSelect = gSelect->candidateBlock;
        savedList = thelist;
        savedLayers = layerlist;
        savedColours = rgbTable;
        list = std::make_unique<EntListClass>();
        layers = std::make_unique<LayerClass>(1);
        colours = std::make_unique<RGBTableClass>();
        thelist = list.get();
        layerlist = layers.get();
        rgbTable = colours.get();
        savedLayerHooks = LAYER_Hooks();
        // Emptied after saving, so no layer hook installed earlier answers during a test.
        LAYER_Hooks() = LayerHooks{};
        // Saved before SNAPDLG_InstallHooks runs, so TearDown brings back the state from before
        // the install.
        savedSelectHooks = SELECT_Hooks();
        SNAPDLG_InstallHooks();
        self = this;
        // The hooks are lambdas without captures and reach the running test through the static
        // self, which is why self is set just before them. The map keeps the last state given for
        // a menu and item pair.
        DLGC_Hooks().checkMenuItem = [](unsigned menu, unsigned item, bool on) { self->checks[{menu, item}] = on; };
        // Answers 1 at once, so no test waits for a user. A null text is stored as an empty
        // string, which keeps messages.size() equal to the number of boxes shown.
        DLGC_Hooks().messageBox = [](const char* text, const char*, short) -> short {
            self->messages.push_back(text ? text : "");
            return 1;
        };
    }
    void TearDown() override
    {
        // The dialog calls come first, while the test's strings, selection, lists and hooks are
        // still in place for them to use.
        DLG_SnapFilters(0);
        DLG_SnapSettingsFilters(0);
        DLG_SelectMask(nullptr);
        SNAP_Hooks() = SnapHooks{};
        LAYER_Hooks() = savedLayerHooks;
        SELECT_Hooks() = savedSelectHooks;
        // The entity list goes before the layers and the colour table, so entities destroyed with
        // it still find both alive.
        list.reset();
        layers.reset();
        colours.reset();
        thelist = savedList;
        layerlist = savedLayers;
        rgbTable = savedColours;
        // oneSelect came from this object, so the two pointers are put back together.
        delete gSelect;
        gSelect = savedSelect;
        oneSelect = savedOneSelect;
        delete SmartCursor;
        SmartCursor = savedCursor;
        SS = savedStrings;
        self = nullptr;
        UiTest::TearDown();
    }

    // An object of the document (the list owns it).
    DlgTestEntity* add(EntType type, uint16_t layer = 0, RGB8 colour = RGB8{0, 0, 0}, const char* name = nullptr)
    {
        auto* e = new DlgTestEntity(type, name);
        e->SetLayerId(layer);
        e->Color(colour);
        // The returned pointer stays good until TearDown resets the list, unless the code under
        // test removes the entity earlier; a test must not delete it.
        thelist->Insert(e);
        return e;
    }

    // A click on a check box: the box changes, then the dialog hears of it.
    static void clickBox(qozDialog& d, unsigned id)
    {
        // The cast is unchecked: the id has to be that of a check box, not just of an existing
        // control.
        auto* box = static_cast<qozCheckBtnControl*>(d.FindControl(id));
        ASSERT_NE(box, nullptr) << "no box " << id;
        // The state is flipped before the event goes out, so a handler that reads the box sees the
        // new value. A checked box goes to 0 and an unchecked one to 1.
        box->SetChecked(box->IsChecked() ? 0 : 1);
        qozEventCheckBtn hit(EVT_CHECKBTN_HIT, box);
        d.SysDispatchEvent(&d, id, hit);
    }
    static void push(qozDialog& d, unsigned id)
    {
        qozControl* button = d.FindControl(id);
        ASSERT_NE(button, nullptr) << "no button " << id;
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, button);
        // The event goes straight to the dialog rather than through the event queue, so its effect
        // can be tested on the next line.
        d.SysDispatchEvent(&d, id, hit);
    }
    static void type(qozDialog& d, unsigned id, const std::string& text)
    {
        qozControl* edit = d.FindControl(id);
        ASSERT_NE(edit, nullptr) << "no field " << id;
        // Replaces the whole text and then sends a single change event, however long the text is;
        // a handler does not see the intermediate strings of real typing.
        SYS_SetText(edit->GetSysObj(), text.c_str());
        qozEventEdit change(EVT_EDIT_TEXTCHANGE, edit);
        d.SysDispatchEvent(&d, id, change);
    }
    static std::string text(const qozDialog& d, unsigned id)
    {
        // Starts empty, so a control that supplies no text reads as "". The buffer limits what can
        // be compared to 511 characters.
        char buffer[512] = "";
        d.GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
    static bool isChecked(const qozDialog& d, unsigned id)
    {
        auto* box = static_cast<qozCheckBtnControl*>(d.FindControl(id));
        // A missing box also reads as unchecked, so an expected false does not prove that the box
        // exists.
        return box && box->IsChecked();
    }
    static bool isEnabled(const qozDialog& d, unsigned id)
    {
        qozControl* c = d.FindControl(id);
        // Asks the platform's control record rather than the dialog's own object. A break anywhere
        // in the chain from control to record counts as disabled.
        ControlClass* rec = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
        return rec && rec->control && rec->control->enabled;
    }
    // The rows of a list and which are selected.
    static std::vector<std::string> rows(const qozDialog& d, unsigned id)
    {
        std::vector<std::string> out;
        auto* l = static_cast<qozListControl*>(d.FindControl(id));
        unsigned n = 0;
        // A missing list and a failed count both give an empty vector, the same as a list without
        // rows.
        if (!l || !l->GetItemCount(&n))
            return out;
        for (unsigned i = 0; i < n; ++i) {
            char t[256] = "";
            l->GetItem(i, t, sizeof t);
            out.push_back(t);
        }
        return out;
    }
    static std::vector<bool> selectedRows(const qozDialog& d, unsigned id)
    {
        // Has one entry per row in the order of rows(), so the same index in both results means
        // the same row.
        std::vector<bool> out;
        auto* l = static_cast<qozListControl*>(d.FindControl(id));
        unsigned n = 0;
        if (!l || !l->GetItemCount(&n))
            return out;
        for (unsigned i = 0; i < n; ++i) {
            // Reset for each row, so a query that sets nothing counts as not selected instead of
            // repeating the previous row's answer.
            short on = 0;
            l->ItemIsSelected(i, &on);
            out.push_back(on != 0);
        }
        return out;
    }
    bool checked(unsigned item) const
    {
        // Looks under the window menu alone; an item whose mark was never set reads as false, like
        // one that was cleared.
        auto it = checks.find({kWindowMenuId, item});
        return it != checks.end() && it->second;
    }
    bool iniBool(const char* section, const char* key, bool fallback) const
    {
        // Opened anew on each call, so the answer does not come from an object kept since before a
        // dialog wrote its settings.
        IniFile ini(DLGC_DialogsIniPath(), false);
        return ini.GetBool(section, key, fallback);
    }
    void putIniBool(const char* section, const char* key, bool value)
    {
        IniFile ini(DLGC_DialogsIniPath(), true);
        ini.PutBool(section, key, value);
    }

    std::map<std::pair<unsigned, unsigned>, bool> checks;
    std::vector<std::string> messages;
    std::unique_ptr<EntListClass> list;
    std::unique_ptr<LayerClass> layers;
    std::unique_ptr<RGBTableClass> colours;

private:
    // One pointer for the whole class, so one fixture can be active at a time.
    static inline DlgTest* self = nullptr;
    // SS points at this member during a test, so it has to outlive the dialogs that read strings.
    InternationalString shipped;
    InternationalString* savedStrings = nullptr;
    SCData* savedCursor = nullptr;
    SelectClass* savedSelect = nullptr;
    SelectInfoStruct* savedOneSelect = nullptr;
    EntListClass* savedList = nullptr;
    LayerClass* savedLayers = nullptr;
    RGBTableClass* savedColours = nullptr;
    LayerHooks savedLayerHooks;
    SelectHooks savedSelectHooks;
};

} // namespace dlg_testing
