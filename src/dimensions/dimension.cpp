// The dimension entity: construction, the owned text items, the accessors,
// the text height with its scaling, and the kind table through which the
// central operations reach each kind.
#include "dimensions/dimension.h"

#include <cmath>
#include <cstring>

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
#include "entities/core/entity_hooks.h"

DimenStruct gDimenData;
short gAngularNumDec = 0;
short gAngularTextTolType = 1;
short gDimAngularTol = 0;

namespace {

// The kind table: one row per kind or run of kinds. The kinds not built yet
// have no row, so their dimensions keep what the central steps give.
constexpr DimenKindOps kKindOps[] = {
    {DIMKIND_Linear, DIMKIND_Parallel, nullptr, nullptr, nullptr, nullptr, nullptr,
     HVP_ExplodeLines},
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
    {DIMKIND_OrdinateX, DIMKIND_OrdinateZ, nullptr, OrdCalcDisplayPts, nullptr, nullptr, nullptr, OrdinateExplode},
    {DIMKIND_Length, DIMKIND_Length, RegenLengthDimen, LengthCalcDisplayPts, DrawLength, LengthModify,
     GetLengthValue, LengthExplode},
};

}  // namespace

const DimenKindOps* DIMEN_KindOps(unsigned char kind)
{
    for (const DimenKindOps& row : kKindOps)
        if (kind >= row.first && kind <= row.last) return &row;
    return nullptr;
}

DimenClass::DimenClass()
{
    init();
    DIMEN_InitDimenStruct(&m_settings, 3);
}

DimenClass::DimenClass(const DimenStruct* settings)
{
    init();
    if (settings == nullptr) {
        DIMEN_InitDimenStruct(&m_settings, 3);
        return;
    }
    // The copy takes the values only: every text slot and the GD&T data
    // start empty, so the source keeps what it owns.
    m_settings = *settings;
}

void DimenClass::init()
{
    m_flags.SetType(ENT_DIMENSION);
    m_flags.pen = ENT_State().linePen;
}

DimenClass::~DimenClass() { FreeOwned(true); }

void DimenClass::FreeOwned(bool withClues)
{
    for (TextClass*& item : m_settings.textItems) {
        delete item;
        item = nullptr;
    }
    delete m_settings.gdtData;
    m_settings.gdtData = nullptr;
    if (!withClues) return;
    delete clues1;
    delete clues2;
    clues1 = clues2 = nullptr;
}

double DimenClass::baseScale() const
{
    const double s = ENTU_GetBaseScale(this, nullptr);
    return s > 0 ? s : 1.0;
}

short DimenClass::GetDisplayUnits(short resolve) const
{
    if (m_settings.displayUnits == -1 && resolve != 0) return UNIT_GetDefUnits();
    return m_settings.displayUnits;
}

void DimenClass::SetAxis(Pt3D x, Pt3D y)
{
    m_settings.xAxis = x;
    m_settings.yAxis = y;
    m_settings.normal = x ^ y;
}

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

void DimenClass::SetFont(short font)
{
    m_settings.font = font;
    for (TextClass* item : m_settings.textItems)
        if (item != nullptr) item->SetTextType(font);
}

void DimenClass::SetStyle(short style)
{
    m_settings.style = static_cast<uint8_t>(style);
    for (TextClass* item : m_settings.textItems)
        if (item != nullptr) item->SetStyle(style);
}

void DimenClass::TextHeight(double height, short raw)
{
    const double stored = toStored(height, raw);
    const double previous = m_settings.textHeight;
    m_settings.textHeight = stored;
    for (TextClass* item : m_settings.textItems)
        if (item != nullptr) item->SetHeight(stored, 1);
    if (!GetScaleWithText()) return;
    // A height of nothing gives no proportion: the sizes stay as they are
    // rather than become infinite.
    if (!(previous > 0)) return;
    const double ratio = stored / previous;
    const unsigned char kind = Kind();
    ArrowWidth(ArrowWidth(1) * ratio, 1);
    ArrowHeight(ArrowHeight(1) * ratio, 1);
    if (!DIMEN_IsBalloonKind(kind)) ArrowLeader(ArrowLeader(1) * ratio, 1);
    WitnessGap(WitnessGap(1) * ratio, 1);
    WitnessOver(WitnessOver(1) * ratio, 1);
    TextOffset(TextOffset(1) * ratio, 1);
    if (DIMEN_IsRadialKind(kind)) return;
    FirstOffset(FirstOffset(1) * ratio, 1);
    NextOffset(NextOffset(1) * ratio, 1);
}

TextClass* DimenClass::GetTextPtr(short index) const
{
    if (index < 0 || index >= DIMEN_TextSlots) return nullptr;
    return m_settings.textItems[index];
}

TextClass* DimenClass::SetTextStr(short index, const char* text)
{
    if (index < 0 || index >= DIMEN_TextSlots) return nullptr;
    TextClass*& slot = m_settings.textItems[index];
    if (text == nullptr) {
        delete slot;
        slot = nullptr;
        return nullptr;
    }
    if (slot == nullptr) {
        slot = new (std::nothrow) TextClass();
        if (slot == nullptr) return nullptr;
        slot->SetStyle(m_settings.style);
    }
    TextClass* t = slot;
    // Owned: left out when the document's list is drawn or walked.
    t->SetOwnerKind(1);
    t->SetKind(m_settings.textPlacement == 1 ? TEXT_KindScreen : TEXT_KindPlane);
    t->SetTextType(m_settings.font);
    t->SetHeight(m_settings.textHeight, 1);
    t->Color(m_flags.pen.GetRGB());
    t->SetAngle(0);
    const Pt3D origin(0, 0, 0);
    t->AssignPts(&origin, 1);
    char copy[DIMEN_ItemChars + 1];
    std::strncpy(copy, text, DIMEN_ItemChars);
    copy[DIMEN_ItemChars] = 0;
    t->SetText(copy);
    t->Info().xAxis = m_settings.xAxis;
    t->Info().yAxis = m_settings.yAxis;
    t->Info().normal = m_settings.normal;
    return t;
}

short DimenClass::Regen()
{
    // The parents' edges found again on their rebuilt bodies, and their
    // clues taken afresh once the kind has laid itself out.
    UpdateClues();
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->regen != nullptr && ops->regen(*this) == 0) return 0;
    AttachClues();
    CalcDisplayPts(900, 0);
    CalcExtents(17);
    if (ENT_Hooks().snapUpdateEntity != nullptr) ENT_Hooks().snapUpdateEntity(this);
    m_flags.SetRegenDue(0);
    return 1;
}

void DimenClass::SetResolution(unsigned char level)
{
    // The outline of a kind that follows the resolution is drawn afresh.
    EntData::SetResolution(level);
    CalcDisplayPts(0, 0);
}

void DimenClass::CalcDisplayPts(short arg, double parameter)
{
    for (TextClass* item : m_settings.textItems)
        if (item != nullptr && item->m_flags.IsRegenDue(1)) item->Regen();
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->calcDisplayPts != nullptr) ops->calcDisplayPts(*this, arg, parameter);
}

void DimenClass::Draw(short mode)
{
    if (regenPending != 0) {
        Regen();
        regenPending = 0;
    }
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->draw != nullptr) ops->draw(*this, mode);
    // The texts are owned, so the document's walk leaves them out: the
    // dimension draws them with its lines.
    for (TextClass* item : m_settings.textItems)
        if (item != nullptr) item->Draw(mode);
}

void DimenClass::Modify(short mode, Matrix4 m, Pt3D* points)
{
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    if (ops != nullptr && ops->modify != nullptr) ops->modify(*this, mode, m, points);
}

double DimenClass::GetDimValue()
{
    const DimenKindOps* ops = DIMEN_KindOps(Kind());
    return ops != nullptr && ops->value != nullptr ? ops->value(*this) : 0.0;
}

void DIMEN_CopySettings(const DimenClass& from, DimenClass& to)
{
    // Values only: the target keeps its own text items and GD&T data.
    to.Settings() = from.Settings();
    to.m_flags.bitFlags = from.m_flags.bitFlags;
    for (TextClass* item : to.Settings().textItems) {
        if (item == nullptr) continue;
        item->SetTextType(to.GetFont());
        item->SetStyle(to.GetStyle());
        item->SetHeight(to.Settings().textHeight, 1);
    }
}

namespace {

constexpr const char* kDefaultSection = "DefaultDim";

}  // namespace

void DIMEN_menu()
{
    DIMEN_InitDimenStruct(&gDimenData, 3);
    if (gDimStdDefs == nullptr) {
        gDimStdDefs = new DimStdDefs();
        gDimStdDefs->LoadInstalled();
    }
    DIMEN_StandardInitData(&gDimenData, 1, 1);
    const IniFile ini(FILE_BuildIniFile(2, 0), false);
    DimenStruct& d = gDimenData;
    const char* s = kDefaultSection;
    d.arrowType = static_cast<int16_t>(ini.GetUINT16(s, "DimArrowType", static_cast<unsigned short>(d.arrowType)));
    d.textPlacement = static_cast<uint8_t>(ini.GetUINT16(s, "DimTextPlacement", d.textPlacement));
    d.toleranceType = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearTextTol", static_cast<unsigned short>(d.toleranceType)));
    d.dimNumDecimals = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearNumDec", static_cast<unsigned short>(d.dimNumDecimals)));
    d.tolNumDecimals = static_cast<int16_t>(ini.GetUINT16(s, "DimLinearTol", static_cast<unsigned short>(d.tolNumDecimals)));
    char family[65] = "";
    ini.GetStr(s, "DimFontType", "", family, int(sizeof family));
    if (family[0] != 0) {
        const short font = TEXT_GetFontID(family);
        if (font != 0) d.font = font;
    }
    const double height = ini.GetDFLOAT(s, "DimFontHeight", d.textHeight);
    if (std::isfinite(height) && height > 0) d.textHeight = height;
    d.style = static_cast<uint8_t>(ini.GetINT16(s, "DimFontStyle", d.style) & 7);
    d.witnessStart = ini.GetBool(s, "DimWitnessStart", d.witnessStart != 0) ? 1 : 0;
    d.witnessEnd = ini.GetBool(s, "DimWitnessEnd", d.witnessEnd != 0) ? 1 : 0;
    const double length = ini.GetDFLOAT(s, "DimArrowLength", d.arrowWidth);
    if (std::isfinite(length) && length > 1e-6) d.arrowWidth = length;
    const double width = ini.GetDFLOAT(s, "DimArrowHeight", d.arrowHeight);
    if (std::isfinite(width) && width > 1e-6) d.arrowHeight = width;
    gAngularTextTolType = static_cast<short>(ini.GetUINT16(s, "DimAngularTextTol", 1));
    gAngularNumDec = static_cast<short>(ini.GetUINT16(s, "DimAngularNumDec", 0));
    if (gAngularNumDec > 5) gAngularNumDec = 0;
    if (d.dimNumDecimals < 0 || d.dimNumDecimals > 6) d.dimNumDecimals = 3;
    if (d.tolNumDecimals < 0 || d.tolNumDecimals > 6) d.tolNumDecimals = 3;
    gDimAngularTol = 0;
}
