// The drawing view palette (150) and its tools: standard views dragged on
// the sheet, auxiliary views folded off a view, section views cut through a
// standard view, detail views circled on any view, each labelled and placed
// with the mouse; "Model To Sheet" and "Regen Views".
#include "tools/drawing/auxview_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/last_tool_options.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/quickbar.h"
#include "commands/tools_palette.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_layer.h"
#include "dimensions/section_line.h"
#include "entities/core/document_context.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/curves/circle.h"
#include "annotation/text.h"
#include "input/event_input.h"
#include "input/point_input.h"
#include "input/selection.h"
#include "platform/event_pump.h"
#include "platform/g2d.h"
#include "tools/drawing/drawing_wizard_dialog.h"
#include "ui/message_box.h"

namespace {

// Runs the drawing view palette and makes the views it offers. AUXVIEW_uio reads the chosen item
// and starts its tool; the view tools repeat until NewOption is set. Auxiliary, section and detail
// tools pick a parent, take points, copy the parent, let PositionWindow drag the copy, then insert
// it into thelist with its mark and an undo record. gSectionStr holds the label for the next view,
// and lastAuxView the view that the entry bar can still relabel. Each of these tools therefore
// sets lastAuxView first and only then moves gSectionStr on to the next free label.
constexpr short kPaletteId = 150;
constexpr unsigned short kPaletteWindowSlot = 8;
constexpr unsigned kPaletteTitle = 4557, kNewViewPrompt = 4565, kSecondCornerPrompt = 4571, kStandardName = 566,
                   kNewViewUndo = 4564, kAuxParentPrompt = 4568, kFoldPrompt = 4569, kAuxUndo = 4570,
                   kDetailParentPrompt = 3419, kDetailCirclePrompt = 3420, kDetailUndo = 3421,
                   kCirclePrompt = 3394, kPlacePrompt = 3417, kLabelField = 3418, kAuxLabelField = 5103,
                   kScaleField = 4961, kSectionParentPrompt = 3425, kSectionUndo = 3426, kNothingPending = 4553,
                   kRegenTitle = 4554, kRegenPrompt = 4555, kRegenQuestion = 4556, kPickOnePrompt = 4575;
// These three tables share one index, the kind of cut: 0 runs along the parent's Y axis, 1 along
// its X axis, and 2 through two picked points. The same number is the prompt button's slot.
constexpr unsigned kCutPrompts[3] = {3422, 3423, 3424};
constexpr unsigned kCutTexts[3] = {3427, 3428, 3429};
constexpr short kCutPictures[3] = {5041, 173, 174};
// The hidden-line switch that styles a class of edges automatically.
constexpr unsigned char kAutomaticPen = 255;

struct PaletteItem {
    short picture;
    unsigned text, help;
    const char* name;
};
// The row order is the item number that AUXVIEW_uio switches on, so a row moved or inserted here
// needs the same change there.
constexpr PaletteItem kItems[] = {
    {304, 4558, 4561, "Model To Sheet"}, {166, 4559, 4562, "Drawing"},  {165, 4025, 4573, "Auxiliary"},
    {135, 4024, 4574, "Section"},        {171, 4023, 4572, "Detail"},   {172, 4560, 4563, "Regen Views"},
};

PopUpClass* AVpopup = nullptr;
char gSectionStr[AUXVIEW_LabelSize] = "A";
double gDetailScale = 2.0;
// The view that the entry bar callbacks act on. The tools clear it when they start, so typing a
// label before a new view exists changes only gSectionStr.
AuxViewClass* lastAuxView = nullptr;
uint8_t LastSectionSelect = 0;
// Radius of the circle now drawn by UpdateOutline; -1 means that none is on the screen, so there
// is nothing to erase.
double oldDist = -1.0;
// Window position of the free corner of the rubber box; an ox of -1 means that no box is drawn.
short ox = -1, oy = -1;
// Is 1 from the choice of a section's parent until that section is finished or given up; each way
// out of the loop body after that choice has to reset it.
short gUseCustomTool = 0;
AuxViewRegenSeam gFirstRegen = nullptr;

std::string text(unsigned n) { return ISTR_Text(n); }

void instruction(unsigned n) { PROMPT_Message(kPromptInstruction, 0, text(n).c_str()); }

double dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector comes back unchanged, which avoids a division by zero; callers then get a zero
// direction.
Pt3D unit(const Pt3D& p)
{
    const double len = std::sqrt(dot(p, p));
    return len > 0 ? Pt3D(p.x / len, p.y / len, p.z / len) : p;
}

Pt3D scaled(const Pt3D& p, double s) { return Pt3D(p.x * s, p.y * s, p.z * s); }

// The model images of the view's origin and unit axes.
void viewFrame(const ViewClass& v, Pt3D* o, Pt3D* X, Pt3D* Y)
{
    // ViewToMod maps points, so the image of the origin is subtracted to leave pure directions.
    // Their length is that of one view unit in the model, so callers that need unit vectors
    // normalise them.
    Pt3D x, y;
    v.ViewToMod(0, 0, 0, &o->x, &o->y, &o->z);
    v.ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    v.ViewToMod(0, 1, 0, &y.x, &y.y, &y.z);
    *X = x - *o;
    *Y = y - *o;
}

void winOf(const ViewClass& v, const Pt3D& p, short* x, short* y) { v.ModToWin(p, x, y); }

// The projection of p onto the line through a and b.
Pt3D project(const Pt3D& p, const Pt3D& a, const Pt3D& b)
{
    const Pt3D d = b - a;
    const double len2 = dot(d, d);
    // When a and b coincide there is no line, and a itself is the answer.
    if (len2 <= 0) return a;
    // The parameter is not limited to 0..1, so the result may lie beyond a or b. For p = (3, 4,
    // 0), a = (0, 0, 0) and b = (10, 0, 0), t is 30 / 100 = 0.3 and the result is (3, 0, 0).
    const double t = dot(p - a, d) / len2;
    return a + scaled(d, t);
}

// A label of capital letters only, as a number of the sequence A … Z,
// AA, AB, …; 0 for any other text.
unsigned long long labelRank(const char* s)
{
    if (s == nullptr || s[0] == 0) return 0;
    unsigned long long rank = 0;
    for (const char* c = s; *c != 0; ++c) {
        // A thirteenth letter also makes the text count as no label, which keeps the rank far
        // below the limit of the 64-bit number.
        if (*c < 'A' || *c > 'Z' || c - s >= 12) return 0;
        // Letters count from 1, not 0, so that "A" and "AA" differ. "AB" gives 1, then 1 * 26 + 2
        // = 28.
        rank = rank * 26 + static_cast<unsigned long long>(*c - 'A' + 1);
    }
    return rank;
}

// The inverse of labelRank. Subtracting 1 before each division makes up for digits that run from 1
// to 26: 28 gives 27 % 26 = 1, "B", and leaves 1, which gives "A"; reversed, that is "AB". Rank 0
// gives an empty string.
void labelOfRank(unsigned long long rank, char* out, unsigned size)
{
    char reversed[16];
    int n = 0;
    while (rank > 0 && n < 15) {
        const unsigned long long digit = (rank - 1) % 26;
        reversed[n++] = static_cast<char>('A' + digit);
        rank = (rank - 1) / 26;
    }
    unsigned k = 0;
    // One place is kept for the terminating zero, so a short buffer loses the last letters.
    for (int i = n - 1; i >= 0 && k + 1 < size; --i) out[k++] = reversed[i];
    if (size > 0) out[k] = 0;
}

// Returns null for an entity that is not a dimension or has no text, which labelRank then counts
// as 0.
const char* markText(const EntData* e)
{
    if (e == nullptr || e->m_flags.type != ENT_DIMENSION) return nullptr;
    const TextClass* t = static_cast<const DimenClass*>(e)->GetTextPtr(0);
    if (t == nullptr) return nullptr;
    return t->GetStrPtr() != nullptr ? t->GetStrPtr() : t->GetText();
}

// Recognises the dimensions that carry view labels. Subtypes 99, 100 and 101 are the ones given to
// section lines and viewing arrows further down; a new kind of mark must be added here, or
// SetSectionStr will hand out its label again.
bool isViewMark(const EntData* e)
{
    const unsigned char k = e->m_flags.subType;
    return e->m_flags.type == ENT_DIMENSION && e->m_flags.deleted == 0 &&
           (k == 99 || k == 100 || k == 101 || k == 102 || k == 106);
}

// Follows the link that the tools add from the mark to its view, and gives null when the view has
// none.
EntData* markOf(AuxViewClass* view)
{
    EntData* dim = nullptr;
    if (view == nullptr || !LINK_GetPLink(view->Links(), LINK_AUXVIEW_DIMENSION, 1, &dim)) return nullptr;
    return dim;
}

// The entity must be a dimension, since it is cast without a test. Section lines and viewing
// arrows carry the label twice, a detail circle once.
void setMarkTexts(EntData* mark, short count)
{
    auto* dim = static_cast<DimenClass*>(mark);
    for (short i = 0; i < count; ++i) dim->SetTextStr(i, gSectionStr);
    dim->Regen();
}

void takeLabel(const char* typed) { std::snprintf(gSectionStr, sizeof gSectionStr, "%.79s", typed != nullptr ? typed : ""); }

// All first regenerations of auxiliary copies pass through here, so a function installed in
// gFirstRegen can replace the normal one.
short firstRegen(AuxViewClass* view) { return gFirstRegen != nullptr ? gFirstRegen(view) : view->Regen(0); }

// True only if a list was really opened. The result has to be passed to closeCommand, which
// otherwise could close a list that this command does not own.
bool openCommand(unsigned name) { return undo != nullptr && undo->InitList(text(name).c_str(), 1) == 1; }

void closeCommand(bool open)
{
    if (open) undo->CloseList();
}

void waitUp() { input_internal::waitButtonUp(); }

// Two points on the work plane, with an optional drag callback; false when
// a new tool was chosen or fewer came.
bool twoPoints(DragCallback callback, Pt3D* out)
{
    EVT_DAClass input(2, 2);
    input.dragCB = callback;
    input.GetPlanarPoints(1);
    if (NewOption != 0 || input.numPts < 2) return false;
    out[0] = input.GetPts(0);
    out[1] = input.GetPts(1);
    return true;
}

}  // namespace

// ---- State ----

const char* AUXVIEW_SectionStr() { return gSectionStr; }
void AUXVIEW_SetSectionStrText(const char* label) { takeLabel(label); }
double& AUXVIEW_DetailScale() { return gDetailScale; }
AuxViewClass*& AUXVIEW_LastView() { return lastAuxView; }
uint8_t& AUXVIEW_LastSectionSelect() { return LastSectionSelect; }
short AUXVIEW_CustomToolRuns() { return gUseCustomTool; }
AuxViewRegenSeam& AUXVIEW_FirstRegenSeam() { return gFirstRegen; }

void AUXVIEW_NextLabel(const char* label, char* out, unsigned size)
{
    // "Z" is 26, so the next is 27, "AA". Text that is not all capital letters ranks 0 and is
    // followed by "A".
    labelOfRank(labelRank(label) + 1, out, size);
}

void SetSectionStr()
{
    // The next label follows the highest one in use, and gaps are not filled: with marks A and C
    // the result is D. Sections, auxiliary views and details share the one sequence. With no marks
    // it is "A".
    unsigned long long highest = 0;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (isViewMark(e)) highest = std::max(highest, labelRank(markText(e)));
        });
    labelOfRank(highest + 1, gSectionStr, sizeof gSectionStr);
}

// ---- The palette ----

void AUXVIEW_menu()
{
    takeLabel("A");
    auto* palette = new PopUpClass(kColumnPaletteKind, POPUP_SKINNED, PopUpClass::SolidTools, 1, 132, 100);
    palette->SetGeometry1D(PopUpClass::OneColumn, 30, 24);
    palette->SetMenuID(kPaletteId);
    for (const PaletteItem& item : kItems)
        palette->AddItemPict(item.picture, text(item.text).c_str(), text(item.help).c_str(), item.name);
    palette->SetName(text(kPaletteTitle).c_str());
    palette->InternalNameStr = "AuxView";
    if (palette->Create(0) == 0) {
        delete palette;
        return;
    }
    // The pointer is set only after Create has succeeded, so a failed palette is freed without
    // having been reachable through AVpopup.
    AVpopup = palette;
    if (globals != nullptr) {
        // The slot number counts from 1, so slot 8 is element 7 of the array.
        globals->inputWinSysId[kPaletteWindowSlot - 1] = palette->WinId;
        globals->inputWinShown[kPaletteWindowSlot - 1] = 0;
    }
}

// Only drops the pointer and frees nothing; the code above tests AVpopup for null before each use.
void AUXVIEW_ForgetMenu() { AVpopup = nullptr; }

namespace {

void modelToSheet()
{
    if (ENTSEL_GetFlagCount(1) == 0 && gSelect != nullptr) {
        instruction(kPickOnePrompt);
        // Works on a copy of the defaults, so the limit of one pick applies to this request alone.
        SelectStruct request = gSelect->defaults;
        request.minCount = 1;
        request.maxCount = 1;
        gSelect->GetSelect(request, 1, false);
    }
    if (NewOption == 0) DRAWWIZ_uio();
}

void sectionTool()
{
    if (Prompt != nullptr) {
        Prompt->Open();
        for (unsigned char slot = 0; slot < 3; ++slot)
            Prompt->Add(kPromptPictureButton, slot, 1, kCutPictures[slot], 0, "", text(kCutTexts[slot]).c_str());
        // LastSectionSelect is bound to the stored options at start-up, so a number that matches
        // no button selects the first one.
        Prompt->pickedSlot = LastSectionSelect < 3 ? LastSectionSelect : 0;
        Prompt->Close();
        Prompt->Draw();
    }
    while (NewOption == 0) {
        AUXVIEW_SectionView(LastSectionSelect);
        // AUXVIEW_SectionView returns only when NewOption is set. The button is read before
        // CheckNewOption, and if that leaves NewOption at 0 the tool starts again with the newly
        // chosen kind of cut.
        if (Prompt != nullptr && Prompt->pickedSlot < 3) LastSectionSelect = Prompt->pickedSlot;
        PromptMenuClass::CheckNewOption();
    }
    if (Prompt != nullptr) Prompt->Remove();
}

}  // namespace

void AUXVIEW_uio()
{
    while (NewOption == 0) {
        short item = -1;
        if (AVpopup != nullptr) AVpopup->GetCurOption(&item, nullptr);
        switch (item) {
        case 0: modelToSheet(); break;
        case 1: AUXVIEW_NewView(); break;
        case 2: AUXVIEW_AuxView(); break;
        case 3: sectionTool(); break;
        case 4: AUXVIEW_DetailView(); break;
        case 5: AuxViewManuallyRegenUIO(); break;
        default: EVT_NotImplementedYet(); break;
        }
        if (AVpopup != nullptr) AVpopup->CheckNewOption();
        // Model To Sheet and Regen Views run once and hand over to the arrow tool, while the
        // others stay active for further views.
        if (item == 0 || item == 5) {
            MENU_SetArrowTool();
            return;
        }
        // With no palette the item stays at -1 and nothing here could change it, so the loop must
        // not go round again.
        if (AVpopup == nullptr) return;
    }
}

// ---- Standard views ----

namespace {

short UpdateRect(EVT_DAClass* acq, Pt3D cursor, short phase)
{
    if (acq == nullptr || acq->numPts < 1 || curDrawView == nullptr) return 1;
    // Runs once, at the press that sets the first corner: the active view is switched off and the
    // prompt moves on to the second corner.
    if (phase == kDragPress && acq->numPts == 1) {
        if (AuxViewClass* a = ENT_State().activeAuxView) a->Activate(0);
        instruction(kSecondCornerPrompt);
    }
    const Pt3D first = acq->GetPts(0);
    // As long as the cursor has not left the first corner there is no box to draw, and ox stays as
    // it was.
    if (std::fabs(cursor.x - first.x) < 1e-6 && std::fabs(cursor.y - first.y) < 1e-6 &&
        std::fabs(cursor.z - first.z) < 1e-6)
        return 1;
    short fx = 0, fy = 0, cx = 0, cy = 0;
    winOf(*curDrawView, first, &fx, &fy);
    winOf(*curDrawView, cursor, &cx, &cy);
    G2D_pendrawmode(2, 1, 1);
    G2D_setcolor(0);
    // In this pen mode drawing the same box again takes it away, so the old box is drawn once more
    // before the new one. Mode 1 is restored afterwards for other drawing.
    if (ox != -1) G2D_box(fx, fy, ox, oy);
    G2D_box(fx, fy, cx, cy);
    ox = cx, oy = cy;
    G2D_pendrawmode(1, 1, 1);
    return 1;
}

}  // namespace

// Returns null only without a sheet view or an entity list. Otherwise the view is inserted and
// returned even if its regeneration fails, but only a successful one is drawn and becomes
// lastAuxView. The undo step is recorded in both cases.
AuxViewClass* AUXVIEW_MakeStandardView(const Pt3D& a, const Pt3D& b)
{
    if (curDrawView == nullptr || thelist == nullptr) return nullptr;
    short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    winOf(*curDrawView, a, &x0, &y0);
    winOf(*curDrawView, b, &x1, &y1);
    // The frame is the rectangle dragged as the sheet view sees it (a front
    // view would see the sheet's corners edge on, their y as its depth);
    // the view's own view is then turned to look at the model from the
    // front, keeping that box.
    Pt3D corners[2] = {a, b};
    auto* view = new AuxViewClass(curDrawView, corners, 1.0);
    if (view->view != nullptr) {
        ViewClass& own = *view->view;
        own.m_flags.SetSubType(2);
        own.data.SetName(text(kStandardName).c_str());
        own.MakeView(Pt3D(0, -500, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        // The corners may be dragged in any direction, so the limits are sorted. This has to come
        // after MakeView in order to keep the dragged box.
        own.SetWinLimits(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    }
    // Taken from the sheet's view, because the view's own direction has just been turned to the
    // front.
    view->sheetNormal = curDrawView->data.viewNorm;
    view->m_flags.SetSubType(AUXVIEW_Standard);
    view->active = 0;
    view->projectCurves = 1;
    // Its model's visible and tangent edges in the automatic styling, the
    // drawing wizard's default pen styles (all off would show nothing);
    // the properties dialog changes them.
    const unsigned char shownEdges[5] = {kAutomaticPen, 0, 0, kAutomaticPen, 0};
    std::memcpy(view->hlOptions, shownEdges, sizeof shownEdges);
    view->SetName(text(kStandardName).c_str());
    view->Regen();
    AUXVIEW_UpdateWindowFrame(view);
    thelist->Insert(view);
    if (view->Regen() != 0) {
        view->showFrame = 1;
        view->Draw(1);
        lastAuxView = view;
        if (globals != nullptr) globals->auxViewActivationEnabled = 1;
    }
    if (openCommand(kNewViewUndo)) {
        view->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    return view;
}

void AUXVIEW_NewView()
{
    lastAuxView = nullptr;
    while (NewOption == 0) {
        ChangeActivation(nullptr);
        // Without this reset the first move of a new drag would try to erase the box of the
        // previous one.
        ox = -1;
        instruction(kNewViewPrompt);
        Pt3D pts[2];
        EVT_DAClass input(2, 2);
        input.dragCB = UpdateRect;
        input.GetPlanarPoints(1);
        // The last box is still on the screen when input ends, also after a cancelled drag, so it
        // is drawn once more to remove it.
        if (ox != -1 && curDrawView != nullptr && input.numPts > 0) {
            short fx = 0, fy = 0;
            winOf(*curDrawView, input.GetPts(0), &fx, &fy);
            G2D_pendrawmode(2, 1, 1);
            G2D_setcolor(0);
            G2D_box(fx, fy, ox, oy);
            G2D_pendrawmode(1, 1, 1);
            ox = -1;
        }
        // Too few points start the next round, and a newly chosen tool ends the loop at its
        // condition.
        if (NewOption != 0 || input.numPts < 2) continue;
        pts[0] = input.GetPts(0);
        pts[1] = input.GetPts(1);
        AUXVIEW_MakeStandardView(pts[0], pts[1]);
    }
}

// ---- Placing ----

void LockPt(const Pt3D& dir, short anchorX, short anchorY, short prevX, short prevY, short* x, short* y)
{
    // A zero direction leaves the point free, which is how details are placed.
    if (dir.x == 0 && dir.y == 0 && dir.z == 0) return;
    // An exact 1 is a code and not a direction: x = 1 holds the window x, so the view moves only
    // up and down, and y = 1 holds the window y. Other vectors are lines to move along.
    if (dir.x == 1) {
        *x = prevX;
        return;
    }
    if (dir.y == 1) {
        *y = prevY;
        return;
    }
    // Window y grows downwards.
    const double dx = dir.x, dy = -dir.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0) return;
    // The point is projected onto the line through the anchor. With direction (0.6, 0.8), anchor
    // (100, 100) and point (110, 100), t is 6 and the result (103.6, 95.2) is cut to (103, 95).
    const double t = ((*x - anchorX) * dx + (*y - anchorY) * dy) / len2;
    *x = static_cast<short>(std::trunc(anchorX + t * dx));
    *y = static_cast<short>(std::trunc(anchorY + t * dy));
}

// Gives the direction, in the parent's view space, at right angles to the fold line. It is meant
// for LockPt and uses its two codes for folds along the view axes.
Pt3D GetPositionVector(AuxViewClass* parent, const Pt3D* p)
{
    if (parent == nullptr || parent->view == nullptr || p == nullptr) return Pt3D(0, 0, 0);
    const ViewClass& v = *parent->view;
    const Pt3D b = unit(p[1] - p[0]);
    const Pt3D n = unit(b ^ v.data.viewNorm);
    // Two points are mapped and subtracted, so the offset of the view's origin drops out of the
    // direction.
    Pt3D ends[2] = {Pt3D(0, 0, 0), n};
    v.ModToView(2, ends);
    Pt3D result = unit(ends[1] - ends[0]);
    Pt3D o, X, Y;
    viewFrame(v, &o, &X, &Y);
    // A fold within about 0.8 degrees of the view's X axis holds the window x, so the new view
    // slides straight up or down from its parent. The next line does the same for Y and the window
    // y.
    if (std::fabs(dot(b, unit(X))) > 0.9999) result = Pt3D(1, 0, 0);
    if (std::fabs(dot(b, unit(Y))) > 0.9999) result = Pt3D(0, 1, 0);
    return result;
}

Pt3D AUXVIEW_SectionDirection(AuxViewClass* parent, const Pt3D& p0, const Pt3D& p1)
{
    if (parent == nullptr || parent->view == nullptr) return Pt3D(0, 0, 0);
    const ViewClass& v = *parent->view;
    const Pt3D n = unit((p1 - p0) ^ v.data.viewNorm);
    Pt3D ends[2] = {Pt3D(0, 0, 0), n};
    v.ModToView(2, ends);
    Pt3D d = unit(ends[1] - ends[0]);
    const auto near = [&](const Pt3D& q) {
        return std::fabs(d.x - q.x) <= 1e-6 && std::fabs(d.y - q.y) <= 1e-6 && std::fabs(d.z - q.z) <= 1e-6;
    };
    // A plain +X normal would be read by LockPt as "hold x", the opposite of moving along X. The
    // reversed vector describes the same line but is not one of the codes; the same goes for Y.
    if (near(Pt3D(1, 0, 0))) d = Pt3D(-1, 0, 0);
    if (near(Pt3D(0, 1, 0))) d = Pt3D(0, -1, 0);
    return d;
}

void PositionWindow(AuxViewClass* view, Pt3D dir)
{
    if (view == nullptr || curDrawView == nullptr || view->GetNumDefPts() < 2) return;
    // The click that ended the previous step may still be down, and without this wait it would
    // place the view at once.
    waitUp();
    instruction(kPlacePrompt);
    short px = 0, py = 0, button = 0, window = -1;
    char key = 0;
    SYS_GetEvent(&px, &py, &key, &button, &window, 0);
    const short ax = px, ay = py;
    short c0x = 0, c0y = 0, c1x = 0, c1y = 0;
    winOf(*curDrawView, view->GetPts(0), &c0x, &c0y);
    winOf(*curDrawView, view->GetPts(1), &c1x, &c1y);
    short fx = static_cast<short>((c0x + c1x) / 2), fy = static_cast<short>((c0y + c1y) / 2);
    // The frame's centre is locked to the mouse position, so the jump that follows runs only in
    // the allowed direction. With x held, centre (200, 150) and mouse (320, 300), fx becomes 320
    // and the view moves by 150 in y only.
    LockPt(dir, ax, ay, px, py, &fx, &fy);
    MoveOrResize(view, fx, fy, px, py, 13);
    AUXVIEW_UpdateWindowFrame(view);
    bool moved = false;
    // A button press ends the placing, and so does a new tool. The callers carry on in either
    // case, so the view stays where it was last moved.
    while (NewOption == 0 && button == 0) {
        short nx = px, ny = py;
        SYS_GetEvent(&nx, &ny, &key, &button, &window, 0);
        if (button != 0 || NewOption != 0) break;
        if (nx == px && ny == py) continue;
        LockPt(dir, ax, ay, px, py, &nx, &ny);
        // The old frame must be erased before MoveOrResize changes the position it is drawn from.
        // On the first move no frame has been drawn yet.
        if (moved) AUXVIEW_DrawFrame(view, 2, 0, 0);
        MoveOrResize(view, px, py, nx, ny, 13);
        AUXVIEW_UpdateWindowFrame(view);
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        px = nx, py = ny;
        moved = true;
    }
    // Takes away the last frame and redraws the view at its final place. If the mouse never moved
    // there is no frame to remove.
    if (moved) {
        AUXVIEW_DrawFrame(view, 2, 0, 0);
        view->RegenPosition();
        view->DrawAllWindows(1);
        AUXVIEW_RefreshWindow();
    }
    waitUp();
}

// ---- Auxiliary views ----

AuxViewClass* AUXVIEW_FirstRegenOrDiscard(AuxViewClass* parent, AuxViewClass* copy)
{
    // Null passes straight through, so the result of foldedCopy can be handed in without a test.
    if (copy == nullptr) return nullptr;
    if (firstRegen(copy) != 0) return copy;
    // Not listed and not recorded: the copy is unlinked and freed, so that
    // the parent keeps no link to it.
    LINK_RemoveLinks(copy, 0, 0);
    (void)parent;
    delete copy;
    return nullptr;
}

namespace {

AuxViewClass* foldedCopy(AuxViewClass* parent, const Pt3D* fold)
{
    AuxViewClass* copy = parent->Copy(Matrix4(), AUXVIEW_Auxiliary);
    if (copy == nullptr) return nullptr;
    // The copy starts with no links, so the parent link added below is the only one it has when it
    // is first regenerated.
    LINK_RemoveLinks(copy, 0, 0);
    copy->projectCurves = 1;
    // Points 0 and 1 are the frame corners on the sheet, and 2 and 3 the fold line; viewingArrow
    // reads the last two.
    Pt3D pts[4] = {copy->GetPts(0), copy->GetPts(1), fold[0], fold[1]};
    copy->AssignPts(pts, 4);
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    copy->AutoName(gSectionStr);
    return copy;
}

void viewingArrow(AuxViewClass* parent, AuxViewClass* copy)
{
    auto* dim = new SectionDimen(&gDimenData);
    DIMSetDimensionLayer(dim);
    LINK_AddPCLink(dim, copy, LINK_AUXVIEW_DIMENSION, 0, 1);
    dim->m_flags.SetSubType(101);
    const Pt3D a = copy->GetPts(2), b = copy->GetPts(3);
    const Pt3D m((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2), d = b - a;
    // The line is twice as long as the fold and has the same middle: a fold from x = 0 to 4 gives
    // the points -2, 2 and 6.
    Pt3D pts[3] = {m - d, m, m + d};
    dim->AssignPts(pts, 3);
    Pt3D o, X, Y;
    viewFrame(*parent->view, &o, &X, &Y);
    dim->SetAxis(unit(Pt3D(-X.x, -X.y, -X.z)), Y);
    setMarkTexts(dim, 2);
    dim->DrawAllWindows(1);
    thelist->Insert(dim);
    dim->Undo(UNDO_REMOVE, 0);
}

}  // namespace

void AUXVIEW_AuxView()
{
    SetSectionStr();
    lastAuxView = nullptr;
    QBLoadAuxView();
    while (NewOption == 0) {
        if (AUXView_PickAV(text(kAuxParentPrompt).c_str(), 4) == nullptr) continue;
        instruction(kFoldPrompt);
        Pt3D fold[2];
        if (!twoPoints(nullptr, fold)) continue;
        AuxViewClass* parent = ENT_State().activeAuxView;
        if (parent == nullptr || parent->view == nullptr) continue;
        // A copy that cannot be regenerated is dropped here, before the undo list is opened, so
        // the failed attempt leaves no undo step.
        AuxViewClass* copy = AUXVIEW_FirstRegenOrDiscard(parent, foldedCopy(parent, fold));
        if (copy == nullptr) continue;
        copy->Align(parent);
        const Pt3D dir = GetPositionVector(parent, fold);
        copy->ShrinkView();
        PositionWindow(copy, dir);
        const bool open = openCommand(kAuxUndo);
        thelist->Insert(copy);
        copy->Undo(UNDO_REMOVE, 0);
        copy->DrawName(1);
        copy->DrawScale(1);
        copy->Align(parent);
        copy->ShrinkView();
        copy->autoShrink = 1;
        copy->CalcExtents(17);
        // These three modes are the photo-rendered entries of the properties dialog; they are
        // regenerated after the frame has taken its final size.
        if (copy->renderMode == 17 || copy->renderMode == 18 || copy->renderMode == 19) copy->Regen();
        viewingArrow(parent, copy);
        ChangeActivation(copy);
        AUXVIEW_RefreshWindow();
        // From here the entry bar changes the label of this view. The new mark is already in
        // thelist, so SetSectionStr then finds the label after it.
        lastAuxView = copy;
        SetSectionStr();
        QBLoadAuxView();
        closeCommand(open);
    }
    QBAR_Activate(nullptr, 1);
}

// ---- Section views ----

namespace {

short GetSectionLocation(short kind, Pt3D* pts)
{
    if (kind < 0 || kind > 2) return 0;
    instruction(kCutPrompts[kind]);
    // Only the slanted cut needs two points. For the others pts[1] is left as it was, and
    // AUXVIEW_MakeSection fills it in.
    const short n = kind == 2 ? 2 : 1;
    EVT_DAClass input(n, n);
    input.GetPlanarPoints(1);
    if (NewOption != 0 || input.numPts < n) return 0;
    for (short i = 0; i < n; ++i) pts[i] = input.GetPts(i);
    return 1;
}

}  // namespace

AuxViewClass* AUXVIEW_MakeSection(AuxViewClass* parent, short kind, Pt3D* pts)
{
    if (parent == nullptr || parent->view == nullptr) return nullptr;
    Pt3D o, X, Y;
    viewFrame(*parent->view, &o, &X, &Y);
    // Writes the second point into the caller's array, which must have room for two. The caller's
    // pts then describes the full cut line for all kinds.
    if (kind == 0) pts[1] = pts[0] + Y;
    else if (kind == 1) pts[1] = pts[0] + X;
    // Kind 255 for the copy: it neither re-links the parent's solids nor
    // regenerates, as a standard view's copy would.
    const unsigned char parentKind = parent->m_flags.subType;
    parent->m_flags.SetSubType(255);
    AuxViewClass* copy = parent->Copy(Matrix4(), 0);
    // The parent's own kind is put back before the result is tested, so a failed copy does not
    // leave it at 255.
    parent->m_flags.SetSubType(parentKind);
    if (copy == nullptr) return nullptr;
    // Modes 4 and 6 are replaced by 7, the stored form of precise hidden lines.
    if (copy->renderMode == 4 || copy->renderMode == 6) copy->renderMode = 7;
    LINK_RemoveLinks(copy, 0, 0);
    copy->m_flags.SetSubType(AUXVIEW_Section);
    copy->sectionHatch = 1;
    // Hatching is on by default, but a single freeform surface among the entities that the parent
    // shows turns it off.
    qozList shown;
    parent->GetParents(LINK_AUXVIEW_PARENT, &shown);
    for (long i = 0; i < shown.Count(); ++i)
        if (const EntData* e = LINK_ListEntity(&shown, i); e != nullptr && e->m_flags.type == ENT_FREEFORM_SURFACE)
            copy->sectionHatch = 0;
    copy->projectCurves = 1;
    Pt3D four[4] = {copy->GetPts(0), copy->GetPts(1), pts[0], pts[1]};
    copy->AssignPts(four, 4);
    copy->alignment = kind;
    copy->autoShrink = 1;
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    copy->Align(parent);
    copy->AutoName(gSectionStr);
    copy->DrawName(1);
    copy->DrawScale(1);
    return copy;
}

short AUXVIEW_SectionLinePoints(AuxViewClass* parent, AuxViewClass* section, short kind, Pt3D* out3)
{
    if (parent == nullptr || parent->view == nullptr || section == nullptr || section->GetNumDefPts() < 4) return 0;
    const ViewClass& v = *parent->view;
    // The range starts inside out, so the first corner sets all four limits; if it is still
    // inverted afterwards, no extents were found.
    double xmin = 99999, ymin = 99999, xmax = -99999, ymax = -99999;
    qozList children;
    parent->GetChildren(LINK_AUXVIEW_CHILD, &children);
    for (long i = 0; i < children.Count(); ++i) {
        EntData* c = LINK_ListEntity(&children, i);
        if (c == nullptr) continue;
        if (c->Extents() == nullptr) c->CalcExtents(1);
        const EntExtents* box = c->Extents();
        if (box == nullptr) continue;
        for (const Pt3D& corner : {box->modelMin, box->modelMax}) {
            double wx = 0, wy = 0;
            v.ModToWin(corner, &wx, &wy);
            xmin = std::min(xmin, wx), xmax = std::max(xmax, wx);
            ymin = std::min(ymin, wy), ymax = std::max(ymax, wy);
        }
    }
    // With nothing to measure, the line spans the parent's window less a margin of 20 on each
    // side.
    if (children.Count() == 0 || xmin > xmax) {
        xmin = v.data.sMinX + 20, xmax = v.data.sMaxX - 20;
        ymin = v.data.sMinY + 20, ymax = v.data.sMaxY - 20;
    }
    const auto model = [&](double wx, double wy) {
        Pt3D p;
        v.WinToMod(wx, wy, &p.x, &p.y, &p.z);
        return p;
    };
    // Window y grows downwards, so A and B are the top corners of the box and G and D the bottom
    // ones.
    const Pt3D A = model(xmin, ymin), B = model(xmax, ymin), G = model(xmin, ymax), D = model(xmax, ymax);
    const Pt3D p2 = section->GetPts(2);
    Pt3D e1, e2;
    short subType = 101;
    // The cut runs through the picked point from the top edge to the bottom edge for kind 0, and
    // from the left edge to the right for kind 1. Kind 2 uses the two picked points as they are.
    if (kind == 0) e1 = project(p2, A, B), e2 = project(p2, G, D), subType = 100;
    else if (kind == 1) e1 = project(p2, A, G), e2 = project(p2, B, D), subType = 99;
    else e1 = p2, e2 = section->GetPts(3);
    // Each end is pushed out by a tenth of the length: ends at 0 and 100 become -10 and 110, so
    // the line reaches past the model.
    const Pt3D f1 = e1 - scaled(e2 - e1, 0.1), f2 = e2 - scaled(e1 - e2, 0.1);
    out3[0] = f1;
    out3[1] = project(p2, f1, f2);
    out3[2] = f2;
    return subType;
}

void AUXVIEW_SectionView(short kind)
{
    QBLoadDimension();
    // QBLoadDimension fills the bar without a handler, so QBSection is activated separately.
    QBAR_Activate(QBSection, 1);
    lastAuxView = nullptr;
    while (NewOption == 0) {
        SetSectionStr();
        QBLoadDimension();
        if (AUXView_PickAV(text(kSectionParentPrompt).c_str(), 2) == nullptr) continue;
        gUseCustomTool = 1;
        Pt3D pts[2];
        if (GetSectionLocation(kind, pts) == 0 || NewOption != 0) {
            gUseCustomTool = 0;
            continue;
        }
        AuxViewClass* parent = ENT_State().activeAuxView;
        AuxViewClass* copy = AUXVIEW_MakeSection(parent, kind, pts);
        if (copy == nullptr) {
            gUseCustomTool = 0;
            continue;
        }
        // Kind 0 cuts along Y and holds the window y, so the section slides sideways; kind 1 holds
        // x and slides up or down.
        const Pt3D dir = kind == 0 ? Pt3D(0, 1, 0) : kind == 1 ? Pt3D(1, 0, 0)
                                                              : AUXVIEW_SectionDirection(parent, pts[0], pts[1]);
        PositionWindow(copy, dir);
        const bool open = openCommand(kSectionUndo);
        thelist->Insert(copy);
        copy->Undo(UNDO_REMOVE, 0);
        // The section is already listed and recorded for undo at this point. Its line, label and
        // activation depend on a successful regeneration.
        if (copy->Regen() != 0) {
            copy->Align(parent);
            copy->ShrinkView();
            copy->Align(parent);
            copy->CalcExtents(17);
            auto* dim = new SectionDimen(&gDimenData);
            DIMSetDimensionLayer(dim);
            LINK_AddPCLink(dim, copy, LINK_AUXVIEW_DIMENSION, 0, 1);
            Pt3D line[3];
            dim->m_flags.SetSubType(static_cast<unsigned char>(AUXVIEW_SectionLinePoints(parent, copy, kind, line)));
            dim->AssignPts(line, 3);
            Pt3D o, X, Y;
            viewFrame(*parent->view, &o, &X, &Y);
            dim->SetAxis(X, Y);
            setMarkTexts(dim, 2);
            dim->DrawAllWindows(1);
            thelist->Insert(dim);
            dim->Undo(UNDO_REMOVE, 0);
            ChangeActivation(copy);
            copy->Draw(1);
            lastAuxView = copy;
        }
        closeCommand(open);
        gUseCustomTool = 0;
    }
    QBAR_Activate(nullptr, 1);
}

// ---- Detail views ----

namespace {

short UpdateOutline(EVT_DAClass* acq, Pt3D cursor, short phase)
{
    if (acq == nullptr) return 0;
    if (phase == kDragPress) instruction(kCirclePrompt);
    if (acq->numPts < 1 || curview == nullptr) return 1;
    const Pt3D p0 = acq->GetPts(0);
    const Pt3D d = cursor - p0;
    if (std::sqrt(dot(d, d)) <= 1e-5) return 1;
    Pt3D both[2] = {p0, cursor};
    curview->ModToView(2, both);
    const double r = std::hypot(both[1].x - both[0].x, both[1].y - both[0].y);
    // Skips a radius too small to draw and one equal to the circle on the screen, which would
    // otherwise erase it and draw it again.
    if (r <= 1e-6 || r == oldDist) return 1;
    G2D_pendrawmode(2, 1, 1);
    G2D_setRGBcolor(PREFS_Foreground());
    Pt3D pts[50];
    // The previous circle is drawn a second time to remove it, from the same centre and with the
    // radius kept in oldDist.
    if (oldDist != -1) {
        CIRCLE_CalcPts(p0, oldDist, curview->data.viewNorm, 50, pts);
        DSP_DrawLine(50, pts, nullptr, 2);
    }
    CIRCLE_CalcPts(p0, r, curview->data.viewNorm, 50, pts);
    DSP_DrawLine(50, pts, nullptr, 2);
    G2D_pendrawmode(1, 1, 1);
    oldDist = r;
    return 1;
}

}  // namespace

AuxViewClass* AUXVIEW_MakeDetail(AuxViewClass* parent, const Pt3D& K, Pt3D onCircle)
{
    if (parent == nullptr || parent->view == nullptr || curview == nullptr || curDrawView == nullptr) return nullptr;
    // The point on the circle is taken into the plane through the centre
    // across the current view.
    const Pt3D n = curview->data.viewNorm;
    // Removes the part of the offset that lies along the view direction: with n = (0, 0, 1) and K
    // at the origin, (3, 4, 5) becomes (3, 4, 0).
    onCircle = onCircle - scaled(n, dot(onCircle - K, n));
    const Pt3D radius = onCircle - K;
    if (std::sqrt(dot(radius, radius)) <= 1e-5) return nullptr;
    AuxViewClass* copy = parent->Copy(Matrix4(), AUXVIEW_Detail);
    if (copy == nullptr) return nullptr;
    copy->Scale(parent->scale * gDetailScale);
    const ViewClass& pv = *parent->view;
    Pt3D kc[2] = {K, onCircle};
    pv.ModToView(2, kc);
    // The radius is measured in the parent's view, and h is half the side of the square frame: a
    // radius of 10 at a detail scale of 2 gives h = 20.
    const double r = std::hypot(kc[1].x - kc[0].x, kc[1].y - kc[0].y), h = r * gDetailScale;
    short ax = 0, ay = 0, bx = 0, by = 0;
    pv.ViewToWin(kc[0].x - h, kc[0].y + h, 0, &ax, &ay);
    pv.ViewToWin(kc[0].x + h, kc[0].y - h, 0, &bx, &by);
    // Sorted, so that what follows does not depend on which way the window axes run.
    const short left = std::min(ax, bx), right = std::max(ax, bx), top = std::min(ay, by), bottom = std::max(ay, by);
    if (copy->renderMode == 4 || copy->renderMode == 6) copy->renderMode = 7;
    double z = 0;
    pv.WinToView(left, top, &copy->frameLeft, &copy->frameBottom, &z);
    pv.WinToView(right, bottom, &copy->frameRight, &copy->frameTop, &z);
    const double s = copy->scale;
    const double cx = (copy->frameLeft + copy->frameRight) / 2, cy = (copy->frameTop + copy->frameBottom) / 2;
    const double hw = (copy->frameRight - copy->frameLeft) * s / 2, hh = (copy->frameBottom - copy->frameTop) * s / 2;
    // The frame is enlarged about its own centre by the detail's full scale: limits 10 and 30 with
    // s = 2 become 0 and 40.
    copy->frameLeft = cx - hw, copy->frameRight = cx + hw, copy->frameTop = cy - hh, copy->frameBottom = cy + hh;
    double sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    curDrawView->WinToView(left, top, &sx0, &sy0, &z);
    curDrawView->WinToView(right, bottom, &sx1, &sy1, &z);
    const double mx = (sx0 + sx1) / 2, my = (sy0 + sy1) / 2;
    Pt3D c0, c1;
    // Does the same enlargement for the corners on the sheet: with the middle at 50 and a corner
    // at 40, a scale of 2 moves the corner to 30.
    curDrawView->ViewToMod(mx + (sx0 - mx) * s, my + (sy0 - my) * s, 0, &c0.x, &c0.y, &c0.z);
    curDrawView->ViewToMod(mx + (sx1 - mx) * s, my + (sy1 - my) * s, 0, &c1.x, &c1.y, &c1.z);
    // The circle's centre and the point on it become points 2 and 3, from which detailCircle
    // builds the mark.
    Pt3D pts[4] = {c0, c1, K, onCircle};
    copy->AssignPts(pts, 4);
    copy->AutoName(gSectionStr);
    copy->DrawName(1);
    copy->DrawScale(1);
    LINK_AddPCLink(parent, copy, LINK_AUXVIEW_PARENT, 0, 1);
    return copy;
}

namespace {

void detailCircle(AuxViewClass* parent, AuxViewClass* copy)
{
    auto* dim = new DetailDimen(&gDimenData);
    Pt3D pts[2] = {copy->GetPts(2), copy->GetPts(3)};
    dim->AssignPts(pts, 2);
    // The circle and the detail view get the same pen. The line style is set only when the phantom
    // pattern has a valid number, since a negative one would not survive the cast.
    for (kxLineFont* pen : {&dim->m_flags.pen, &copy->m_flags.pen}) {
        if (LFM_Phantom_ID >= 0) pen->SetLineStyle(static_cast<unsigned char>(LFM_Phantom_ID));
        pen->SetScale(0.2f);
    }
    DIMSetDimensionLayer(dim);
    Pt3D o, X, Y;
    viewFrame(*parent->view, &o, &X, &Y);
    dim->SetAxis(unit(X), unit(Y));
    dim->SetTextStr(0, gSectionStr);
    dim->Regen();
    LINK_AddPCLink(dim, copy, LINK_AUXVIEW_DIMENSION, 0, 1);
    thelist->Insert(dim);
    dim->DrawAllWindows(1);
    dim->Undo(UNDO_REMOVE, 0);
}

}  // namespace

void AUXVIEW_DetailView()
{
    lastAuxView = nullptr;
    SetSectionStr();
    QBLoadDetail();
    while (NewOption == 0) {
        // Forgets the circle of the previous round, which must not be erased again during the new
        // drag.
        oldDist = -1;
        if (AUXView_PickAV(text(kDetailParentPrompt).c_str(), 1) == nullptr) continue;
        instruction(kDetailCirclePrompt);
        Pt3D circle[2];
        if (!twoPoints(UpdateOutline, circle)) continue;
        AuxViewClass* parent = ENT_State().activeAuxView;
        const bool open = openCommand(kDetailUndo);
        AuxViewClass* copy = AUXVIEW_MakeDetail(parent, circle[0], circle[1]);
        if (copy != nullptr) {
            detailCircle(parent, copy);
            copy->ShrinkView();
            PositionWindow(copy, Pt3D(0, 0, 0));
            thelist->Insert(copy);
            copy->Undo(UNDO_REMOVE, 0);
            if (copy->Regen() != 0) {
                ChangeActivation(copy);
                copy->Draw(1);
                lastAuxView = copy;
                SetSectionStr();
                QBLoadDetail();
            }
        }
        closeCommand(open);
    }
    QBAR_Activate(nullptr, 1);
}

// ---- Regen Views ----

namespace {

// A frozen value of 1 alone is not pending; a value above 1 or the regenDue flag is. Deleted views
// are left out.
bool pending(const AuxViewClass* v) { return v->m_flags.deleted == 0 && (v->frozen > 1 || v->m_flags.regenDue != 0); }

// Collects the views into a separate vector first, so the regeneration does not run while thelist
// is being walked.
std::vector<AuxViewClass*> pendingViews()
{
    std::vector<AuxViewClass*> out;
    if (thelist != nullptr)
        thelist->ForEachData([&](EntData* e) {
            if (AuxViewClass* v = AUXVIEW_Cast(e); v != nullptr && pending(v)) out.push_back(v);
        });
    return out;
}

}  // namespace

long AUXVIEW_CountPendingViews() { return static_cast<long>(pendingViews().size()); }

long AUXVIEW_RegenPendingViews()
{
    const std::vector<AuxViewClass*> views = pendingViews();
    for (AuxViewClass* v : views) {
        // A frozen view is frozen again; a view that was only due stays
        // as it was, so it goes on regenerating by itself.
        const bool wasFrozen = v->frozen > 0;
        v->frozen = 0;
        v->Regen();
        // Puts back 1 and not the earlier value, so a view that had a higher one no longer counts
        // as pending.
        v->frozen = wasFrozen ? 1 : 0;
        qozList depend;
        // Entities that depend on the view are regenerated after it, and only if they are due.
        // They are not included in the number returned.
        v->GetChildren(LINK_AUXVIEW_VIEWDEPEND, &depend);
        for (long i = 0; i < depend.Count(); ++i)
            if (EntData* c = LINK_ListEntity(&depend, i); c != nullptr && c->m_flags.regenDue != 0) c->Regen();
        v->DrawAllWindows(1);
    }
    return static_cast<long>(views.size());
}

void AuxViewManuallyRegenUIO()
{
    const long count = AUXVIEW_CountPendingViews();
    if (count == 0) {
        SYS_AlertDialog(1, text(kNothingPending).c_str(), text(kRegenTitle).c_str());
        return;
    }
    char question[512];
    std::snprintf(question, sizeof question, "%ld %s", count, text(kRegenQuestion).c_str());
    if (SYS_AlertDialog(2, question, text(kRegenTitle).c_str()) != 1) return;
    instruction(kRegenPrompt);
    AUXVIEW_RegenPendingViews();
}

// ---- The numeric entry bar ----

namespace {

void loadBar(unsigned char fields, const unsigned* labels, const double* values, const unsigned char* types,
             QBarCallback handler)
{
    // The first rows hold the captions and the next ones the texts, so four rows allow two fields
    // at most. For a detail, rows 0 and 1 are captions, row 2 is the label and row 3 stays empty
    // because the scale travels in values.
    char texts[4][255] = {};
    for (unsigned char i = 0; i < fields; ++i) {
        std::snprintf(texts[i], 255, "%s", text(labels[i]).c_str());
        if (types[i] == QBAR_Text) std::snprintf(texts[fields + i], 255, "%s", gSectionStr);
    }
    QBAR_Load(fields, texts, values, types);
    if (handler != nullptr) QBAR_Activate(handler, 1);
}

void relabelLastView(short markTexts)
{
    // Without a last view only the label for the next one has changed. Otherwise the view's name
    // and its mark are updated together, so that they keep showing the same label.
    if (lastAuxView == nullptr) return;
    lastAuxView->AutoName(gSectionStr);
    if (EntData* mark = markOf(lastAuxView)) setMarkTexts(mark, markTexts);
    AUXVIEW_RefreshWindow();
}

}  // namespace

void QBLoadDimension()
{
    const unsigned labels[1] = {kLabelField};
    const double values[1] = {0};
    const unsigned char types[1] = {QBAR_Text};
    loadBar(1, labels, values, types, nullptr);
}

void QBLoadAuxView()
{
    const unsigned labels[1] = {kAuxLabelField};
    const double values[1] = {0};
    const unsigned char types[1] = {QBAR_Text};
    loadBar(1, labels, values, types, QBAuxView);
}

void QBLoadDetail()
{
    const unsigned labels[2] = {kLabelField, kScaleField};
    const double values[2] = {0, gDetailScale};
    const unsigned char types[2] = {QBAR_Text, QBAR_Number};
    loadBar(2, labels, values, types, QBDetailScale);
}

namespace {

// A field's text, terminated even when the bar filled all 255 bytes.
std::string fieldText(const char (*texts)[255], int i)
{
    // In the arrays that the bar hands to the callbacks the field contents start at row 0, not
    // after the captions as in loadBar.
    const char* f = texts[i];
    return std::string(f, strnlen(f, 255));
}

}  // namespace

void QBSection(char (*texts)[255], const unsigned char*, unsigned char count, short live)
{
    if (texts == nullptr || count < 1) return;
    // The field may hold more than the label keeps: it is cut, never
    // copied past the label's end.
    takeLabel(fieldText(texts, 0).c_str());
    // While the user is still typing, live is not 0 and only the label is stored; the view and its
    // mark change when the entry is complete.
    if (live != 0) return;
    relabelLastView(2);
}

void QBAuxView(char (*texts)[255], const unsigned char* types, unsigned char count, short live)
{
    QBSection(texts, types, count, live);
}

void QBDetailScale(char (*texts)[255], const unsigned char*, unsigned char count, short live)
{
    if (texts == nullptr || count < 1) return;
    takeLabel(fieldText(texts, 0).c_str());
    if (count < 2) return;
    double value = 0;
    // The label has already been taken when the number is refused. Text, zero, negative, infinite
    // and not-a-number values leave gDetailScale as it was; the negated comparison is what catches
    // not-a-number.
    if (std::sscanf(fieldText(texts, 1).c_str(), "%lf", &value) != 1 || !(value > 0) || !std::isfinite(value)) return;
    gDetailScale = value;
    if (live != 0 || lastAuxView == nullptr) return;
    // The view is drawn with 0 before its scale changes and with 1 after the regeneration, so the
    // old picture is taken away at its old size.
    lastAuxView->DrawAllWindows(0);
    lastAuxView->Scale(gDetailScale);
    lastAuxView->Regen();
    lastAuxView->DrawAllWindows(1);
    relabelLastView(1);
}

// ---- Start-up ----

void AUXVIEWTOOLS_InstallHooks()
{
    POPUP_SetBuilder("AUXVIEW", AUXVIEW_menu, AUXVIEW_ForgetMenu);
    // The store keeps the address, which works because LastSectionSelect is a namespace variable
    // that lasts as long as the program.
    STORE_Bind("LastSectionSelect", &LastSectionSelect);
}
