// The fillet and chamfer tools' shared picks, chain display, commit and
// typed values.
#include "tools/solids/blend_support.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/solid.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "platform/g2d.h"
#include "tools/solids/blend_options_dialog.h"
#include "tools/solids/edge_flip.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/fillet_tools.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/profile_tools.h"
#include "tools/solids/solid_tool_values.h"

// Supplies the steps from which a fillet or chamfer method is put together: a selection request,
// the wait for the pick, typed sizes and the commit of the finished blend. runBlendTool is the
// outer loop, which runs one method, reads from the prompt line which one comes next and redraws
// the prompts. The functions meet in shared globals: gSelect holds the picks, NewOption ends the
// loops when non-zero, and globals carries the Option-key hook. A hook stays in place until it is
// replaced or cleared, so endMethod and runBlendTool both clear it on their way out.
int16_t gFixedWidth = 0;

namespace blendtools {

namespace {

constexpr short kSolidType = 4, kFreeFormType = 15, kCurveFamily = 1;
constexpr short kCopyPen = 1;
// The prompt line's pop-up of methods, and the combination's group step.
constexpr unsigned char kMethodSlot = 2;
constexpr int kGroupStep = 256;

constexpr double kFar = 1e30;

// A blend is handed over only as a valid, closed body with a volume that
// stays within its solid's box: rounding or bevelling edges never reaches
// beyond the solid it is made on.
bool closedValidBody(SolidClass* blend)
{
    if (GEI_CheckValidEntity(blend) == 0 || GEI_EnclosesVolume(blend) == 0) return false;
    // The body is measured against its parent solid, so a blend without one is refused.
    EntData* solid = KERNEL_BlendParent(blend, 1);
    if (solid == nullptr) return false;
    Pt3D solidLow(kFar, kFar, kFar), solidHigh(-kFar, -kFar, -kFar);
    GEI_GetExtents(solid, 0, &solidLow, &solidHigh);
    // The slack grows with the solid: a box diagonal of 99 allows 1e-6 * 100 = 0.0001. The added 1
    // keeps at least 1e-6 for very small solids, where rounding would otherwise decide.
    const double slack = 1e-6 * (1 + (solidHigh - solidLow).length());
    // Takes the measuring function as a parameter, so the quick box and the exact one face the
    // same test.
    auto inside = [&](void (*extents)(EntData*, Pt3D*, Pt3D*)) {
        Pt3D low(kFar, kFar, kFar), high(-kFar, -kFar, -kFar);
        extents(blend, &low, &high);
        return low.x >= solidLow.x - slack && low.y >= solidLow.y - slack && low.z >= solidLow.z - slack &&
               high.x <= solidHigh.x + slack && high.y <= solidHigh.y + slack && high.z <= solidHigh.z + slack;
    };
    // The bounding box is never smaller than the exact one and costs a
    // fraction of it: when it fits, so does the blend; when not (a corner
    // patch's poles may stand out), the exact box decides.
    return inside(GEI_GetBoundingExtents) ||
           inside([](EntData* e, Pt3D* low, Pt3D* high) { GEI_GetExtents(e, 0, low, high); });
}

} // namespace

// Starts from LastSelect, so whatever is not set here carries over from that request.
SelectStruct blendPick(uint32_t parts, short maxCount, bool shiftAdds, bool freeForms)
{
    SelectStruct request = LastSelect;
    ENTSEL_SetMask(request.typeMask, kSolidType, 3);
    if (freeForms) ENTSEL_SetMask(request.typeMask, kFreeFormType, 1);
    request.pickParts = parts;
    request.minCount = 1;
    request.maxCount = maxCount;
    request.shiftExtends = shiftAdds ? 1 : 0;
    return request;
}

SelectStruct curvePick(bool shiftAdds)
{
    SelectStruct request = LastSelect;
    ENTSEL_SetMask(request.typeMask, kCurveFamily, 3);
    // The curve joins the edges or faces picked before it, which stay
    // selected: the blend is built from them after this pick.
    request.selectLevel = 2;
    request.keepSelected = 1;
    request.pickParts = PICK_PART_OBJECTS;
    request.minCount = 1;
    request.maxCount = shiftAdds ? 1000 : 1;
    request.shiftExtends = shiftAdds ? 1 : 0;
    return request;
}

// True only when the pick succeeded, no other option was chosen meanwhile and something is
// selected. False does not tell these cases apart, so a caller that loops has to look at NewOption
// itself, as fixedWidthPicks does.
bool pickWith(SelectStruct& request, unsigned instruction)
{
    primtools::instruct(instruction);
    if (gSelect == nullptr) return false;
    const bool picked = gSelect->GetSelect(request, 1, false);
    return picked && NewOption == 0 && gSelect->Count() > 0;
}

bool pickWithFlip(SelectStruct& request, unsigned plain, unsigned flip)
{
    unsigned instruction = plain;
    if (QBAR_ModifyEnt(1) != nullptr) {
        // Takes the place of a hook set earlier by setOptionHook and stays after the pick, so
        // while an entity is being modified the Option key flips instead of opening the options
        // dialog.
        if (globals != nullptr) globals->SetExecuteWhenOptionHit(BlendFlipOptionCallback);
        instruction = flip;
    }
    return pickWith(request, instruction);
}

SolidClass* pickedSolid()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return nullptr;
    return SOLID_Cast(gSelect->Record(0).ent);
}

// Answers -1 when there is no selection or the first record carries no parts. An id of 0 is passed
// on as a real one, which is why showTangentChain tests for less than zero.
long firstPartId()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return -1;
    const SelectInfoStruct& rec = gSelect->Record(0);
    return rec.partIds != nullptr && rec.partCount > 0 ? rec.partIds[0] : -1;
}

void edgeFaces(SolidClass* solid, long edge, long* face1, long* face2)
{
    *face1 = *face2 = 0;
    // Both results are zeroed beforehand, so a face the kernel does not fill in reads as 0 and not
    // as a leftover value.
    GEI_GetFaceFromEdge(solid, edge, face1, face2);
}

// Follows the chain from the first picked part only, and does nothing when the tangents option is
// off, since the blend then does not run on along it.
void showTangentChain(SolidClass* solid)
{
    if (gGetTangents == 0 || solid == nullptr) return;
    const long first = firstPartId();
    if (first < 0) return;
    G2D_setRGBcolor(PREFS_SelectColor());
    G2D_pendrawmode(kCopyPen, 1, 1);
    GEI_GetSmoothEdges(solid, 1, first, nullptr);
    G2D_setcolor(0);
}

short commitBlend(SolidClass* solid, BlendSolidClass* blend, unsigned undoName, bool copyFont, bool deselect,
                  const std::vector<EntData*>& moreParents)
{
    FeatureCommit commit;
    commit.parent = solid;
    commit.feature = blend;
    commit.linkKind = LINK_SOLID_FILLET;
    commit.undoName = undoName;
    commit.copyFont = copyFont;
    commit.quickBar = commit.selectFaces = commit.draw = true;
    commit.redrawParent = true;
    commit.deselect = deselect;
    commit.moreParents = moreParents;
    // Passed along as a callback, so the commit can apply the closed-body and box test to the
    // blend.
    commit.acceptBody = closedValidBody;
    return SOLIDU_CommitFeature(commit);
}

void deselectAll()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
}

// The nothrow form gives null when memory runs out, which newBlendFor tests for.
BlendSolidClass* newBlend() { return new (std::nothrow) BlendSolidClass(); }

// A missing solid and a failed allocation end alike: the picks are dropped and null comes back, so
// the caller need only stop.
BlendSolidClass* newBlendFor(SolidClass* solid)
{
    BlendSolidClass* blend = solid != nullptr ? newBlend() : nullptr;
    if (blend == nullptr) deselectAll();
    return blend;
}

void discard(BlendSolidClass* blend) { delete blend; }

void setOptionHook(short (*hook)(short))
{
    if (globals == nullptr) return;
    // Cleared before the hook goes in, so a Command state left from earlier does not carry into
    // the new method.
    globals->keyState[GlobalClass::cmdKeyState] = 0;
    globals->SetExecuteWhenOptionHit(hook);
}

void endMethod(bool deselect)
{
    QBAR_Activate(nullptr, 1);
    if (deselect) deselectAll();
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
}

void fixedWidthPicks(unsigned instruction, const std::function<void()>& apply)
{
    setOptionHook(BlendOptionsCallback);
    QBSetSolidFilletVarFixedWidth();
    QBAR_Activate(QBModifyFilletVarFixedWidth, 1);
    while (NewOption == 0) {
        // Built afresh on each turn, because pickWith takes the request by reference and
        // LastSelect may have changed since. A failed pick applies nothing and the loop asks again
        // until NewOption is set.
        SelectStruct request = blendPick(PICK_PART_EDGES | PICK_PART_FACES, 1000, true);
        if (pickWith(request, instruction)) apply();
    }
    endMethod();
}

// Signs are dropped, so a typed -5 counts as 5. The loop does not stop at the first value that is
// too small, so all n results are magnitudes even when the answer is false. With strictly set, a
// value equal to kTinyValue fails too. The count is narrowed to an unsigned char, so n must not
// exceed 255.
bool readMagnitudes(char (*texts)[255], int n, double* out, bool strictly)
{
    primtools::readFields(texts, static_cast<unsigned char>(n), out);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        out[i] = std::fabs(out[i]);
        ok = ok && (strictly ? out[i] > kTinyValue : out[i] >= kTinyValue);
    }
    return ok;
}

MethodPrompt methodPrompt(const MethodGroup& constant, const MethodGroup& variable)
{
    // Index 0 is the constant group and 1 the variable one in each pair, matching the group value
    // used as an index in showMethodPrompts.
    return {{constant.picture, variable.picture},
            {ISTR_Text(constant.help), ISTR_Text(variable.help)},
            {constant.menu, variable.menu},
            {ISTR_Text(constant.menuHelp), ISTR_Text(variable.menuHelp)},
            {constant.methods, variable.methods}};
}

void bindMethodChoice(MethodChoice choice, const char* groupKey, const char* constantKey, const char* variableKey,
                      const char* combinedKey)
{
    // The store receives addresses, not values, so later changes to the choice are visible to it
    // without another bind.
    STORE_Bind(groupKey, &choice.group);
    STORE_Bind(constantKey, &choice.constant);
    STORE_Bind(variableKey, &choice.variable);
    STORE_Bind(combinedKey, &choice.combined);
}

void showMethodPrompts(const MethodPrompt& prompt, MethodChoice choice)
{
    // Stored choices outside their ranges are read as the factory ones.
    clampChoice<uint8_t>(choice.group, 0, 1, 0);
    clampChoice<int16_t>(choice.constant, 0, prompt.methods[0] - 1, 0);
    clampChoice<int16_t>(choice.variable, 0, prompt.methods[1] - 1, 0);
    const int group = choice.group;
    const int16_t method = group == 0 ? choice.constant : choice.variable;
    // Group and method share one number: variable method 2 gives 1 * 256 + 2 = 258. It is worked
    // out after the clamping and before the Prompt test, so it is up to date even without a prompt
    // line.
    choice.combined = static_cast<uint16_t>(group * kGroupStep + method);
    if (Prompt == nullptr) return;
    Prompt->Open();
    // Preset to the current group, so if nothing is clicked runBlendTool reads the same group back
    // and the choice stands.
    Prompt->pickedSlot = choice.group;
    for (unsigned char slot = 0; slot < 2; ++slot)
        Prompt->Add(kPromptPictureButton, slot, 1, prompt.pictures[slot], 0, "", prompt.help[slot].c_str());
    // Menu items count from 1 and methods from 0; runBlendTool takes the 1 off again.
    Prompt->Add(kPromptDropDown, kMethodSlot, 1, method + 1, prompt.menus[group], "", prompt.menuHelp[group].c_str());
    Prompt->Close();
    Prompt->Draw();
}

void runBlendTool(const MethodPrompt& prompt, MethodChoice choice, void (*showPrompts)(), void (*runMethod)())
{
    gQBarEnt = nullptr;
    showPrompts();
    SOLIDTOOLS_Values().gSetBack = 0;
    // Reset once on entry and not per method, so choices made in the options dialog last while the
    // user switches methods.
    gGetTangents = 1;
    gFixedWidth = 0;
    gFeaturesInside = 0;
    do {
        runMethod();
        PromptMenuClass::CheckNewOption();
        // Leaves before the prompt line is read, so ending the tool does not alter the stored
        // choice.
        if (NewOption != 0) break;
        if (Prompt != nullptr) {
            const unsigned char slot = Prompt->pickedSlot;
            // Slots 0 and 1 are the group pictures, so the slot number is itself the group.
            if (slot < kMethodSlot) {
                choice.group = slot;
            } else if (slot == kMethodSlot) {
                long item = std::lround(Prompt->value[kMethodSlot]);
                // Keeps the item within the current group's menu: with 2 methods, an item of 3
                // becomes 2 and is stored as method 1.
                item = std::clamp<long>(item, 1, prompt.methods[choice.group != 0 ? 1 : 0]);
                (choice.group == 0 ? choice.constant : choice.variable) = static_cast<int16_t>(item - 1);
            }
        }
        // Redrawn after every method, since a new group brings its own menu and the combined
        // number has to follow.
        showPrompts();
    } while (NewOption == 0);
    if (Prompt != nullptr) Prompt->Remove();
    if (globals != nullptr) globals->SetExecuteWhenOptionHit(nullptr);
}

SolidClass* heldBlend()
{
    // The quick bar's entity is used only while the entity list still contains it, as the pointer
    // may outlast the entity; otherwise the entity being modified is taken.
    EntData* target = gQBarEnt != nullptr && thelist != nullptr && thelist->Contains(gQBarEnt) ? gQBarEnt
                                                                                               : QBAR_ModifyEnt(1);
    return SOLID_Cast(target);
}

} // namespace blendtools
