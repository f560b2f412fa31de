// The mass properties dialog and the planar area properties dialog.
#include "dialogs/mass_properties_dialog.h"
#include "dialogs/report_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <list>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/units.h"
#include "document/save.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "entities/curves/point.h"
#include "entities/solids/solid.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/file_dialog.h"
#include "ui/list_controls.h"
#include "ui/message_box.h"
#include "ui/standard_controls.h"

namespace {

// Runs two dialogs that show mass or area properties and, on OK, can add points and axis lines to
// the document and write a text report. The solid dialog keeps one CMassPropObj per solid,
// preceded by a combined one when several are given. Its handlers change the current object, the
// unit or the gram and ounce choice, and then call _RefreshMPValues to rewrite the fields.
// Materials edited there are copies until OK writes them to the solids, in the same undo command
// as the new entities. The planar dialog only displays an array handed in by its caller.
std::string text(unsigned id) { return ISTR_Text(id); }

// Output beyond 1023 characters is cut off. Some format strings come from the string table, so
// their placeholders have to match the arguments in type and order.
std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

constexpr const char* kSection = "Mass Properties";
constexpr const char* kUnitsKey = "CurUnits";
constexpr const char* kGramsKey = "UseGramsOunces";
// Placeholder text for the result fields until the first refresh, or the planar dialog's start
// event, overwrites it.
constexpr const char* kStartValue = "99.9999";
constexpr unsigned kCancelFlags = 0x20000000u;
// Unit ids run from 1 to 6 without a gap. The drop-down is filled in this order and the gram and
// ounce label tables are indexed by id - 1.
constexpr short kFirstUnit = 1, kLastUnit = 6;
constexpr double kSame = 1e-6;

// Controls of the mass properties dialog.
enum : unsigned {
    kObjects = 101,
    kMaterials = 102,
    kMass = 103,
    kMassUnit = 104,
    kVolume = 105,
    kVolumeUnit = 106,
    kDensityLabel = 107,
    kDensity = 108,
    // Names the x field of its row; y and z take the next two ids, here 110 and 111. The other
    // rows of three follow the same scheme, which the refresh loop relies on.
    kCofG = 109,
    kMomentsLabel = 112,
    kMoments = 113,
    kProductsLabel = 116,
    kProducts = 117,
    // From here to kThirdAxis + 2, ids 120 to 135, there are only the principal moment and axis
    // rows. They are hidden as one range for a combined object, so an unrelated control must not
    // get an id in between.
    kPrincipalLabel = 120,
    kPrincipal = 121,
    kFirstAxis = 125,
    kSecondAxis = 129,
    kThirdAxis = 133,
    kUnits = 136,
    kGrams = 137,
    kReport = 138,
    kCentroids = 139,
    kAxes = 140,
    kAdd = 141,
    kRemove = 142,
};

// Strings of the mass properties dialog.
enum : unsigned {
    sTitle = 2762,
    sObject = 2847,
    sMaterial = 2763,
    sVolume = 2764,
    sUnit = 2765,
    sMass = 2766,
    sMassUnit = 2767,
    sDensity = 2768,
    sCofG = 2769,
    sFirstAxis = 2770,
    sSecondAxis = 2771,
    sThirdAxis = 2772,
    sCreate = 2773,
    sPoints = 2774,
    sReportBox = 2775,
    sMoments = 2778,
    sProducts = 2779,
    sPrincipal = 2780,
    sUnitsGroup = 2407,
    sNoMaterial = 2998,
    sMetricMass = 3772,
    sInchMass = 3773,
    sAxesBox = 4134,
    sNoSolids = 4135,
    sUndoName = 4136,
    // The report's nine line labels are consecutive, 4140 to 4148. ReportText measures all of them
    // to find its column width and addresses them by number.
    sReportFirst = 4140,
    sReportLast = 4148,
    sReportHeading = 3468,
    sUseGrams = 5071,
    sUseOunces = 5072,
    sGrams = 5073,
    sOunces = 5074,
    sAdd = 5399,
    sRemove = 5400,
    sRemoveAsk = 5778,
    sReplaceText = 5779,
    sReplaceTitle = 5780,
    sBuiltInText = 5781,
    sBuiltInTitle = 5782,
    sNotANumber = 809,
    sRefusedMaterial = 6577,
    sReportFailed = 6576,
    sOk = 128,
    sCancel = 129,
};

// One line of the value table: a label and three edit fields with consecutive ids. The top is
// given before widening, which leaves vertical positions alone.
struct Row {
    unsigned label;       // text id, or 0 for none
    unsigned labelString; // its string
    short top;
    unsigned firstField;
};
// The rows of three values, from the centre of gravity to the third axis.
const Row kRows[] = {
    {0, sCofG, 104, kCofG},
    {kMomentsLabel, sMoments, 126, kMoments},
    {kProductsLabel, sProducts, 148, kProducts},
    {kPrincipalLabel, sPrincipal, 170, kPrincipal},
    {124, sFirstAxis, 192, kFirstAxis},
    {128, sSecondAxis, 214, kSecondAxis},
    {132, sThirdAxis, 236, kThirdAxis},
};
// Edges before wide() is applied. The first column, 124 to 201, ends up at 177 to 268 and so grows
// from 77 to 91 pixels.
const short kColumnLeft[3] = {124, 204, 284};
const short kColumnRight[3] = {201, 281, 361};

// The layout, widened so that the labels of the value rows and of the
// options on the right are shown whole in the program's dialog font, and a
// value in its exponent form ("-2.144e+05") in its field: the value area
// moves right by 40 pixels and is stretched by 60, the options column moves
// with it and widens by 30.
qozRect wide(qozRect r)
{
    // Left and right edges differ only in the options column: a box from 370 to 465 becomes 470 to
    // 595, moved by 100 and 30 wider. Edges under 57 stay, and those between are shifted by 40
    // plus a share of 60 that grows with x. The division truncates, so 120 becomes 120 + 40 + 12 =
    // 172.
    auto move = [](short x, bool right) -> short {
        if (x < 57) return x;
        if (x < 366) return short(x + 40 + (x - 57) * 60 / 309);
        return short(x + 100 + (right ? 30 : 0));
    };
    return {move(r.left, false), r.top, move(r.right, true), r.bottom};
}

// Gives null both for a missing control and for one of another type, so callers test the result.
qozDropDownControl* dropDown(const qozDialog& d, unsigned id) { return dynamic_cast<qozDropDownControl*>(d.FindControl(id)); }

// The same text fills the unit list and later selects a row in it, so both have to come from this
// function.
std::string unitName(short unit)
{
    char name[64] = "";
    UNIT_GetSymbol(unit, 1, name, sizeof name, 1);
    return name;
}

// The entity is drawn, put into the document and its removal recorded, in
// the undo command that is opened with the first of them.
void addEntity(EntData* entity, bool& opened, unsigned undoName)
{
    // The flag is shared by all additions of one OK. It stays false when there is no undo object,
    // and the caller closes the list only when it is true.
    if (!opened && undo != nullptr) {
        undo->InitList(text(undoName).c_str(), 1);
        opened = true;
    }
    entity->DrawAllWindows(1);
    if (thelist != nullptr) thelist->Insert(entity);
    entity->Undo(UNDO_REMOVE, 0);
}

void addAxisLines(const Pt3D& from, const Pt3D* axes, int count, bool& opened, unsigned undoName)
{
    // Colours go by position: first axis red, second blue, third green. At most three axes can be
    // passed, and each line is as long as its axis vector, so a unit axis gives a line of one
    // inch.
    static const RGB8 kColours[3] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (int i = 0; i < count; ++i) {
        auto* line = new LineClass(from, from + axes[i]);
        line->Color(kColours[i]);
        addEntity(line, opened, undoName);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The report file

bool MASSPROP_WriteReport(const std::string& report)
{
    FileNameSpec spec;
    // No file chosen gives false without a message; only a failed write is reported, by the
    // function below.
    if (!SYS_SafeSaveFile(30, &spec)) return false;
    return MASSPROP_WriteReportTo(spec.FullName(), report);
}

bool MASSPROP_WriteReportTo(const std::string& path, const std::string& report)
{
    // The error number is filled in by the writer and turned into words for the message. The
    // string sReportFailed is used as a format that receives the path first and the reason second.
    int error = 0;
    const bool written = DLG_WriteReportFile(path, report, &error);
    if (!written) {
        const std::string reason = std::strerror(error);
        const std::string message = format(text(sReportFailed).c_str(), path.c_str(), reason.c_str());
        DLG_MessageBox(message.c_str(), text(sTitle).c_str(), MSGBOX_OK);
    }
    return written;
}

// ---------------------------------------------------------------------------
// The mass properties dialog

qozMassProp3DDlgC::qozMassProp3DDlgC(const std::vector<SolidClass*>& solids, unsigned x, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(sTitle).c_str(), {80, 98, 679, 355}, flags, x, kSection),
      database(std::make_unique<qozMaterialDB>()), units(UNIT_GetDefUnits())
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    CMassPropObj* combined = nullptr;
    // The combined object goes first, so it is the one shown at the start. Its address stays valid
    // while the vector grows, because the vector holds pointers to the objects.
    if (solids.size() > 1) {
        objects.push_back(std::make_unique<CMassPropObj>(nullptr));
        combined = objects.back().get();
    }
    for (SolidClass* solid : solids) {
        if (solid == nullptr) continue;
        objects.push_back(std::make_unique<CMassPropObj>(solid));
        // The combined object only refers to the members; all of them are owned by the objects
        // vector.
        if (combined != nullptr) combined->MergeMPObj(objects.back().get());
    }

    auto label = [&](unsigned id, unsigned string, qozRect r) { AddControl(new qozTextControl(this, id, 0, text(string).c_str(), r)); };
    auto field = [&](unsigned id, qozRect r) { AddControl(new qozEditControl(this, id, 0, kStartValue, r)); };
    label(SYS_OID_DONTCARE, sObject, wide({7, 6, 57, 19}));
    AddControl(new qozDropDownControl(this, kObjects, 0, wide({62, 2, 361, 257})));
    label(SYS_OID_DONTCARE, sMaterial, wide({7, 30, 57, 43}));
    AddControl(new qozDropDownControl(this, kMaterials, 0, wide({62, 26, 211, 257})));
    AddControl(new qozPushBtnControl(this, kAdd, 0, text(sAdd).c_str(), wide({214, 26, 284, 46})));
    AddControl(new qozPushBtnControl(this, kRemove, 0, text(sRemove).c_str(), wide({289, 26, 359, 46})));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, wide({4, 50, 364, 52})));
    label(SYS_OID_DONTCARE, sVolume, wide({7, 58, 57, 71}));
    field(kVolume, wide({62, 55, 146, 74}));
    label(kVolumeUnit, sUnit, wide({150, 58, 191, 71}));
    label(SYS_OID_DONTCARE, sMass, wide({7, 80, 57, 93}));
    field(kMass, wide({62, 77, 146, 96}));
    label(kMassUnit, sMassUnit, wide({150, 80, 168, 93}));
    label(kDensityLabel, sDensity, wide({170, 69, 291, 82}));
    AddControl(new qozEditControl(this, kDensity, 0, "", wide({296, 66, 361, 87})));
    AddControl(new qozBoxControl(this, SYS_OID_DONTCARE, 0, wide({4, 99, 364, 101})));
    for (const Row& row : kRows) {
        label(row.label != 0 ? row.label : SYS_OID_DONTCARE, row.labelString,
              wide({7, short(row.top + 3), 120, short(row.top + 16)}));
        for (unsigned c = 0; c < 3; ++c)
            field(row.firstField + c, wide({kColumnLeft[c], row.top, kColumnRight[c], short(row.top + 19)}));
    }
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, text(sUnitsGroup).c_str(), wide({370, 99, 465, 162})));
    auto* unitList = new qozDropDownControl(this, kUnits, 0, wide({374, 114, 461, 257}));
    AddControl(unitList);
    // Row number is unit id - 1, which is why falling back to row 0 goes with kFirstUnit when the
    // dialog starts.
    for (short u = kFirstUnit; u <= kLastUnit; ++u) unitList->AddItem(unitName(u).c_str());
    // The caption is provisional: the first refresh replaces it with the gram or the ounce
    // wording.
    AddControl(new qozCheckBtnControl(this, kGrams, 0, "Use grams", wide({378, 140, 461, 155})));
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, text(sCreate).c_str(), wide({370, 170, 465, 235})));
    AddControl(new qozCheckBtnControl(this, kCentroids, 0, text(sPoints).c_str(), wide({374, 185, 462, 200})));
    AddControl(new qozCheckBtnControl(this, kReport, 0, text(sReportBox).c_str(), wide({374, 200, 462, 215})));
    AddControl(new qozCheckBtnControl(this, kAxes, 0, text(sAxesBox).c_str(), wide({374, 215, 462, 230})));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(sOk).c_str(), wide({382, 11, 457, 37})));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, kCancelFlags, text(sCancel).c_str(), wide({382, 42, 457, 68})));
    // Stays off until a material that is not built in is chosen or added.
    DisableControl(kRemove);
}

qozMassProp3DDlgC::~qozMassProp3DDlgC()
{
    // Covers every way the dialog can end. Without it a solid would keep its tripled pen width and
    // stay deselected; after OK or Cancel it finds nothing left to do.
    endHighlight();
    SavePosition();
}

// Each handler checks the event's group and reason itself. The point, report and axes boxes have
// no case, since their state is read only on OK.
void qozMassProp3DDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_MassProp3D(event); break;
    case kObjects: evtDD_Object(event); break;
    case kMaterials: evtDD_Material(event); break;
    case kDensity: evtES_Density(event); break;
    case kUnits: evtDD_Units(event); break;
    case kGrams: evtCHK_UseGramsOunces(event); break;
    case kAdd: evtES_AddMaterial(event); break;
    case kRemove: evtES_RemoveMaterial(event); break;
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); break;
    default: break;
    }
}

// Ounces per pound or grams per kilogram. Shown masses, densities and moments are multiplied by it
// and typed densities divided by it, so objects hold pounds throughout.
double qozMassProp3DDlgC::Factor() const
{
    if (!gramsOunces) return 1.0;
    return UNIT_IsMetric(units) ? 1000.0 : 16.0;
}

std::string qozMassProp3DDlgC::MassLabel() const
{
    const bool metric = UNIT_IsMetric(units);
    if (gramsOunces) return text(metric ? sGrams : sOunces);
    return text(metric ? sMetricMass : sInchMass);
}

std::string qozMassProp3DDlgC::DensityLabel() const
{
    char label[64] = "";
    if (!gramsOunces) return UNIT_GetDensitySymbol(units, label, sizeof label);
    // Indexed by unit id - 1: id 1 gives "oz/in3" and id 4 "g/mm3". Ids 2 and 3 share the foot
    // label, and an id out of range gets the first entry.
    static const char* const kLabels[] = {"oz/in3", "oz/ft3", "oz/ft3", "g/mm3", "g/cm3", "g/m3"};
    return units >= kFirstUnit && units <= kLastUnit ? kLabels[units - 1] : kLabels[0];
}

std::string qozMassProp3DDlgC::MomentLabel() const
{
    char label[64] = "";
    if (!gramsOunces) return UNIT_GetMomentOfInertiaSymbol(units, label, sizeof label);
    // Has to keep the same unit order as the table in DensityLabel, for example id 5 for
    // centimetres in both.
    static const char* const kLabels[] = {"oz-in2", "oz-ft2", "oz-ft2", "g-mm2", "g-cm2", "g-m2"};
    return units >= kFirstUnit && units <= kLastUnit ? kLabels[units - 1] : kLabels[0];
}

bool qozMassProp3DDlgC::checked(unsigned id) const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    // A missing control counts as not ticked.
    return box != nullptr && box->IsChecked();
}

void qozMassProp3DDlgC::evtDLG_MassProp3D(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    event.handled = 1;
    // Nothing to show: the user is told and the dialog ends with 0 before any field is filled.
    if (objects.empty()) {
        ShowMsgBox(1, text(sNoSolids).c_str(), text(sTitle).c_str());
        Terminate(0);
        return;
    }
    if (auto* list = dropDown(*this, kObjects)) {
        // Rows are added in the order of objects, so a row number is also an index into that
        // vector. The pointer from Name(nullptr, 0) holds only until the next call.
        for (const auto& object : objects) list->AddItem(object->Name(nullptr, 0));
        EnableControl(kObjects, objects.size() >= 2 ? 1 : 0);
    }
    _LoadMatDropDown();

    IniFile ini(DLGC_DialogsIniPath(), true);
    char saved[64] = "";
    ini.GetStr(kSection, kUnitsKey, "", saved, sizeof saved);
    short unit = units;
    std::string name = saved;
    // An empty or unknown saved symbol is replaced by the name of the default unit.
    if (name.empty() || !UNIT_MapSymbolToId(saved, unit)) name = unitName(units);
    auto* unitList = dropDown(*this, kUnits);
    if (unitList != nullptr && unitList->SetCurItem(name.c_str())) {
        // Mapped again because the name may now be the default one, in which case the first
        // attempt did not set unit.
        UNIT_MapSymbolToId(name.c_str(), unit);
        units = unit;
    } else {
        // The list holds only ids 1 to 6. For any other unit the first row and the first id are
        // taken together, so list and values agree.
        if (unitList != nullptr) unitList->SetCurItem(0u);
        units = kFirstUnit;
    }
    gramsOunces = ini.GetBool(kSection, kGramsKey, false);
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(kGrams))) box->SetChecked(gramsOunces ? 1 : 0);

    // Comes last because _ObjSelChange formats every value and needs units and gramsOunces to be
    // settled. Passing 1 also writes the unit labels for the first time.
    current = objects.front().get();
    if (auto* list = dropDown(*this, kObjects)) list->SetCurItem(0u);
    _ObjSelChange(1);
}

// Row 0 is the "no material" entry and the rest follow the database's order. Reset drops the
// selection, so each caller has to select a row afterwards.
void qozMassProp3DDlgC::_LoadMatDropDown()
{
    auto* list = dropDown(*this, kMaterials);
    if (list == nullptr) return;
    list->Reset();
    list->AddItem(text(sNoMaterial).c_str());
    for (const qozMaterialProps* m = database->FindFirst(); m != nullptr; m = database->FindNext())
        list->AddItem(m->Name(1));
}

void qozMassProp3DDlgC::endHighlight()
{
    if (highlightedObject != nullptr) highlightedObject->HilightIt(0);
    // Forgetting the object turns a second call into a no-op.
    highlightedObject = nullptr;
}

// Takes the stored density. Members that disagree give an empty field rather than the 0 that
// Density returns for them.
void qozMassProp3DDlgC::showDensity(double density, short mixed)
{
    if (mixed)
        SetControlText(kDensity, "");
    else
        SetControlText(kDensity, UNIT_ConvertToDensity(density, units) * Factor(), 200);
}

// The old highlight ends before the new one begins, because a solid can belong to both the
// combined and a single object. Material and density are then looked up afresh from the new
// object's copy.
void qozMassProp3DDlgC::_ObjSelChange(short relabel)
{
    endHighlight();
    if (current != nullptr) {
        current->HilightIt(1);
        short densityMixed = 0, idMixed = 0;
        const double density = current->Density(0, &densityMixed);
        const unsigned short id = current->MatId(&idMixed);
        material = database->FindMaterial(id);
        // An id alone is not enough. If the database says 0.0975 and the solid carries 0.1, the
        // material's name would be misleading, so the solid is shown as having none.
        if (material != nullptr && MATHU_ScalarChanged(material->Density(), density, kSame)) material = nullptr;
        showDensity(density, densityMixed);
        if (auto* list = dropDown(*this, kMaterials)) {
            if (material == nullptr || !list->SetCurItem(material->Name(1))) {
                // Row 0 says "no material"; no selection at all says that the members have
                // different ones.
                if (!idMixed)
                    list->SetCurItem(0u);
                else
                    list->SetCurItem(QOZ_LIST_NONE);
            }
        }
    }
    _RefreshMPValues(relabel);
    highlightedObject = current;
}

void qozMassProp3DDlgC::evtDD_Object(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    event.handled = 1;
    unsigned index = QOZ_LIST_NONE;
    auto* list = dropDown(*this, kObjects);
    // The index is checked against objects because it is used directly to pick the object.
    if (list == nullptr || !list->GetCurItem(&index) || index >= objects.size()) return;
    if (objects[index].get() == current) return;
    current = objects[index].get();
    // Unit and captions are unchanged, so only the values need rewriting.
    _ObjSelChange(0);
}

void qozMassProp3DDlgC::evtDD_Material(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    event.handled = 1;
    auto* list = dropDown(*this, kMaterials);
    char chosen[128] = "";
    unsigned index = QOZ_LIST_NONE;
    // Row 0 names no database entry and leaves the object as it is.
    if (list == nullptr || !list->GetCurItem(&index, chosen, sizeof chosen) || index == 0) return;
    const qozMaterialProps* found = database->FindMaterial(chosen);
    if (found == nullptr || found == material) return;
    IniFile application(FILE_BuildAppFile(2, "Materials.ini"), false);
    // Only materials outside the application's own file can be removed, so the button follows each
    // choice.
    EnableControl(kRemove, MAT_IsBuiltIn(application, found->Category(), found->Name(0)) ? 0 : 1);
    material = found;
    _MatSelChange(0);
}

// Copies the chosen material into the current object; for a combined one the setters pass it on to
// every member. No material means density 0, so the weight and moments become 0 too.
void qozMassProp3DDlgC::_MatSelChange(short relabel)
{
    const double density = material != nullptr ? material->Density() : 0.0;
    const unsigned short id = material != nullptr ? material->Id() : MAT_NoMaterial;
    showDensity(density, 0);
    if (current != nullptr) {
        current->SetDensity(density);
        current->SetMatId(id);
    }
    _RefreshMPValues(relabel);
}

void qozMassProp3DDlgC::evtES_Density(qozEvent& event)
{
    if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) return;
    event.handled = 1;
    qozControl* field = FindControl(kDensity);
    // Changes that the program itself makes to the field are skipped. Otherwise each showDensity
    // would come back here as typing and clear the material just chosen.
    if (field == nullptr || field->QryAPISetText() || current == nullptr) return;
    double typed = 0;
    // Written as a negated comparison so that NaN is refused along with negative numbers. The
    // message takes the place of the mass and the object keeps its last density.
    if (!GetControlText(kDensity, &typed) || !(typed >= 0)) {
        SetControlText(kMass, text(sNotANumber).c_str());
        return;
    }
    // Undoes the display conversion in reverse order: 3.2 oz/in3 is divided by 16 to 0.2 lb/in3
    // and then converted to the stored unit.
    current->SetDensity(UNIT_ConvertFromDensity(typed / Factor(), units));
    // A typed density no longer belongs to a named material, so id, list row, pointer and Remove
    // button are all reset together.
    current->SetMatId(MAT_NoMaterial);
    if (auto* list = dropDown(*this, kMaterials)) list->SetCurItem(0u);
    material = nullptr;
    DisableControl(kRemove);
    // Passing 0 leaves the density field alone; a relabel would reformat the text while the user
    // is still typing it.
    _RefreshMPValues(0);
}

void qozMassProp3DDlgC::evtDD_Units(qozEvent& event)
{
    if (event.group != EVTGRP_LIST || event.reason != EVT_LIST_SELCHANGE) return;
    event.handled = 1;
    char chosen[64] = "";
    auto* list = dropDown(*this, kUnits);
    short unit = units;
    if (list == nullptr || !list->GetCurItem(chosen, sizeof chosen) || !UNIT_MapSymbolToId(chosen, unit)) return;
    if (unit == units) return;
    // Has to be set before the refresh, which reads it for values and labels alike. The choice is
    // stored at once, so Cancel does not take it back.
    units = unit;
    _RefreshMPValues(1);
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutStr(kSection, kUnitsKey, chosen);
}

void qozMassProp3DDlgC::evtCHK_UseGramsOunces(qozEvent& event)
{
    if (event.group != EVTGRP_CHECKBTN || event.reason != EVT_CHECKBTN_HIT) return;
    event.handled = 1;
    gramsOunces = checked(kGrams);
    // Relabelling is needed because the factor also changes the density field and the captions.
    _RefreshMPValues(1);
    IniFile ini(DLGC_DialogsIniPath(), true);
    ini.PutBool(kSection, kGramsKey, gramsOunces);
}

// For a size of 10 the limit is 0.0005: 0.0004 is shown as 0 and 0.0006 is kept. A size of 0 makes
// the limit 0, so the value passes unchanged.
double MASSPROP_Shown(double value, double size)
{
    // Half a unit of the fourth significant digit of the part's size: the
    // integration's rounding where a value is zero (a centred part's centre
    // and products, an axis's off components, about 1e-17 of the size)
    // falls below it and shows as 0, not in its exponent form.
    return std::fabs(value) < 0.5e-4 * std::fabs(size) ? 0.0 : value;
}

// With relabel set, everything that depends on the unit but not on the object is rewritten too,
// along with the density field. Callers pass 1 at the start and after a unit or gram and ounce
// change, and 0 when only the object or its material changed.
void qozMassProp3DDlgC::_RefreshMPValues(short relabel)
{
    if (current == nullptr) return;
    const short u = units;
    const double f = Factor();
    if (relabel) {
        short mixed = 0;
        const double density = current->Density(0, &mixed);
        showDensity(density, mixed);
        char volume[64] = "";
        SetControlText(kVolumeUnit, UNIT_GetVolumeSymbol(u, volume, sizeof volume));
        SetControlText(kMassUnit, MassLabel().c_str());
        const std::string densityLabel = format("%s (%s)", text(sDensity).c_str(), DensityLabel().c_str());
        std::snprintf(TXTDensity, sizeof TXTDensity, "%s", densityLabel.c_str());
        SetControlText(kDensityLabel, densityLabel.c_str());
        const unsigned labels[3] = {kMomentsLabel, kProductsLabel, kPrincipalLabel};
        const unsigned strings[3] = {sMoments, sProducts, sPrincipal};
        for (int i = 0; i < 3; ++i)
            SetControlText(labels[i], format("%s (%s)", text(strings[i]).c_str(), MomentLabel().c_str()).c_str());
        SetControlText(kGrams, text(UNIT_IsMetric(u) ? sUseGrams : sUseOunces).c_str());
    }
    const CMassPropObj& o = *current;
    SetControlText(kVolume, o.Volume(u), 200);
    SetControlText(kMass, o.Weight(u) * f, 200);
    // The centre is a length and takes no mass factor; the three inertia rows do.
    const double rows[4][3] = {
        {o.CofGX(u), o.CofGY(u), o.CofGZ(u)},
        {o.IxIyIzX(u) * f, o.IxIyIzY(u) * f, o.IxIyIzZ(u) * f},
        {o.IyzIzxIxyX(u) * f, o.IyzIzxIxyY(u) * f, o.IyzIzxIxyZ(u) * f},
        {o.PrIX(u) * f, o.PrIY(u) * f, o.PrIZ(u) * f},
    };
    // Each row's values at the part's own size for their quantity: a length
    // of the body's (the side of a cube of its volume), the largest of its
    // moments, a unit axis.
    double moment = 0;
    // Rows 1 and 3 are the moments and principal moments. The products are left out as a
    // yardstick, since for a symmetric part they may be nothing but rounding.
    for (int r : {1, 3})
        for (double v : rows[r]) moment = std::max(moment, std::fabs(v));
    // A volume of 8 gives a length of 2, so a centre coordinate smaller than 0.0001 is shown as 0.
    const double sizes[4] = {std::cbrt(std::fabs(o.Volume(u))), moment, moment, moment};
    const unsigned firsts[4] = {kCofG, kMoments, kProducts, kPrincipal};
    for (int r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 3; ++c) SetControlText(firsts[r] + c, MASSPROP_Shown(rows[r][c], sizes[r]), 200);
    const Pt3D axes[3] = {o.XAxis(), o.YAxis(), o.ZAxis()};
    const unsigned axisFields[3] = {kFirstAxis, kSecondAxis, kThirdAxis};
    for (int a = 0; a < 3; ++a) {
        // Axis components are measured against 1, so anything below 0.00005 is shown as 0.
        SetControlText(axisFields[a], MASSPROP_Shown(axes[a].x, 1), 200);
        SetControlText(axisFields[a] + 1, MASSPROP_Shown(axes[a].y, 1), 200);
        SetControlText(axisFields[a] + 2, MASSPROP_Shown(axes[a].z, 1), 200);
    }
    const short single = o.IsCombined() ? 0 : 1;
    // A combined object has no principal moments or axes, so labels and fields 120 to 135
    // disappear with it and return for a single solid.
    for (unsigned id = kPrincipalLabel; id <= kThirdAxis + 2; ++id) ShowControl(id, single);
}

void qozMassProp3DDlgC::evtES_AddMaterial(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    IniFile user(FILE_BuildIniFile(2, 5), true);
    const IniFile application(FILE_BuildAppFile(2, "Materials.ini"), false);
    // Categories already in the user's file are offered in the question dialog.
    std::list<std::string> keys;
    user.GetSectionLVals("_Categories", keys);
    qozAddMaterialDlgC ask(this, material, std::vector<std::string>(keys.begin(), keys.end()));
    if (ask.Manage() != 1) return;
    // The density was entered in the shown unit, so it takes the same way back to the stored one
    // as a value typed in the density field.
    const double density = UNIT_ConvertFromDensity(ask.density / Factor(), units);
    // The callback puts the replace question to the user, and anything but yes counts as no.
    // Refused, declined and built-in results leave the database and the current object untouched.
    const MaterialAddOutcome added = MAT_AddToFile(user, application, ask.category, ask.name, density, [] {
        return DLG_MessageBox(text(sReplaceText).c_str(), text(sReplaceTitle).c_str(), MSGBOX_YES_NO) == 1;
    });
    switch (added.result) {
    case MaterialAddResult::BuiltIn:
        DLG_MessageBox(text(sBuiltInText).c_str(), text(sBuiltInTitle).c_str(), MSGBOX_OK);
        return;
    case MaterialAddResult::Refused:
        DLG_MessageBox(text(sRefusedMaterial).c_str(), text(sTitle).c_str(), MSGBOX_OK);
        return;
    case MaterialAddResult::Declined: return;
    case MaterialAddResult::Replaced:
        // The old entry has to go, or the list would hold two with the same category and name. The
        // pointer is cleared first so that material never refers to a removed entry.
        if (const qozMaterialProps* old = database->FindMaterial(ask.name.c_str()))
            if (ask.category == old->Category()) {
                if (old == material) material = nullptr;
                database->Remove(old);
            }
        break;
    case MaterialAddResult::Added: break;
    }
    EnableControl(kRemove, 1);
    // Carries the id that the file operation handed out, so that a solid given this material can
    // be matched to it by id later.
    auto* entry = new qozMaterialProps(ask.category.c_str(), ask.name.c_str(), density, added.id);
    database->Add(entry);
    // Rebuilt only after Add, so that the new name is there to be selected.
    _LoadMatDropDown();
    if (auto* list = dropDown(*this, kMaterials)) list->SetCurItem(entry->Name(1));
    material = entry;
    // Adding a material also assigns it to the current object, as if it had been picked from the
    // list.
    _MatSelChange(0);
}

void qozMassProp3DDlgC::evtES_RemoveMaterial(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    char shown[128] = "";
    auto* list = dropDown(*this, kMaterials);
    if (list == nullptr || !list->GetCurItem(shown, sizeof shown)) return;
    const qozMaterialProps* entry = database->FindMaterial(shown);
    if (entry == nullptr) return;
    const std::string question = format("%s %s?", text(sRemoveAsk).c_str(), shown);
    if (DLG_MessageBox(question.c_str(), text(sRemoveAsk).c_str(), MSGBOX_YES_NO) != 1) return;
    IniFile user(FILE_BuildIniFile(2, 5), true);
    // Category and name are read from the entry here, before it is removed from the database
    // below.
    MAT_RemoveFromFile(user, entry->Category(), entry->Name(0));
    if (entry == material) material = nullptr;
    database->Remove(entry);
    material = nullptr;
    _LoadMatDropDown();
    // The reload dropped the selection; row 0 matches the object, which is set to no material
    // next.
    list->SetCurItem(0u);
    if (current != nullptr) {
        // With density 0 the object's weight and moments fall to 0 until a new material or density
        // is given.
        current->SetDensity(0);
        current->SetMatId(MAT_NoMaterial);
    }
    showDensity(0, 0);
    DisableControl(kRemove);
    _RefreshMPValues(0);
}

void qozMassProp3DDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    // The undo command is opened by whichever change comes first and shared by the rest, so one
    // undo takes back materials, points and lines together. If nothing changes, no empty command
    // is left behind.
    bool opened = false;
    const bool points = checked(kCentroids), axes = checked(kAxes);
    for (const auto& object : objects) {
        // The combined object has no solid to write to; a material set on it already sits in its
        // members, which this loop visits as well.
        if (!object->IsCombined() && object->QryMaterialChanged()) {
            if (!opened && undo != nullptr) {
                // Must be open before ApplyMaterialChange, which records the old material into it.
                undo->InitList(text(sUndoName).c_str(), 1);
                opened = true;
            }
            object->ApplyMaterialChange(1);
        }
        // Asked for with unit 0, that is in inches, because it places entities in the drawing
        // whatever unit the dialog shows.
        Pt3D centre = object->CofG(0);
        if (points) {
            // Any change to the pen has to be made before addEntity, which draws the point
            // straight away.
            auto* point = new PointClass(&centre);
            // The combined centre of gravity is marked with a circle.
            if (object->IsCombined()) point->m_flags.pen.SetArrowStart(12);
            addEntity(point, opened, sUndoName);
        }
        // Principal axes exist only for single solids; the combined object's would be zero vectors
        // and give lines without length.
        if (axes && !object->IsCombined()) {
            const Pt3D directions[3] = {object->XAxis(), object->YAxis(), object->ZAxis()};
            addAxisLines(centre, directions, 3, opened, sUndoName);
        }
    }
    if (opened && undo != nullptr) undo->CloseList();
    // Written after the undo command is closed, from the same object copies. The dialog ends with
    // 1 even if saving is cancelled or fails.
    if (checked(kReport)) MASSPROP_WriteReport(ReportText());
    endHighlight();
    Terminate(1);
}

void qozMassProp3DDlgC::evtSYS_OID_CANCEL(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    // Edited materials live only in the objects and vanish with them. Unit choices and materials
    // added or removed were stored when they were made and remain.
    endHighlight();
    DLG_EndOnPush(*this, event, 0);
}

std::string qozMassProp3DDlgC::ReportText() const
{
    int width = 0;
    // The column is as wide as the longest label plus 3. If that label has 20 characters, the
    // width is 23 and a label of 8 gets 15 blanks in front.
    for (unsigned id = sReportFirst; id <= sReportLast; ++id) width = std::max<int>(width, int(text(id).size()));
    width += 3;
    const short u = units;
    const double f = Factor();
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\n"; };
    auto label = [&](unsigned id) { return format("%*.*s", width, width, text(id).c_str()); };
    const std::string rule(59, '-');
    char volume[64] = "";
    UNIT_GetVolumeSymbol(u, volume, sizeof volume);
    for (const auto& object : objects) {
        const CMassPropObj& o = *object;
        char name[255] = "";
        o.Name(name, sizeof name);
        line(rule);
        line(format("%s %s", text(sReportHeading).c_str(), name));
        line(rule);
        line(format("%s:%12.5lf %s ", label(4140).c_str(), o.Volume(u), volume));
        short densityMixed = 0, idMixed = 0;
        const double density = o.Density(u, &densityMixed);
        const unsigned short id = o.MatId(&idMixed);
        // When members have different ids, the 0xFFFF that MatId returns is not looked up.
        const qozMaterialProps* entry = idMixed ? nullptr : database->FindMaterial(id);
        std::string suffix;
        // Density and material name are added only if one positive density and a known material
        // apply to the whole object.
        if (density > 0 && !densityMixed && entry != nullptr)
            suffix = format("  @ %lf %s  %s", density * f, DensityLabel().c_str(), entry->Name(1));
        line(format("%s:%12.5lf %s%s", label(4141).c_str(), o.Weight(u) * f, MassLabel().c_str(), suffix.c_str()));
        // The newline in the text adds to the one from line() and leaves a blank line after the
        // group. Five fixed decimals already print rounding noise such as 1e-17 as zero, so
        // MASSPROP_Shown is not used here.
        line(format("%s:%12.5lf %12.5lf %12.5lf\n", label(4142).c_str(), o.CofGX(u), o.CofGY(u), o.CofGZ(u)));
        line(format("%s:%12.5lf %12.5lf %12.5lf (%s)", label(4143).c_str(), o.IxIyIzX(u) * f, o.IxIyIzY(u) * f,
                    o.IxIyIzZ(u) * f, MomentLabel().c_str()));
        line(format("%s:%12.5lf %12.5lf %12.5lf (%s)\n", label(4144).c_str(), o.IyzIzxIxyX(u) * f,
                    o.IyzIzxIxyY(u) * f, o.IyzIzxIxyZ(u) * f, MomentLabel().c_str()));
        // For the combined object the section ends here, as its principal values would be zeros.
        if (o.IsCombined()) continue;
        line(format("%s:%12.5lf %12.5lf %12.5lf (%s)", label(4145).c_str(), o.PrIX(u) * f, o.PrIY(u) * f,
                    o.PrIZ(u) * f, MomentLabel().c_str()));
        const Pt3D axes[3] = {o.XAxis(), o.YAxis(), o.ZAxis()};
        // Labels 4146 to 4148 go with axes 0 to 2, and the last one adds the blank line before the
        // next object.
        for (int a = 0; a < 3; ++a)
            line(format("%s:%12.5lf %12.5lf %12.5lf %s", label(4146 + a).c_str(), axes[a].x, axes[a].y, axes[a].z,
                        a == 2 ? "\n" : ""));
    }
    return out;
}

// ---------------------------------------------------------------------------
// The planar area properties dialog

namespace {

// Some numbers repeat those of the solid dialog, such as 102, but each dialog looks up its own
// controls. The names have to differ because both sets share one scope. Rows again use consecutive
// ids from the first field.
enum : unsigned {
    kPerimeter = 102,
    kLengthUnit = 103,
    kArea = 104,
    kAreaUnit = 105,
    kCentroid = 107,
    kPlanarMoments = 111,
    kMomentUnit = 113,
    kPlanarFirstAxis = 115,
    kPlanarSecondAxis = 119,
    kPlanarReport = 122,
    kPlanarPoint = 123,
    kPlanarAxes = 124,
};

// Only the strings particular to this dialog; captions such as sUnit, sCreate and sPoints are
// shared with the solid dialog.
enum : unsigned {
    sPlanarTitle = 2755,
    sPerimeter = 4651,
    sArea = 2756,
    sCentroid = 2757,
    sPlanarMoments = 2758,
    sAlongX = 2315,
    sAlongY = 2316,
    sPlanarMissing = 4652,
    sPlanarUndo = 4653,
};

}  // namespace

// The value array is referred to, not copied, so it has to outlive the dialog and hold 13 numbers:
// area at 0, centroid at 1 to 3, two moments at 4 and 5, the two axes from 6 and 9, perimeter at
// 12. A null label is remembered in haveLabel, because unitLabel alone could not tell it from an
// empty one.
qozMassProp2DDlgC::qozMassProp2DDlgC(EntData* obj, const double* vals, const char* label, unsigned x, unsigned flags)
    : qozDialog(SYS_OID_DIALOG, text(sPlanarTitle).c_str(), {0, 0, 529, 138}, flags, x, "Planar Area Properties"),
      object(obj), values(vals), unitLabel(label != nullptr ? label : ""), haveLabel(label != nullptr)
{
    RestorePosition(QOZ_REF_SCREEN, 0);
    // The options column is 30 pixels wider than the classic layout, so
    // that its labels are shown whole in the program's dialog font.
    auto labelAt = [&](unsigned id, unsigned string, qozRect r) {
        AddControl(new qozTextControl(this, id, 0, string != 0 ? text(string).c_str() : "", r));
    };
    auto field = [&](unsigned id, qozRect r) { AddControl(new qozEditControl(this, id, 0, kStartValue, r)); };
    const short left[3] = {112, 200, 288}, right[3] = {197, 285, 373};
    // Places up to three fields in fixed columns. The moments use two, which leaves the third
    // column free for their unit.
    auto row = [&](unsigned first, unsigned count, short top) {
        for (unsigned c = 0; c < count; ++c) field(first + c, {left[c], top, right[c], short(top + 19)});
    };
    labelAt(SYS_OID_DONTCARE, sPerimeter, {7, 6, 107, 19});
    field(kPerimeter, {112, 3, 197, 22});
    labelAt(kLengthUnit, sUnit, {202, 6, 257, 19});
    labelAt(SYS_OID_DONTCARE, sArea, {7, 28, 107, 41});
    field(kArea, {112, 25, 197, 44});
    labelAt(kAreaUnit, sUnit, {202, 28, 257, 41});
    labelAt(106, sCentroid, {7, 50, 107, 63});
    row(kCentroid, 3, 47);
    labelAt(110, sPlanarMoments, {7, 72, 107, 85});
    row(kPlanarMoments, 2, 69);
    // String id 0 creates the label empty; its text depends on the unit and is set when the dialog
    // starts.
    labelAt(kMomentUnit, 0, {290, 72, 345, 85});
    labelAt(114, sAlongX, {7, 94, 107, 107});
    row(kPlanarFirstAxis, 3, 91);
    labelAt(118, sAlongY, {7, 116, 107, 129});
    row(kPlanarSecondAxis, 3, 113);
    AddControl(new qozGroupControl(this, SYS_OID_DONTCARE, 0, text(sCreate).c_str(), {378, 69, 525, 134}));
    AddControl(new qozCheckBtnControl(this, kPlanarPoint, 0, text(sPoints).c_str(), {382, 84, 522, 99}));
    AddControl(new qozCheckBtnControl(this, kPlanarReport, 0, text(sReportBox).c_str(), {382, 99, 522, 114}));
    AddControl(new qozCheckBtnControl(this, kPlanarAxes, 0, text(sAxesBox).c_str(), {382, 114, 522, 129}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(sOk).c_str(), {450, 4, 525, 27}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, kCancelFlags, text(sCancel).c_str(), {450, 33, 525, 56}));
}

qozMassProp2DDlgC::~qozMassProp2DDlgC() { SavePosition(); }

void qozMassProp2DDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    // Only start, OK and Cancel are handled: nothing typed into the fields is read back.
    switch (id) {
    case SYS_OID_DIALOG: evtDLG_MassProp2D(event); break;
    case SYS_OID_OK: evtSYS_OID_OK(event); break;
    case SYS_OID_CANCEL: DLG_EndOnPush(*this, event, 0); break;
    default: break;
    }
}

bool qozMassProp2DDlgC::checked(unsigned id) const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    return box != nullptr && box->IsChecked();
}

void qozMassProp2DDlgC::evtDLG_MassProp2D(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    event.handled = 1;
    // All three inputs are required; if one is missing the dialog reports it and ends with 0,
    // leaving the fields unfilled.
    if (values == nullptr || !haveLabel || object == nullptr) {
        ShowMsgBox(1, text(sPlanarMissing).c_str(), text(sPlanarTitle).c_str());
        Terminate(0);
        return;
    }
    SetControlText(kPerimeter, values[12], 0);
    SetControlText(kLengthUnit, unitLabel.c_str());
    SetControlText(kArea, values[0], 0);
    // Area and moment units are built from the length unit: "in" gives "in^2" here and "in^4"
    // below.
    SetControlText(kAreaUnit, format("%s^2", unitLabel.c_str()).c_str());
    // Pairs each field with its index in the value array; the area and perimeter are set
    // separately above.
    const std::pair<unsigned, int> fields[] = {{kCentroid, 1},        {kCentroid + 1, 2},         {kCentroid + 2, 3},
                                               {kPlanarMoments, 4},   {kPlanarMoments + 1, 5},    {kPlanarFirstAxis, 6},
                                               {kPlanarFirstAxis + 1, 7}, {kPlanarFirstAxis + 2, 8}, {kPlanarSecondAxis, 9},
                                               {kPlanarSecondAxis + 1, 10}, {kPlanarSecondAxis + 2, 11}};
    for (const auto& [id, index] : fields) SetControlText(id, values[index], 0);
    SetControlText(kMomentUnit, format("%s^4", unitLabel.c_str()).c_str());
}

void qozMassProp2DDlgC::evtSYS_OID_OK(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    if (values != nullptr) {
        // The values are in the document's units; the drawing is in inches.
        Pt3D centre(UNIT_ConvertFrom(values[1], -1), UNIT_ConvertFrom(values[2], -1),
                          UNIT_ConvertFrom(values[3], -1));
        bool opened = false;
        if (checked(kPlanarPoint)) addEntity(new PointClass(&centre), opened, sPlanarUndo);
        if (checked(kPlanarAxes)) {
            // Unlike the centre, the axes are not converted: they are directions, and a unit
            // vector gives a line of one inch in any document unit.
            const Pt3D axes[2] = {Pt3D(values[6], values[7], values[8]), Pt3D(values[9], values[10], values[11])};
            addAxisLines(centre, axes, 2, opened, sPlanarUndo);
        }
        // Both the point and the lines may have opened the list, so it is closed once after them,
        // and only if it was opened.
        if (opened && undo != nullptr) undo->CloseList();
        if (checked(kPlanarReport)) MASSPROP_WriteReport(ReportText());
    }
    Terminate(1);
}

std::string qozMassProp2DDlgC::ReportText() const
{
    if (values == nullptr) return {};
    char name[255] = "";
    // Without an object the name stays empty and the heading shows a pair of quotes with nothing
    // between them.
    if (object != nullptr) object->GetName(name, sizeof name);
    const char* u = unitLabel.c_str();
    std::string out;
    auto line = [&](const std::string& s) { out += s + "\n"; };
    line(format("Properties for '%s'", name));
    line(std::string(38, '-'));
    // Values are printed as they were handed in, in the unit named by the label, with the six
    // decimals that %lf gives by default.
    line(format("Perimeter    %lf  %s ", values[12], u));
    line(format("Area         %lf  %s^2 ", values[0], u));
    line(format("Centroid     %lf  %lf  %lf ", values[1], values[2], values[3]));
    line(format("Pr. Moments  %lf  %lf %s^4", values[4], values[5], u));
    line(format("Pr. X Axis   %lf  %lf  %lf ", values[6], values[7], values[8]));
    line(format("Pr. Y Axis   %lf  %lf  %lf ", values[9], values[10], values[11]));
    return out;
}
