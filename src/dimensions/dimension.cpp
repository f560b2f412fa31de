// The dimension entity: construction, the owned text items, the accessors,
// the text height with its scaling, and the kind table through which the
// central operations reach each kind.
#include "dimensions/dimension.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/units.h"
#include "dimensions/aligned_section_line.h"
#include "dimensions/balloon_dimension.h"
#include "dimensions/center_mark.h"
#include "dimensions/detail_callout.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_text.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/gdt_layout.h"
#include "entities/solids/feature_clues.h"
#include "dimensions/angular_dimension.h"
#include "dimensions/length_dimension.h"
#include "dimensions/linear_dimension.h"
#include "dimensions/section_line.h"
#include "dimensions/ordinate_dimension.h"
#include "dimensions/radial_dimension.h"
#include "annotation/text_hooks.h"
#include "base/math/matrix4.h"
#include "base/math/vector_geometry.h"
#include "base/string_utils.h"
#include "dimensions/dimension_drawing.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/dimension_layout.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/layers.h"
#include "entities/core/pen.h"
#include "entities/core/link_regen.h"
#include "entities/core/links.h"
#include "platform/g2d.h"
#include "base/prefs.h"
#include "display/gl_drawing.h"
#include "display/view.h"
#include "base/international_strings.h"
#include "base/math/geometry_utils.h"
#include "base/math/math_upcalls.h"
#include "entities/core/select_records.h"
#include "input/entity_pick_tests.h"
#include "input/select_tools.h"

// Filled by DIMEN_InitDefaults in layers, each writing over the one before: the built-in values,
// the chosen standard, the keys of the ini file, and last the metric sizes.
DimenStruct gDimenData;
// Both decimal settings for angles are read from the ini file, where a value above 5 is replaced
// by 0.
short gAngularNumDec = 0;
short gAngularTextTolType = 1;
short gDimAngularTol = 0;

namespace {

// The kind table: one row per kind or run of kinds. The kinds not built yet
// have no row, so their dimensions keep what the central steps give.
constexpr DimenKindOps kKindOps[] = {
    {DIMKIND_Linear, DIMKIND_Parallel, [](DimenClass& d) { return HVP_Regen(d, 1); },
     [](DimenClass& d, short arg, double) {
         // Mode 900 keeps the layout: a linear dimension has no display
         // points of its own to recompute.
         if (arg != 900) HVP_Regen(d, 0);
     },
     HVP_Draw, HVP_Modify, HVP_GetValue, HVP_ExplodeLines},
    {DIMKIND_CenterMark, DIMKIND_CenterMark, RegenCenterMark,
     [](DimenClass& d, short arg, double) { CenterCalcDisplayPts(d, arg); }, DrawCenter, CenterModify, nullptr,
     CenterExplode},
    {DIMKIND_BalloonCircle, DIMKIND_BalloonSplitBox, RegenBalloon,
     [](DimenClass& d, short arg, double) { BallCalcDisplayPts(d, arg); }, DrawBalloon, BalloonModify, nullptr,
     BalloonExplode},
    {DIMKIND_SectionHorizontal, DIMKIND_SectionTwoPoint, RegenSectionDimen,
     [](DimenClass& d, short arg, double) { SectionCalcDisplayPts(d, arg); }, DrawSection, SectionModify, nullptr,
     SectionExplode},
    {DIMKIND_Detail, DIMKIND_Detail, RegenDetailDimen,
     [](DimenClass& d, short arg, double) { DetailCalcDisplayPts(d, arg); }, DrawDetail, DetailModify, nullptr,
     DetailExplode},
    {DIMKIND_BalloonNote, DIMKIND_BalloonNote, RegenBalloon,
     [](DimenClass& d, short arg, double) { BallCalcDisplayPts(d, arg); }, DrawBalloon, BalloonModify, nullptr,
     BalloonExplode},
    {DIMKIND_GDT, DIMKIND_GDT, GDT_Regen, [](DimenClass& d, short, double) { GDT_CalcDisplayPts(d); }, GDT_Draw,
     nullptr, nullptr, GDT_Explode},
    {DIMKIND_AlignedSection, DIMKIND_AlignedSection, RegenAlignedSectionDimen,
     [](DimenClass& d, short arg, double) { AlignedSectionCalcDisplayPts(d, arg); }, DrawAlignedSection,
     AlignedSectionModify, nullptr, AlignedSectionExplode},
    {DIMKIND_Angular, DIMKIND_Angular, [](DimenClass& d) { return RegenAngularDimen(d, 1); }, AngularCalcDisplayPts,
     DrawAngular, AngularModify, GetAngularValue, AngularExplode},
    {DIMKIND_RadiusOut, DIMKIND_DiameterIn, [](DimenClass& d) { return RegenRadialDimen(d, 1); },
     RadialCalcDisplayPts, DrawRadial, RadialModify, GetRadialValue, RadialExplode},
    {DIMKIND_OrdinateX, DIMKIND_OrdinateZ, RegenOrdinate,
     [](DimenClass& d, short, double) { OrdCalcDisplayPts(d, 1, 0); }, DrawOrdinate, OrdModify, GetOrdValue,
     OrdinateExplode},
    {DIMKIND_Length, DIMKIND_Length, RegenLengthDimen, LengthCalcDisplayPts, DrawLength, LengthModify,
     GetLengthValue, LengthExplode},
};

}  // namespace

// Finds the row whose inclusive range first..last holds the kind. The result is null for a kind
// without a row, and a row may itself hold null members: GD&T has no modify, and balloons have no
// value. Callers therefore test the row and then the member before calling.
const DimenKindOps* DIMEN_KindOps(unsigned char kind)
{
    for (const DimenKindOps& row : kKindOps)
        if (kind >= row.first && kind <= row.last) return &row;
    return nullptr;
}

namespace {

// Shared by both forms of operator new below, so a dimension gets the same room whichever form
// made it.
constexpr std::size_t kRoomPoints = 3;

} // namespace

// AllocateWithRoom reports failure by returning null, which a throwing operator new may not do, so
// null becomes bad_alloc here.
void* DimenClass::operator new(std::size_t size)
{
    void* p = AllocateWithRoom(size, kRoomPoints);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// A null result makes the new expression skip the constructor and give null itself; Copy relies on
// this and tests for it.
void* DimenClass::operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateWithRoom(size, kRoomPoints);
}

// Keeps the line pen that init sets; only the constructor given a settings record goes on to take
// the dimension pen.
DimenClass::DimenClass()
{
    init();
    DIMEN_InitDimenStruct(&m_settings, 3);
}

// Sets the type and the pen only. Unlike the other constructors it does not call
// DIMEN_InitDimenStruct, so the settings must be filled in by whoever uses this form.
DimenClass::DimenClass(ReadingTag) { init(); }

// A null record gives the same result as the default constructor, line pen included, because the
// early return comes before the pen is changed.
DimenClass::DimenClass(const DimenStruct* settings)
{
    init();
    if (settings == nullptr) {
        DIMEN_InitDimenStruct(&m_settings, 3);
        return;
    }
    // The copy takes the values only: every text slot and the GD&T data
    // start empty, so the source keeps what it owns. New dimensions take
    // the current dimension pen.
    m_settings = *settings;
    m_flags.pen = ENT_State().dimensionPen;
}

// The subtype is not set here. The constructors of the kinds set it in their own bodies, which run
// after this one.
void DimenClass::init()
{
    m_flags.SetType(ENT_DIMENSION);
    m_flags.pen = ENT_State().linePen;
}

DimenClass::~DimenClass() { FreeOwned(true); }

// Deletes the text items and the GD&T data, and the two clues only on request. The pointers are
// cleared after deletion, so a second call, such as the destructor's after an earlier release,
// deletes nothing twice.
void DimenClass::FreeOwned(bool withClues)
{
    for (TextClass*& item : m_settings.UsedTextSlots()) {
        delete item;
        item = nullptr;
    }
    m_settings.textSlotsInUse = 0;
    delete m_settings.gdtData;
    m_settings.gdtData = nullptr;
    if (!withClues) return;
    delete clues1;
    delete clues2;
    clues1 = clues2 = nullptr;
}

// Falls back to 1 for a zero, negative or NaN scale, so the result can be used as a divisor
// without a check.
double DimenClass::baseScale() const
{
    const double s = ENTU_GetBaseScale(this, nullptr);
    return s > 0 ? s : 1.0;
}

// A stored -1 means "follow the default units". With resolve 0 the -1 is returned as it is, so a
// caller can tell a followed default from a unit set on this dimension.
short DimenClass::GetDisplayUnits(short resolve) const
{
    if (m_settings.displayUnits == -1 && resolve != 0) return UNIT_GetDefUnits();
    return m_settings.displayUnits;
}

// The normal is the cross product in the order x, y: (1,0,0) and (0,1,0) give (0,0,1), and
// swapping them turns it round. Text items take their axes in SetTextStr, so those already present
// are not turned here.
void DimenClass::SetAxis(Pt3D x, Pt3D y)
{
    m_settings.xAxis = x;
    m_settings.yAxis = y;
    m_settings.normal = x ^ y;
}

// The setting is held twice, in the entity's flags and in the settings record, and both must
// change together. The record's bit goes along when a record is copied, the entity's when the
// flags are.
void DimenClass::SetScaleWithText(short on)
{
    if (on != 0) {
        m_flags.SetBitFlag(FLAG_DimScaleWithText);
        m_settings.dimFlags |= DIMFLAG_ScaleWithText;
    } else {
        m_flags.ClrBitFlag(FLAG_DimScaleWithText);
        m_settings.dimFlags = static_cast<uint16_t>(m_settings.dimFlags & ~DIMFLAG_ScaleWithText);
    }
}

// The record's value serves items that SetTextStr makes later; the loop brings the existing ones
// into line. The null test is needed because a used slot may have lost its item.
void DimenClass::SetFont(short font)
{
    m_settings.font = font;
    for (TextClass* item : m_settings.UsedTextSlots())
        if (item != nullptr) item->SetTextType(font);
}

void DimenClass::SetStyle(short style)
{
    m_settings.style = static_cast<uint8_t>(style);
    for (TextClass* item : m_settings.UsedTextSlots())
        if (item != nullptr) item->SetStyle(style);
}

// Sets the height of the record and of its items. With scale-with-text on, the other sizes then
// change in the same proportion: a stored height going from 0.125 to 0.25 gives a ratio of 2, and
// an arrow width of 0.1 becomes 0.2.
void DimenClass::TextHeight(double height, short raw)
{
    const double stored = toStored(height, raw);
    // Read before the record is overwritten, since the ratio below needs the old height.
    const double previous = m_settings.textHeight;
    m_settings.textHeight = stored;
    for (TextClass* item : m_settings.UsedTextSlots())
        if (item != nullptr) item->SetHeight(stored, 1);
    if (!GetScaleWithText()) return;
    // A height of nothing gives no proportion: the sizes stay as they are
    // rather than become infinite.
    if (!(previous > 0)) return;
    // Both heights are stored values, so the sizes below are read and written raw (1) as well;
    // otherwise the base scale would enter the calculation.
    const double ratio = stored / previous;
    const unsigned char kind = Kind();
    ArrowWidth(ArrowWidth(1) * ratio, 1);
    ArrowHeight(ArrowHeight(1) * ratio, 1);
    // A balloon's leader length is left alone, while its frame width, held in firstOffset, does
    // grow with the text below.
    if (!DIMEN_IsBalloonKind(kind)) ArrowLeader(ArrowLeader(1) * ratio, 1);
    WitnessGap(WitnessGap(1) * ratio, 1);
    WitnessOver(WitnessOver(1) * ratio, 1);
    TextOffset(TextOffset(1) * ratio, 1);
    // Radial kinds stop here and keep their first and next offsets unchanged.
    if (DIMEN_IsRadialKind(kind)) return;
    FirstOffset(FirstOffset(1) * ratio, 1);
    NextOffset(NextOffset(1) * ratio, 1);
}

// Gives null both for an index out of range and for an empty slot, so one test is enough for the
// caller.
TextClass* DimenClass::GetTextPtr(short index) const
{
    if (index < 0 || index >= DIMEN_TextSlots) return nullptr;
    return m_settings.textItems[index];
}

// Creates, refills or, for null text, deletes the item of a slot. An empty string is not null and
// keeps the item. A reused item goes back to angle 0 and the origin, so the kind has to place its
// texts again afterwards.
TextClass* DimenClass::SetTextStr(short index, const char* text)
{
    if (index < 0 || index >= DIMEN_TextSlots) return nullptr;
    TextClass*& slot = m_settings.textItems[index];
    if (text == nullptr) {
        // The count of used slots is not lowered here, so any walk over the used slots has to
        // allow for null.
        delete slot;
        slot = nullptr;
        return nullptr;
    }
    if (slot == nullptr) {
        slot = new (std::nothrow) TextClass();
        if (slot == nullptr) return nullptr;
        slot->SetStyle(m_settings.style);
        m_settings.NoteTextSlot(index);
    }
    TextClass* t = slot;
    // Owned: left out when the document's list is drawn or walked.
    t->SetOwnerKind(1);
    // Placement 1 gives text of the screen kind, any other placement text lying in the plane given
    // by the axes set below.
    t->SetKind(m_settings.textPlacement == 1 ? TEXT_KindScreen : TEXT_KindPlane);
    t->SetTextType(m_settings.font);
    t->SetHeight(m_settings.textHeight, 1);
    t->Color(m_flags.pen.GetRGB());
    t->SetAngle(0);
    const Pt3D origin(0, 0, 0);
    t->AssignPts(&origin, 1);
    // strncpy writes no terminator when the text fills the whole count, so the extra byte is set
    // by hand; longer text is cut at DIMEN_ItemChars.
    char copy[DIMEN_ItemChars + 1];
    std::strncpy(copy, text, DIMEN_ItemChars);
    copy[DIMEN_ItemChars] = 0;
    t->SetText(copy);
    t->Info().xAxis = m_settings.xAxis;
    t->Info().yAxis = m_settings.yAxis;
    t->Info().normal = m_settings.normal;
    return t;
}

// Brings the parents up to date, lets the kind lay itself out, and then renews the display points
// and extents. The order matters because the layout reads the parents. It returns 0, with the
// regeneration still marked as due, when the parents or the kind's own step fail; a kind without a
// row counts as a success.
short DimenClass::Regen()
{
    if (LINK_RegenUpdateParents(this) == 0) {
        if (ENT_Hooks().regenIndicator != nullptr) ENT_Hooks().regenIndicator(false);
        return 0;
    }
    // The parents' edges found again on their rebuilt bodies, and their
    // clues taken afresh once the kind has laid itself out.
    UpdateClues();
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    short result = 1;
    if (ops != nullptr && ops->regen != nullptr) result = ops->regen(*this);
    if (result == 0) return 0;
    AttachClues();
    // Cleared before CalcExtents so that GetExtents measures the new display points rather than
    // the remembered box, which belongs to the old ones.
    m_displayBoxKnown = false;
    // With 900 a linear dimension keeps the layout that regen has just made instead of going
    // through HVP_Regen a second time.
    CalcDisplayPts(900, 0);
    CalcExtents(17);
    m_displayBoxKnown = false;
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    m_flags.SetRegenDue(0);
    return result;
}

void DimenClass::SetResolution(unsigned char level)
{
    // The outline of a kind that follows the resolution is drawn afresh.
    EntData::SetResolution(level);
    // Passing 0 and not 900 means that a linear dimension is laid out again here too.
    CalcDisplayPts(0, 0);
}

// The texts that are due are regenerated first, so that anything the kind's function reads from
// them is current.
void DimenClass::CalcDisplayPts(short arg, double parameter)
{
    for (TextClass* item : m_settings.UsedTextSlots())
        if (item != nullptr && item->m_flags.IsRegenDue(1)) item->Regen();
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->calcDisplayPts != nullptr) ops->calcDisplayPts(*this, arg, parameter);
}

// Draws the kind's lines, then the texts, then the selection marks. Modes 2 and -2 leave the texts
// out, but a dimension with picked parts is switched to mode 10 first, so its texts are drawn even
// when the caller asked for mode 2.
void DimenClass::Draw(short mode)
{
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (NumDisplayPts() == 0) CalcDisplayPts(900, 0);
    // A selected dimension, or one with picked parts, is drawn highlighted.
    if ((m_flags.selected != 0 && mode == 1) || SelectPIdCount() > 0) mode = 10;
    ENTU_SetColor(this, mode, nullptr);
    SYS_3D_SetLineWidth(1);
    if (DIMEN_DrawCalls().penWidth != nullptr) DIMEN_DrawCalls().penWidth(1);
    // A postponed regeneration has to run before the kind draws, or the old layout would appear.
    // The mark is cleared whatever Regen returns, so a failure is not repeated at every drawing.
    if (regenPending != 0) {
        Regen();
        regenPending = 0;
    }
    if (ops != nullptr && ops->draw != nullptr) ops->draw(*this, mode);
    if (mode != 2 && mode != -2) drawTexts(mode);
    if (m_flags.displayFlags & 2) Hilite(2, mode);
    if (!PREFS_SelectMode() && (mode == 10 || mode == -10 || m_flags.selected != 0)) ENTSEL_DrawEnds(this, mode);
    if (SelectPIdCount() > 0) ENTU_DrawSelectMarkers(this, mode);
}

// For placement 5, moves the texts so that the value is centred, along the screen's horizontal, on
// the midpoint between leaderPts[1] and leaderPts[3]. It depends on the current view and so runs
// at each drawing of the texts.
void DimenClass::anchorScreenTexts()
{
    // Only the linear kinds lay out leaders; any other kind's are unset.
    if (m_settings.textPlacement != 5 || !DIMEN_IsLinearKind(Kind()) || curview == nullptr) return;
    TextClass* value = GetTextPtr(DIMEN_ItemValue);
    Pt3D block[5];
    if (value == nullptr || GetCornerPoints(0, block) == 0) return;
    Pt3D o, x;
    // ViewToMod maps points, not directions, so the screen's x direction in model space is found
    // as the difference of two mapped points.
    curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
    curview->ViewToMod(1, 0, 0, &x.x, &x.y, &x.z);
    const double width = (block[3] - block[0]).length();
    const Pt3D anchor = DIMEN_Mid(leaderPts[1], leaderPts[3]) + DIMEN_Along(x - o, -width / 2);
    // The group moves as one, so that tolerances keep their places beside
    // the value.
    const Pt3D by = anchor - value->GetPts(0);
    // The index -1 moves all the texts. Once they are in place the distance is practically zero,
    // and drawing again in the same view moves nothing.
    if (by.length() > 1e-12) TranslateTextPtr(-1, by);
}

void DimenClass::drawTexts(short mode)
{
    anchorScreenTexts();
    // The texts are owned, so the document's walk leaves them out: the
    // dimension draws them with its lines, in its own layer and colour,
    // and the colour drawn with before comes back after them.
    G2D_pushRGBcolor(nullptr);
    for (TextClass* item : m_settings.UsedTextSlots()) {
        if (item == nullptr) continue;
        // Taken over at each drawing, so a change of the dimension's layer or pen reaches the
        // texts without a separate update.
        item->m_flags.layerId = m_flags.layerId;
        item->Color(m_flags.pen.GetRGB());
        // Clears the highlight bit, the same one that makes Draw call Hilite for the dimension as
        // a whole.
        item->m_flags.displayFlags = static_cast<unsigned char>(item->m_flags.displayFlags & ~2);
        item->Draw(mode);
    }
    drawFractionBar();
    G2D_popRGBcolor();
}

// Draws the bar at half the height of the text block and as wide as the denominator. Corners 0 and
// 1 are one side of the block, 2 and 3 the other. For a block from (0,0) to (10,4) and a
// denominator from x = 6 to x = 8, the bar runs from (6,2) to (8,2).
void DimenClass::drawFractionBar()
{
    TextClass* den = GetTextPtr(DIMEN_ItemDenominator);
    if ((!StackedFraction() && ToleranceType() != 10) || den == nullptr || den->GetText()[0] == 0) return;
    Pt3D b[5], c[5];
    if (GetCornerPoints(0, b) == 0) return;
    DIMEN_TextCorners(den, c);
    const Pt3D a = DIMEN_Mid(b[0], b[1]), e = DIMEN_Mid(b[2], b[3]);
    Pt3D bar[2];
    V3ProjPtToLine(c[0], a, e, &bar[0]);
    V3ProjPtToLine(c[3], a, e, &bar[1]);
    if (DIMEN_DrawCalls().line != nullptr) DIMEN_DrawCalls().line(2, bar, nullptr, 1);
}

// A kind with its own modify function takes over after the scaling. The common transform below
// serves the others, GD&T among them.
void DimenClass::Modify(short mode, Matrix4 m, Pt3D* points)
{
    // An ordinate scales its sizes and its texts' heights itself.
    if (m.Type() == 4 && !DIMEN_IsOrdinateKind(Kind())) ScaleValues(m.Scale(), 0, 0);
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->modify != nullptr) {
        ops->modify(*this, mode, m, points);
        return;
    }
    // The common transform: picked points move alone in mode 1, anything
    // else moves the whole dimension.
    const long picked = SelectPIdCount();
    // Without picked parts or definition points there is nothing to move singly, so the mode
    // becomes 2 and the whole dimension is transformed.
    if (picked > 0 && GetNumDefPts() > 0) {
        if (mode == 1) {
            // Only the translation of the matrix counts for picked points; a rotation or scaling
            // in it has no effect on them.
            const Pt3D delta = DIMEN_Translation(m);
            for (long i = 0; i < picked; ++i) {
                const long k = SelectPIds()[i].id;
                // Picked ids can name something other than a definition point:
                // LeaderExtensionSelected records -1, for example. Those are skipped.
                if (DIMEN_IsDefPoint(*this, k)) SetPts(k, GetPts(k) + delta);
            }
        }
    } else {
        mode = 2;
    }
    if (mode == 2 || mode == 3) DIMEN_TransformAll(*this, mode, m, points);
    DIMEN_RegenAfterModify(*this, mode);
}

void DimenClass::GetExtents(short mode, Pt3D* min, Pt3D* max)
{
    if (min == nullptr || max == nullptr) return;
    const short flags = static_cast<short>(mode & V3_EXTENTS_IN_VIEW);
    // The remembered box stands for the display points only along the model axes. For extents in
    // the view each point has to be measured, since the two corners of a model box do not bound
    // its turned shape.
    if (m_displayBoxKnown && flags == 0 && NumDisplayPts() > 0) {
        Pt3D lo = m_displayLo, hi = m_displayHi;
        V3GetDExtents(&lo, 1, 0, flags, min, max);
        V3GetDExtents(&hi, 1, 0, flags, min, max);
    } else if (NumDisplayPts() > 0 && DisplayPts() != nullptr) {
        V3GetSExtents(const_cast<DPt3D*>(DisplayPts()), NumDisplayPts(), 0, flags, min, max);
    }
    const long n = GetNumDefPts();
    if (n > 0) {
        // Of an ordinate's definition points only point 1 counts towards the box; point 0 is left
        // out.
        if (DIMEN_IsOrdinateKind(Kind())) {
            if (n > 1) {
                Pt3D p = GetPts(1);
                V3GetDExtents(&p, 1, 0, flags, min, max);
            }
        } else {
            V3GetDExtents(ReadPts(), n, 0, flags, min, max);
        }
        Pt3D box[5];
        if (GetCornerPoints(0, box) != 0) V3GetDExtents(box, 4, 0, flags, min, max);
    }
    if (DIMEN_IsLinearKind(Kind())) HVP_GetExtents(*this, mode, min, max);
}

// Makes an independent dimension with its own texts and GD&T data, then transforms it once as a
// whole. A plain DimenClass is enough for most kinds because their operations are found through
// the subtype, not through the C++ class.
EntData* DimenClass::Copy(const Matrix4& m)
{
    auto* copy = DIMEN_IsOrdinateKind(Kind()) ? new (std::nothrow) OrdinateDim(nullptr)
                                               : new (std::nothrow) DimenClass();
    if (copy == nullptr) return nullptr;
    if (GetNumDefPts() > 0) copy->AssignPts(AccessPts(0), GetNumDefPts());
    // Assigning the record brings the values only, so the GD&T data and the text items are
    // duplicated separately below.
    copy->m_settings = m_settings;
    if (Kind() == DIMKIND_GDT && m_settings.gdtData != nullptr) {
        copy->m_settings.gdtData = new (std::nothrow) GDTDimData(*m_settings.gdtData);
    }
    for (short i = 0; i < DIMEN_TextSlots; ++i) {
        TextClass* item = m_settings.textItems[i];
        // The texts are copied with an identity matrix because Modify at the end transforms them
        // with everything else; passing m here would apply it twice.
        copy->m_settings.textItems[i] = item != nullptr ? static_cast<TextClass*>(item->Copy(Matrix4())) : nullptr;
    }
    // The slots were filled directly and not through SetTextStr, so the count of used slots has to
    // be made again.
    copy->m_settings.RecountTextSlots();
    // The flags carry the kind, by which Modify picks its operations, so they must be set before
    // the call below.
    copy->SetFlags(ENTU_CopyFlags(&m_flags));
    for (int i = 0; i < 4; ++i) copy->witnessPts[i] = witnessPts[i];
    for (int i = 0; i < 6; ++i) copy->leaderPts[i] = leaderPts[i];
    copy->Modify(2, m, nullptr);
    return copy;
}

// Tests the two witness lines and the two leader lines. All four are tried, so one pick may record
// several parts, and a hit still counts when the record has no room left. The recorded point lies
// at fraction t of the segment: t = 0.25 on a line from 0 to 8 gives 2.
short DimenClass::LeaderExtensionSelected(const SelectStruct&, double* box, SelectInfoStruct* record)
{
    if (box == nullptr || record == nullptr) return 0;
    const Pt3D segments[4][2] = {{witnessPts[0], witnessPts[1]},
                                 {witnessPts[2], witnessPts[3]},
                                 {leaderPts[0], leaderPts[1]},
                                 {leaderPts[2], leaderPts[3]}};
    short hit = 0;
    for (const auto& seg : segments) {
        double t = 0;
        if (ENTSEL_SegInBox(seg[0], seg[1], box, t) == 0) continue;
        hit = 1;
        if (record->partCount < record->partCapacity)
            ENTSEL_AddPId(record, this, -1, seg[0] + DIMEN_Times(seg[1] - seg[0], t), nullptr, 2);
    }
    return hit;
}

// The tests run from the most specific target to the least, and the first hit ends the search:
// definition points, drawn segments, display points, witness and leader lines, and last the text
// block. Moving a test changes which part a pick near several of them selects.
short DimenClass::EntSelect(const SelectStruct& request, double* box, SelectInfoStruct* record)
{
    if (box == nullptr || record == nullptr) return 0;
    if (ENTSEL_CheckDefPtInBox(this, request, box, record) != 0) return 1;
    const unsigned char kind = Kind();
    if ((DIMEN_IsSectionKind(kind) || kind == DIMKIND_Detail) && request.pickSegments != 0 &&
        ENTSEL_CheckDPtSegInBox(this, request, box, record) != 0)
        return 1;
    // The measured points and the location point of a linear or ordinate
    // dimension are joined by nothing drawn: a pick between them, which is
    // on the measured curve itself, is not a pick of the dimension.
    if (!DIMEN_IsLinearKind(kind) && !DIMEN_IsOrdinateKind(kind) &&
        ENTSEL_CheckPtSegInBox(this, request, box, record) != 0)
        return 1;
    if (ENTSEL_CheckDPtInBox(this, request, box, record) != 0) return 1;
    if (LeaderExtensionSelected(request, box, record) != 0) return 1;
    if (GetNumDefPts() == 0) return 0;
    Pt3D corners[5];
    if (GetCornerPoints(0, corners) == 0) return 0;
    // The block and the box's centre compared on the screen.
    Pt3D onScreen[5];
    for (int i = 0; i < 5; ++i) onScreen[i] = corners[i];
    if (!MATH_ModToView(5, onScreen)) return 0;
    // Depth is dropped so that the polygon test is purely two-dimensional. The pick is represented
    // by the box's centre: a box of 10, 20, 14, 26 gives (12, 23).
    for (Pt3D& p : onScreen) p.z = 0;
    Pt3D centre((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, 0);
    Pt3D up(0, 0, 1);
    if (GEOMU_PtInPolygon(centre, &up, onScreen, 5) == 0) return 0;
    Pt3D picked;
    long part = 0;
    // With exactly three definition points a pick on the text stands for point 2, which a later
    // Modify in mode 1 can move alone. Otherwise the pick is projected onto the text's plane and
    // recorded as part 0.
    if (GetNumDefPts() == 3) {
        picked = GetPts(2);
        part = 2;
    } else {
        ENTSEL_ProjSelectPoint(box, DIMEN_Unit(m_settings.normal), corners[0], &picked);
    }
    // Entries left by earlier tests are dropped, so the record holds the text pick alone.
    record->partCount = 0;
    ENTSEL_AddPId(record, this, part, picked, nullptr, 3);
    record->kind = 3;
    return 1;
}

// Changes the sizes against the scale: going from scale 1 to 2 gives a factor of 0.5. An old scale
// that is not positive makes the new scale itself the factor. It returns 0 and changes nothing,
// the stored scale included, when the new scale is too small or NaN, or the factor is practically
// 1.
short DimenClass::ApplyInverseScale(double newScale, double oldScale)
{
    if (!(newScale > 1e-6)) return 0;
    const double factor = oldScale > 0 ? oldScale / newScale : newScale;
    if (std::fabs(factor - 1) <= 1e-8) return 0;
    m_settings.scale = newScale;
    ScaleValues(factor, 1, 1);
    return 1;
}

// The word after the kind's name comes from the string table, with one entry for balloons and
// another for the other kinds.
std::string DIMEN_KindName(unsigned char kind)
{
    char kindName[64] = "";
    DIMEN_SubTypeToStr(kind, kindName);
    const short word = DIMEN_IsBalloonKind(kind) ? 3929 : 3931;
    return std::string(kindName) + " " + ISTR_Text(static_cast<unsigned>(word));
}

// The length is the size of the whole buffer, terminator included; a longer name is cut. With an
// id of 17 the name ends in "_17".
char* DimenClass::GetSubName(char* buffer, short length, short withId)
{
    if (buffer == nullptr || length <= 0) return buffer;
    std::string name = DIMEN_KindName(Kind());
    if (withId != 0) name += "_" + std::to_string(m_flags.id);
    std::snprintf(buffer, static_cast<size_t>(length), "%s", name.c_str());
    // Upper case after the id, which has no letters.
    STR_SetCase(buffer, 1);
    return buffer;
}

// Kinds that measure nothing, such as balloons and centre marks, give 0, which a caller cannot
// tell from a measured zero.
double DimenClass::GetDimValue()
{
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    return ops != nullptr && ops->value != nullptr ? ops->value(*this) : 0.0;
}

void DIMEN_CopySettings(const DimenClass& from, DimenClass& to)
{
    // Values only: the target keeps its own text items and GD&T data.
    to.Settings() = from.Settings();
    // The scale-with-text setting also lives in these flags, so copying the record alone would
    // leave the two out of step.
    to.m_flags.bitFlags = from.m_flags.bitFlags;
    for (TextClass* item : to.Settings().textItems) {
        if (item == nullptr) continue;
        item->SetTextType(to.GetFont());
        item->SetStyle(to.GetStyle());
        item->SetHeight(to.Settings().textHeight, 1);
    }
}

// These starting texts and the two sizes below are repeated in initialTexts, which restores them;
// a change to one has to be made in both places.
char gDimenStr[DIMEN_DefaultTextRoom] = "#";
char gRadDimStr[DIMEN_DefaultTextRoom] = "R #";
char gDiaDimStr[DIMEN_DefaultTextRoom] = "\xAF#";
char gAngDimStr[DIMEN_DefaultTextRoom] = "#";
char gOrdinateStr[DIMEN_OrdinateTextRoom] = "#";
char gBalloonStrA[DIMEN_BalloonTextRoom] = "A";
char gBalloonStrB[DIMEN_BalloonTextRoom] = "B";
char gDatumTargetStrA[DIMEN_BalloonTextRoom] = "\xAF";
char gDatumTargetStrB[DIMEN_BalloonTextRoom] = "B";
double gBalloonWidth = 0.5;
double gCenterMarkOverlap = 1.5;

// Cuts the text to the room given and always terminates it; a null source gives an empty string.
void DIMEN_CopyDefault(char* to, size_t room, const char* from)
{
    if (to == nullptr || room == 0) return;
    std::snprintf(to, room, "%s", from != nullptr ? from : "");
}

namespace {

constexpr const char* kDefaultSection = "DefaultDim";
// The layer that new dimensions go on when the document has it.
constexpr const char* kDimensionLayerName = "Dimension";

// The texts and sizes as a fresh start has them (inches).
void initialTexts()
{
    DIMEN_CopyDefault(gDimenStr, "#");
    DIMEN_CopyDefault(gRadDimStr, "R #");
    DIMEN_CopyDefault(gDiaDimStr, "\xAF#");
    DIMEN_CopyDefault(gAngDimStr, "#");
    DIMEN_CopyDefault(gOrdinateStr, "#");
    DIMEN_CopyDefault(gBalloonStrA, "A");
    DIMEN_CopyDefault(gBalloonStrB, "B");
    DIMEN_CopyDefault(gDatumTargetStrA, "\xAF");
    DIMEN_CopyDefault(gDatumTargetStrB, "B");
    gBalloonWidth = 0.5;
    gCenterMarkOverlap = 1.5;
}

// The document's layer named "Dimension" becomes its dimension layer
// (none when it has no such layer).
void takeDimensionLayer()
{
    if (layerlist == nullptr) return;
    layerlist->SetDimLayer(layerlist->FindByNameUser(kDimensionLayerName, 1, 0xFFFF));
}

// Millimetres and centimetres: balloons and centre-mark overlaps of 10 mm
// and tolerances of 0.01 mm, each given in the unit and kept in model units.
void metricSizes(DimenStruct& d)
{
    const short unit = PREFS_DocumentUnit();
    if (unit != UNIT_Millimeter && unit != UNIT_Centimeter) return;
    // The factor turns the millimetre figures into the document's unit: in centimetres the width
    // is 1 and the tolerance 0.001, the same real sizes as 10 mm and 0.01 mm.
    const double scale = unit == UNIT_Millimeter ? 1.0 : 0.1;
    gBalloonWidth = gCenterMarkOverlap = UNIT_ConvertFrom(10 * scale, unit);
    d.tolUpper = d.tolLower = UNIT_ConvertFrom(0.01 * scale, unit);
}

}  // namespace

// Sets up what new dimensions start from. The steps build on one another: the standard has to be
// in the record before the ini keys are read over it, and the pen is filled only when the colour
// and arrow sizes are final.
void DIMEN_InitDefaults()
{
    initialTexts();
    DIMEN_InitDimenStruct(&gDimenData, 3);
    // The table of standards is loaded on the first call only and kept for later ones.
    if (gDimStdDefs == nullptr) {
        gDimStdDefs = new DimStdDefs();
        gDimStdDefs->LoadInstalled();
    }
    const IniFile ini(FILE_BuildIniFile(2, 0), false);
    DimenStruct& d = gDimenData;
    const char* s = kDefaultSection;
    // The standard last chosen from the menu, by its label; ANSI when the
    // table does not hold it. Its keys were removed from the section then,
    // so the keys that stay overlay it.
    char label[DIMEN_StdLabelRoom] = "";
    ini.GetStr(s, "DimStandard", "", label, int(sizeof label));
    unsigned short standard = 1;
    if (label[0] != 0 && gDimStdDefs != nullptr)
        if (const DimStdDefItem* chosen = gDimStdDefs->Data(label, nullptr)) standard = chosen->data.dimStandard;
    DIMEN_StandardInitData(&gDimenData, standard, 1);
    // Each key is read with the record's present value as its default, so a missing key leaves
    // what the standard gave.
    d.arrowType = static_cast<int16_t>(ini.GetUINT16(s, "DimArrowType", static_cast<unsigned short>(d.arrowType)));
    d.textPlacement = static_cast<uint8_t>(ini.GetUINT16(s, "DimTextPlacement", d.textPlacement));
    d.toleranceType = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearTextTol", static_cast<unsigned short>(d.toleranceType)));
    d.dimNumDecimals = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearNumDec", static_cast<unsigned short>(d.dimNumDecimals)));
    d.tolNumDecimals = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearTol", static_cast<unsigned short>(d.tolNumDecimals)));
    char family[65] = "";
    ini.GetStr(s, "DimFontType", "", family, int(sizeof family));
    if (family[0] != 0) {
        const short font = TEXT_GetFontID(family);
        // An id of 0 means that the family was not found, and the standard's font stays.
        if (font != 0) d.font = font;
    }
    const double height = ini.GetDFLOAT(s, "DimFontHeight", d.textHeight);
    // A height that is zero, negative, infinite or NaN is ignored in favour of the one already
    // there.
    if (std::isfinite(height) && height > 0) d.textHeight = height;
    // Only the low three bits are kept as the style: a stored 13 becomes 5.
    d.style = static_cast<uint8_t>(ini.GetINT16(s, "DimFontStyle", d.style) & 7);
    d.witnessStart = ini.GetBool(s, "DimWitnessStart", d.witnessStart != 0) ? 1 : 0;
    d.witnessEnd = ini.GetBool(s, "DimWitnessEnd", d.witnessEnd != 0) ? 1 : 0;
    // The names cross over here: the length in the file goes to arrowWidth, which is the size
    // along the line, and the height to arrowHeight, the size across it.
    const double length = ini.GetDFLOAT(s, "DimArrowLength", d.arrowWidth);
    if (std::isfinite(length) && length > 1e-6) d.arrowWidth = length;
    const double width = ini.GetDFLOAT(s, "DimArrowHeight", d.arrowHeight);
    if (std::isfinite(width) && width > 1e-6) d.arrowHeight = width;
    // Without a colour of its own the dimensions take the foreground's.
    RGB8 colour = PREFS_Foreground();
    ini.GetRGB(s, "DimColor", &colour.red, &colour.green, &colour.blue);
    gDimColor = colour;
    gAngularTextTolType = static_cast<short>(ini.GetUINT16(s, "DimAngularTextTol", 1));
    gAngularNumDec = static_cast<short>(ini.GetUINT16(s, "DimAngularNumDec", 0));
    if (gAngularNumDec > 5) gAngularNumDec = 0;
    // These limits hold for the standard's values as well as the file's: anything outside 0 to 6
    // becomes 3.
    if (d.dimNumDecimals < 0 || d.dimNumDecimals > 6) d.dimNumDecimals = 3;
    if (d.tolNumDecimals < 0 || d.tolNumDecimals > 6) d.tolNumDecimals = 3;
    gDimAngularTol = static_cast<short>(ini.GetUINT16(s, "DimAngularTol", 0));
    if (gDimAngularTol > 5) gDimAngularTol = 0;
    d.displayUnits = UNIT_GetDefUnits();
    takeDimensionLayer();
    // The pen every new dimension copies: its width, and the two arrow
    // sizes (the length along the line, the width across it).
    kxLineFont& pen = ENT_State().dimensionPen;
    const float weight = ini.GetSFLOAT(s, "DimWeight", pen.GetWidth());
    // A weight of zero is accepted, unlike a text height or arrow size of zero.
    if (std::isfinite(weight) && weight >= 0) pen.SetWidth(weight);
    pen.SetRGB(gDimColor);
    pen.SetArrowLength(static_cast<float>(d.arrowWidth));
    pen.SetArrowWidth(static_cast<float>(d.arrowHeight));
    DIMEN_UnitsChange();
    metricSizes(d);
    // Arrows inside, whatever the standard or the file said.
    d.leaderPresent = 0;
}
