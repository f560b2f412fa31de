// The construction-line dialog.
#include "entities/curves/construction_line_dialog.h"

#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/units.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/curves/line.h"
#include "ui/dialog_buttons.h"
#include "ui/edit_controls.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kTitle = 2158, kApplyText = 2159, kAngleLabel = 2160, kOffsetLabel = 2161, kXLabel = 2162,
                   kYLabel = 2163, kCancelText = 2221;
// Undo name of a placed line.
constexpr unsigned kUndoName = 316;
// The framework's height of a numeric edit field.
constexpr short kNumHt = 19;
constexpr unsigned kTextStyle = 4, kDefaultButton = 1;
constexpr unsigned kPlacement = 0x10000000;  // option bit 28: relative to the screen

std::string text(unsigned id) { return ISTR_Text(id); }

// The model point of construction-plane coordinates given in document units.
Pt3D planeToModel(const Pt3D& local)
{
    if (cp == nullptr) return local;
    Pt3D model;
    cp->LocalToMod(local, model);
    return model;
}

Pt3D planeNormal() { return cp != nullptr ? cp->CurNormal() : Pt3D(0, 0, 1); }

}  // namespace

qozConstLineDlgC::qozConstLineDlgC(unsigned a, unsigned b)
    : qozDialog(SYS_OID_DIALOG, text(kTitle).c_str(), {0, 0, 189, 132}, b, a, "Construction Line")
{
    const struct {
        unsigned labelId, label, editId;
        short top, editTop;
    } rows[] = {
        {101, kAngleLabel, kAngleId, 6, 3},
        {103, kOffsetLabel, kOffsetId, 32, 29},
        {105, kXLabel, kXId, 58, 56},
        {107, kYLabel, kYId, 79, 79},
    };
    for (const auto& r : rows) {
        AddControl(new qozTextControl(this, r.labelId, kTextStyle, text(r.label).c_str(),
                                      {2, r.top, 70, short(r.top + 13)}));
        AddControl(new qozFloatControl(this, r.editId, qozFloatControl::kNumericFlag, 0.0,
                                       {76, r.editTop, 143, short(r.editTop + kNumHt)}));
    }
    // Built at each other's places, then swapped into their own.
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelText).c_str(), {99, 105, 177, 128}));
    AddControl(new qozPushBtnControl(this, SYS_OID_APPLY, kDefaultButton, text(kApplyText).c_str(),
                                     {10, 105, 88, 128}));
    SwapBounds(SYS_OID_APPLY, SYS_OID_CANCEL);
    // The values can be picked in the drawing instead of typed; the point
    // set stays active after each pick, so that point after point can be
    // picked.
    m_angleSet = std::make_unique<qozInputSetAngle>(this, 1, 0, 101, kAngleId, 0, 0);
    m_lengthSet = std::make_unique<qozInputSetLength>(this, 1, 0, 103, kOffsetId, 0, 0, 0, 0, 0, 0);
    m_pointSet = std::make_unique<qozInputSetXYZ>(this, 1, 0, 105, kXId, 107, kYId, 0, 0);
    // Picked points show as the construction plane's X and Y.
    m_pointSet->DisplayCPCoords(1);
    m_pointSet->advanceAfterInput = 0;
    AddInputSet(m_angleSet.get(), 0);
    AddInputSet(m_lengthSet.get(), 0);
    AddInputSet(m_pointSet.get(), 0);
    RestorePosition(kPlacement, 0);
}

qozConstLineDlgC::~qozConstLineDlgC() { SavePosition(); }

void qozConstLineDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case SYS_OID_APPLY: evtSYS_OID_APPLY(event); return;
    case SYS_OID_CANCEL: evtSYS_OID_CANCEL(event); return;
    case SYS_OID_DIALOG: evtDLG_ConstLine(event); return;
    default: return;
    }
}

void qozConstLineDlgC::evtDLG_ConstLine(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG || event.reason != EVT_DLG_INIT) return;
    SetControlAngle(kAngleId, angle, 0);
    SetControlText(kOffsetId, offset, 0, 16);
    m_pointSet->SetXYZ(point, 1);
}

void qozConstLineDlgC::evtSYS_OID_CANCEL(qozEvent& event) { DLG_EndOnPush(*this, event, 0); }

void qozConstLineDlgC::evtSYS_OID_APPLY(qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    GetControlAngle(kAngleId, &angle);
    GetControlText(kOffsetId, &offset);
    m_pointSet->GetXYZ(&point.x, &point.y, nullptr);
    point.z = 0;
    // The typed values are in display units: into document units first,
    // then from the plane into the model (the plane's origin is in document
    // units).
    Pt3D p = planeToModel(UNIT_ConvertXYZFrom(point, -1));
    const double distance = UNIT_ConvertFrom(offset, -1);
    Pt3D q = p;
    V3SetAngle(&p, &q, 1, angle);
    if (distance != 0) {
        Pt3D left = planeNormal() ^ (q - p);
        const double length = left.length();
        if (length > 0) {
            const double k = distance / length;
            p = p + Pt3D(left.x * k, left.y * k, left.z * k);
            q = p;
            V3SetAngle(&p, &q, 1, angle);
        }
    }
    LineClass* line = nullptr;
    if (kx_ConstructionLine(p, q, &line) != 0 || line == nullptr) return;
    line->DrawAllWindows(5);
    if (thelist != nullptr) thelist->InsertBefore(thelist->GetFirstData(), line);
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.undoInitList != nullptr) hooks.undoInitList(text(kUndoName).c_str());
    line->Undo(3, 0);
    if (hooks.undoCloseList != nullptr) hooks.undoCloseList();
}

void LINE_ConstructionLineDialog()
{
    qozConstLineDlgC dialog(0, 1);
    dialog.Manage();
}

short kx_ConstructionLine(const Pt3D& p, const Pt3D& q, LineClass** line)
{
    if (line == nullptr) return -1;
    *line = GetConstructionLine();
    Pt3D ends[2] = {p, q};
    AdjustInfinite(ends, 1);
    (*line)->AssignPts(ends, 2);
    (*line)->Regen();
    return 0;
}
