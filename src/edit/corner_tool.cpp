// The corner palette, its dispatch, the two-curve command loops with their
// Option-key hooks and QuickBar callbacks, and the corner trim.
#include "edit/corner_tool.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/units.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "document/undo.h"
#include "edit/corner_operations.h"
#include "edit/corner_pick.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_list.h"
#include "entities/curves/curve.h"
#include "entities/curves/line.h"
#include "input/event_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"

PopUpClass* corner_popup = nullptr;
double gRadius = 5.0;
double gChamferLength = 0.25;
double gChamferAngle = 45.0;
long lastTrimID = -2;

namespace {

using curvetools::text;

// The palette's name and items.
constexpr unsigned kPaletteName = 633;
constexpr curvetools::PaletteItem kItems[CORNER_ItemCount] = {
    {1300, 634, 635, "Fillet 2"},
    {1301, 636, 637, "Fillet 3"},
    {1302, 638, 639, "Chamfer"},
    {1303, 640, 641, "Chamfer Ang"},
};
// The fields' labels: radius, length, angle.
constexpr unsigned kRadiusLabel = 612, kLengthLabel = 618, kAngleLabel = 623;
// The drawing tools' default cursor.
constexpr short kCursorDefault = 38;

enum class Operation { Fillet, Chamfer, ChamferAngle, CornerTrim };

// One command's texts and settings: the first and second pick's
// instructions with and without trimming, its cursor, its undo names (made
// by a pick, made again by a typed value), the kind of pick and its
// QuickBar.
struct Command {
    Operation op;
    unsigned firstTrim, firstNoTrim, secondTrim, secondNoTrim;
    short cursor;
    unsigned undoName, redoName;
    short pickKind;
    short (*optionHook)(short);
    QBarCallback callback;
};

const Command kFillet2 = {Operation::Fillet, 615, 613, 614, 2081, 92, 616, 611,
                          CORNER_PickFillet, Fillet2EntityOptions, QBFillet};
const Command kChamfer = {Operation::Chamfer, 620, 2083, 619, 2082, 95, 621, 617,
                          CORNER_PickChamfer, ChamferOptions, QBChamfer};
const Command kChamferAngle = {Operation::ChamferAngle, 625, 2085, 624, 2084, 95, 626, 622,
                               CORNER_PickChamfer, AngChamferOptions, QBChamferAngle};
const Command kCornerTrim = {Operation::CornerTrim, 631, 631, 630, 630, 98, 632, 632,
                             CORNER_PickCornerTrim, nullptr, nullptr};

// The last corner made: its curves by id in their document, its points and
// trim mode, and the command that made it. A typed value makes it again
// only while that command is still the top of the same document's undo
// list and the document's list has not changed since (its stamp is new for
// every change and every list, so a closed document's successor never
// passes); the curves are looked up again, never kept as pointers.
struct LastCorner {
    bool valid = false;
    const EntListClass* list = nullptr;
    uint64_t stamp = 0;
    const UndoList* undoList = nullptr;
    const UndoCmd* command = nullptr;
    short commandId = 0;
    long depth = 0;
    int32_t curveIds[2] = {0, 0};
    Pt3D cornerPick;
    Pt3D picks[2];
    unsigned char trimMode = CORNER_TrimBoth;
};
LastCorner gLast;

bool unitDefaultsFixed = false;

CurveClass* liveCurve(int32_t id)
{
    if (thelist == nullptr || id == 0) return nullptr;
    EntData* e = thelist->FindById(id);
    if (e == nullptr || e->m_flags.deleted != 0) return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

void noteLastCorner(CurveClass* a, CurveClass* b, const Pt3D& cornerPick, const Pt3D* picks, unsigned char trimMode)
{
    gLast.valid = undo != nullptr && undo->TopUndoCmd() != nullptr;
    if (!gLast.valid) return;
    gLast.list = thelist;
    gLast.stamp = thelist != nullptr ? thelist->Stamp() : 0;
    gLast.undoList = undo;
    gLast.command = undo->TopUndoCmd();
    gLast.commandId = undo->TopUndoCmd()->CmdID();
    gLast.depth = undo->UndoCount();
    gLast.curveIds[0] = a->m_flags.id;
    gLast.curveIds[1] = b->m_flags.id;
    gLast.cornerPick = cornerPick;
    gLast.picks[0] = picks[0];
    gLast.picks[1] = picks[1];
    gLast.trimMode = trimMode;
}

std::vector<Pt3D> pointsOf(const EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
    return out;
}

double valueOf(Operation op) { return op == Operation::Fillet ? gRadius : op == Operation::CornerTrim ? 0 : gChamferLength; }

// Makes one corner as one undo command named `undoName`: the result (the
// fillet arc or the chamfer line, inserted and recorded), or null. A
// command that made nothing is dropped, except the sharp corner of a radius
// 0 that changed the curves.
CurveClass* makeCorner(Operation op, CurveClass* a, CurveClass* b, Pt3D cornerPick, Pt3D* picks,
                       unsigned char trimMode, unsigned undoName)
{
    if (undo != nullptr) undo->InitList(text(undoName).c_str(), 1);
    // The operation may extend the curves in place.
    a->Undo(UNDO_PTS, 0);
    b->Undo(UNDO_PTS, 0);
    const long recorded = undo != nullptr && undo->TopUndoCmd() != nullptr ? undo->TopUndoCmd()->ActionCount() : 0;
    const std::vector<Pt3D> before[2] = {pointsOf(a), pointsOf(b)};
    CurveClass* result = nullptr;
    switch (op) {
    case Operation::Fillet: result = Fillet2Curves(a, b, gRadius, cornerPick, picks, trimMode); break;
    case Operation::Chamfer: result = ChamferCurves(a, b, gChamferLength, 0, cornerPick, picks, trimMode); break;
    case Operation::ChamferAngle:
        result = ChamferCurves(a, b, gChamferLength, gChamferAngle, cornerPick, picks, trimMode);
        break;
    case Operation::CornerTrim: Fillet2Curves(a, b, 0, cornerPick, picks, CORNER_Sharp); break;
    }
    if (result != nullptr) {
        if (op != Operation::Fillet) {
            DCM_RemoveConstraints(a, 1);
            DCM_RemoveConstraints(b, 1);
        }
        if (thelist != nullptr) thelist->Insert(result);
        // Recorded as new, so that undo takes the arc out rather than hiding it.
        result->Undo(UNDO_REMOVE, 0);
        result->DrawAllWindows(1);
    }
    const bool changedNothing = undo != nullptr && undo->TopUndoCmd() != nullptr &&
                                undo->TopUndoCmd()->ActionCount() == recorded && pointsOf(a) == before[0] &&
                                pointsOf(b) == before[1];
    if (undo != nullptr) undo->CloseList();
    if (result == nullptr && undo != nullptr && (valueOf(op) != 0 || changedNothing)) {
        if (changedNothing) {
            undo->DeleteTopUndoCmd();
        } else {
            // Something was extended before the operation gave up: taken back.
            undo->PerformUndo(1);
        }
        undo->SetUndoMenu(0);
    }
    return result;
}

void loadFields(Operation op)
{
    if (op == Operation::Fillet) {
        const unsigned labels[1] = {kRadiusLabel};
        const unsigned char kinds[1] = {QBAR_Length};
        curvetools::loadFields(1, labels, &gRadius, kinds);
    } else if (op == Operation::Chamfer) {
        const unsigned labels[1] = {kLengthLabel};
        const unsigned char kinds[1] = {QBAR_Length};
        curvetools::loadFields(1, labels, &gChamferLength, kinds);
    } else if (op == Operation::ChamferAngle) {
        const unsigned labels[2] = {kLengthLabel, kAngleLabel};
        const unsigned char kinds[2] = {QBAR_Length, QBAR_Angle};
        const double values[2] = {gChamferLength, gChamferAngle};
        curvetools::loadFields(2, labels, values, kinds);
        QBAR_SetFieldType(1, QBAR_Angle);
    }
}

// The typed value makes the last corner again, in place of the one made
// before, while that one is still the last command.
void redoLastCorner(const Command& c)
{
    if (!CORNER_LastCornerIsOnTop()) return;
    UNDO_UndoCmd(0);
    CurveClass* a = liveCurve(gLast.curveIds[0]);
    CurveClass* b = liveCurve(gLast.curveIds[1]);
    if (a == nullptr || b == nullptr) {
        CORNER_ForgetLastCorner();
        return;
    }
    Pt3D picks[2] = {gLast.picks[0], gLast.picks[1]};
    CurveClass* result = makeCorner(c.op, a, b, gLast.cornerPick, picks, gLast.trimMode, c.redoName);
    if (result != nullptr) {
        noteLastCorner(a, b, gLast.cornerPick, picks, gLast.trimMode);
        QBAR_Hilite(result);
    } else {
        CORNER_ForgetLastCorner();
    }
}

short optionHook(const Command& c)
{
    const long state = curvetools::optionState();
    if (state == 0 || state == -1) {
        gTrimOpt = CORNER_TrimBoth;
        curvetools::prompt(text(gCurve1 != nullptr ? c.secondTrim : c.firstTrim));
    } else if (state != lastTrimID) {
        lastTrimID = state;
        gTrimOpt = CORNER_ArcOnly;
        PROMPT_Message(kPromptInformation, 0, text(gCurve1 != nullptr ? c.secondNoTrim : c.firstNoTrim).c_str());
    }
    return 0;
}

// The two-curve command loop.
void commandLoop(const Command& c)
{
    loadFields(c.op);
    QBAR_Activate(c.callback, 1);
    curvetools::setOptionHook(c.optionHook);
    if (c.op == Operation::ChamferAngle && globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    const std::string secondTrim = text(c.secondTrim), secondNoTrim = text(c.secondNoTrim);
    gTrimOpt = CORNER_TrimBoth;
    if (c.op == Operation::Fillet) gCurve1 = gCurve2 = nullptr;
    else lastTrimID = c.op == Operation::Chamfer ? -4 : -5;
    CurveClass* last = nullptr;
    while (NewOption == 0) {
        if (c.op != Operation::Fillet) gCurve1 = gCurve2 = nullptr;
        EVT_SetSarnixCursor(c.cursor);
        if (c.op == Operation::Fillet) lastTrimID = -3;
        curvetools::prompt(text(gTrimOpt == CORNER_TrimBoth ? c.firstTrim : c.firstNoTrim));
        if (last != nullptr && CORNER_LastCornerIsOnTop()) QBAR_Hilite(last);
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D cornerPick, picks[2];
        if (!CORNER_Get2Curves(c.pickKind, nullptr, curves, &cornerPick, picks, secondTrim.c_str(),
                               secondNoTrim.c_str(), corner_popup))
            continue;
        const auto trimMode = static_cast<unsigned char>(gTrimOpt);
        last = makeCorner(c.op, curves[0], curves[1], cornerPick, picks, trimMode, c.undoName);
        if (last != nullptr) {
            loadFields(c.op);
            noteLastCorner(curves[0], curves[1], cornerPick, picks, trimMode);
            gSelPts[0] = picks[0];
            gSelPts[1] = picks[1];
        }
    }
    curvetools::setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetSarnixCursor(kCursorDefault);
}

// A typed value: refused with a beep when it does not parse or is out of
// range, else stored and the last corner made again with it.
void typedValues(const Command& c, char (*fields)[255], short storeOnly)
{
    const int n = c.op == Operation::ChamferAngle ? 2 : 1;
    double typed[2] = {0, 0};
    if (!curvetools::readFields(fields, n, typed)) return;
    // A negative radius, and a chamfer length of 0 or less (which would put
    // the chamfer points past the corner), are refused.
    const bool refused = c.op == Operation::Fillet ? typed[0] < 0 : typed[0] <= 0;
    if (refused) {
        SYS_Beep(1);
        return;
    }
    if (c.op == Operation::Fillet) gRadius = typed[0];
    else gChamferLength = typed[0];
    if (c.op == Operation::ChamferAngle) gChamferAngle = typed[1];
    if (storeOnly != 0) return;
    redoLastCorner(c);
    loadFields(c.op);
}

} // namespace

// ---------------------------------------------------------------- palette and dispatch

void CORNER_menu()
{
    corner_popup = curvetools::buildPalette(TOOLS_Fillet, kPaletteName, kItems, std::size(kItems));
    if (corner_popup != nullptr) corner_popup->InternalNameStr = "Corner:";
    // The defaults follow the unit in force at the first build; a later
    // change of unit leaves them.
    if (unitDefaultsFixed) return;
    unitDefaultsFixed = true;
    CORNER_FixDefaults();
}

void CORNER_FixDefaults()
{
    gRadius = 0.5;
    gChamferLength = 0.25;
    const short unit = UNIT_GetDefUnits();
    if (unit == UNIT_Millimeter) gRadius = gChamferLength = UNIT_ConvertFrom(10, UNIT_Millimeter);
    else if (unit == UNIT_Centimeter) gRadius = gChamferLength = UNIT_ConvertFrom(1.0, UNIT_Centimeter);
}

void CORNER_uio()
{
    if (gSelect != nullptr) gSelect->DeSelect(1);
    short item = 0, sub = 0;
    if (corner_popup != nullptr) corner_popup->GetCurOption(&item, &sub);
    switch (item) {
    case CORNER_ItemFillet2: Fillet2Entity(); break;
    case CORNER_ItemFillet3: Fillet3Curves(); break;
    case CORNER_ItemChamfer: ChamferEntity(); break;
    case CORNER_ItemChamferAngle: HandleChamferAngle(); break;
    default: break;
    }
}

void Fillet2Entity() { commandLoop(kFillet2); }
void ChamferEntity() { commandLoop(kChamfer); }
void HandleChamferAngle() { commandLoop(kChamferAngle); }

short Fillet2EntityOptions(short) { return optionHook(kFillet2); }
short ChamferOptions(short) { return optionHook(kChamfer); }
short AngChamferOptions(short) { return optionHook(kChamferAngle); }

void QBFillet(char (*fields)[255], const unsigned char*, unsigned char, short storeOnly)
{
    typedValues(kFillet2, fields, storeOnly);
}
void QBChamfer(char (*fields)[255], const unsigned char*, unsigned char, short storeOnly)
{
    typedValues(kChamfer, fields, storeOnly);
}
void QBChamferAngle(char (*fields)[255], const unsigned char*, unsigned char, short storeOnly)
{
    typedValues(kChamferAngle, fields, storeOnly);
}

void CORNER_2Entity(PopUpClass* palette)
{
    const std::string instruction = text(kCornerTrim.secondTrim);
    while (NewOption == 0) {
        EVT_SetSarnixCursor(kCornerTrim.cursor);
        curvetools::prompt(text(kCornerTrim.firstTrim));
        CurveClass* curves[2] = {nullptr, nullptr};
        Pt3D cornerPick, picks[2];
        if (!CORNER_Get2Curves(kCornerTrim.pickKind, nullptr, curves, &cornerPick, picks, instruction.c_str(),
                               instruction.c_str(), palette))
            continue;
        makeCorner(Operation::CornerTrim, curves[0], curves[1], cornerPick, picks, CORNER_Sharp, kCornerTrim.undoName);
    }
    EVT_SetSarnixCursor(kCursorDefault);
}

void CORNER_ForgetLastCorner() { gLast = LastCorner{}; }

bool CORNER_LastCornerIsOnTop()
{
    if (!gLast.valid) return false;
    return undo != nullptr && undo == gLast.undoList && thelist != nullptr && thelist == gLast.list &&
           thelist->Stamp() == gLast.stamp && undo->TopUndoCmd() == gLast.command &&
           undo->TopUndoCmd()->CmdID() == gLast.commandId && undo->UndoCount() == gLast.depth;
}

void CORNER_InstallHooks()
{
    POPUP_SetBuilder("CORNER", CORNER_menu, [] { corner_popup = nullptr; });
}
