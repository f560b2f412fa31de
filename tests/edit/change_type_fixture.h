// The fixture of the Change Type tests: the duplicate dialogs' fixture (the
// dialogs answered by scripted steps, the settings file in the test's own
// home) with the solids' and meshes' kinds, the stick font, message boxes
// answered yes or no and their texts kept, the prompt line's instruction
// kept, and builders of the small documents the conversions work on.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/text.h"
#include "annotation/text_outlines.h"
#include "annotation/text_style.h"
#include "edit/convert_curves.h"
#include "edit/convert_dialog.h"
#include "edit/convert_solids.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_install.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/surface_install.h"

#include "duplicate_fixture.h"

namespace convert_testing {

using namespace dup_testing;

// What the message boxes answer, and what they said.
struct Boxes {
    short answer = 1;
    std::vector<std::string> texts;
};
inline Boxes& boxes()
{
    static Boxes b;
    return b;
}
// The instructions the command put on the prompt line.
inline std::vector<std::string>& prompts()
{
    static std::vector<std::string> p;
    return p;
}

// One step on the dialog that is up: a message box is read and answered as
// told, any other dialog plays the script.
inline void playConvertStep()
{
    qozDialog* top = topDialog();
    if (top == nullptr) return;
    if (dynamic_cast<qozMessageBoxDlgC*>(top) != nullptr) {
        char text[512] = {};
        top->GetControlText(qozMessageBoxDlgC::kTextId, text, sizeof text - 1);
        boxes().texts.push_back(text);
        top->Terminate(boxes().answer);
        return;
    }
    playStep();
}

class ChangeTypeTest : public DuplicateTest {
protected:
    void SetUp() override
    {
        DuplicateTest::SetUp();
        makersSaved = KERNEL_EntityMakers();
        fieldsSaved = KERNEL_FeatureFields();
        upcallsSaved = KERNEL_EntityUpcalls();
        SURF_InstallHooks();
        MESH_InstallHooks();
        SOLIDS_InstallHooks();
        boxes() = Boxes{};
        prompts().clear();
        SYS_SetTickHook(playConvertStep);
        savedPrompt = DLGC_Hooks().promptMessage;
        DLGC_Hooks().promptMessage = [](short kind, short, const char* text) {
            if (kind == 1) prompts().push_back(text != nullptr ? text : "");
        };
        ASSERT_TRUE(TEXT_LoadStickFont(std::string(KESTRO_RESOURCES) + "/plotter.txt"));
        fUseConstLayer = 0;
        bApplyValuesToAll = 0;
    }
    void TearDown() override
    {
        if (gSelect != nullptr) gSelect->DeSelect(0);
        DLGC_Hooks().promptMessage = savedPrompt;
        KERNEL_EntityMakers() = makersSaved;
        KERNEL_FeatureFields() = fieldsSaved;
        KERNEL_EntityUpcalls() = upcallsSaved;
        fUseConstLayer = 0;
        bApplyValuesToAll = 0;
        DuplicateTest::TearDown();
    }

    // The steps played on the dialogs that come up next, message boxes
    // answered by boxes().
    void answerConvert(std::vector<Step> steps)
    {
        const size_t n = steps.size() + 8;
        dlgScript().steps = std::move(steps);
        dlgScript().next = 0;
        dlgScript().current = nullptr;
        for (size_t i = 0; i < n; ++i) then(playConvertStep);
    }

    CircleClass* circle(const Pt3D& centre, double radius)
    {
        return add(new CircleClass(centre, Pt3D(0, 0, 1), Pt3D(1, 0, 0), radius, 0, 360));
    }
    LineClass* line(std::vector<Pt3D> pts, unsigned char subKind = 0)
    {
        auto* l = new LineClass(pts.data(), static_cast<long>(pts.size()));
        if (subKind != 0) l->m_flags.SetSubType(subKind);
        return add(l);
    }
    BlockClass* box(const Pt3D& at = Pt3D(0, 0, 0), double size = 10)
    {
        auto* b = new BlockClass(at, size, size, size);
        EXPECT_NE(b->Regen(), 0) << "the box is built through the bridge";
        thelist->Insert(b);
        return b;
    }
    // A mesh of the facets (three or four corners each, the fourth -1 for a
    // triangle) over the points.
    MeshClass* mesh(const std::vector<Pt3D>& pts, const std::vector<std::array<int, 4>>& facets)
    {
        std::vector<DPt3D> v;
        for (const Pt3D& p : pts) v.push_back(DPt3D{float(p.x), float(p.y), float(p.z)});
        std::vector<FacetStruct> f;
        for (const auto& c : facets) {
            FacetStruct s{};
            for (int k = 0; k < 4; ++k) {
                s.vIndex[k] = c[k];
                s.nIndex[k] = -1;
            }
            f.push_back(s);
        }
        const DPt3D up{0, 0, 1};
        auto* m = new MeshClass(f.data(), static_cast<long>(f.size()), v.data(), static_cast<long>(v.size()), &up, 1);
        thelist->Insert(m);
        return m;
    }
    TextClass* stickText(const char* s)
    {
        auto* t = new TextClass(Pt3D(0, 0, 0));
        t->SetTextType(TEXT_StickFont);
        t->SetKind(TEXT_KindPlane);
        t->SetHeight(1, 1);
        t->SetText(s);
        return add(t);
    }

    // Live entities of a type.
    long countOf(EntType type) const
    {
        long n = 0;
        for (EntData* e : live())
            if (e->m_flags.type == type) ++n;
        return n;
    }
    std::vector<EntData*> liveOf(EntType type) const
    {
        std::vector<EntData*> out;
        for (EntData* e : live())
            if (e->m_flags.type == type) out.push_back(e);
        return out;
    }

    // Runs a choice of a kind on the sources as one undo command, and checks
    // that undo gives back the document as it was and redo the result.
    long runUndoable(const char* what, int32_t kind, unsigned radio, const ConvertSources& sources, short del)
    {
        const ConvertChoice* choice = CONVERT_Choice(kind, radio);
        EXPECT_NE(choice, nullptr) << what;
        if (choice == nullptr) return 0;
        const auto before = snapshot();
        const long depth = undoList.UndoCount();
        long converted = 0;
        EXPECT_TRUE(CONVERT_Run(*choice, sources, del, &converted)) << what;
        const auto after = snapshot();
        if (undoList.UndoCount() == depth) return converted;  // nothing changed: nothing to undo
        EXPECT_EQ(undoList.UndoCount(), depth + 1) << what << ": one undo command";
        UNDO_UndoCmd(0);
        expectSame(snapshot(), before, what);
        UNDO_RedoCmd(0);
        expectSame(snapshot(), after, what);
        return converted;
    }

    KernelEntityMakers makersSaved;
    KernelFeatureFields fieldsSaved;
    KernelEntityUpcalls upcallsSaved;
    void (*savedPrompt)(short, short, const char*) = nullptr;
};

} // namespace convert_testing
