// The ground of the objects tree's tests: the solid dialogs' document,
// undo and kernel with the program's edition, a layer list, the selection
// table, the explorer shown on its objects page, and makers of parts
// (a box and features that keep its body, or real fillets and unions made
// through the kernel), curves and surfaces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/globals.h"
#include "dialogs/feature_commands.h"
#include "dialogs/feature_tree.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/feature_history.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid_regen.h"
#include "entities/surfaces/free_surface.h"
#include "input/selection.h"
#include "solid_dialog_fixture.h"
#include "tree_labels.h"

namespace feature_tree_testing {

// A feature kind no regenerator knows: regenerating it keeps its body.
inline constexpr unsigned char kStandIn = 199;

class FeatureTreeTest : public kestro_test::SolidDialogTest {
protected:
    void SetUp() override
    {
        SolidDialogTest::SetUp();
        rtiMgr.PushRuntimeFlavor(qozRTIKestro());
        layers = std::make_unique<LayerClass>(1);
        layerlist = layers.get();
        savedSelect = gSelect;
        gSelect = &selection;
        globals->curWindowId = 0;
        globals->featureTreeUpdates = 1;
        for (int i = 0; i < SOLID_RegeneratorCount; ++i)
            regenerators[i] = SOLID_Regenerators()[i];
        entHooks = ENT_Hooks();
        ENT_Hooks().featuresFromSelection = [](short mode) { FEAT_SetFromSelections(mode); };
        layerHooks = LAYER_Hooks();
        LAYER_Hooks().entEditUpdate = [](short) { ++editUpdates(); };
        editUpdates() = 0;
        failing() = nullptr;
        kept() = nullptr;
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kObjectsPageId);
        ASSERT_NE(_pDEObjectsPg, nullptr);
    }
    void TearDown() override
    {
        DLG_DesExplorer(0, 0);
        selection.DeSelect(0);
        for (int i = 0; i < SOLID_RegeneratorCount; ++i)
            SOLID_Regenerators()[i] = regenerators[i];
        LAYER_Hooks() = layerHooks;
        ENT_Hooks() = entHooks;
        gSelect = savedSelect;
        SolidDialogTest::TearDown();
        layerlist = nullptr;
        layers.reset();
        while (!rtiMgr.Empty())
            rtiMgr.PopRuntimeFlavor();
    }

    static int& editUpdates()
    {
        static int n = 0;
        return n;
    }
    static SolidClass*& failing()
    {
        static SolidClass* s = nullptr;
        return s;
    }
    // Regenerating `s` fails from now on.
    static void failRegenOf(SolidClass* s)
    {
        failing() = s;
        installStandIns();
    }
    // The features' regenerator, answering first for the failing and kept solids.
    static void installStandIns()
    {
        featureRegenerator() = SOLID_Regenerators()[2].regenerate == standIn ? featureRegenerator()
                                                                             : SOLID_Regenerators()[2].regenerate;
        SOLID_Regenerators()[2].regenerate = standIn;
    }
    static short standIn(SolidClass* solid)
    {
        if (solid == failing())
            return 0;
        if (solid == kept())
            return 1;
        return featureRegenerator() != nullptr ? featureRegenerator()(solid) : -1;
    }
    static SolidRegenerator& featureRegenerator()
    {
        static SolidRegenerator r = nullptr;
        return r;
    }
    // Regenerating `s` keeps the body it has (a feature whose real
    // regeneration would need more than the test gives it).
    static void keepBodyOf(SolidClass* s)
    {
        kept() = s;
        installStandIns();
    }
    static SolidClass*& kept()
    {
        static SolidClass* s = nullptr;
        return s;
    }
    qozDEObjectsCtlPgC& page() { return *_pDEObjectsPg; }
    qozTreeControl& tree() { return *page().GetTree(); }

    // A solid of a sub-type carrying a copy of another's body, named.
    SolidClass* withBodyOf(unsigned char sub, const SolidClass* from, const char* name)
    {
        auto* s = new SolidClass();
        s->m_flags.SetSubType(sub);
        s->SetName(name);
        GEI_CopyEntity(from, s, 0);
        s->SetEdgeFaceIds(0);
        doc.Insert(s);
        return s;
    }
    static void history(EntData* parent, EntData* child)
    {
        LINK_AddPCLink(parent, child, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    }
    // A part: a box "F1" and n - 1 stand-in features "F2" ... with its
    // body, its container named `part`; earlier solids hidden.
    std::vector<SolidClass*> part(int n, const char* partName = "Part", Pt3D at = Pt3D(0, 0, 0))
    {
        std::vector<SolidClass*> out{block(at, 2, 2, 2)};
        out.front()->SetName("F1");
        for (int i = 1; i < n; ++i) {
            const std::string name = "F" + std::to_string(i + 1);
            out.push_back(withBodyOf(kStandIn, out.front(), name.c_str()));
            history(out[i - 1], out[i]);
            out[i - 1]->SetOwnerKind(1);
        }
        SOLIDU_GetHistoryContainer(out.front(), 1)->SetName(partName);
        return out;
    }
    // A fillet of radius r on the box's edge from a to b, after the box.
    SolidClass* fillet(SolidClass* box, Pt3D a, Pt3D b, double r = 0.25)
    {
        auto* f = new BlendSolidClass();
        f->m_flags.SetSubType(235);
        f->SetName("Fillet");
        f->SetEdgeProperties(edgeFromTo(box, a, b), -1, -1, r, 0);
        f->data.values[0] = r;
        f->data.options[3] = 22; // a constant radius over the whole edge
        doc.Insert(f);
        LINK_AddPCLink(box, f, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
        EXPECT_GT(f->Regen(), 0);
        f->SetEdgeFaceIds(0);
        box->SetOwnerKind(1);
        return f;
    }
    static long edgeFromTo(SolidClass* s, Pt3D start, Pt3D end)
    {
        for (long id : s->data.edgeIds) {
            Pt3D a, b, ta, tb;
            long type = 0;
            double length = 0;
            if (!GEI_EdgeProperties(s, id, &type, &a, &b, &ta, &tb, &length, nullptr))
                continue;
            if (((a - start).length() < 1e-6 && (b - end).length() < 1e-6) ||
                ((a - end).length() < 1e-6 && (b - start).length() < 1e-6))
                return id;
        }
        return -1;
    }
    LineClass* line(Pt3D a, Pt3D b, const char* name)
    {
        auto* l = new LineClass(a, b);
        l->SetName(name);
        doc.Insert(l);
        return l;
    }
    PointClass* point(Pt3D p, const char* name)
    {
        auto* e = new PointClass(p);
        e->SetName(name);
        doc.Insert(e);
        return e;
    }
    // Selects the objects as a click would, telling the tree.
    void select(std::vector<EntData*> objects)
    {
        selection.DeSelect(0);
        ENTSEL_NotifySelect(1);
        for (EntData* e : objects)
            selection.SelectOne(e, 0, 1, 0);
        ENTSEL_NotifySelect(2);
    }
    // The rows' labels in pre-order, open or not ("-" per level).
    std::vector<std::string> rows() { return kestro_test::treeLabels(tree().TreeCtrlData()); }
    qozDEObjsTreeItem* rowOf(const EntData* e)
    {
        std::vector<qozDEObjsTreeItem*> found = page().RowsOf(e);
        return found.empty() ? nullptr : found.front();
    }
    static double volume(const SolidClass* s)
    {
        double v = -1;
        if (s == nullptr || !GEI_ClosedVolume(s, &v))
            v = -1;
        return v;
    }
    static long faceCount(SolidClass* s) { return long(SOLIDU_FaceIdsOf(s).size()); }
    long undoCount() const { return undoList.UndoCount(); }

    std::unique_ptr<LayerClass> layers;
    SelectClass selection;
    SelectClass* savedSelect = nullptr;
    SolidRegeneratorRow regenerators[SOLID_RegeneratorCount];
    EntHooks entHooks;
    LayerHooks layerHooks;
};

} // namespace feature_tree_testing
