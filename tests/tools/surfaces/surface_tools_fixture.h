// The fixture of the surface tools' tests: the curve tools' fixture
// (windows, a document, the shipped strings, undo, the QuickBar, the tools
// palette) with the surfaces and solids installed, the surface palettes
// built as the start-up builds them, the remembered values at their inch
// start, the instructions and messages of the prompt line caught.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/prefs.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/plane_surface.h"
#include "entities/surfaces/surface_install.h"
#include "input/selection.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/surfaces/mesh_tools.h"
#include "tools/surfaces/primitive_tools.h"
#include "tools/surfaces/surface_palettes.h"
#include "tools/surfaces/surface_tool_values.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace surftools_testing {

struct PromptLine {
    short kind;
    std::string text;
};
inline std::vector<PromptLine>& promptLines()
{
    static std::vector<PromptLine> lines;
    return lines;
}

// What the scripted user does with each modal dialog that comes up (seen at
// the pump's next tick), and how many came up.
struct DialogWatch {
    std::function<void(qozDialog&)> onDialog;
    std::set<qozDialog*> seen;
    int count = 0;
};
inline DialogWatch& dialogWatch()
{
    static DialogWatch watch;
    return watch;
}
inline void watchDialogs()
{
    DialogWatch& w = dialogWatch();
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr || w.seen.count(dialog) != 0) return;
    w.seen.insert(dialog);
    ++w.count;
    if (w.onDialog) w.onDialog(*dialog);
}

class SurfaceToolsTest : public linetool_testing::LineToolBase {
protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        m_ent = ENT_Hooks();
        m_facets = RND_FacetHooks();
        SELECT_InstallHooks();
        SURF_InstallHooks();
        MESH_InstallHooks();
        SOLIDS_InstallHooks();
        m_savedPrefs = prefs;
        m_prefs = std::make_unique<UserPrefs>();
        prefs = m_prefs.get();
        SURF_ResetToolValues();
        SURFPRIM_ForgetLastObject();
        MESH_ResetToolState();
        promptLines().clear();
        m_savedPrompt = DLGC_Hooks().promptMessage;
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            promptLines().push_back({kind, text != nullptr ? text : ""});
        };
        SURF_MenuCreate();
        dialogWatch() = DialogWatch{};
        SYS_SetTickHook(watchDialogs);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        dialogWatch() = DialogWatch{};
        DLGC_Hooks().promptMessage = m_savedPrompt;
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
        SURF_ResetToolValues();
        SURFPRIM_ForgetLastObject();
        MESH_ResetToolState();
        prefs = m_savedPrefs;
        LineToolBase::TearDown();
        SURF_ForgetMenus();
        ENT_Hooks() = m_ent;
        RND_FacetHooks() = m_facets;
    }

    // The live entities of a type (and sub-kind when given), in order.
    std::vector<EntData*> live(unsigned char type, int subKind = -1) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == type && (subKind < 0 || e->m_flags.subType == subKind)) out.push_back(e);
        return out;
    }
    std::vector<SurfClass*> planes() const
    {
        std::vector<SurfClass*> out;
        for (EntData* e : live(ENT_SURFACE, PSURF_PLANE)) out.push_back(static_cast<SurfClass*>(e));
        return out;
    }
    std::vector<std::string> instructions() const
    {
        std::vector<std::string> out;
        for (const PromptLine& l : promptLines())
            if (l.kind == 1) out.push_back(l.text);
        return out;
    }
    // Fetches every scripted event, as a tool's wait would.
    void pumpScript()
    {
        while (!script.empty()) {
            short x = 0, y = 0, button = 0, window = 0;
            char key = 0;
            SYS_GetEvent(&x, &y, &key, &button, &window, 0);
        }
    }
    static void push(qozDialog& d, unsigned id)
    {
        qozEventPushBtn hit(EVT_PUSHBTN_HIT, d.FindControl(id));
        d.SysDispatchEvent(&d, id, hit);
    }
    static void typeInto(qozDialog& d, unsigned id, const char* text)
    {
        if (qozControl* edit = d.FindControl(id)) SYS_SetText(edit->GetSysObj(), text);
    }
    static std::string textOf(const qozDialog& d, unsigned id)
    {
        char buffer[64] = "";
        d.GetControlText(id, buffer, sizeof buffer);
        return buffer;
    }
    // The Option key's state word as the event pump keeps it.
    static void optionState(long state) { globals->keyState[GlobalClass::optionKeyState] = static_cast<int32_t>(state); }

    EntHooks m_ent;
    FacetDrawHooks m_facets;
    UserPrefs* m_savedPrefs = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
    void (*m_savedPrompt)(short, short, const char*) = nullptr;
};

} // namespace surftools_testing
