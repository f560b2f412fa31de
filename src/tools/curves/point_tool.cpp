// The point tool and the QuickBar forms of points.
#include "tools/curves/point_tool.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

#include "base/last_tool_options.h"
#include "base/globals.h"
#include "base/qoz_list.h"
#include "commands/palette.h"
#include "commands/tools_palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/select_records.h"
#include "entities/curves/point.h"
#include "input/area_input.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/input.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "ui/system_dialogs.h"

// Makes points from clicks, from typed coordinates and at equal steps along curves, and lets the
// QuickBar edit them. POINT_uio runs the mode held in LastPointSelect until a new option ends the
// tool, and each working mode installs its own QuickBar callback and removes it when done. Clicks
// go through placePoint, curves through MakePtsOnCrv. The point count, the picked curves and the
// last undo command are shared, so that a newly typed count can replace the points just made, as
// long as their command is still the top one.
PopUpClass* point_popup = nullptr;
unsigned char LastPointSelect = POINT_ModeXYZ;

namespace {

using curvetools::isCurve;
using curvetools::planeOrigin;
using curvetools::setOptionHook;
using curvetools::prompt;
using curvetools::text;

constexpr unsigned kXYZLabels[3] = {134, 135, 136};
constexpr unsigned char kXYZKinds[3] = {QBAR_PointX, QBAR_PointY, QBAR_PointZ};
constexpr unsigned kUndoMovePoint = 329, kUndoTypedPoint = 330, kUndoPoint = 332, kUndoButton = 334;
constexpr unsigned kUndoAlongCurve = 336, kUndoNewCount = 338;
constexpr unsigned kCountLabel = 337;
constexpr unsigned kPaletteName = 344;
constexpr short kDefaultSymbol = 10;

constexpr curvetools::PaletteItem kItems[] = {
    {147, 345, 346, "XYZ"},
    {148, 347, 348, "Along Curve"},
    {149, 349, 350, "On Surface"},
    {204, 351, 352, "HOT Button"},
};
// The prompt line's picture options: points, along curves, on surfaces.
constexpr short kModePictures[3] = {257, 148, 149};
constexpr unsigned kModeHelp[3] = {353, 354, 355};

// Tool state, one set for the process.
short gNumPts = 5;
// The curves of the last pick, kept after their points are made so that a typed count can use them
// again.
qozList CrvList;
// The undo command of the last points along curves: a typed count replaces
// only that command's points, never whatever command came after it.
const UndoCmd* gAlongCurveCmd = nullptr;


void loadCount()
{
    static constexpr unsigned labels[1] = {kCountLabel};
    static constexpr unsigned char kinds[1] = {QBAR_Integer};
    const double value = gNumPts;
    curvetools::loadFields(1, labels, &value, kinds);
}

// A new point of the current symbol at p, in the document, drawn, handed to
// the QuickBar, one undo command.
PointClass* placePoint(const Pt3D& p, unsigned char subKind, unsigned undoName)
{
    // A failed allocation returns null before anything is inserted or recorded. The subtype and
    // the coordinates are set first, so the point is complete when it enters the list and is
    // drawn.
    auto* point = new (std::nothrow) PointClass();
    if (point == nullptr) return nullptr;
    point->m_flags.SetSubType(subKind);
    Pt3D at = p;
    point->AssignPts(&at, 1);
    if (thelist != nullptr) thelist->Insert(point);
    point->Regen();
    point->DrawAllWindows(1);
    QB_LoadPoint(p);
    QBAR_Hilite(point);
    if (undo != nullptr) {
        undo->InitList(text(undoName).c_str(), 1);
        point->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    return point;
}

// Points clicked one at a time: plain points (mode 0) or button points.
void clickPoints(unsigned char subKind, unsigned instruction, unsigned undoName)
{
    while (NewOption == 0) {
        prompt(text(instruction));
        long count = 1;
        Pt3D pts[2];
        short button = 0;
        // count goes in as 1 and comes back as the number of points picked. If there is none, the
        // loop asks again, and it ends only through NewOption.
        EVT_GetModelPts(&count, pts, 2, 1, &button, 0, nullptr);
        if (NewOption != 0 || count < 1) continue;
        placePoint(pts[0], subKind, undoName);
    }
}


void alongCurves()
{
    SelectStruct mask = LastSelect;
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    setOptionHook(PointSymbolDefault);
    // The count is brought into range before it is shown or used: 0 becomes 1 and 300 becomes 255.
    gNumPts = gNumPts < 1 ? 1 : gNumPts > 255 ? 255 : gNumPts;
    loadCount();
    QBAR_Activate(QBPointsAlongCurve, 1);
    CrvList.Reset();
    gAlongCurveCmd = nullptr;
    while (NewOption == 0) {
        prompt(text(339));
        if (gSelect == nullptr || !gSelect->GetSelect(mask, 1, false) || NewOption != 0) continue;
        qozList picked;
        ENTSel_MakeQList(nullptr, 1, &picked);
        // The list is rebuilt from the new pick and takes curves only, so the callback never
        // redoes points on curves of an earlier pick.
        CrvList.Reset();
        for (long i = 0; i < picked.Count(); ++i) {
            auto* e = static_cast<EntData*>(picked.Data(i));
            if (isCurve(e)) CrvList.Add(e);
        }
        // The curves are deselected first, because MakePtsOnCrv selects the points it makes.
        gSelect->DeSelect(1);
        if (MakePtsOnCrv(CrvList, gNumPts, nullptr) && undo != nullptr) gAlongCurveCmd = undo->TopUndoCmd();
    }
    if (gSelect != nullptr) gSelect->DeSelect(1);
    // The shared list and command are cleared on leaving, so nothing of this run is left for a
    // later redo.
    CrvList.Reset();
    gAlongCurveCmd = nullptr;
    QBAR_Activate(nullptr, 1);
    setOptionHook(nullptr);
}

} // namespace

// ---------------------------------------------------------------- palette and tool

void POINT_menu()
{
    point_popup = curvetools::buildPalette(-1, kPaletteName, kItems, std::size(kItems));
    // Points are made with a plus until the user picks another symbol.
    if (CurSymbol == 0) CurSymbol = kDefaultSymbol;
}

void POINT_uio()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 3; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, kModePictures[slot], 0, "", text(kModeHelp[slot]).c_str());
        Prompt->Close();
        // The prompt line has three slots. The button mode, or a stored value out of range, shows
        // slot 0 there but does not change LastPointSelect.
        Prompt->pickedSlot = LastPointSelect < 3 ? LastPointSelect : 0;
        Prompt->Draw();
    }
    for (;;) {
        switch (LastPointSelect) {
        case POINT_ModeXYZ: POINT_dopoint(); break;
        case POINT_ModeAlongCurve: alongCurves(); break;
        // Grids of points on surfaces wait for the free-form surfaces.
        case POINT_ModeOnSurface: EVT_NotImplementedYet(); break;
        case POINT_ModeButton:
            QB_LoadPoint(planeOrigin());
            // Typed coordinates make a hot button; clicks make layer-button points.
            QBAR_Activate(POINT_ToolHooks().hotButtonQuickbar != nullptr ? POINT_ToolHooks().hotButtonQuickbar
                                                                         : point_QBCreate,
                          1);
            clickPoints(POINT_SUBKIND_LAYER_DOWN, 333, kUndoButton);
            QBAR_Activate(nullptr, 1);
            break;
        default: EVT_NotImplementedYet(); break;
        }
        // The button mode has no slot on the prompt line, so the slot is not copied in that mode;
        // otherwise the button mode would turn into one of the other three after a single pass.
        if (Prompt != nullptr && LastPointSelect != POINT_ModeButton) LastPointSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
        if (NewOption != 0) break;
    }
    if (Prompt != nullptr) Prompt->Remove();
}

// Starts the fields at the construction plane's origin. The callback and the option hook are in
// force only while points are being clicked, so both are taken back afterwards.
void POINT_dopoint()
{
    QB_LoadPoint(planeOrigin());
    QBAR_Activate(point_QBCreate, 1);
    setOptionHook(PointSymbolDefault);
    clickPoints(POINT_SUBKIND_PLAIN, 331, kUndoPoint);
    setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
}

bool MakePtsOnCrv(qozList& curves, short count, const char* undoName)
{
    // An empty list or a count below 1 returns before the undo command is opened, so no empty
    // command is left behind.
    if (curves.Count() < 1 || count < 1) return false;
    ENTSEL_NotifySelect(1);
    if (undo != nullptr) undo->InitList(undoName != nullptr ? undoName : text(kUndoAlongCurve).c_str(), 1);
    bool made = true, first = true;
    for (long c = 0; c < curves.Count() && made; ++c) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.Data(c)));
        if (curve == nullptr) continue;
        // Each curve gets a container point that carries the count. The curve is linked to the
        // container and the container to the single points, which ties the whole row to its curve.
        auto* container = new (std::nothrow) PointClass();
        if (container == nullptr) {
            // Leaves the loop rather than the function, so that CloseList and the closing
            // ENTSEL_NotifySelect still run. Points already made on earlier curves stay in the
            // command.
            made = false;
            break;
        }
        container->m_flags.SetSubType(POINT_SUBKIND_ALONG_CURVE);
        container->SetCount(static_cast<unsigned char>(count));
        container->m_flags.ownerKind = 1;
        if (thelist != nullptr) thelist->Insert(container);
        container->Undo(UNDO_REMOVE, 0);
        LINK_AddPCLink(curve, container, LINK_PT_ALONG_CURVE, 0, 1);
        // Both ends of the curve get a point, so there is one step fewer than points: 5 points on
        // a length of 8 give a step of 2 and lengths 0, 2, 4, 6 and 8. A single point has step 0
        // and sits at the start, which also avoids a division by zero.
        const double step = count > 1 ? curve->GetCurveLength(0.0, 1.0) / double(count - 1) : 0.0;
        for (short i = 0; i < count; ++i) {
            Pt3D at, tangent;
            double t = 0;
            curve->CalcPointAtLength(double(i) * step, &at, &tangent, &t);
            auto* point = new (std::nothrow) PointClass();
            if (point == nullptr) continue;
            point->AssignPts(&at, 1);
            if (thelist != nullptr) thelist->Insert(point);
            LINK_AddPCLink(container, point, LINK_PT_ALONG_CURVE, 0, 1);
            point->Undo(UNDO_REMOVE, 0);
            point->Regen();
            // The flag spans all the curves, so one point of the whole command goes to the
            // QuickBar and the others are selected instead.
            if (first) {
                QBAR_Hilite(point);
                first = false;
            } else if (gSelect != nullptr) {
                gSelect->SelectOne(point, 0, 1, 0);
            }
            point->DrawAllWindows(1);
        }
    }
    if (undo != nullptr) undo->CloseList();
    ENTSEL_NotifySelect(2);
    return made;
}

short PointSymbolDefault(short key)
{
    if (key != 0 || globals == nullptr || globals->keyState[GlobalClass::optionKeyState] == 0) return 1;
    // The key state is cleared before the dialog opens, so the same key press does not open it
    // again on the next call.
    globals->keyState[GlobalClass::optionKeyState] = 0;
    short symbol = CurSymbol;
    // The symbol is edited in a local copy, and CurSymbol changes only if the dialog returns
    // nonzero.
    if (SYS_PointDialog(&symbol) != 0) CurSymbol = static_cast<unsigned char>(symbol);
    return 0;
}

// ---------------------------------------------------------------- QuickBar

void QB_LoadPoint(Pt3D p)
{
    const double values[3] = {p.x, p.y, p.z};
    curvetools::loadFields(3, kXYZLabels, values, kXYZKinds);
}

void POINT_Quickbar(EntData* point)
{
    // Entities that are null, not points or without a definition point are ignored, since the
    // fields need coordinates to show.
    if (point == nullptr || point->m_flags.type != ENT_POINT || point->GetNumDefPts() < 1) return;
    QB_LoadPoint(point->GetPts(0));
    QBAR_Activate(point_QBCreate, 1);
    QBAR_SetCurrentEdit(0);
    QBAR_Hilite(point);
}

void point_QBCreate(char (*texts)[255], const unsigned char* kinds, unsigned char, short live)
{
    if (live != 0) return;
    // A field that does not parse refuses the entry, rather than putting
    // the point at 0.
    double v[3];
    if (!curvetools::readFields(texts, 3, v)) return;
    Pt3D at(v[0], v[1], v[2]);
    // If the QuickBar holds a point, the typed coordinates move it; otherwise they make a new
    // plain point.
    EntData* target = QBAR_ModifyEnt(1);
    PointClass* point = nullptr;
    if (target != nullptr && target->m_flags.type == ENT_POINT) {
        point = static_cast<PointClass*>(target);
        point->DrawAllWindows(4);
        if (undo != nullptr) {
            undo->InitList(text(kUndoMovePoint).c_str(), 1);
            // Recorded before AssignPts, while the point still has its old coordinates, so that
            // undo can bring them back.
            point->Undo(UNDO_MISC_DATA, 0);
            undo->CloseList();
        }
        point->AssignPts(&at, 1);
    } else {
        point = new (std::nothrow) PointClass();
        if (point == nullptr) return;
        point->AssignPts(&at, 1);
        if (thelist != nullptr) thelist->Insert(point);
        if (undo != nullptr) {
            undo->InitList(text(kUndoTypedPoint).c_str(), 1);
            point->Undo(UNDO_REMOVE, 0);
            undo->CloseList();
        }
    }
    point->Regen();
    point->DrawAllWindows(1);
    char labels[3][255];
    for (int i = 0; i < 3; ++i) std::snprintf(labels[i], 255, "%s", text(kXYZLabels[i]).c_str());
    // The fields are filled again from the parsed numbers, so they show what was used rather than
    // the raw text.
    QBAR_Load(3, labels, v, kinds != nullptr ? kinds : kXYZKinds);
}

void QBPointsAlongCurve(char (*texts)[255], const unsigned char*, unsigned char, short live)
{
    double value = 0;
    if (std::sscanf(texts[0], "%lf", &value) != 1) return;
    // Values are limited first and then truncated: 255.7 gives 255 and 7.9 gives 7, while 256 and
    // 0.5 beep and give 255 and 1. The field is reloaded afterwards to show the count in use.
    if (value >= 256) {
        SYS_Beep(1);
        gNumPts = 255;
    } else if (value < 1) {
        SYS_Beep(1);
        gNumPts = 1;
    } else {
        gNumPts = static_cast<short>(value);
    }
    loadCount();
    if (live != 0) return;
    // The points are replaced only while the last command is still this
    // tool's own and its curves are still in the document.
    if (QBAR_ModifyEnt(1) != nullptr && curvetools::allInDocument(CrvList) && undo != nullptr && gAlongCurveCmd != nullptr &&
        undo->TopUndoCmd() == gAlongCurveCmd) {
        UNDO_UndoCmd(0);
        // Cleared before the new points are made, so a failed attempt does not leave a pointer to
        // the command just undone.
        gAlongCurveCmd = nullptr;
        if (MakePtsOnCrv(CrvList, gNumPts, text(kUndoNewCount).c_str())) gAlongCurveCmd = undo->TopUndoCmd();
    } else {
        // With the curves forgotten, a typed count applies to the next pick and leaves existing
        // points alone.
        CrvList.Reset();
        gAlongCurveCmd = nullptr;
    }
}

short POINT_CountAlongCurve() { return gNumPts; }

PointToolHooks& POINT_ToolHooks()
{
    // A local static is built on the first call, so the hooks can be set during start-up whatever
    // the order of initialisation. The reference gives all callers the same object.
    static PointToolHooks hooks;
    return hooks;
}

void POINT_InstallHooks()
{
    POPUP_SetBuilder("POINT", POINT_menu, [] { point_popup = nullptr; });
    STORE_Bind("LastPointSelect", &LastPointSelect);
}
