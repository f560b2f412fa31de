// The shared parts of the duplicate dialogs.
#include "edit/duplicate_dialog_support.h"

#include <cmath>
#include <cstdio>

#include "base/edition.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "edit/duplicate_support.h"
#include "entities/core/entity.h"
#include "input/selection.h"
#include "ui/standard_controls.h"

namespace dupdlg {

namespace {

// Stands between the duplicate dialogs and the ini file, the selection and the pattern solids, so
// that a bad value stops here. Settings come in through the read functions, which fall back to the
// caller's default, and go to the fields through the show functions; parses, count and
// readPointFields take the typed text back and report failure by their result. The store overloads
// then write a value to a slot only when it differs, and tell the caller whether it did. The
// functions keep no state of their own; they work on the dialog, the angle and the global
// selection.
bool linkable(const EntData* e)
{
    return e != nullptr && (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE);
}

} // namespace

unsigned readCount(const IniFile& ini, const char* section, const char* key, unsigned def)
{
    const double v = ini.GetDFLOAT(section, key, def);
    // Tested before the cast, since converting a NaN, negative or too large double to unsigned is
    // undefined. A fraction is refused, not rounded: 2.5 gives the default.
    if (!std::isfinite(v) || v < 0 || v > kMaxCount || v != std::floor(v)) return def;
    return static_cast<unsigned>(v);
}

double readAngle(const IniFile& ini, const char* section, const char* key, double def)
{
    const double v = ini.GetDFLOAT(section, key, def);
    return std::isfinite(v) && v >= -360 && v <= 360 ? v : def;
}

double readSpacing(const IniFile& ini, const char* section, const char* key, double def)
{
    const double v = ini.GetDFLOAT(section, key, def);
    return std::isfinite(v) && v > 0 ? v : def;
}

double readReal(const IniFile& ini, const char* section, const char* key, double def)
{
    const double v = ini.GetDFLOAT(section, key, def);
    return std::isfinite(v) ? v : def;
}

Pt3D readPoint(const IniFile& ini, const char* section, const char* key, const Pt3D& def)
{
    double x = def.x, y = def.y, z = def.z;
    if (!ini.GetDFLOAT3(section, key, &x, &y, &z)) return def;
    // The point is taken whole or not at all: one bad coordinate gives the default for all three,
    // never a mix.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return def;
    return Pt3D(x, y, z);
}

void writePoint(IniFile& ini, const char* section, const char* key, const Pt3D& p)
{
    ini.PutDFLOAT3(section, key, p.x, p.y, p.z);
}

bool parses(const qozDialog& d, unsigned id, double* value)
{
    double v = 0;
    if (d.GetControlText(id, &v) == 0 || !std::isfinite(v)) return false;
    if (value != nullptr) *value = v;
    return true;
}

bool count(const qozDialog& d, unsigned id, bool refuseNegative, unsigned* value)
{
    char buffer[256] = {};
    // The last byte is held back, so the zeroed buffer stays terminated even when the text fills
    // it.
    d.GetControlText(id, buffer, sizeof buffer - 1);
    return DUP_ParseCount(buffer, refuseNegative, value);
}

void showNumber(qozDialog& d, unsigned id, double value)
{
    char buffer[64];
    // Ten significant digits hide binary rounding: 0.1 + 0.2 is shown as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    d.SetControlText(id, buffer);
}

void showCount(qozDialog& d, unsigned id, unsigned value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u", value);
    d.SetControlText(id, buffer);
}

void showPoint(qozDialog& d, const unsigned ids[3], const Pt3D& p)
{
    showNumber(d, ids[0], p.x);
    showNumber(d, ids[1], p.y);
    showNumber(d, ids[2], p.z);
}

bool readPointFields(const qozDialog& d, const unsigned ids[3], Pt3D* p)
{
    Pt3D q;
    // Parsed into a local point, so the caller's point is untouched when the second or third field
    // fails.
    if (!parses(d, ids[0], &q.x) || !parses(d, ids[1], &q.y) || !parses(d, ids[2], &q.z)) return false;
    if (p != nullptr) *p = q;
    return true;
}

bool checked(const qozDialog& d, unsigned id)
{
    qozControl* c = d.FindControl(id);
    // The cast of a missing control gives null as well, so an unknown id reads as not checked.
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(c)) return box->IsChecked() != 0;
    if (auto* radio = dynamic_cast<qozRadioBtnControl*>(c)) return radio->IsChecked() != 0;
    return false;
}

void setChecked(qozDialog& d, unsigned id, bool on)
{
    qozControl* c = d.FindControl(id);
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(c)) box->SetChecked(on ? 1 : 0);
    else if (auto* radio = dynamic_cast<qozRadioBtnControl*>(c)) radio->SetChecked(on ? 1 : 0);
}

void switchAngleMode(qozDialog& d, DupAngle& angle, unsigned n, unsigned field, unsigned totalId, unsigned stepId,
                     bool toTotal)
{
    const bool wasTotal = angle.asTotal != 0;
    setChecked(d, totalId, toTotal);
    setChecked(d, stepId, !toTotal);
    // The radios are set before this test, so a click on the mode already in force still leaves
    // exactly one of them on, and the text is not converted twice.
    if (wasTotal == toTotal) return;
    angle.asTotal = toTotal ? 1 : 0;
    double v = 0;
    // The mode has changed even when the text does not parse; only the conversion is dropped.
    if (!parses(d, field, &v)) return;
    // With 4 copies a step of 30 becomes a total of 90, and 90 goes back to 30.
    showNumber(d, field, toTotal ? DUP_StepToTotal(n, v) : DUP_TotalToStep(n, v));
}

void enableOK(qozDialog& d, std::initializer_list<unsigned> countIds, bool paramsOK)
{
    bool counts = true;
    unsigned n = 0;
    // The value read is thrown away; only whether each field parses matters, and a negative count
    // passes here.
    for (unsigned id : countIds) counts = counts && count(d, id, false, &n);
    d.EnableControl(SYS_OID_OK, counts && paramsOK ? 1 : 0);
}

short assocLeft(bool offer) { return offer && !(rtiMgr == rtiMirel) ? kAssocShown : kAssocHidden; }

bool firstSelectedLinkable()
{
    if (gSelect == nullptr || gSelect->Count() == 0) return false;
    return linkable(gSelect->Record(0).ent);
}

bool allSelectedLinkable()
{
    if (gSelect == nullptr) return true;
    for (long i = 0; i < gSelect->Count(); ++i) {
        const EntData* e = gSelect->Record(i).ent;
        // An empty record is passed over here, while in firstSelectedLinkable it counts as not
        // linkable.
        if (e != nullptr && !linkable(e)) return false;
    }
    return true;
}

bool isTextChange(const qozEvent& e) { return e.reason == EVT_EDIT_TEXTCHANGE; }
bool isPush(const qozEvent& e) { return e.reason == EVT_PUSHBTN_HIT; }
bool isCheckClick(const qozEvent& e) { return e.reason == EVT_CHECKBTN_HIT; }
bool isRadioClick(const qozEvent& e) { return e.reason == EVT_RADIOBTN_HIT; }
bool isOpening(const qozEvent& e) { return e.reason == EVT_DLG_INIT; }

std::string text(unsigned id) { return ISTR_Text(id); }

bool store(Pt3D& slot, const Pt3D& value)
{
    // All three coordinates must be close for the point to count as unchanged; the slot then keeps
    // its old value exactly.
    if (std::fabs(slot.x - value.x) < 1e-6 && std::fabs(slot.y - value.y) < 1e-6 &&
        std::fabs(slot.z - value.z) < 1e-6)
        return false;
    slot = value;
    return true;
}

bool store(double& slot, double value)
{
    if (MATHU_ValChanged(slot, value) == 0) return false;
    slot = value;
    return true;
}

bool store(short& slot, short value)
{
    if (slot == value) return false;
    slot = value;
    return true;
}

} // namespace dupdlg
