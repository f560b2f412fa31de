// The fixture of the light tools' tests: the curve tools' fixture (windows,
// a document, the shipped strings, undo, a scripted pointer) with lights,
// solids, surfaces and meshes installed, the light palette built, and the
// notes that come up answered and kept.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "base/prefs.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_stream.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"
#include "input/selection.h"
#include "input/snap_engine.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "render/light.h"
#include "tools/curves/curve_tool_fixture.h"
#include "tools/render/light_tools.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace lighttools_testing {

// The notes that came up (their texts), each closed with OK at the pump's
// next tick.
struct Note {
    std::string text;
};
inline std::vector<Note>& notes()
{
    static std::vector<Note> shown;
    return shown;
}
// What the scripted user does with any other modal dialog, once, when it
// first comes up.
inline std::function<void(qozDialog&)>& dialogScript()
{
    static std::function<void(qozDialog&)> script;
    return script;
}
inline std::set<qozDialog*>& dialogsSeen()
{
    static std::set<qozDialog*> seen;
    return seen;
}
inline void closeNotes()
{
    qozDialog* box = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (box == nullptr) return;
    if (dynamic_cast<qozMessageBoxDlgC*>(box) == nullptr) {
        if (dialogsSeen().insert(box).second && dialogScript()) dialogScript()(*box);
        return;
    }
    if (auto* message = dynamic_cast<qozMessageBoxDlgC*>(box)) {
        char text[512] = {};
        message->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
        notes().push_back({text});
        message->Terminate(1);
    }
}

class LightToolsTest : public linetool_testing::LineToolBase {
  protected:
    void SetUp() override
    {
        LineToolBase::SetUp();
        m_ent = ENT_Hooks();
        m_prefsSaved = prefs;
        m_prefs = std::make_unique<UserPrefs>();
        prefs = m_prefs.get();
        SELECT_InstallHooks();
        SURF_InstallHooks();
        MESH_InstallHooks();
        SOLIDS_InstallHooks();
        LIGHT_InstallKind();
        // The program's edition, with associativity unless a test takes it.
        m_pushed = rtiMgr.PushRuntimeFlavor(qozRTIKestro()) != 0;
        rtiMgr.SetAssoc(1);
        // Points land where they are clicked.
        if (SmartCursor != nullptr) SmartCursor->EnableSnaps(0, 0);
        gLightCreateSolid = 0;
        notes().clear();
        dialogScript() = nullptr;
        dialogsSeen().clear();
        SYS_SetTickHook(closeNotes);
        LIGHTUIO_Init(1);
    }
    void TearDown() override
    {
        SYS_SetTickHook(nullptr);
        notes().clear();
        dialogScript() = nullptr;
        dialogsSeen().clear();
        LIGHTUIO_Forget();
        gLightCreateSolid = 0;
        if (m_pushed) rtiMgr.PopRuntimeFlavor();
        LineToolBase::TearDown();
        prefs = m_prefsSaved;
        ENT_Hooks() = m_ent;
        ENT_RegisterKind(ENT_LIGHT, nullptr);
    }

    void choose(short item) { POPUP_SetCurOption(kLightPaletteId, item); }
    void runTool(short item)
    {
        choose(item);
        run(LIGHTUIO_Toolbar);
    }

    std::vector<LightClass*> lights() const
    {
        std::vector<LightClass*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == ENT_LIGHT) out.push_back(static_cast<LightClass*>(e));
        return out;
    }
    std::vector<EntData*> live(unsigned char type) const
    {
        std::vector<EntData*> out;
        for (EntData* e : entities())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }
    LineClass* addLine(const Pt3D& a, const Pt3D& b)
    {
        auto* line = new LineClass(a, b);
        doc.entities->Insert(line);
        line->Regen();
        return line;
    }
    static std::vector<std::string> noteTexts()
    {
        std::vector<std::string> out;
        for (const Note& n : notes())
            out.push_back(n.text);
        return out;
    }

    EntHooks m_ent;
    UserPrefs* m_prefsSaved = nullptr;
    std::unique_ptr<UserPrefs> m_prefs;
    bool m_pushed = false;
};

} // namespace lighttools_testing
