// Shows the two options dialogs of the solid and surface tools as a user
// meets them: the advanced skin options with the draft angles on, the same
// dialog for a skin with guide curves, and the stitch options with a
// remembered gap too large to type (OK greyed once it is edited).
//   solid_dialogs_demo [--png file] [--seconds n]
// --png writes the composed screen once the stitch dialog is up; --seconds
// keeps the screen up that long (for a screenshot from outside).
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "entities/surfaces/advanced_skin_dialog.h"
#include "platform/dialog_routing.h"
#include "platform/event_pump.h"
#include "support/demo_start.h"
#include "tools/solids/stitch_options_dialog.h"

namespace {

demo::DialogShot g_shot;

void onTick()
{
    auto* dialog = dynamic_cast<qozStitchOptsDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    if (g_shot.tick()) {
        SYS_SetTickHook(nullptr);
        dialog->Terminate(0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_shot.parse(argc, argv);
    host::Screen screen;
    InternationalString strings;
    if (!demo::start("solid_dialogs_demo", screen, strings, 760, 420, "Kestro solid tool options")) return 1;
    g_shot.screen = &screen;
    DLGC_Hooks().saveDialogPositions = [] { return false; };

    qozAdvSkinOptsDlgC skin(0, 0, 0);
    skin.m_UseDraft = 1;
    skin.m_DraftStart = 12.7;
    skin.m_DraftEnd = -3;
    skin.m_SkinPerp = 1;
    skin.Manage();
    skin.Move(qozPoint{20, 60}, 1);
    qozAdvSkinOptsDlgC guided(1, 0, 0);
    guided.Manage();
    guided.Move(qozPoint{260, 60}, 1);

    g_shot.begin();
    SYS_SetTickHook(onTick);
    {
        qozStitchOptsDlgC stitch(0, QOZ_DLG_MODAL);
        stitch.SetMaxStitchGapSize(2.5);
        stitch.SetMaxHealGapSize(0.1);
        stitch.SetUseTolerantEdges(1);
        stitch.SetVolumeCheck(1);
        stitch.Move(qozPoint{500, 60}, 1);
        stitch.Manage();
    }
    skin.Unmanage();
    guided.Unmanage();
    SS = nullptr;
    DLG_FrameworkHooks() = DialogFrameworkHooks{};
    return g_shot.result;
}
