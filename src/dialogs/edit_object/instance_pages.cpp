// The instance pages of the object editing dialog.
#include "dialogs/edit_object/instance_pages.h"

#include <cmath>
#include <cstring>

#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/math/transforms.h"
#include "base/units.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "document/undo.h"
#include "entities/core/entity.h"
#include "entities/core/instances.h"
#include "entities/core/links.h"
#include "input/selection.h"
#include "platform/dialog_routing.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Edits the transform of a single instance by working out a change matrix and composing it into
// the instance. When an entity is added, _IsInst reads its transform into the page's matrix, and
// merge() then fills the fields from that matrix. On apply, wanted() starts from the same matrix,
// replaces the parts the user edited and returns the change, which ApplyChanges records for undo
// and hands to the instance. The four pages differ in their fields, merge() and wanted(). The
// matrix must therefore still describe the held instance when wanted() runs.
constexpr unsigned kYText = 135;
constexpr unsigned kZText = 136;
constexpr unsigned kDYLabel = 151;
constexpr unsigned kDZLabel = 152;
constexpr unsigned kAngleLabel = 623;
constexpr unsigned kUniformLabel = 873;
constexpr unsigned kXFactorLabel = 1243;
constexpr unsigned kOriginXLabel = 2230;
constexpr unsigned kNormalXLabel = 2231;
constexpr unsigned kAxisXLabel = 2232;
constexpr unsigned kMoveXLabel = 2233;
constexpr unsigned kZeroFactorText = 2387;
constexpr unsigned kInvalidTitle = 2388;

constexpr unsigned char kSolidInstance = 220;
constexpr unsigned char kSolidInstanceToo = 248;

std::string text(unsigned n)
{
    return ISTR_Text(n);
}

// An index other than 0 or 1 gives z, so callers must keep to 0, 1 and 2.
double coord(const Pt3D& p, int i)
{
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}
double& coord(Pt3D& p, int i)
{
    return i == 0 ? p.x : i == 1 ? p.y : p.z;
}

// Moves of p by d and back, as matrices.
Matrix4 moveBy(const Pt3D& d)
{
    return MAT_Translation(d);
}

// The change that turns the transform `from` into `to`: composed after
// `from` (as the instance composes it) it gives `to`, description and all.
bool changeBetween(const Matrix4& from, const Matrix4& to, Matrix4& change)
{
    // Inverts a copy, because the caller's matrix still describes the instance. A transform that
    // cannot be inverted returns false and leaves change unwritten.
    Matrix4 inverse = from;
    short ok = 0;
    inverse.inverse(&ok);
    if (!ok) return false;
    // Matrices compose left to right here, so from * change = from * inverse * to = to. Going from
    // a scale of 2 to a scale of 6 gives a change of 0.5 * 6 = 3.
    change = inverse * to;
    return true;
}

} // namespace

// ---------------------------------------------------------------- family

qozInstEditPage::qozInstEditPage(qozEntEditDlgC* d, unsigned id, short pageKind)
    : qozCurveEditPage(d, id, 0, ENT_SOLID), kind(pageKind)
{
    // The base constructor is given solids alone; surfaces are added because _IsInst accepts them
    // too.
    kinds.set(size_t(ENT_FREEFORM_SURFACE));
}

// Lays out one row and returns the field, while the label stays reachable by its id. With top 34
// the field spans 34 to 57 and its label 38 to 51, which centres the text; rows placed 23 apart
// therefore touch without overlapping.
qozFloatControl* qozInstEditPage::number(unsigned labelId, unsigned labelString, unsigned fieldId,
                                         short labelLeft, short top)
{
    add(new qozTextControl(dialog, labelId, 4, text(labelString).c_str(),
                           dialog->PageRect(labelLeft, short(top + 4), 62, short(top + 17))));
    return add(new qozFloatControl(dialog, fieldId, 0, 0.0, dialog->PageRect(68, top, 194, short(top + 23))));
}

short qozInstEditPage::_IsInst(EntData* e)
{
    if (e == nullptr) return 0;
    const bool solid = e->m_flags.type == ENT_SOLID &&
                       (e->m_flags.subType == kSolidInstance || e->m_flags.subType == kSolidInstanceToo);
    const bool surface = e->m_flags.type == ENT_FREEFORM_SURFACE && e->m_flags.subType == INST_SurfaceSubType;
    if (!solid && !surface) return 0;
    // The page's matrix is passed along before the kind is compared, so this is no plain query:
    // calling it for another entity while the page holds one could replace the transform that
    // wanted() relies on.
    return INST_GetXFormType(e, &matrix, nullptr) == kind ? 1 : 0;
}

short qozInstEditPage::AddEntity(SelectClass* selection, long index)
{
    EntData* e = dialog->GetFeatureParent(selection, index);
    // An entity already held is skipped here; passed on, it would count as a second object and
    // hide the page.
    if (e == nullptr || holds(e)) return 0;
    return AddEntity(e);
}

short qozInstEditPage::AddEntity(EntData* e)
{
    // A null entity adds nothing and returns the page's present validity. In the test below,
    // entities.empty() comes first so that _IsInst, which touches the matrix, is not run for a
    // second entity.
    if (e == nullptr || !IsValid()) return IsValid();
    // One instance only: a second object of any kind hides the page.
    if (refuse(e, entities.empty() && _IsInst(e))) return 0;
    // Must follow _IsInst, which has just loaded the matrix that the fields are filled from.
    merge();
    keep(e);
    return 1;
}

short qozInstEditPage::Manage()
{
    if (!qozCurveEditPage::Manage()) return 0;
    return entities.size() == 1 ? 1 : 0;
}

void qozInstEditPage::Reset()
{
    qozCurveEditPage::Reset();
    matrix.ResetMatrix();
}

void qozInstEditPage::mergePoint(qozFloatControl* const f[3], const Pt3D& model)
{
    // Uses the same unit argument as readPoint, so a shown value converts back to the model value
    // it came from.
    const Pt3D shown = UNIT_ConvertXYZTo(model, -1);
    for (int i = 0; i < 3; ++i)
        f[i]->MergeVal(coord(shown, i));
}

bool qozInstEditPage::readPoint(qozFloatControl* const f[3], Pt3D& model) const
{
    // The caller passes in the current point, and just the edited components are overwritten. If y
    // alone was typed, x and z keep their exact model values instead of going through display
    // units and back.
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (f[i]->ValChanged(v)) {
            coord(model, i) = UNIT_ConvertFrom(v, -1);
            changed = true;
        }
    }
    return changed;
}

void qozInstEditPage::ApplyChanges()
{
    if (entities.size() != 1) return;
    Matrix4 change;
    // Asked before the undo record is made, so unchanged or refused input leaves no undo step
    // behind.
    if (!wanted(change)) return;
    EntData* e = entities[0];
    // The transform lives on the instance's link, which this records.
    e->Undo(UNDO_MISC_DATA, 0);
    // Regeneration is requested only if the instance accepted the change.
    if (INST_ModifyInstance(e, &change)) LINK_SetRegenDue(1, e);
}

// ---------------------------------------------------------------- translate

qozInstTransEditPage::qozInstTransEditPage(qozEntEditDlgC* d, uintptr_t)
    : qozInstEditPage(d, kPageId, MAT_TYPE_TRANSLATION)
{
    origin[0] = number(2150, kMoveXLabel, kX, 8, 11);
    origin[1] = number(2152, kDYLabel, kY, 8, 34);
    origin[2] = number(2154, kDZLabel, kZ, 8, 57);
}

void qozInstTransEditPage::merge()
{
    mergePoint(origin, matrix.Origin());
}

bool qozInstTransEditPage::wanted(Matrix4& change)
{
    // Translations add up, so the difference is enough and no inverse is needed: from origin (10,
    // 0, 0) with 15 typed for x, the change is a move by (5, 0, 0).
    Pt3D moved = matrix.Origin();
    if (!readPoint(origin, moved)) return false;
    // The instance moves by the difference only.
    change = moveBy(moved - matrix.Origin());
    return true;
}

// ---------------------------------------------------------------- rotate

qozInstRotateEditPage::qozInstRotateEditPage(qozEntEditDlgC* d, uintptr_t)
    : qozInstEditPage(d, kPageId, MAT_TYPE_ROTATION)
{
    angle = number(2300, kAngleLabel, kAngle, 5, 11);
    angle->DisplayAsAngle(1);
    origin[0] = number(2302, kOriginXLabel, kX, 8, 51);
    // Label and field ids alternate along the rows, so the next field's id is two higher: label
    // 2304, field 2305.
    origin[1] = number(2304, kYText, kX + 2, 8, 74);
    origin[2] = number(2306, kZText, kX + 4, 8, 97);
    axis[0] = number(2308, kAxisXLabel, kAxisX, 8, 137);
    axis[1] = number(2310, kDYLabel, kAxisX + 2, 8, 160);
    axis[2] = number(2312, kDZLabel, kAxisX + 4, 8, 183);
}

void qozInstRotateEditPage::merge()
{
    angle->SetVal(matrix.Angle());
    mergePoint(origin, matrix.Origin());
    mergePoint(axis, matrix.XAxis());
}

bool qozInstRotateEditPage::wanted(Matrix4& change)
{
    double degrees = matrix.Angle();
    bool changed = angle->ValChanged(degrees) != 0;
    Pt3D o = matrix.Origin(), a = matrix.XAxis();
    // readPoint stands left of the || so that it runs even when something has already changed; the
    // other way round, an edited origin would be dropped after an edited angle.
    changed = readPoint(origin, o) || changed;
    changed = readPoint(axis, a) || changed;
    Matrix4 turned;
    // If the rotation cannot be built, the page reports no change and the instance stays as it
    // was.
    if (!changed || !MAT_RotateArbAxis(o, a, degrees, &turned)) return false;
    return changeBetween(matrix, turned, change);
}

// ---------------------------------------------------------------- mirror

qozInstMirrorEditPage::qozInstMirrorEditPage(qozEntEditDlgC* d, uintptr_t)
    : qozInstEditPage(d, kPageId, MAT_TYPE_MIRROR)
{
    origin[0] = number(2250, kOriginXLabel, kX, 8, 11);
    origin[1] = number(2252, kYText, kX + 2, 8, 34);
    origin[2] = number(2254, kZText, kX + 4, 8, 57);
    axis[0] = number(2256, kNormalXLabel, kAxisX, 8, 97);
    axis[1] = number(2258, kDYLabel, kAxisX + 2, 8, 120);
    axis[2] = number(2260, kDZLabel, kAxisX + 4, 8, 143);
}

void qozInstMirrorEditPage::merge()
{
    mergePoint(origin, matrix.Origin());
    mergePoint(axis, matrix.XAxis());
}

bool qozInstMirrorEditPage::wanted(Matrix4& change)
{
    Pt3D o = matrix.Origin(), n = matrix.XAxis();
    bool changed = readPoint(origin, o);
    changed = readPoint(axis, n) || changed;
    Matrix4 flip;
    if (!changed || !MAT_MirrorPlane(n, &flip)) return false;
    // Applied left to right: shift the plane's point to the origin, mirror there, shift back. For
    // the plane x = 5 with normal (1, 0, 0), a point at x = 8 goes to 3, then -3, then 2.
    Matrix4 mirrored = moveBy(Pt3D(-o.x, -o.y, -o.z)) * flip * moveBy(o);
    // The product is given its kind, point and normal explicitly, since merge() reads the point
    // and normal from those members and not from the matrix elements.
    mirrored.Type(MAT_TYPE_MIRROR);
    mirrored.Origin(o);
    mirrored.XAxis(n);
    return changeBetween(matrix, mirrored, change);
}

// ---------------------------------------------------------------- scale

qozInstScaleEditPage::qozInstScaleEditPage(qozEntEditDlgC* d, uintptr_t)
    : qozInstEditPage(d, kPageId, MAT_TYPE_SCALING)
{
    factor[0] = number(kFactorLabel, kXFactorLabel, kX, 5, 11);
    factor[1] = number(kYLabel, kYText, kY, 5, 34);
    factor[2] = number(kZLabel, kZText, kZ, 5, 57);
    origin[0] = number(2206, kOriginXLabel, kOriginX, 8, 97);
    origin[1] = number(2208, kYText, kOriginX + 2, 8, 120);
    origin[2] = number(2210, kZText, kOriginX + 4, 8, 143);
}

void qozInstScaleEditPage::merge()
{
    const double f[3] = {matrix.m[0][0], matrix.m[1][1], matrix.m[2][2]};
    // Decides how many factor fields are shown and read: (2, 2, 2) is uniform, (2, 2, 3) is not.
    // Activate and wanted() both depend on this flag.
    uniform = std::fabs(f[0] - f[1]) < 1e-12 && std::fabs(f[0] - f[2]) < 1e-12 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        factor[i]->MergeVal(f[i]);
    mergePoint(origin, matrix.Origin());
}

void qozInstScaleEditPage::Activate(short active, short setFocus)
{
    // The base runs first so that the label and visibility set below are not overridden by it.
    qozInstEditPage::Activate(active, setFocus);
    if (!active) return;
    dialog->SetControlText(kFactorLabel, text(uniform ? kUniformLabel : kXFactorLabel).c_str());
    const short each = uniform ? 0 : 1;
    for (unsigned id : {unsigned(kYLabel), unsigned(kY), unsigned(kZLabel), unsigned(kZ)})
        dialog->ShowControl(id, each);
}

bool qozInstScaleEditPage::wanted(Matrix4& change)
{
    double f[3] = {matrix.m[0][0], matrix.m[1][1], matrix.m[2][2]};
    bool changed = false;
    bool zero = false;
    // A uniform scaling reads the first field alone, because the other two are hidden and their
    // values no longer count.
    for (int i = 0; i < (uniform ? 1 : 3); ++i) {
        double v = 0;
        if (!factor[i]->ValChanged(v)) continue;
        if (MATHU_ValIsZero(v)) zero = true;
        f[i] = v;
        changed = true;
    }
    // Copies the single factor to the other axes: with 3 typed over a uniform 2, all three become
    // 3. Without this, the edit would stretch the instance along x.
    if (uniform) f[1] = f[2] = f[0];
    // Refused before a matrix is built: a zero factor would flatten the instance and leave a
    // transform that changeBetween could not invert at the next edit.
    if (zero) {
        SYS_AlertDialog(1, text(kZeroFactorText).c_str(), text(kInvalidTitle).c_str());
        return false;
    }
    Pt3D o = matrix.Origin();
    changed = readPoint(origin, o) || changed;
    if (!changed) return false;
    // Scales about the chosen origin. With origin x = 10 and factor 2, a point at x = 13 goes to
    // 3, then 6, then 16. The two shifts leave the factors on the diagonal, where merge() reads
    // them.
    Matrix4 scaled = moveBy(Pt3D(-o.x, -o.y, -o.z));
    Matrix4 sizes;
    sizes.scale(f[0], f[1], f[2]);
    scaled = scaled * sizes * moveBy(o);
    scaled.Type(MAT_TYPE_SCALING);
    scaled.Scale(f[0]);
    scaled.Origin(o);
    return changeBetween(matrix, scaled, change);
}

// ---------------------------------------------------------------- maker

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeInstancePage(const char* name, qozEntEditDlgC* d,
                                                            uintptr_t data)
{
    // A null or unknown name gives a null pointer, which the caller must expect. Names are matched
    // exactly, including case, and the caller owns the page it gets.
    if (name == nullptr) return nullptr;
    if (std::strcmp(name, "qozInstTransEditPage") == 0)
        return std::make_unique<qozInstTransEditPage>(d, data);
    if (std::strcmp(name, "qozInstRotateEditPage") == 0)
        return std::make_unique<qozInstRotateEditPage>(d, data);
    if (std::strcmp(name, "qozInstMirrorEditPage") == 0)
        return std::make_unique<qozInstMirrorEditPage>(d, data);
    if (std::strcmp(name, "qozInstScaleEditPage") == 0)
        return std::make_unique<qozInstScaleEditPage>(d, data);
    return nullptr;
}
