// The scale tool: its two methods, its prompt line and its QuickBar.
#include "edit/scale_tool.h"

#include <cmath>
#include <string>

#include "base/globals.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "document/undo.h"
#include "edit/feature_patterns.h"
#include "edit/transform_engine.h"
#include "edit/transform_tool.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "tools/curves/tool_support.h"
#include "ui/dialog.h"
#include "tools/entities/modify_tool.h"
#include "ui/message_box.h"

namespace {

using curvetools::text;

// The methods: a uniform factor by three points, X, Y and Z factors.
constexpr double kThreePoints = 1, kFactors = 2;
// The prompt line's method menu.
constexpr unsigned char kMethodMenu = 18;
constexpr unsigned kMethodHelp = 975;
constexpr unsigned kPickWhatToScale = 5461;
// Three points: the base, the reference distance and the new one, in move
// and copy mode; one point for the factors; the undo name.
constexpr unsigned kPickBase = 2051, kPickReference = 2047, kPickReferenceCopy = 2048;
constexpr unsigned kPickNew = 2049, kPickNewCopy = 2050, kPickAbout = 977, kUndoScale = 970;
// The warning for three equal factors: two lines and the title.
constexpr unsigned kEqualFactors = 5170, kEqualFactorsMore = 5171, kEqualFactorsTitle = 5005;
constexpr short kWarningKind = 4;
// The QuickBar: the factor, or the three factors.
constexpr unsigned kFactorLabel = 971;
constexpr unsigned kFactorLabels[3] = {972, 973, 974};
// Cursors: the base; the reference; the new distance; the point of the
// factors; the drawing tools' default.
constexpr unsigned char kCursorBase = 53, kCursorReference = 54, kCursorNew = 55, kCursorAbout = 113,
                        kCursorDefault = 38;
// Distances this short give no factor.
constexpr double kShortest = 0.000001;

double method() { return std::round(ScaleMethod); }

// The scale about b by (x, y, z): translate by -b, scale, translate by b.
Matrix4 scaleMatrix(const Pt3D& b, double x, double y, double z)
{
    Matrix4 m;
    m.translate(-b.x, -b.y, -b.z);
    Matrix4 s;
    s.scale(x, y, z);
    Matrix4 back;
    back.translate(b.x, b.y, b.z);
    Matrix4 out = m * s * back;
    out.Type(MAT_TYPE_SCALING);
    out.Scale(x);
    out.Origin(b);
    return out;
}

// Scales the queue about `base` as one command; after success the scale
// is what a typed factor replaces.
short scaleQueue(const Pt3D& base, double x, double y, double z, short copy)
{
    if (undo != nullptr) undo->InitList(text(kUndoScale).c_str(), 1);
    const short result = XFORM_TransformQueue(scaleMatrix(base, x, y, z), copy);
    if (undo != nullptr) undo->CloseList();
    if (result == XFORM_Done) {
        if (copy != 0) Update_gXFormQList();
        gXFormQBState = 3;
        gDidCopy = copy;
        XFORM_NoteLastCommand();
    } else {
        gXFormQBState = 0;
    }
    return result;
}

void setUniform(double factor) { gScale = xscale = yscale = zscale = factor; }

void showMethodMenu()
{
    if (Prompt == nullptr) return;
    Prompt->Open();
    Prompt->Add(kPromptDropDown, 0, 1, method(), kMethodMenu, "", text(kMethodHelp).c_str());
    Prompt->Close();
    Prompt->Draw();
}

double readMethod()
{
    if (Prompt != nullptr) {
        double value = ScaleMethod;
        Prompt->Get(0, &value, nullptr);
        if (value == kThreePoints || value == kFactors) ScaleMethod = value;
    }
    return method();
}

void byThreePoints()
{
    gScaleSelected = 0;
    EVT_DAClass input(3, 3);
    input.dragCB = UpdateScale;
    curvetools::prompt(text(kPickBase));
    EVT_SetCursor(1, kCursorBase, -1);
    input.GetModelPoints(1);
    const double before = method();
    if (NewOption != 0 || readMethod() != before || input.numPts < 3) return;
    const Pt3D b = input.GetPts(0);
    gOriginPt = b;
    const double d1 = (input.GetPts(1) - b).length(), d2 = (input.GetPts(2) - b).length();
    if (d1 <= kShortest || d2 <= kShortest) return;
    setUniform(d2 / d1);
    scaleQueue(b, gScale, gScale, gScale, gCopyFlag);
    QBScaleLoad();
}

void byFactors()
{
    EVT_DAClass input(1, 1);
    curvetools::prompt(text(kPickAbout));
    EVT_SetCursor(1, kCursorAbout, -1);
    input.GetModelPoints(1);
    const double before = method();
    if (NewOption != 0 || readMethod() != before || input.numPts < 1) return;
    if (xscale == yscale && yscale == zscale) {
        const std::string warning = text(kEqualFactors) + "\r" + text(kEqualFactorsMore);
        SYS_AlertDialog(kWarningKind, warning.c_str(), text(kEqualFactorsTitle).c_str());
    }
    gOriginPt = input.GetPts(0);
    scaleQueue(gOriginPt, xscale, yscale, zscale, gCopyFlag);
}

} // namespace

void xform_scale()
{
    gCopyFlag = 0;
    if (ENTSEL_GetFlagCount(1) == 0) curvetools::setOptionHook(XFormCopyOptions);
    if (!XFORM_TakeOperands(text(kPickWhatToScale))) {
        curvetools::setOptionHook(nullptr);
        return;
    }
    if (NewOption != 0) {
        curvetools::setOptionHook(nullptr);
        return;
    }
    QBScaleLoad();
    QBAR_Activate(QBScale, 1);
    gCopyFlag = 0;
    gXFormQBState = 0;
    while (NewOption == 0) {
        if (globals != nullptr) globals->SetExecuteWhenShiftHit(ExtendSelectOptions);
        curvetools::setOptionHook(XFormCopyOptions);
        lastOptionID = -1;
        showMethodMenu();
        const double m = readMethod();
        if (m == kThreePoints) byThreePoints();
        else if (m == kFactors) byFactors();
        if (Prompt != nullptr) Prompt->pickedSlot = static_cast<unsigned char>(gCopyType);
        if (NewOption != 0) {
            // A new method goes on at once with its own fields.
            readMethod();
            QBScaleLoad();
            QBAR_Activate(QBScale, 1);
            if (NewOption == 2) NewOption = 0;
        }
        QBScaleLoad();
    }
    if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
    if (Prompt != nullptr) Prompt->Remove();
    curvetools::setOptionHook(nullptr);
    QBAR_Activate(nullptr, 1);
    EVT_SetCursor(1, kCursorDefault, -1);
}

void QBScaleLoad()
{
    if (method() == kFactors) {
        const double values[3] = {xscale, yscale, zscale};
        const unsigned char kinds[3] = {QBAR_Number, QBAR_Number, QBAR_Number};
        curvetools::loadFields(3, kFactorLabels, values, kinds);
        return;
    }
    const unsigned labels[1] = {kFactorLabel};
    const unsigned char kinds[1] = {QBAR_Number};
    curvetools::loadFields(1, labels, &gScale, kinds);
}

void QBScale(char (*fields)[255], const unsigned char*, unsigned char, short parseOnly)
{
    // A factor that is not a positive number is ignored, and so is the
    // whole entry.
    const int n = method() == kFactors ? 3 : 1;
    double typed[3] = {};
    for (int i = 0; i < n; ++i)
        if (std::sscanf(fields[i], "%lf", &typed[i]) != 1 || !(typed[i] > 0)) return;
    if (n == 1) {
        setUniform(typed[0]);
    } else {
        xscale = typed[0];
        yscale = typed[1];
        zscale = typed[2];
        gScale = xscale;
    }
    if (parseOnly != 0) return;
    if (gXFormQBState == 3 && !XFORM_LastCommandOnTop()) gXFormQBState = 0;
    if (gXFormQBState == 0) {
        gDidCopy = 0;
        // The base point of the three points is picked: scale about it at
        // once, uniformly.
        if (gScaleSelected != 0) scaleQueue(gOriginPt, gScale, gScale, gScale, gCopyFlag);
        return;
    }
    UNDO_UndoCmd(0);
    scaleQueue(gOriginPt, xscale, yscale, zscale, gDidCopy);
}

short UpdateScale(EVT_DAClass* input, Pt3D, short reason)
{
    if (input == nullptr || (reason != 0 && reason != 1) || input->numPts < 1) return 1;
    if (input->numPts == 1) {
        if (globals != nullptr) globals->SetExecuteWhenShiftHit(nullptr);
        gScaleSelected = 1;
        gOriginPt = input->GetPts(0);
        curvetools::prompt(text(gCopyFlag != 0 ? kPickReferenceCopy : kPickReference));
        EVT_SetCursor(1, kCursorReference, -1);
    } else {
        curvetools::prompt(text(gCopyFlag != 0 ? kPickNewCopy : kPickNew));
        EVT_SetCursor(1, kCursorNew, -1);
    }
    return 1;
}
