// What the four duplicate dialogs share: reading their settings with every
// value checked before use, the fields they parse, their check boxes and
// radios, where the associative check box goes, and the rule of exchanging a
// value with a pattern solid (changed or not).
#pragma once

#include <initializer_list>
#include <string>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class IniFile;
struct DupAngle;

namespace dupdlg {

// Counts read back above this are taken as damaged (the default instead).
constexpr unsigned kMaxCount = 1000000;
// The left edges of the associative check box: offered, and outside the
// visible area.
constexpr short kAssocShown = 80;
constexpr short kAssocHidden = 3000;
// Control heights.
constexpr short kRow = 22, kFieldHeight = 21;

// The section's values read with their checks: a count within 0 to
// kMaxCount, an angle within -360 to 360, a spacing above 0, a point of
// finite coordinates; anything else takes the default.
unsigned readCount(const IniFile& ini, const char* section, const char* key, unsigned def);
double readAngle(const IniFile& ini, const char* section, const char* key, double def);
double readSpacing(const IniFile& ini, const char* section, const char* key, double def);
double readReal(const IniFile& ini, const char* section, const char* key, double def);
Pt3D readPoint(const IniFile& ini, const char* section, const char* key, const Pt3D& def);
void writePoint(IniFile& ini, const char* section, const char* key, const Pt3D& p);

// The field's text as a number; false when it does not parse.
bool parses(const qozDialog& d, unsigned id, double* value = nullptr);
// The field's text as a count (a negative number by its absolute value
// unless refused); false when it does not parse.
bool count(const qozDialog& d, unsigned id, bool refuseNegative, unsigned* value);
void showNumber(qozDialog& d, unsigned id, double value);
void showCount(qozDialog& d, unsigned id, unsigned value);
void showPoint(qozDialog& d, const unsigned ids[3], const Pt3D& p);
bool readPointFields(const qozDialog& d, const unsigned ids[3], Pt3D* p);
bool checked(const qozDialog& d, unsigned id);
void setChecked(qozDialog& d, unsigned id, bool on);

// A click on an angle's radios (`toTotal`: the total's): the radios follow
// and, when the mode changes, the field's text is converted with n copies.
void switchAngleMode(qozDialog& d, DupAngle& angle, unsigned n, unsigned field, unsigned totalId, unsigned stepId,
                     bool toTotal);
// OK enabled while every count field parses and `paramsOK` holds.
void enableOK(qozDialog& d, std::initializer_list<unsigned> countIds, bool paramsOK);

// The left edge of the associative check box: offered only when asked for
// and never in the Mirel edition.
short assocLeft(bool offer);
// True when the first selected entity is a solid or a kernel surface (the
// linked instances make sense only for those).
bool firstSelectedLinkable();
// True when every selected entity is a solid or a kernel surface, or
// nothing is selected.
bool allSelectedLinkable();

// Event tests.
bool isTextChange(const qozEvent& e);
bool isPush(const qozEvent& e);
bool isCheckClick(const qozEvent& e);
bool isRadioClick(const qozEvent& e);
bool isOpening(const qozEvent& e);

std::string text(unsigned id);

// The exchange rule with a pattern solid: the value is copied into the
// solid's slot when it differs (points by 1e-6 per coordinate, reals by
// 1e-8, counts and flags when unequal); true when it was copied.
bool store(Pt3D& slot, const Pt3D& value);
bool store(double& slot, double value);
bool store(short& slot, short value);

} // namespace dupdlg
