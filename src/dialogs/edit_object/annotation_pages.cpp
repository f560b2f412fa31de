// The text, symbol, hatch and picture pages of the object editing dialog.
#include "dialogs/edit_object/annotation_pages.h"

#include <cstring>
#include <string>

#include "annotation/hatch.h"
#include "annotation/picture.h"
#include "annotation/symbol.h"
#include "annotation/text.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/string_utils.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/links.h"
#include "tools/annotation/hatch_commands.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kCheckBox = 0x10000001;
constexpr unsigned kBreaksAtReturns = 1;
constexpr unsigned kNoId = unsigned(-1);
constexpr unsigned char kMixedByte = 255;
// What a text box's record buffer keeps of its string (the string itself
// lives on the heap); an ordinary text's buffer is its string, 255 long.
constexpr size_t kBoxBufferChars = TEXT_LineRoom - 2;
const char kNoString[] = "";

std::string stringOf(unsigned n) { return ISTR_Text(n); }

bool ofType(const EntData* e, EntType type) { return e != nullptr && e->m_flags.type == type; }

qozFloatControl* angleField(qozEntEditDlgC* d, unsigned id, const qozRect& r)
{
    auto* f = new qozFloatControl(d, id, 0, 0.0, r);
    f->DisplayAsAngle(1);
    return f;
}

} // namespace

// ---------------------------------------------------------------- texts

qozTextEditPage::qozTextEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_TEXT))
{
    add(new qozTextControl(d, kTextLabel, 4, stringOf(439).c_str(), d->PageRect(3, 2, 194, 15)));
    textField = add(new qozEditControl(d, kText, kBreaksAtReturns, "", d->PageRect(3, 19, 194, 191)));
    add(new qozTextControl(d, kAngleLabel, 4, stringOf(623).c_str(), d->PageRect(3, 198, 38, 211)));
    angle = add(angleField(d, kAngle, d->PageRect(41, 195, 81, 214)));
    horizontalBox = add(new qozCheckBtnControl(d, kHorizontal, kCheckBox, stringOf(4779).c_str(),
                                               d->PageRect(88, 198, 250, 211)));
}

bool qozTextEditPage::_IsText(const EntData* e) { return ofType(e, ENT_TEXT); }

void qozTextEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    str = nullptr;
    horizontalFlag = 0;
    horizontalValue = -1;
    sawOrdinary = sawBox = false;
}

short qozTextEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsText(e)) {
        Invalidate();
        return 0;
    }
    auto* t = static_cast<TextClass*>(e);
    const bool heldOne = !entities.empty();
    if (t->GetKind() == TEXT_KindBox) {
        // A box takes no part in the angle and the horizontal switch.
        // Read without making a heap string: a refresh changes nothing.
        const char* boxString = static_cast<const TextClass*>(t)->GetStrPtr();
        str = sawBox ? nullptr : boxString != nullptr ? boxString : kNoString;
        sawBox = true;
    } else {
        const float a = float(t->GetAngle());
        if (!sawOrdinary) {
            str = t->GetText();
            angle->SetVal(a);
            horizontalValue = t->GetHorizontal();
        } else {
            str = nullptr;
            angle->MergeVal(a);
            if (!horizontalFlag && t->GetHorizontal() != horizontalValue)
                horizontalFlag = 1;
        }
        sawOrdinary = true;
    }
    // The string is edited only when exactly one text is selected.
    if (heldOne)
        str = nullptr;
    keep(e);
    return 1;
}

short qozTextEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    // The limit first: a field cuts any text longer than its limit, the
    // program's own too, and a refresh that keeps the tabs fills the field
    // before it activates the page.
    textField->SetTextMax(sawBox ? kBoxLength : kLineLength);
    textField->Enable(str != nullptr ? 1 : 0);
    const char* shows = str != nullptr ? str : "";
    if (textField->GetLongText() != shows)
        textField->SetText(shows);
    if (horizontalFlag) {
        horizontalBox->SetUnknown();
        horizontalValue = -1;
    } else {
        horizontalBox->SetChecked(horizontalValue ? 1 : 0);
    }
    horizontalFlag = 0;
    return result;
}

void qozTextEditPage::Activate(short active, short setFocus)
{
    qozEntEditCtlPage::Activate(active, setFocus);
    if (!active)
        return;
    if (!sawOrdinary) {
        Dialog()->ShowControl(kAngleLabel, 0);
        angle->Show(0);
        horizontalBox->Show(0);
    }
    textField->SetTextMax(sawBox ? kBoxLength : kLineLength);
}

void qozTextEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kHorizontal)
        evtCHK_TextHorizontal(event);
}

void qozTextEditPage::evtCHK_TextHorizontal(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    if (horizontalBox->IsUnknown())
        horizontalBox->SetUnchecked();
    horizontalValue = horizontalBox->IsChecked() ? 1 : 0;
    horizontalFlag = 1;
    event.SetHandled();
}

void qozTextEditPage::ApplyChanges()
{
    // The new string is the page's own copy: the pointer it replaces points
    // into the text that is about to be written.
    std::string typed;
    bool writeString = false;
    if (str != nullptr) {
        typed = textField->GetLongText();
        if (typed.size() > size_t(textField->GetTextMax()))
            typed.resize(size_t(textField->GetTextMax()));
        writeString = !STR_Compare(typed.c_str(), str, -1);
    }
    float typedAngle = 0;
    const bool angleChanged = angle->ValChanged(typedAngle) != 0;
    if (!writeString && !angleChanged && !horizontalFlag)
        return;
    const std::string boxBuffer = typed.substr(0, kBoxBufferChars);
    for (EntData* e : entities) {
        auto* t = static_cast<TextClass*>(e);
        t->Undo(UNDO_MISC_DATA, 0);
        t->Undo(UNDO_FLAGS, 0);
        bool wrote = false;
        if (writeString) {
            t->SetStrPtr(typed.c_str());
            t->SetText(t->GetKind() == TEXT_KindBox ? boxBuffer.c_str() : typed.c_str());
            wrote = true;
        }
        if (t->GetKind() != TEXT_KindBox) {
            if (angleChanged && MATHU_ValChanged(typedAngle, float(t->GetAngle()))) {
                t->ModifyAngle(typedAngle);
                wrote = true;
            }
            if (horizontalFlag && t->GetHorizontal() != horizontalValue) {
                t->SetHorizontal(horizontalValue);
                wrote = true;
            }
        }
        if (wrote)
            LINK_SetRegenDue(1, t);
    }
    str = nullptr;
}

// ---------------------------------------------------------------- symbols

qozSymbolEditPage::qozSymbolEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_SYMBOL))
{
    add(new qozTextControl(d, kNoId, 4, stringOf(873).c_str(), d->PageRect(4, 29, 61, 42)));
    scale = add(new qozFloatControl(d, kScale, 0, 0.0, d->PageRect(67, 25, 195, 48)));
    add(new qozTextControl(d, kNoId, 4, stringOf(623).c_str(), d->PageRect(8, 61, 62, 74)));
    angle = add(angleField(d, kAngle, d->PageRect(68, 58, 194, 81)));
}

bool qozSymbolEditPage::_IsSymbol(const EntData* e) { return ofType(e, ENT_SYMBOL); }

short qozSymbolEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsSymbol(e)) {
        Invalidate();
        return 0;
    }
    auto* s = static_cast<SymbolClass*>(e);
    if (entities.empty()) {
        scale->SetVal(s->Scale());
        angle->SetVal(s->Angle());
    } else {
        scale->MergeVal(s->Scale());
        angle->MergeVal(s->Angle());
    }
    keep(e);
    return 1;
}

void qozSymbolEditPage::ApplyChanges()
{
    double typedScale = 0, typedAngle = 0;
    const bool scaleChanged = scale->ValChanged(typedScale) != 0;
    const bool angleChanged = angle->ValChanged(typedAngle) != 0;
    if (!scaleChanged && !angleChanged)
        return;
    for (EntData* e : entities) {
        auto* s = static_cast<SymbolClass*>(e);
        s->Undo(UNDO_MISC_DATA, 0);
        if (scaleChanged)
            s->Scale(typedScale);
        if (angleChanged)
            s->Angle(typedAngle);
        LINK_SetRegenDue(1, s);
    }
}

// ---------------------------------------------------------------- hatches

qozHatchEditPage::qozHatchEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_HATCH))
{
    add(new qozTextControl(d, kScaleLabel, 4, stringOf(873).c_str(), d->PageRect(5, 7, 62, 20)));
    scale = add(new qozFloatControl(d, kScale, 0, 0.0, d->PageRect(68, 2, 194, 25)));
    add(new qozTextControl(d, kRotationLabel, 4, stringOf(2229).c_str(), d->PageRect(5, 33, 62, 46)));
    rotation = add(angleField(d, kRotation, d->PageRect(68, 28, 194, 51)));
}

bool qozHatchEditPage::_IsHatch(const EntData* e) const { return ofType(e, ENT_HATCH); }

short qozHatchEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsHatch(e)) {
        Invalidate();
        return 0;
    }
    auto* h = static_cast<HatchClass*>(e);
    if (entities.empty()) {
        scale->SetVal(h->GetScale(1));
        rotation->SetVal(h->GetRotation());
    } else {
        scale->MergeVal(h->GetScale(1));
        rotation->MergeVal(h->GetRotation());
    }
    keep(e);
    return 1;
}

void qozHatchEditPage::ApplyChanges()
{
    double typedScale = 0, typedRotation = 0;
    const bool scaleChanged = scale->ValChanged(typedScale) != 0;
    const bool rotationChanged = rotation->ValChanged(typedRotation) != 0;
    if (!scaleChanged && !rotationChanged)
        return;
    for (EntData* e : entities) {
        auto* h = static_cast<HatchClass*>(e);
        h->Undo(UNDO_MISC_DATA, 0);
        if (scaleChanged && MATHU_ValChanged(typedScale, h->GetScale(1)))
            h->SetScale(typedScale, 1);
        if (rotationChanged)
            h->SetRotation(typedRotation);
        LINK_SetRegenDue(1, h);
    }
    XHATCHDLG_Update();
}

// ---------------------------------------------------------------- pictures

qozImageEditPage::qozImageEditPage(qozEntEditDlgC* d, const char* tabName, uintptr_t userData)
    : qozEntEditCtlPage(d, kPageId, tabName, userData, EditKinds().set(ENT_PICTURE))
{
    box = add(new qozCheckBtnControl(d, kScaleWithView, kCheckBox, stringOf(2207).c_str(), d->PageRect(14, 21, 190, 37)));
}

bool qozImageEditPage::_IsImage(const EntData* e) { return ofType(e, ENT_PICTURE); }

void qozImageEditPage::Reset()
{
    qozEntEditCtlPage::Reset();
    flag = 0;
}

short qozImageEditPage::AddEntity(EntData* e)
{
    if (!IsValid())
        return 0;
    if (!_IsImage(e)) {
        Invalidate();
        return 0;
    }
    const unsigned char scaled = static_cast<PictClass*>(e)->scaled;
    if (entities.empty())
        value = scaled;
    else if (scaled != value)
        flag = 1;
    keep(e);
    return 1;
}

short qozImageEditPage::Manage()
{
    const short result = qozEntEditCtlPage::Manage();
    if (flag) {
        box->SetUnknown();
        value = kMixedByte;
    } else {
        box->SetChecked(value != 0 ? 1 : 0);
    }
    return result;
}

void qozImageEditPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (id == kScaleWithView)
        evtCHK_ScaleWithView(event);
}

void qozImageEditPage::evtCHK_ScaleWithView(qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT)
        return;
    if (box->IsUnknown())
        box->SetUnchecked();
    event.SetHandled();
}

void qozImageEditPage::ApplyChanges()
{
    if (box->IsChecked() && value != 1)
        value = 1;
    else if (box->IsUnchecked() && value != 0)
        value = 0;
    else
        return;
    for (EntData* e : entities) {
        auto* p = static_cast<PictClass*>(e);
        p->Undo(UNDO_MISC_DATA, 0);
        p->scaled = value;
        LINK_SetRegenDue(1, p);
    }
}
