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
    const char* png = nullptr;
    double seconds = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0)
            png = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[++i]);
    }
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("feature_tree_demo", screen, strings, 800, 330, "Kestro Feature Tree"))
        return 1;
    DLGC_Hooks().saveDialogPositions = [] { return false; };
    PICTRES_InstallHooks();
    rtiMgr.PushRuntimeFlavor(rtiKestro);
    rgbTable = new RGBTableClass();
    EntListClass doc;
    thelist = &doc;
    LayerClass layers(1);
    layerlist = &layers;
    SelectClass selection;
    gSelect = &selection;
    globals->curWindowId = 0;

    SolidClass* block = feature(doc, nullptr, 120, "Block");
    SolidClass* fillet = feature(doc, block, 235, "Fillet");
    SolidClass* hole = feature(doc, fillet, 212, "Hole");
    SolidClass* boss = feature(doc, hole, 215, "Boss");
    SolidClass* shell = feature(doc, boss, 230, "Shell");
    boss->data.featureState = 1;
    shell->data.featureState = 3;
    SOLIDU_GetHistoryContainer(block, 1)->SetName("Bracket");

    DLG_DesExplorer(1, qozDesignExplorerDlgC::kObjectsPageId);
    selection.SelectOne(shell, 0, 1, 0);
    _pDEObjectsPg->Update(0);
    if (qozDEObjsTreeItem* row = _pDEObjectsPg->RowsOf(fillet).empty() ? nullptr : _pDEObjectsPg->RowsOf(fillet).front())
        _pDEObjectsPg->GetTree()->SetCurSelect(row);
    _pDEObjectsPg->GetTree()->InvalidateRect(1);

    int result = 0;
    host::EventQueue& events = screen.events();
    const uint32_t start = host::ticks();
    // A few events first, so that the dialog and its tree are drawn.
    do {
        short ex = 0, ey = 0, button = 0, window = 0;
        char key = 0;
        SYS_GetEvent(&ex, &ey, &key, &button, &window, 0);
    } while (!events.quitRequested() && ((host::ticks() - start) < 10 || (host::ticks() - start) / 60.0 < seconds));
    screen.present();
    if (png != nullptr)
        result = screen.writePng(png) ? 0 : 1;
    DLG_DesExplorer(0, 0);
    selection.DeSelect(0);
    gSelect = nullptr;
    doc.FreeList(1);
    thelist = nullptr;
    layerlist = nullptr;
    SS = nullptr;
    return result;
}
