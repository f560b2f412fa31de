// Shows the design explorer's Feature Tree tab for a part of five features
// (a block, a fillet, a hole, a suppressed boss and a shell that failed),
// its fillet row selected.
//   feature_tree_demo [--png file] [--seconds n]
// --png writes the composed screen; --seconds keeps the explorer up that
// long (for a screenshot from outside).
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "dialogs/design_explorer.h"
#include "dialogs/feature_tree.h"
#include "entities/core/colour_table.h"
#include "entities/core/entity_list.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"
#include "input/selection.h"
#include "host/clock.h"
#include "host/events.h"
#include "support/demo_start.h"
#include "dialogs/demo/dialog_demo_document.h"
#include "ui/picture_resources.h"

namespace {

SolidClass* feature(EntListClass& doc, SolidClass* after, unsigned char sub, const char* name)
{
    auto* s = new SolidClass();
    s->m_flags.SetSubType(sub);
    s->SetName(name);
    doc.Insert(s);
    if (after != nullptr) {
        LINK_AddPCLink(after, s, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
        after->SetOwnerKind(1);
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const demo::DialogDemoOptions options = demo::dialogDemoOptions(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("feature_tree_demo", screen, strings, 800, 330, "Kestro Feature Tree"))
        return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    PICTRES_InstallHooks();
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    demo::DialogDemoDocument world;

    SolidClass* block = feature(world.doc, nullptr, 120, "Block");
    SolidClass* fillet = feature(world.doc, block, 235, "Fillet");
    SolidClass* hole = feature(world.doc, fillet, 212, "Hole");
    SolidClass* boss = feature(world.doc, hole, 215, "Boss");
    SolidClass* shell = feature(world.doc, boss, 230, "Shell");
    boss->data.featureState = 1;
    shell->data.featureState = 3;
    SOLIDU_GetHistoryContainer(block, 1)->SetName("Bracket");

    DLG_DesExplorer(1, qozDesignExplorerDlgC::kObjectsPageId);
    world.selection.SelectOne(shell, 0, 1, 0);
    _pDEObjectsPg->Update(0);
    if (qozDEObjsTreeItem* row = _pDEObjectsPg->RowsOf(fillet).empty() ? nullptr : _pDEObjectsPg->RowsOf(fillet).front())
        _pDEObjectsPg->GetTree()->SetCurSelect(row);
    _pDEObjectsPg->GetTree()->InvalidateRect(1);

    // A few events first, so that the dialog and its tree are drawn.
    const int result = demo::pumpAndShoot(screen, options.seconds, options.png);
    DLG_DesExplorer(0, 0);
    world.close();
    SS = nullptr;
    return result;
}
