// The shared course of the primitive creation tools.
#include "tools/solids/primitive_tool_engine.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "display/view.h"
#include "document/undo.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/solids/solid.h"
#include "input/area_input.h"
#include "input/snap_engine.h"
#include "kernel/kernel.h"
#include "tools/solids/solid_picks.h"
#include "ui/dialog.h"
#include "ui/message_box.h"

namespace primtools {

namespace {

// Carries a primitive tool from its method buttons to a finished solid. runTool enters the chosen
// method and repeats its pick until another option is chosen. Solids built from picks go through
// commitPicked and values typed in the QuickBar through applyTyped; both record one undo command.
// Both also leave the solid highlighted in the bar, where heldSolid finds it, so the next typed
// entry edits that solid instead of making another. The remaining helpers convert between work
// plane and model coordinates and turn away sizes too small to build.
constexpr short kMillimetres = 4, kCentimetres = 5;
// Undo actions: a new entity (removed on undo), a solid's parameters and points.
constexpr short kUndoNew = 3, kUndoSolidData = 6;
// The drawing mode that draws.
constexpr short kDraw = 1;
// The new-option value a prompt-line button raises.
constexpr short kMethodButtonOption = 2;

bool live(EntData* e) { return e != nullptr && thelist != nullptr && e->m_flags.deleted == 0 && thelist->Contains(e); }

} // namespace

void loadBar(const BarLayout& layout, const double* values, bool current)
{
    char labels[kQBarFields][kQBarTextSize] = {};
    unsigned char types[kQBarFields] = {};
    for (unsigned char i = 0; i < layout.count && i < kQBarFields; ++i) {
        const std::string label = ISTR_Text(layout.fields[i].label);
        // string::copy adds no terminator but returns the number of characters copied, so a label
        // of 5 characters gets its zero at index 5 and a longer one is cut to leave room for it.
        labels[i][label.copy(labels[i], kQBarTextSize - 1)] = '\0';
        types[i] = layout.fields[i].type;
    }
    QBAR_Load(layout.count, labels, values, types);
    // Only a loaded field can become current.
    if (current && layout.current >= 0) QBAR_SetCurrentEdit(layout.current);
}

// Writes a value for each field read, so a null `texts` gives zeros instead of leaving `out`
// unset. "12.5 mm" reads 12.5 and "abc" reads 0.
void readFields(char (*texts)[kQBarTextSize], unsigned char n, double* out)
{
    for (unsigned char i = 0; i < n && i < kQBarFields; ++i) {
        out[i] = 0;
        if (texts == nullptr) continue;
        // A text that is no number, or no finite one, reads 0; what follows
        // the number is left unread.
        char* end = nullptr;
        const double value = std::strtod(texts[i], &end);
        if (end != texts[i] && std::isfinite(value)) out[i] = value;
    }
}

void alert(unsigned message, unsigned title)
{
    SYS_AlertDialog(1, ISTR_Text(message).c_str(), ISTR_Text(title).c_str());
}

// Without a work plane these four describe the model's own origin and axes, which agrees with the
// conversions below returning their input unchanged.
Pt3D planeLoc() { return cp != nullptr ? cp->CurLoc() : Pt3D(0, 0, 0); }
Pt3D planeX() { return cp != nullptr ? cp->CurXAxis() : Pt3D(1, 0, 0); }
Pt3D planeY() { return cp != nullptr ? cp->CurYAxis() : Pt3D(0, 1, 0); }
Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }

Pt3D toLocal(const Pt3D& model)
{
    Pt3D out = model;
    if (cp != nullptr) cp->ModToLocal(model, out);
    return out;
}
Pt3D toModel(const Pt3D& local)
{
    Pt3D out = local;
    if (cp != nullptr) cp->LocalToMod(local, out);
    return out;
}
// For differences between points, such as the diagonal in diagonalOf; positions go through
// toLocal.
Pt3D toLocalVec(const Pt3D& model)
{
    Pt3D out = model;
    if (cp != nullptr) cp->ModToLocalVec(model, out);
    return out;
}
Pt3D toModelVec(const Pt3D& local)
{
    Pt3D out = local;
    if (cp != nullptr) cp->LocalToModVec(local, out);
    return out;
}

// Fills three consecutive slots in the order pointAt reads them, so a second point starts at
// `values + 3`.
void putPoint(double* values, const Pt3D& p)
{
    values[0] = p.x;
    values[1] = p.y;
    values[2] = p.z;
}
Pt3D pointAt(const double* values) { return Pt3D(values[0], values[1], values[2]); }

// The flag is cleared before the unit is looked at, so in other units the lengths keep their
// initial values and later calls do nothing. Millimetres start from 10 and centimetres from 1, the
// same physical size.
void firstUse(bool& first, std::initializer_list<double*> lengths)
{
    if (!first) return;
    first = false;
    const short unit = PREFS_DocumentUnit();
    double length = 0;
    if (unit == kMillimetres)
        length = UNIT_ConvertFrom(1.0 * 10, unit);
    else if (unit == kCentimetres)
        length = UNIT_ConvertFrom(0.1 * 10, unit);
    else
        return;
    for (double* value : lengths) *value = length;
}

// Corrects the stored option in place: with a factory method of 1, a stored 7 becomes 1. The
// result can therefore index the three buttons.
uint8_t methodOf(uint8_t& stored, uint8_t factory)
{
    if (stored > 2) stored = factory;
    return stored;
}

void instruct(unsigned text) { DLGC_PromptMessage(kPromptInstruction, 0, ISTR_Text(text).c_str()); }

void repaintView()
{
    // Code 1 of the view's commands: repaint it.
    if (curDrawView != nullptr) curDrawView->Change(1);
}

// Returns 0 once a new option is chosen, even if points were already entered, so callers must test
// the count before using `points`.
long getPoints(long count, Pt3D* points)
{
    long n = count;
    short button = 0;
    EVT_GetModelPts(&n, points, count + 1, 1, &button, 0, nullptr);
    if (NewOption != 0) return 0;
    // A second point where the first lies gives no size and no direction:
    // the input counts as ended after one point.
    if (n >= 2 && V3Dist2Pts(points[0], points[1]) < kTiny) n = 1;
    return n < 0 ? 0 : n;
}

bool getBox(unsigned prefix, Pt3D* points, double* height, Pt3D* axes, bool flatBase)
{
    const std::string text = ISTR_Text(prefix);
    if (SOLIDU_Get3Pts(text.c_str(), points, height, axes) == 0) return false;
    // With `flatBase` the check is skipped altogether, and so is the alert it would show.
    return flatBase || !flatRectangle(points[0], points[1], axes[0], axes[1]);
}

bool flatRectangle(const Pt3D& corner, const Pt3D& opposite, const Pt3D& x, const Pt3D& y)
{
    const Pt3D side = opposite - corner;
    // The dot product gives a signed length along the axis, provided the axis has unit length. A
    // diagonal of (4, 0, 0) on the model axes gives 4 and 0, so the second message is shown.
    const auto along = [&side](const Pt3D& axis) { return side.x * axis.x + side.y * axis.y + side.z * axis.z; };
    const unsigned messages[2] = {3356, 3357};
    const double extents[2] = {along(x), along(y)};
    for (int i = 0; i < 2; ++i)
        if (std::fabs(extents[i]) < kTiny) {
            alert(messages[i]);
            return true;
        }
    return false;
}

void orientOnFace(SolidClass* solid)
{
    Pt3D axes[3];
    if (solid == nullptr || SmartCursor == nullptr || SmartCursor->GetFaceAxis(axes) == 0) return;
    solid->SetAxis(axes);
    solid->Regen();
}

// Takes ownership of `solid`: it ends up in the list or is deleted here, so after false the caller
// must not use the pointer.
bool commitPicked(SolidClass* solid, unsigned undoName, const std::function<void(SolidClass&)>& show, bool dropBar)
{
    if (solid == nullptr) return false;
    if (GEI_GetEntity(solid) == nullptr || thelist == nullptr) {
        delete solid;
        // The cast selects the overload taking a number; a bare 0 would also convert to a null
        // pointer.
        if (dropBar) QBAR_Hilite(static_cast<short>(0));
        return false;
    }
    thelist->Insert(solid);
    solid->DrawAllWindows(kDraw);
    if (show) show(*solid);
    QBAR_Hilite(solid);
    if (undo != nullptr) {
        undo->InitList(ISTR_Text(undoName).c_str(), 1);
        solid->Undo(kUndoNew, 0);
        undo->CloseList();
    }
    return true;
}

// Null when the bar's entity is gone, deleted or not a solid, which makes applyTyped create a new
// one.
SolidClass* heldSolid()
{
    EntData* held = QBAR_ModifyEnt(1);
    if (!live(held) || !held->m_flags.IsType(ENT_SOLID)) return nullptr;
    return dynamic_cast<SolidClass*>(held);
}

SolidClass* applyTyped(unsigned modifyName, unsigned createName, SolidClass* (*make)(),
                       const std::function<void(SolidClass&)>& write, short eraseMode)
{
    if (undo == nullptr || thelist == nullptr) return nullptr;
    SolidClass* solid = heldSolid();
    if (solid != nullptr) {
        // Erased while it still has its old shape, before `write` changes the values. The undo
        // record below must also come first, as it has to hold the old data.
        solid->DrawAllWindows(eraseMode);
        undo->InitList(ISTR_Text(modifyName).c_str(), 1);
        solid->Undo(kUndoSolidData, 0);
        undo->CloseList();
    } else {
        solid = make();
        if (solid == nullptr) return nullptr;
        thelist->Insert(solid);
        undo->InitList(ISTR_Text(createName).c_str(), 1);
        solid->Undo(kUndoNew, 0);
        undo->CloseList();
    }
    // Runs for new and edited solids alike, so `make` need not fill in the typed values.
    if (write) write(*solid);
    if (solid->Regen() > 0 && GEI_GetEntity(solid) != nullptr) {
        solid->DrawAllWindows(kDraw);
        // The next entry edits this solid, made or edited now, until a
        // click makes another.
        QBAR_Hilite(solid);
        return solid;
    }
    // Takes back the command closed above: an edited solid gets its former data back, a new one is
    // removed.
    UNDO_UndoCmd(1);
    return nullptr;
}

// Fields 0 to 2 are the corner, 3 to 5 the diagonal from it. On a horizontal plane, corner (1, 2,
// 5) and diagonal (4, 3, 2) give p2 = (5, 5, 7) and p1 = (5, 5, 5).
Diagonal diagonalOf(const double* fields)
{
    Diagonal d;
    d.p0 = pointAt(fields);
    d.p2 = d.p0 + pointAt(fields + 3);
    // Onto the plane through the typed corner, not through the work plane's
    // origin: a corner typed off that plane keeps its base parallel to it.
    d.p1 = V3ProjPtPlane(d.p2, planeNormal(), d.p0);
    d.w = toLocalVec(d.p2 - d.p0);
    return d;
}

// Reports the first component near zero: w = (4, 0, 2) returns 3357 and sets `field` to 4. When
// all three pass, `field` is left untouched, so the caller sets it beforehand.
unsigned componentCheck(const Diagonal& d, unsigned zMessage, short* field)
{
    const double parts[3] = {d.w.x, d.w.y, d.w.z};
    const unsigned messages[3] = {3356, 3357, zMessage};
    for (short i = 0; i < 3; ++i)
        if (std::fabs(parts[i]) < kTiny) {
            if (field != nullptr) *field = static_cast<short>(3 + i);
            return messages[i];
        }
    return 0;
}

void refuse(const BarLayout& layout, const double* values, unsigned message, short field)
{
    // Puts the values back without the layout's own current field, so that `field` decides where
    // the user continues; a negative one selects nothing.
    loadBar(layout, values, false);
    if (field >= 0) QBAR_SetCurrentEdit(field);
    alert(message);
}

void runTool(const ToolLoop& tool)
{
    uint8_t method = methodOf(*tool.method, tool.factory);
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 3; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, tool.pictures[slot], 0, "", ISTR_Text(tool.help[slot]).c_str());
        Prompt->Close();
        Prompt->pickedSlot = method;
        Prompt->Draw();
    }
    // A Return in the QuickBar keeps the solid it edits, so that every
    // entry after the first edits the solid just made.
    QBAR_EnableDeSelect(0);
    do {
        // Read again on each round because a method button may have changed the stored method.
        // `enter` runs once per round, `pick` as often as needed.
        method = methodOf(*tool.method, tool.factory);
        tool.enter(method);
        while (NewOption == 0) tool.pick(method);
        QBAR_Activate(nullptr, 1);
        // A method button restarts the loop in its method; any other choice
        // ends the tool.
        if (Prompt != nullptr && NewOption == kMethodButtonOption && Prompt->pickedSlot <= 2)
            *tool.method = Prompt->pickedSlot;
        // The picked slot has to be stored before this call, since the loop goes on only if
        // NewOption is 0 afterwards.
        PromptMenuClass::CheckNewOption();
    } while (NewOption == 0);
    QBAR_EnableDeSelect(1);
    if (Prompt != nullptr) Prompt->Remove();
}

} // namespace primtools
