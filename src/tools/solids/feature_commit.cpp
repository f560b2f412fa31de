// The feature commit and the QuickBar edit of the solid feature tools.
#include "tools/solids/feature_commit.h"

#include <string>

#include "base/international_strings.h"
#include "base/prefs.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/entity_list.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "tools/solids/profile_tools.h"

namespace {

// Undo actions: one flag of an entity, an entity recorded as new, a solid's
// parameters and points.
constexpr short kUndoOneFlag = 5;
constexpr short kUndoNew = 3;
constexpr short kUndoSolidData = 6;
// The one-flag kind that hides the parent below its feature (undo shows it
// again).
constexpr short kParentHidden = 2;
// Drawing modes: erase, draw.
constexpr short kErase = 0;
constexpr short kDraw = 1;
// Deleted by the program, not by the user.
constexpr unsigned char kDeletedBySystem = 2;

bool isLive(EntData* entity)
{
    return entity != nullptr && thelist != nullptr && thelist->Contains(entity) && entity->m_flags.deleted == 0;
}

SolidClass* quickBarTarget(bool preferTarget)
{
    EntData* target = nullptr;
    if (preferTarget && isLive(gQBarEnt))
        target = gQBarEnt;
    if (target == nullptr)
        target = QBAR_ModifyEnt(1);
    if (!isLive(target))
        return nullptr;
    return dynamic_cast<SolidClass*>(target);
}

} // namespace

bool SOLIDTOOLS_ClosedBody(SolidClass* solid)
{
    return solid != nullptr && GEI_ClosedVolume(solid, nullptr) != 0;
}

short SOLIDU_CommitFeature(const FeatureCommit& c)
{
    if (c.parent == nullptr || c.feature == nullptr || thelist == nullptr)
        return 0;
    SolidClass* feature = c.feature;
    LINK_AddPCLink(c.parent, feature, c.linkKind, 0, LINK_CLASS_HISTORY);
    for (EntData* further : c.moreParents)
        if (further != nullptr)
            LINK_AddPCLink(further, feature, c.linkKind, 0, c.moreParentsClass);
    c.parent->DrawAllWindows(kErase);
    if (c.copyFont)
        if (auto* parentSolid = dynamic_cast<SolidClass*>(c.parent))
            SOLIDU_CopyFont(parentSolid, feature);
    thelist->Insert(feature);
    if (c.markRegenDue)
        feature->m_flags.SetRegenDue(1);
    const bool rebuilt = feature->Regen() > 0 && (c.acceptBody == nullptr || c.acceptBody(feature));
    if (rebuilt) {
        if (c.markRegenDue)
            feature->m_flags.SetRegenDue(0);
        if (undo != nullptr)
            undo->InitList(ISTR_Text(c.undoName).c_str(), 1);
        // The rebuild just now brought the part's container up to date.
        SOLIDU_PushDownLinksFonts(c.parent, feature, true);
        c.parent->Undo(kUndoOneFlag, kParentHidden);
        feature->Undo(kUndoNew, 0);
        if (undo != nullptr)
            undo->CloseList();
        if (c.quickBar)
            QBAR_Hilite(feature);
        if (c.selectFaces)
            feature->SetSelectFaces();
        if (c.draw)
            feature->DrawAllWindows(kDraw);
        return 1;
    }
    LINK_RemoveLinks(feature, 0, 0);
    feature->SetDeleted(kDeletedBySystem);
    if (c.redrawParent)
        c.parent->DrawAllWindows(kDraw);
    if (c.deselect && gSelect != nullptr)
        gSelect->DeSelect(1);
    return 0;
}

namespace {

bool hasChildren(EntData* entity)
{
    for (SmartStruct* l = entity->Links(); l != nullptr; l = l->next)
        if (l->direction != LINK_DIR_PARENT && l->partner != nullptr)
            return true;
    return false;
}

// The edit's course; `dependants` says whether what the rebuild marked due
// follows at once.
short editSolid(SolidClass* feature, unsigned undoName, const std::function<void(SolidClass&)>& write,
                bool (*dependants)(SolidClass*), bool (*accept)(SolidClass*) = nullptr)
{
    if (feature == nullptr || undo == nullptr)
        return -1;
    // Only a command of this edit may be undone: were nothing recorded, the
    // undo would take back the user's previous command.
    const UndoCmd* before = undo->TopUndoCmd();
    // Drawing a solid leaves its extents, and a rebuild drops them: without
    // extents the body as it is now was never drawn, so there is nothing
    // to erase, and finding them would build its display curves for nothing.
    const bool drawn = feature->Extents() != nullptr;
    if (drawn)
        feature->DrawAllWindows(kErase);
    undo->InitList(ISTR_Text(undoName).c_str(), 1);
    feature->Undo(kUndoSolidData, 0);
    undo->CloseList();
    if (undo->TopUndoCmd() == before) {
        if (drawn)
            feature->DrawAllWindows(kDraw);
        return -1;
    }
    if (write)
        write(*feature);
    bool failed = feature->Regen() <= 0 || (accept != nullptr && !accept(feature));
    // A rebuilt feature marks what hangs on it due; those follow at once.
    if (!failed && dependants(feature))
        failed = LINKUIO_RegenAll(0) == 0;
    if (failed) {
        UNDO_UndoCmd(1);
        return 0;
    }
    feature->DrawAllWindows(kDraw);
    return 1;
}

} // namespace

short SOLIDU_QuickBarEdit(unsigned undoName, bool preferTarget, const std::function<void(SolidClass&)>& write)
{
    return editSolid(quickBarTarget(preferTarget), undoName, write,
                     [](SolidClass*) { return LINK_UpdateNeeded(nullptr) != 0; });
}

short SOLIDU_QuickBarEditOf(SolidClass* solid, unsigned undoName, const std::function<void(SolidClass&)>& write,
                            bool (*accept)(SolidClass*))
{
    if (!isLive(solid))
        return -1;
    return editSolid(
        solid, undoName, write,
        [](SolidClass* s) { return PREFS_AutoRegen() && hasChildren(s) && LINK_UpdateNeeded(nullptr) != 0; }, accept);
}
