// The Linear Duplicate dialog.
#include "edit/linear_dup_dialog.h"

#include <cmath>

#include "base/ini_file.h"
#include "base/units.h"
#include "edit/duplicate_dialog_support.h"
#include "edit/duplicate_support.h"
#include "edit/feature_patterns.h"
#include "entities/solids/solid.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/message_box.h"

using dupdlg::text;

namespace {

constexpr const char* kSection = "Linear Duplicate";
constexpr unsigned kTitle = 2740;
constexpr unsigned kOutOfPlane = 2996, kOutOfPlaneTitle = 2388;
using D = qozLinearDupDlgC;
constexpr unsigned kColIds[3] = {D::kColX, D::kColY, D::kColZ};
constexpr unsigned kRowIds[3] = {D::kRowX, D::kRowY, D::kRowZ};
constexpr unsigned kPlacement = QOZ_REF_SCREEN | QOZ_PLACE_CENTER;
// The plane check's tolerance, and the length below which a vector is none.
constexpr double kPlaneTolerance = 1e-14, kNullLength = 1e-14;

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The column direction lies in the work plane (a null one passes).
bool inWorkPlane(const Pt3D& column)
{
    // A direction in the plane has a cross product with X that runs along the normal, either way.
    // With X, Y and N as the model axes, (0, 1, 0) gives a dot product of 1 and passes; (0, 1, 1)
    // gives about 0.71 and fails.
    const Pt3D X = DUP_PlaneXAxis(), Y = DUP_PlaneYAxis(), N = DUP_PlaneNormal();
    const Pt3D c = column.normal();
    Pt3D a = X ^ c, b = Y ^ c;
    double h = 0;
    if (a.length() > kNullLength) h = dot(a.normal(), N);
    else if (b.length() > kNullLength) h = dot(b.normal(), N);
    else return true;
    // Both signs are accepted because a column on the other side of X turns the product round: (0,
    // -1, 0) gives -1, which is just as much in the plane.
    return h >= 0 ? 1 - h <= kPlaneTolerance : h + 1 <= kPlaneTolerance;
}

// The vector set to length d (a negative d reverses it); a null vector
// stays null.
Pt3D withLength(const Pt3D& v, double d)
{
    // The length test also guards the division. As an example, (3, 4, 0) with d = -10 is scaled by
    // -2 and becomes (-6, -8, 0).
    const double l = v.length();
    if (l < kNullLength) return Pt3D(0, 0, 0);
    return DUP_Mul(v, d / l);
}

} // namespace

qozLinearDupDlgC::qozLinearDupDlgC(unsigned n, Pt3D col, unsigned r, Pt3D row, short assocFlag, unsigned a,
                                   unsigned b)
    : qozDupDialogBase(text(kTitle).c_str(), {0, 0, 284, 265}, a, b, kSection, kAssoc), perRow(n), rows(r),
      colVector(col), rowVector(row)
{
    assoc = assocFlag;
    auto label = [this](unsigned id, unsigned textId, qozRect rc) { addLabel(id, text(textId), rc); };
    AddControl(new qozGroupControl(this, 101, 0, text(2741).c_str(), {6, 4, 278, 122}));
    label(102, 2742, {14, 22, 120, 38});
    AddControl(new qozEditControl(this, kPerRow, 0, "", {124, 20, 180, 41}));
    const unsigned labels[3] = {2743, 2163, 2547};
    for (int i = 0; i < 3; ++i) {
        const short top = static_cast<short>(46 + 24 * i);
        label(104 + 2 * i, labels[i], {14, short(top + 2), 70, short(top + 18)});
        addField(kColIds[i], {72, top, 146, short(top + 21)});
    }
    addModeRadios(m_colModes, kColAsTotal, text(2744), {154, 50, 274, 66}, kColAsStep, text(2745), {154, 72, 274, 88});
    AddControl(new qozGroupControl(this, 112, 0, text(2746).c_str(), {6, 126, 278, 200}));
    label(113, 2747, {14, 144, 120, 160});
    AddControl(new qozEditControl(this, kRows, 0, "", {124, 142, 180, 163}));
    label(115, 2748, {14, 170, 120, 186});
    addField(kRowSpacing, {124, 168, 198, 189});
    for (unsigned id : kRowIds) {
        // The row's direction is kept in three hidden fields while the user sees just a signed
        // spacing. _Open fills them and _OK reads them back, so they must exist even though they
        // are never shown.
        addField(id, {0, 0, 40, 21});
        HideControl(id);
    }
    addModeRadios(m_rowModes, kRowAsTotal, text(2749), {204, 144, 274, 160}, kRowAsStep, text(2750),
                  {204, 170, 274, 186});
    // Never offered in the Mirel edition.
    const short left = dupdlg::assocLeft(true) == dupdlg::kAssocShown ? 80 : 3080;
    // The other left edge, 3080, lies far outside the 284 wide dialog, so the control still exists
    // for the code that addresses it by id but cannot be seen.
    AddControl(new qozCheckBtnControl(this, kAssoc, 0, text(2751).c_str(), {left, 206, short(left + 190), 222}));
    addButtons(110, 232);
    m_colSet = std::make_unique<qozInputSetLength>(this, 1, 0, 0, 0, 104, kColX, 106, kColY, 108, kColZ);
    m_rowSet = std::make_unique<qozInputSetLength>(this, 1, 0, 115, kRowSpacing, 0, kRowX, 0, kRowY, 0, kRowZ);
    AddInputSet(m_colSet.get(), 0);
    AddInputSet(m_rowSet.get(), 0);
    RestorePosition(kPlacement, 0);
}

qozLinearDupDlgC::~qozLinearDupDlgC() { SavePosition(); }

void qozLinearDupDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (DispatchShared(id, event)) return;
    switch (id) {
    case kPerRow:
    case kRows:
        // Filling the fields in _Open can raise text changes as well; m_open keeps those from
        // overwriting the counts while the dialog is half filled.
        if (!dupdlg::isTextChange(event) || !m_open) return;
        {
            unsigned n = 0;
            const bool ok = dupdlg::count(*this, id, true, &n);
            // Text that does not parse leaves the last good count in the member; _UpdateOK then
            // disables OK, so that stale count cannot be accepted.
            if (ok) (id == kPerRow ? perRow : rows) = n;
            // A single column or row has no distance to the next one, so its offset fields and
            // mode buttons are greyed until the count is at least 2.
            const short more = ok && n > 1 ? 1 : 0;
            if (id == kPerRow) {
                for (unsigned c = 104; c <= 111; ++c) EnableControl(c, more);
            } else {
                for (unsigned c : {115u, 116u, 120u, 121u}) EnableControl(c, more);
            }
            _UpdateOK();
        }
        event.handled = 1;
        return;
    case kColX: case kColY: case kColZ: case kRowSpacing:
        FieldChanged(event);
        return;
    case kColAsTotal:
    case kColAsStep:
        if (!dupdlg::isRadioClick(event)) return;
        // The two buttons are set by hand as an exclusive pair. The numbers in the fields are not
        // converted here; _OK looks at the buttons to decide whether they mean a total or one
        // step.
        dupdlg::setChecked(*this, kColAsTotal, id == kColAsTotal);
        dupdlg::setChecked(*this, kColAsStep, id == kColAsStep);
        ActivateInputSet(m_colSet.get());
        event.handled = 1;
        return;
    case kRowAsTotal:
    case kRowAsStep:
        if (!dupdlg::isRadioClick(event)) return;
        dupdlg::setChecked(*this, kRowAsTotal, id == kRowAsTotal);
        dupdlg::setChecked(*this, kRowAsStep, id == kRowAsStep);
        ActivateInputSet(m_rowSet.get());
        event.handled = 1;
        return;
    default: return;
    }
}

void qozLinearDupDlgC::_Open()
{
    m_open = false;
    const IniFile ini(DLGC_DialogsIniPath(), false);
    const bool colTotal = ini.GetBool(kSection, "ColOffsetAsTotal", true);
    perRow = dupdlg::readCount(ini, kSection, "NumCols", 5);
    colVector = dupdlg::readPoint(ini, kSection, "DeltaCol", colVector);
    dupdlg::showCount(*this, kPerRow, perRow);
    // The member holds one step, and a total spans one gap fewer than the count: 5 columns at a
    // step of 2 are shown as 8. With one column the step is shown as it is, since the factor would
    // be 0.
    Pt3D shown = colTotal && perRow > 1 ? DUP_Mul(colVector, perRow - 1.0) : colVector;
    dupdlg::showPoint(*this, kColIds, UNIT_ConvertXYZTo(shown, -1));
    dupdlg::setChecked(*this, kColAsTotal, colTotal);
    dupdlg::setChecked(*this, kColAsStep, !colTotal);
    const bool rowTotal = ini.GetBool(kSection, "RowSpaceAsTotal", true);
    const bool negative = ini.GetBool(kSection, "RowSpaceIsNeg", false);
    rows = dupdlg::readCount(ini, kSection, "NumRows", 3);
    rowVector = dupdlg::readPoint(ini, kSection, "DeltaRow", rowVector);
    dupdlg::showCount(*this, kRows, rows);
    Pt3D row = rowTotal && rows > 1 ? DUP_Mul(rowVector, rows - 1.0) : rowVector;
    row = UNIT_ConvertXYZTo(row, -1);
    // A negative spacing was saved with its vector already reversed. The sign is shown in the
    // spacing field and the hidden direction is turned back, so that _OK reverses it once and not
    // twice. For 3 rows as a total, (0, -2, 0) shows -4 with direction (0, 4, 0), and _OK gets (0,
    // -2, 0) again.
    dupdlg::showNumber(*this, kRowSpacing, negative ? -row.length() : row.length());
    if (negative) row = DUP_Mul(row, -1);
    dupdlg::showPoint(*this, kRowIds, row);
    dupdlg::setChecked(*this, kRowAsTotal, rowTotal);
    dupdlg::setChecked(*this, kRowAsStep, !rowTotal);
    if (dupdlg::firstSelectedLinkable()) {
        dupdlg::setChecked(*this, kAssoc, assoc != 0);
        ShowControl(kAssoc, 1);
    } else {
        dupdlg::setChecked(*this, kAssoc, false);
        HideControl(kAssoc);
        // The flag is cleared along with the hidden box, so a value passed to the constructor
        // cannot ask for linked copies of an entity that does not allow them.
        assoc = 0;
    }
    for (unsigned c = 104; c <= 111; ++c) EnableControl(c, perRow > 1 ? 1 : 0);
    for (unsigned c : {115u, 116u, 120u, 121u}) EnableControl(c, rows > 1 ? 1 : 0);
    m_open = true;
    // Text changes were ignored during the filling, so the state of OK has to be worked out once
    // here.
    _UpdateOK();
}

bool qozLinearDupDlgC::_ParamsOK() const
{
    unsigned n = 0, r = 0;
    if (!dupdlg::count(*this, kPerRow, true, &n) || !dupdlg::count(*this, kRows, true, &r)) return false;
    // One column by one row would hold nothing but the source, so at least one count must exceed
    // 1: 5 by 1 passes, 1 by 1 does not.
    if (n == 0 || r == 0 || (n <= 1 && r <= 1)) return false;
    return dupdlg::readPointFields(*this, kColIds, nullptr) && dupdlg::parses(*this, kRowSpacing);
}

void qozLinearDupDlgC::_UpdateOK() { EnableControl(SYS_OID_OK, _ParamsOK() ? 1 : 0); }

void qozLinearDupDlgC::_OK(qozEvent& event)
{
    if (!dupdlg::isPush(event)) return;
    // The push is marked as handled before the checks, so a refused OK is still consumed and the
    // dialog stays open.
    event.handled = 1;
    if (!_ParamsOK()) return;
    const bool colTotal = dupdlg::checked(*this, kColAsTotal);
    const bool rowTotal = dupdlg::checked(*this, kRowAsTotal);
    Pt3D col;
    dupdlg::readPointFields(*this, kColIds, &col);
    col = UNIT_ConvertXYZFrom(col, -1);
    // A zero offset stays zero: only a real vector is rescaled to one step.
    if (colTotal && perRow > 1 && col.length() >= kNullLength) col = withLength(col, col.length() / (perRow - 1));
    Pt3D row;
    if (!dupdlg::readPointFields(*this, kRowIds, &row)) row = Pt3D(0, 0, 0);
    row = UNIT_ConvertXYZFrom(row, -1);
    // Without a stored direction the rows run along the work plane's Y axis. The hidden fields
    // supply direction only, since the length comes from the spacing below.
    if (row.length() < kNullLength) row = DUP_PlaneYAxis();
    double spacing = 0;
    dupdlg::parses(*this, kRowSpacing, &spacing);
    spacing = UNIT_ConvertFrom(spacing, -1);
    // The division keeps the sign, so a total of -4 over 3 rows becomes a step of -2 and
    // withLength reverses the row vector.
    if (rowTotal && rows > 1) spacing /= rows - 1;
    row = withLength(row, spacing);
    // The check precedes every change to the vectors and the settings, so a refused column leaves
    // both as they were and the user can correct the fields.
    if (!inWorkPlane(col)) {
        DLG_MessageBox(text(kOutOfPlane).c_str(), text(kOutOfPlaneTitle).c_str(), MSGBOX_OK);
        return;
    }
    colVector = col;
    rowVector = row;
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutUINT32(kSection, "NumCols", perRow);
    dupdlg::writePoint(ini, kSection, "DeltaCol", colVector);
    ini.PutBool(kSection, "ColOffsetAsTotal", colTotal);
    ini.PutUINT32(kSection, "NumRows", rows);
    dupdlg::writePoint(ini, kSection, "DeltaRow", rowVector);
    ini.PutBool(kSection, "RowSpaceAsTotal", rowTotal);
    // Saved beside the reversed vector because the vector alone cannot tell a negative spacing
    // from a row direction that simply points that way.
    ini.PutBool(kSection, "RowSpaceIsNeg", spacing < 0);
    Terminate(1);
}

bool XFORM_Synch_FASolid_Dialog(qozLinearDupDlgC* dialog, SolidClass* solid)
{
    if (dialog == nullptr || solid == nullptr) return false;
    // The frame depends on the current work plane's normal, so this must run while the plane
    // chosen for the duplicate is still current.
    const LinearParams p =
        DUP_LinearFrame(dialog->perRow, dialog->rows, dialog->colVector, dialog->rowVector, DUP_PlaneNormal());
    FaSlots s(*solid);
    // The slots are written in the order the pattern reads them: columns first, then rows. Counts
    // above 32767 are capped, directions are unit vectors, and the distances are held apart from
    // them, with a reversed row expressed by a signed step.
    s.count(0) = FA_SlotCount(p.perRow);
    s.count(1) = FA_SlotCount(p.rows);
    s.real(0) = p.columnStep;
    s.real(1) = p.rowStep;
    s.point(0) = p.columnDir;
    s.point(1) = p.rowDir;
    return true;
}
