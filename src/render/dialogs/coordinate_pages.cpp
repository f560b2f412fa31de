// The point, vector and bounds pages of the material editor.
#include "render/dialogs/coordinate_pages.h"

#include <cmath>
#include <functional>

#include "base/international_strings.h"
#include "base/units.h"
#include "render/shader.h"
#include "ui/edit_controls.h"
#include "ui/input_set.h"
#include "ui/standard_controls.h"

namespace {

// Lets the user type or pick the coordinates of a shader argument: a point (type 9), a vector
// (type 8) or a box of two corners (type 44). The three pages work alike. The constructor builds
// the rows and registers input sets for them, Activate fills and enables the sets from the shader,
// and a typed change runs through DispatchEvent to CommitChange, which reads the fields back and
// stores them. The point is converted to the display unit on the way in and back on the way out;
// vector and box numbers pass through unconverted.
constexpr unsigned kXText = 2546, kYText = 2163, kZText = 2547;
constexpr unsigned kDxText = 2864, kDyText = 2865, kDzText = 2866;

// The cast is unchecked, so T must fit the control behind the id; an unknown id gives null.
template <typename T> T* ctl(const qozDialog& d, unsigned id) { return static_cast<T*>(d.FindControl(id)); }

// Three rows of a label (the field's id less one) and a number field.
void addRows(ShArgCtlPage& page, qozRenderMaterialDlgC* dialog, const unsigned fields[3], const unsigned texts[3],
             short top, const std::function<void(qozControl*)>& add)
{
    // Rows are 24 apart and a field is 18 high. From a top of 56 the fields start at 56, 80 and
    // 104, and the last ends at 122, which leaves the second box corner room to start at 130.
    for (int i = 0; i < 3; ++i) {
        const short y = short(top + 24 * i);
        add(new qozTextControl(dialog, fields[i] - 1, 0, ISTR_Text(texts[i]).c_str(),
                               {kArgPageLeft, short(y + 2), short(kArgPageLeft + 28), short(y + 16)}));
        add(new qozFloatControl(dialog, fields[i], 0, 0.0,
                                {short(kArgPageLeft + 30), y, kArgPageRight, short(y + 18)}));
    }
    (void)page;
}

// The three fields' numbers; false when one cannot be read.
bool readFields(const qozDialog& d, const unsigned fields[3], Pt3D& p)
{
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        auto* field = ctl<qozFloatControl>(d, fields[i]);
        // Half-typed text, an infinity or a NaN makes the whole read fail. As `p` is assigned
        // after the loop, it keeps its old value when, say, x and y are fine but z is blank.
        if (field == nullptr || !field->GetText(&v[i]) || !std::isfinite(v[i])) return false;
    }
    p = Pt3D(v[0], v[1], v[2]);
    return true;
}

bool isOneOf(unsigned id, const unsigned fields[3]) { return id == fields[0] || id == fields[1] || id == fields[2]; }

// A null `open` treats the limits as closed; a nonzero flag marks that coordinate's limit as open.
std::string fmtPoint(const Pt3D& p, const short* open, bool isMaximum)
{
    const double v[3] = {p.x, p.y, p.z};
    std::string parts[3];
    for (int i = 0; i < 3; ++i) parts[i] = RMD_FmtLimit(v[i], open != nullptr && open[i] != 0, isMaximum);
    return RMD_FmtTriple(parts[0], parts[1], parts[2]);
}

// These arrays run x, y, z, the order in which addRows pairs them with the label texts and
// readFields builds the point.
constexpr unsigned kPointFields[3] = {PointCtlPage::kX, PointCtlPage::kY, PointCtlPage::kZ};
constexpr unsigned kVectorFields[3] = {VectorCtlPage::kX, VectorCtlPage::kY, VectorCtlPage::kZ};
constexpr unsigned kMinFields[3] = {BoundsCtlPage::kMinX, BoundsCtlPage::kMinY, BoundsCtlPage::kMinZ};
constexpr unsigned kMaxFields[3] = {BoundsCtlPage::kMaxX, BoundsCtlPage::kMaxY, BoundsCtlPage::kMaxZ};
constexpr unsigned kXYZTexts[3] = {kXText, kYText, kZText};
constexpr unsigned kVectorTexts[3] = {kDxText, kDyText, kDzText};

bool isTextChange(const qozEvent& event) { return event.group == EVTGRP_EDIT && event.reason == EVT_EDIT_TEXTCHANGE; }

} // namespace

// ---- Point page

PointCtlPage::PointCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    addRows(*this, dialog, kPointFields, kXYZTexts, 56, [this](qozControl* c) { add(c); });
    // The page owns the input set and the dialog gets a plain pointer to it, so the set has to
    // live as long as the dialog may use it. The ids go in as label and field pairs, 135 and 136
    // for x.
    m_set = std::make_unique<qozInputSetXYZ>(dialog, 0, 0, kX - 1, kX, kY - 1, kY, kZ - 1, kZ);
    dialog->AddInputSet(m_set.get(), 0);
}

// Defined here because the header merely declares the input set classes, and unique_ptr needs the
// complete type to delete one.
PointCtlPage::~PointCtlPage() = default;

void PointCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    // When the page is hidden or has no point to edit, its set is switched off so that it does not
    // stay enabled for fields out of use. A point without a range counts as nothing to edit here.
    if (show == 0 || Shader() == nullptr || !hasRange() || !readType({9})) {
        m_set->enabled = 0;
        return;
    }
    qozShader& shader = *Shader();
    Pt3D lo, hi;
    short loOpen[3] = {1, 1, 1}, hiOpen[3] = {1, 1, 1};
    if (shader.GetArgRange(m_argName, lo, loOpen, hi, hiOpen, 0)) {
        // The limits are converted like the value itself, so the help text and the fields speak of
        // the same unit.
        lo = UNIT_ConvertXYZTo(lo, -1);
        hi = UNIT_ConvertXYZTo(hi, -1);
        m_editor->SetHelpText(RMD_FmtMinMax(fmtPoint(lo, loOpen, false), fmtPoint(hi, hiOpen, true)).c_str(), "");
    }
    Pt3D value(0, 0, 0);
    // The value is set again after a failed read, so nothing the call may have left in it is
    // shown.
    if (shader.GetPt3D(m_argName, value) == 0) value = Pt3D(0, 0, 0);
    m_set->SetXYZ(UNIT_ConvertXYZTo(value, -1), 1);
    m_set->enabled = 1;
    m_editor->ActivateInputSet(m_set.get());
}

void PointCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!isOneOf(id, kPointFields) || !isTextChange(event)) return;
    event.handled = 1;
    // Texts set by the program, as when Activate fills the fields, are not committed. Otherwise a
    // point could be written back with one new coordinate and two old ones.
    if (auto* field = ctl<qozUserObj>(*m_editor, id); field != nullptr && field->QryAPISetText()) return;
    CommitChange();
}

void PointCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 9) return;
    Pt3D p;
    if (!readFields(*m_editor, kPointFields, p)) return;
    // The fields hold display units, so this undoes the conversion in Activate before storing.
    if (Shader()->SetPt3D(m_argName, UNIT_ConvertXYZFrom(p, -1)) != 0) m_editor->NotifyArgChanged();
}

// ---- Vector page

VectorCtlPage::VectorCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    addRows(*this, dialog, kVectorFields, kVectorTexts, 56, [this](qozControl* c) { add(c); });
    m_set = std::make_unique<qozInputSetVector>(dialog, 0, 0, kX - 1, kX, kY - 1, kY, kZ - 1, kZ);
    dialog->AddInputSet(m_set.get(), 0);
}

VectorCtlPage::~VectorCtlPage() = default;

void VectorCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    if (show == 0 || Shader() == nullptr || !hasRange() || !readType({8})) {
        m_set->enabled = 0;
        return;
    }
    qozShader& shader = *Shader();
    Pt3D lo, hi;
    short loOpen[3] = {1, 1, 1}, hiOpen[3] = {1, 1, 1};
    if (shader.GetArgRange(m_argName, lo, loOpen, hi, hiOpen, 0))
        m_editor->SetHelpText(RMD_FmtMinMax(fmtPoint(lo, loOpen, false), fmtPoint(hi, hiOpen, true)).c_str(), "");
    // A vector that cannot be read starts as 0, 0, 1, since a zero vector would have no direction.
    Pt3D value(0, 0, 1);
    if (shader.GetVector(m_argName, value) == 0) value = Pt3D(0, 0, 1);
    m_set->SetVector(value, 1);
    m_set->enabled = 1;
    m_editor->ActivateInputSet(m_set.get());
}

void VectorCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!isOneOf(id, kVectorFields) || !isTextChange(event)) return;
    event.handled = 1;
    if (auto* field = ctl<qozUserObj>(*m_editor, id); field != nullptr && field->QryAPISetText()) return;
    CommitChange();
}

void VectorCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 8) return;
    Pt3D v;
    if (!readFields(*m_editor, kVectorFields, v)) return;
    if (Shader()->SetVector(m_argName, v) != 0) m_editor->NotifyArgChanged();
}

// ---- Bounds page

BoundsCtlPage::BoundsCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData) : ShArgCtlPage(dialog, userData)
{
    addRows(*this, dialog, kMinFields, kXYZTexts, 56, [this](qozControl* c) { add(c); });
    addRows(*this, dialog, kMaxFields, kXYZTexts, 130, [this](qozControl* c) { add(c); });
    m_minSet = std::make_unique<qozInputSetXYZ>(dialog, 0, 0, kMinX - 1, kMinX, kMinY - 1, kMinY, kMinZ - 1, kMinZ);
    m_maxSet = std::make_unique<qozInputSetXYZ>(dialog, 0, 0, kMaxX - 1, kMaxX, kMaxY - 1, kMaxY, kMaxZ - 1, kMaxZ);
    dialog->AddInputSet(m_minSet.get(), 0);
    dialog->AddInputSet(m_maxSet.get(), 0);
}

BoundsCtlPage::~BoundsCtlPage() = default;

void BoundsCtlPage::Activate(short show, short setFocus)
{
    ShArgCtlPage::Activate(show, setFocus);
    // Unlike the point and vector pages, this one also works without a range, which here merely
    // adds the help text.
    if (show == 0 || Shader() == nullptr || !readType({44})) {
        m_minSet->enabled = m_maxSet->enabled = 0;
        return;
    }
    qozShader& shader = *Shader();
    if (hasRange()) {
        Pt3D lo, hi;
        short loOpen[3] = {1, 1, 1}, hiOpen[3] = {1, 1, 1};
        if (shader.GetArgRange(m_argName, lo, loOpen, hi, hiOpen, 0))
            m_editor->SetHelpText(RMD_FmtMinMax(fmtPoint(lo, loOpen, false), fmtPoint(hi, hiOpen, true)).c_str(), "");
    }
    Pt3D lo(0, 0, 0), hi(0, 0, 0);
    if (shader.GetArg(m_argName, lo, hi) == 0) lo = hi = Pt3D(0, 0, 0);
    m_minSet->SetXYZ(lo, 1);
    m_maxSet->SetXYZ(hi, 1);
    m_minSet->enabled = m_maxSet->enabled = 1;
    // Both sets are enabled, but the lower corner's is the one made active first.
    m_editor->ActivateInputSet(m_minSet.get());
}

void BoundsCtlPage::DispatchEvent(unsigned id, qozEvent& event)
{
    if ((!isOneOf(id, kMinFields) && !isOneOf(id, kMaxFields)) || !isTextChange(event)) return;
    event.handled = 1;
    if (auto* field = ctl<qozUserObj>(*m_editor, id); field != nullptr && field->QryAPISetText()) return;
    CommitChange();
}

void BoundsCtlPage::CommitChange()
{
    if (Shader() == nullptr || m_argType != 44) return;
    Pt3D lo, hi;
    // The corners are stored together, so one unreadable field among the six holds back the whole
    // box.
    if (!readFields(*m_editor, kMinFields, lo) || !readFields(*m_editor, kMaxFields, hi)) return;
    if (Shader()->SetArg(m_argName, lo, hi) != 0) m_editor->NotifyArgChanged();
}
