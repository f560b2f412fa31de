// The object editing dialog's page base, its value helpers and the point
// editor of three coordinate fields.
#include "dialogs/edit_object/edit_page.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>

#include "base/expression.h"
#include "base/string_utils.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list_ops.h"
#include "input/selection.h"

// ---------------------------------------------------------------- held objects

bool EditEntitySet::insert(const EntData* e)
{
    if ((used.size() + 1) * 2 > slots.size())
        grow();
    if (e == missed && e != nullptr) {
        missed = nullptr;
        if (slots[missedSlot] == nullptr) {
            slots[missedSlot] = e;
            used.push_back(missedSlot);
            return true;
        }
    }
    const size_t mask = slots.size() - 1;
    for (size_t i = slotOf(e, mask);; i = (i + 1) & mask) {
        if (slots[i] == e)
            return false;
        if (slots[i] == nullptr) {
            slots[i] = e;
            used.push_back(i);
            return true;
        }
    }
}

bool EditEntitySet::contains(const EntData* e) const
{
    if (slots.empty())
        return false;
    const size_t mask = slots.size() - 1;
    for (size_t i = slotOf(e, mask);; i = (i + 1) & mask) {
        if (slots[i] == e)
            return true;
        if (slots[i] == nullptr) {
            missed = e;
            missedSlot = i;
            return false;
        }
    }
}

void EditEntitySet::clear()
{
    missed = nullptr;
    for (size_t i : used)
        slots[i] = nullptr;
    used.clear();
}

void EditEntitySet::grow()
{
    missed = nullptr;
    std::vector<const EntData*> old;
    old.reserve(used.size());
    for (size_t i : used)
        old.push_back(slots[i]);
    slots.assign(std::max<size_t>(64, slots.size() * 2), nullptr);
    used.clear();
    const size_t mask = slots.size() - 1;
    for (const EntData* e : old) {
        size_t i = slotOf(e, mask);
        while (slots[i] != nullptr)
            i = (i + 1) & mask;
        slots[i] = e;
        used.push_back(i);
    }
}

// ---------------------------------------------------------------- page base

qozEntEditCtlPage::qozEntEditCtlPage(qozEntEditDlgC* owner, unsigned id, const char* tabName, uintptr_t userData,
                                     EditKinds accepted)
    : qozCtlPage(owner, id, tabName, userData), dialog(owner), kinds(accepted)
{
}

void qozEntEditCtlPage::Activate(short active, short setFocus)
{
    // A page that is not shown holds only hidden controls: hiding them again
    // would only redraw the dialog once for each of them, on every refresh.
    if (!active && !IsActive())
        return;
    qozCtlPage::Activate(active, setFocus);
}

short qozEntEditCtlPage::Manage() { return qozCtlPage::Manage(); }

void qozEntEditCtlPage::Reset()
{
    qozCtlPage::Reset();
    valid = 1;
    forgetAll();
}

short qozEntEditCtlPage::AddEntity(EntData*)
{
    valid = 0;
    return 0;
}

short qozEntEditCtlPage::AddEntity(SelectClass* selection, long index)
{
    if (selection == nullptr || index < 0 || index >= selection->Count())
        return 0;
    EntData* entity = selection->Record(index).ent;
    if (entity == nullptr)
        return 0;
    if (!offeredOnce) {
        if (holds(entity))
            return 0;
        return AddEntity(entity);
    }
    fresh = entity;
    const short taken = AddEntity(entity);
    fresh = nullptr;
    return taken;
}

void qozEntEditCtlPage::keep(EntData* entity)
{
    if (entity != nullptr && entity == fresh) {
        fresh = nullptr;
        entities.push_back(entity);
        return;
    }
    catchUp();
    if (held.insert(entity)) {
        entities.push_back(entity);
        heldCount = entities.size();
    }
}

bool qozEntEditCtlPage::holds(const EntData* entity)
{
    catchUp();
    return held.contains(entity);
}

void qozEntEditCtlPage::forgetAll()
{
    entities.clear();
    held.clear();
    heldCount = 0;
    fresh = nullptr;
}

void qozEntEditCtlPage::catchUp()
{
    for (; heldCount < entities.size(); ++heldCount)
        held.insert(entities[heldCount]);
}

short qozEntEditCtlPage::ApplyIsAllowed() const
{
    if (QryIsNonGeomPage())
        return 1;
    for (EntData* entity : entities)
        if (ENTLIST_ObjectIsChild(entity, 0))
            return 0;
    return 1;
}

void qozEntEditCtlPage::SlideControls(int dy)
{
    for (long i = 0; i < ControlCount(); ++i)
        ControlAt(i)->Slide({0, short(dy)});
}

// ---------------------------------------------------------------- value helpers

namespace {

// The number the field's text stands for as shown, rounded digits and all.
bool readShown(qozEditControl& field, double& value)
{
    char text[qozEditControl::kMaxText + 1];
    if (field.GetText(text, sizeof text) <= 0)
        return false;
    const char* end = nullptr;
    return EXPEVAL_Expression(text, &end, &value, false) != 0;
}

// A numeric field loaded blank because the merged objects differ: it holds
// no value of its own, so whatever readable text is typed is a change.
bool loadedBlank(const qozEditControl& field)
{
    const auto* number = dynamic_cast<const qozFloatControl*>(&field);
    return number != nullptr && number->MergeCnt() > 0 && number->LoadedValue() == DBL_MAX;
}

bool isEdit(const qozEditControl* field) { return field != nullptr && field->GetType() == QOZ_KIND_EDIT; }

// A field whose numbers are shown by the common base's formatter: the text
// a value would show can be made without writing it into the field (which
// draws the dialog again and reports an edit for each write).
bool plainNumbers(const qozEditControl& field) { return dynamic_cast<const qozFloatControl*>(&field) == nullptr; }

bool readNumber(const std::string& text, double& value)
{
    const char* end = nullptr;
    return !text.empty() && EXPEVAL_Expression(text.c_str(), &end, &value, false) != 0;
}

// The field left showing `text` (the typed value as formatted); not
// written again when it already does.
void leaveShowing(qozEditControl& field, const std::string& text)
{
    char now[qozEditControl::kMaxText + 1];
    if (field.GetText(now, sizeof now) > 0 && text == now)
        return;
    field.SetText(text.c_str());
}

} // namespace

short EditValChanged(qozEditControl* field, double old, double* typed)
{
    double local = 0;
    if (typed == nullptr)
        typed = &local;
    if (!isEdit(field) || !field->GetText(typed))
        return 0;
    const double value = *typed;
    if (loadedBlank(*field)) {
        field->SetText(value, short(0), short(16));
        return 1;
    }
    if (plainNumbers(*field)) {
        // Both values as the field would show them, compared without
        // writing either into it first.
        const std::string oldText = qozUserObj::NumberText(old, 0), typedText = qozUserObj::NumberText(value, 0);
        double shownOld = 0, shownTyped = 0;
        if (!readNumber(oldText, shownOld) || !readNumber(typedText, shownTyped))
            return 0;
        leaveShowing(*field, typedText);
        return MATHU_ValChanged(shownTyped, shownOld);
    }
    if (!field->SetText(old, short(0), short(16)) || !readShown(*field, old))
        return 0;
    double shownTyped = value;
    if (!field->SetText(value, short(0), short(16)) || !readShown(*field, shownTyped))
        return 0;
    // The typed value as the field shows it now, so that a number that only
    // carries more digits than the field shows is no change.
    return MATHU_ValChanged(shownTyped, old);
}

short EditValChanged(qozEditControl* field, float old, float* typed)
{
    float local = 0;
    if (typed == nullptr)
        typed = &local;
    double wide = 0;
    if (!isEdit(field) || !field->GetText(&wide))
        return 0;
    *typed = float(wide);
    if (loadedBlank(*field))
        return 1;
    double shownOld = 0, shownTyped = 0;
    if (!field->SetText(old, short(0), short(16)) || !readShown(*field, shownOld))
        return 0;
    if (!field->SetText(*typed, short(0), short(16)) || !readShown(*field, shownTyped))
        return 0;
    return MATHU_ValChanged(float(shownTyped), float(shownOld));
}

namespace {

constexpr unsigned kAngleFormat = 6;      // degrees, minutes and seconds, zero parts left out
constexpr unsigned kAngleFormatShort = 5; // degrees and minutes

template <class Number>
short angleChanged(qozEditControl* field, Number old, Number* typed, unsigned format)
{
    Number local = 0;
    if (typed == nullptr)
        typed = &local;
    if (!isEdit(field) || !field->GetAngleText(typed))
        return 0;
    if (loadedBlank(*field))
        return 1;
    const Number value = *typed;
    Number shownOld = 0, shownTyped = 0;
    if (plainNumbers(*field)) {
        // Both angles as the field would show them, compared without
        // writing either into it first.
        const std::string oldText = qozUserObj::AngleText(double(old), format);
        const std::string typedText = qozUserObj::AngleText(double(value), format);
        double parsedOld = 0, parsedTyped = 0;
        if (oldText.empty() || typedText.empty() || !STR_ParseAngle(oldText.c_str(), parsedOld, nullptr, nullptr, nullptr) ||
            !STR_ParseAngle(typedText.c_str(), parsedTyped, nullptr, nullptr, nullptr))
            return 0;
        leaveShowing(*field, typedText);
        return MATHU_AngleChanged(Number(parsedTyped), Number(parsedOld));
    }
    if (!field->SetAngleText(old, format) || !field->GetAngleText(&shownOld))
        return 0;
    if (!field->SetAngleText(value, format) || !field->GetAngleText(&shownTyped))
        return 0;
    return MATHU_AngleChanged(shownTyped, shownOld);
}

} // namespace

short EditAngleChanged(qozEditControl* field, double old, double* typed)
{
    return angleChanged(field, old, typed, kAngleFormat);
}

short EditAngleChanged(qozEditControl* field, float old, float* typed)
{
    return angleChanged(field, old, typed, kAngleFormatShort);
}

// ---------------------------------------------------------------- point set

namespace {

double& coord(Pt3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double coord(const Pt3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

} // namespace

void qozPt3DEditSet::Reset()
{
    count = 0;
    point = shown = Pt3D();
    differs[0] = differs[1] = differs[2] = 0;
}

short qozPt3DEditSet::MergePt(const Pt3D& p)
{
    if (count++ == 0) {
        point = p;
        return 0;
    }
    short last = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (differs[axis])
            continue;
        const double a = coord(p, axis), b = coord(point, axis);
        // An equal coordinate is no change whatever the tolerance.
        last = a == b ? 0 : MATHU_ValChanged(a, b);
        if (last)
            differs[axis] = 1;
    }
    return last;
}

short qozPt3DEditSet::Manage()
{
    shown = raw ? point : UNIT_ConvertXYZTo(point, -1);
    short any = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (field[axis] == nullptr)
            continue;
        any = 1;
        if (differs[axis]) {
            field[axis]->SetText("");
            coord(shown, axis) = kMixed;
        } else {
            field[axis]->SetText(coord(shown, axis), short(0), short(16));
        }
    }
    return any;
}

short qozPt3DEditSet::Activate(short active, unsigned xLabel, unsigned yLabel, unsigned zLabel)
{
    if (!active)
        return 0;
    const short visible = count > 0 ? 1 : 0;
    const unsigned labels[3] = {xLabel, yLabel, zLabel};
    for (int axis = 0; axis < 3; ++axis) {
        if (field[axis] == nullptr)
            continue;
        field[axis]->Show(visible);
        if (labels[axis] != 0 && field[axis]->GetDialog() != nullptr)
            field[axis]->GetDialog()->ShowControl(labels[axis], visible);
    }
    return visible;
}

short qozPt3DEditSet::ExtractPt(Pt3D& result, short* xSame, short* ySame, short* zSame)
{
    short same[3] = {1, 1, 1};
    Pt3D display = shown;
    short changed = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (field[axis] == nullptr)
            continue;
        double typed = 0;
        bool isChange = false;
        if (differs[axis]) {
            // A blank mixed coordinate: any readable text is a change, the
            // placeholder's value included.
            isChange = field[axis]->GetText(&typed) != 0;
        } else {
            isChange = EditValChanged(field[axis], coord(display, axis), &typed) != 0;
        }
        if (isChange) {
            coord(display, axis) = typed;
            same[axis] = 0;
            changed = 1;
        }
    }
    // Coordinates left alone keep the model value whole, never a value
    // converted there and back.
    const Pt3D typedModel = raw ? display : UNIT_ConvertXYZFrom(display, -1);
    for (int axis = 0; axis < 3; ++axis)
        coord(result, axis) = same[axis] ? coord(point, axis) : coord(typedModel, axis);
    if (xSame)
        *xSame = same[0];
    if (ySame)
        *ySame = same[1];
    if (zSame)
        *zSame = same[2];
    return changed;
}

void qozPt3DEditSet::negate()
{
    point = Pt3D(-point.x, -point.y, -point.z);
    for (int axis = 0; axis < 3; ++axis) {
        if (!differs[axis])
            coord(shown, axis) = -coord(shown, axis);
        if (field[axis] != nullptr && !differs[axis])
            field[axis]->SetText(coord(shown, axis), short(0), short(16));
    }
}

void qozPt3DEditSet::Enable(short on)
{
    for (qozEditControl* f : field)
        if (f != nullptr)
            f->Enable(on);
}
