// Colour values, the pen and its record, the analysis settings, and the pen
// scale functions of drawing views.
#include "entities/core/pen.h"

#include <cmath>

#include "base/math/scalar_math.h"
#include "base/safe_memory.h"
#include "entities/core/entity.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/pen_styles.h"

namespace {

// Floor for arrow sizes, arrow angles and view scales: a value at or below it counts as zero.
constexpr double kTiny = 1e-6;

// Clamps before scaling, because converting an out-of-range double to unsigned char is undefined.
// The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127.
unsigned char componentByte(double v)
{
    if (v > 1.0) return 255;
    if (v < 0.0) return 0;
    return static_cast<unsigned char>(v * 255.0);
}

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

// RGB8 and RGBFloat.

void RGB8_Set(RGB8& c, double r, double g, double b)
{
    c.red = componentByte(r);
    c.green = componentByte(g);
    c.blue = componentByte(b);
}

void RGB8_Set(RGB8& c, const RGBFloat& f) { RGB8_Set(c, f.red, f.green, f.blue); }

short RGB8_Write(const RGB8& c, FileStream file, char kind)
{
    if (file == nullptr) return 0;
    FILEIO_WriteFields(file, kind, [&](auto& out) { RGB8_PutFields(c, out); });
    return 1;
}

namespace {

// Takes the colour's own start and end marks as well as its three bytes, so it serves both for a
// colour standing alone and for one nested inside the pen record.
void readColour(RGB8& c, FILEIO_Reader& in)
{
    in.Start();
    c.red = static_cast<unsigned char>(in.Char());
    c.green = static_cast<unsigned char>(in.Char());
    c.blue = static_cast<unsigned char>(in.Char());
    in.End();
}

}  // namespace

short RGB8_Read(RGB8& c, FileStream file, char kind)
{
    if (file == nullptr) return 0;
    FILEIO_Reader in(file, kind);
    readColour(c, in);
    return 1;
}

// Maps bytes to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2.
void RGBFloat::Set(const RGB8& c)
{
    red = c.red / 255.0;
    green = c.green / 255.0;
    blue = c.blue / 255.0;
}

short RGBFloat::Write(FileStream file, char kind) const
{
    if (file == nullptr) return 0;
    FILEIO_write_double(file, kind, red);
    FILEIO_write_double(file, kind, green);
    FILEIO_write_double(file, kind, blue);
    return 1;
}

short RGBFloat::Read(FileStream file, char kind)
{
    if (file == nullptr) return 0;
    red = FILEIO_read_double(file, kind);
    green = FILEIO_read_double(file, kind);
    blue = FILEIO_read_double(file, kind);
    return 1;
}

short RGBFloat::Write(FileStream file, char kind, const char* name) const
{
    if (file == nullptr) return 0;
    FILEIO_write_start(file, kind, name);
    Write(file, kind);
    FILEIO_write_end(file, kind);
    return 1;
}

// Reads what the named Write puts out: a start mark, the three components and an end mark. The
// name argument is ignored, so a differing name is not noticed here.
short RGBFloat::Read(FileStream file, char kind, const char*)
{
    if (file == nullptr) return 0;
    FILEIO_read_start(file, kind);
    Read(file, kind);
    FILEIO_read_end(file, kind);
    return 1;
}

// kxLineFont.

void kxLineFont::SetLineStyle(unsigned char id)
{
    // Setting the value already held leaves the pen style id alone; a real change resets it to 0,
    // since the pen no longer matches that style. The scale, width and colour setters follow the
    // same rule, which SetPenStyle has to allow for.
    if (id == m_linePattern) return;
    m_linePattern = id;
    m_penStyle = 0;
}

void kxLineFont::SetScale(float scale)
{
    if (scale == m_patternScale) return;
    m_patternScale = scale;
    m_penStyle = 0;
}

void kxLineFont::SetWidth(float width)
{
    if (width == m_lineWidth) return;
    m_lineWidth = width;
    m_penStyle = 0;
}

void kxLineFont::SetRGB(const RGB8& colour)
{
    if (colour == m_colour) return;
    m_colour = colour;
    m_penStyle = 0;
}

void kxLineFont::SetArrowStart(unsigned char kind)
{
    // The arrow byte holds both the kind and the shown flag. Only the kind bits are taken from the
    // argument, so changing the kind neither shows nor hides the arrow. Arrow changes also leave
    // the pen style id as it is.
    m_arrowStart = static_cast<unsigned char>((m_arrowStart & PEN_ArrowShown) | (kind & PEN_ArrowKindMask));
}

void kxLineFont::SetArrowEnd(unsigned char kind)
{
    m_arrowEnd = static_cast<unsigned char>((m_arrowEnd & PEN_ArrowShown) | (kind & PEN_ArrowKindMask));
}

void kxLineFont::ShowArrowStart(short on)
{
    // Hiding clears the flag but keeps the kind, so showing the arrow again brings back the same
    // arrowhead.
    m_arrowStart = static_cast<unsigned char>(on ? (m_arrowStart | PEN_ArrowShown) : (m_arrowStart & PEN_ArrowKindMask));
}

void kxLineFont::ShowArrowEnd(short on)
{
    m_arrowEnd = static_cast<unsigned char>(on ? (m_arrowEnd | PEN_ArrowShown) : (m_arrowEnd & PEN_ArrowKindMask));
}

void kxLineFont::SetArrowLength(float value)
{
    // Sizes that are zero, negative or tiny are ignored and the old length stays.
    if (value > kTiny) m_arrowLength = value;
}

void kxLineFont::SetArrowWidth(float value)
{
    if (value > kTiny) m_arrowWidth = value;
}

// The slanted edge of the arrowhead, from the tip to one end of its base, by Pythagoras on the
// length and half the width: length 4 and width 6 give sqrt(16 + 9) = 5.
float kxLineFont::GetArrowSide() const
{
    return static_cast<float>(MATHU_sqrt(static_cast<double>(m_arrowLength) * m_arrowLength +
                                         static_cast<double>(m_arrowWidth) * m_arrowWidth / 4.0));
}

// The full opening angle at the tip in degrees, twice the angle between axis and edge: length 1
// and width 2 give 2 * 45 = 90.
float kxLineFont::GetArrowAngle() const
{
    return static_cast<float>(2.0 * MATHU_atan2(m_arrowWidth / 2.0, m_arrowLength) * kDegreesPerRadian);
}

void kxLineFont::SetArrowAngle(float degrees)
{
    // Written as a negated range test so that NaN is refused too. At 180 degrees the arrowhead
    // would have no length.
    if (!(degrees > kTiny && degrees < 180.0f)) return;
    // The edge length is kept while the angle changes. It must be taken before the setters run, as
    // it is computed from the length and width they overwrite. With an edge of 5, an angle of 60
    // gives length 4.33 and width 5.
    const double side = GetArrowSide();
    const double half = degrees / 2.0 / kDegreesPerRadian;
    SetArrowLength(static_cast<float>(side * std::cos(half)));
    SetArrowWidth(static_cast<float>(2.0 * side * std::sin(half)));
}

void kxLineFont::SetArrowSide(float side)
{
    if (!(side > kTiny)) return;
    // Here the angle is kept and the arrowhead grows or shrinks in proportion: length 4 and width
    // 6 have an edge of 5, so a side of 10 gives length 8 and width 12. The angle too must be read
    // before either setter runs.
    const double half = GetArrowAngle() / 2.0 / kDegreesPerRadian;
    SetArrowLength(static_cast<float>(side * std::cos(half)));
    SetArrowWidth(static_cast<float>(2.0 * side * std::sin(half)));
}

void kxLineFont::ApplyPenStyle(EntData*)
{
    if (StyleManager == nullptr || m_penStyle == 0) return;
    const classStyle* style = StyleManager->GetStyle(m_penStyle);
    if (style == nullptr) return;
    // Each of these setters resets the pen style id to 0 if it changes its value, so the id may be
    // gone once they have run.
    SetRGB(style->colour);
    SetLineStyle(style->pattern);
    SetScale(style->scale);
    SetWidth(style->weight);
}

void kxLineFont::SetPenStyle(EntData* entity, unsigned char id)
{
    // Ids above the style count are refused and leave the pen untouched. Id 0 is accepted: it
    // drops the style while colour, pattern, scale and width stay as they are.
    if (StyleManager == nullptr || id > StyleManager->Qty()) return;
    m_penStyle = id;
    ApplyPenStyle(entity);
    // Set a second time because the setters called by ApplyPenStyle clear the id whenever the
    // style alters the pen. The first assignment is needed too, as ApplyPenStyle looks the style
    // up by it.
    m_penStyle = id;
}

short kxLineFont::Write(FileStream file, char kind, short level) const
{
    if (file == nullptr) return 0;
    FILEIO_WriteFields(file, kind, [&](auto& out) { PutFields(out, level); });
    return 1;
}

short kxLineFont::Read(FileStream file, char kind, short form)
{
    if (file == nullptr) return 0;
    FILEIO_Reader in(file, kind);
    in.Start();
    // Only forms above 5 carry a short, which is skipped, and the pen style id. For earlier forms
    // the id keeps the value it had before the read.
    if (form > 5) {
        in.Short();
        m_penStyle = static_cast<unsigned char>(in.Char());
    }
    // The fields are assigned directly, not through the setters, which would clear the style id
    // just read. The arrow sizes therefore bypass the setters' lower limit.
    m_linePattern = static_cast<unsigned char>(in.Char());
    m_arrowStart = static_cast<unsigned char>(in.Char());
    m_arrowEnd = static_cast<unsigned char>(in.Char());
    readColour(m_colour, in);
    m_patternScale = in.Float();
    m_lineWidth = in.Float();
    m_arrowLength = in.Float();
    m_arrowWidth = in.Float();
    in.End();
    return 1;
}

// SurfAnalData.

void SurfAnalData::init()
{
    for (int i = 0; i < 3; ++i) {
        switches[i] = false;
        // The pointers are overwritten without being freed, so an object that already owns blocks
        // needs cleanUp first.
        arrays[i] = nullptr;
        values[i] = 100.0;
    }
    arrayValue = 0;
}

void SurfAnalData::cleanUp()
{
    for (void*& block : arrays) {
        SafeFree(static_cast<long*>(block));
        // SafeFree is given a cast copy of the pointer, so the slot must be cleared here;
        // otherwise a second cleanUp would pass on a block already freed. Switches and values are
        // left alone.
        block = nullptr;
    }
    arrayValue = 0;
}

void SurfAnalData::Copy(const SurfAnalData& other)
{
    // Without this test, copying an object onto itself would free its own blocks.
    if (&other == this) return;
    cleanUp();
    arrayValue = other.arrayValue;
    for (int i = 0; i < 3; ++i) {
        values[i] = other.values[i];
        switches[i] = other.switches[i];
    }
}

SurfAnalData& SurfAnalData::operator=(const SurfAnalData& other)
{
    Copy(other);
    return *this;
}

// Stored third, first, second: the order the analysis display reads them.
short SurfAnalData::WriteSurfAnalData(FileStream file, char kind) const
{
    if (file == nullptr || kind == 0) return 0;
    FILEIO_write_short(file, kind, 1);
    for (int i : {2, 0, 1}) FILEIO_write_bool(file, kind, switches[i]);
    for (int i : {2, 0, 1}) FILEIO_write_double(file, kind, values[i]);
    return 1;
}

short SurfAnalData::ReadSurfAnalData(FileStream file, char kind)
{
    if (file == nullptr || kind == 0) return 0;
    // The leading short is read only to move past it; its value is not checked.
    FILEIO_read_short(file, kind);
    for (int i : {2, 0, 1}) switches[i] = FILEIO_read_bool(file, kind);
    for (int i : {2, 0, 1}) values[i] = FILEIO_read_double(file, kind);
    return 1;
}

// Returns 0 when the analysis display leaves no need to paint the object itself, and 1 otherwise,
// including when analysis is off or all three switches are off.
short SurfAnalData::needToPaintSourceObject() const
{
    const EntHooks& hooks = ENT_Hooks();
    if (hooks.analysisOn == nullptr || !hooks.analysisOn()) return 1;
    double in[3];
    // The values are percentages, passed on as fractions in the order third, first, second. If
    // only the first or second switch is on, the leading entry is 0.
    if (switches[2]) in[0] = values[2] / 100.0;
    else if (switches[0] || switches[1]) in[0] = 0.0;
    else return 1;
    in[1] = switches[0] ? values[0] / 100.0 : 0.0;
    in[2] = switches[1] ? values[1] / 100.0 : 0.0;
    // Starts as a copy of the input, so without a calcValues hook the fractions themselves are
    // tested: a value of 100 gives 1.0 and returns 0, while 50 gives 0.5 and returns 1.
    double out[3] = {in[0], in[1], in[2]};
    if (hooks.calcValues != nullptr) hooks.calcValues(in, out, 3);
    for (double v : out)
        if (v > 0.99) return 0;
    return 1;
}

// Pens and drawing views.

void ENTU_CopyLayerFonts(const EntData* from, EntData* to)
{
    if (from == nullptr || to == nullptr) return;
    const EntType fromType = from->m_flags.type;
    const EntType toType = to->m_flags.type;
    if ((fromType == ENT_FREEFORM_SURFACE && toType == ENT_FREEFORM_SURFACE) ||
        (fromType == ENT_SOLID && toType == ENT_SOLID)) {
        if (ENT_Hooks().copyClassDisplay != nullptr) ENT_Hooks().copyClassDisplay(from, to, from == to);
    }
    // Subtype 3 is only ever passed on: a target line that already has it keeps it when the source
    // does not.
    if (fromType == ENT_LINE && toType == ENT_LINE && from->m_flags.subType == 3) to->m_flags.subType = 3;
    to->m_transparent = from->m_transparent;
    to->m_flags.resolution = from->m_flags.resolution;
    to->m_flags.shown = from->m_flags.shown;
    // The same layer again is no change of standing to report: a solid's
    // display curves take its layer each time they are made.
    if (to->m_flags.layerId != from->m_flags.layerId) to->SetLayerId(from->m_flags.layerId);
    to->m_flags.displayFlags = from->m_flags.displayFlags;
    // A point keeps its own point style in the start arrowhead kind.
    const unsigned char pointStyle = to->m_flags.pen.GetArrowStart();
    to->m_flags.pen = from->m_flags.pen;
    if (toType == ENT_POINT) {
        to->m_flags.pen.SetArrowStartByte(
            static_cast<unsigned char>((from->m_flags.pen.ArrowStartByte() & PEN_ArrowShown) | pointStyle));
    }
}

short ENTU_UsesLineFonts(EntData* entity)
{
    if (entity == nullptr) return 0;
    return (entity->ClassType() == 1 || entity->m_flags.type == ENT_POLYGON) ? 1 : 0;
}

short ENTU_UsesIgnoreScale(EntData* entity)
{
    if (entity == nullptr) return 0;
    if (ENTU_UsesLineFonts(entity)) return 1;
    // Type 6 counts among the annotation types though no class uses it.
    switch (static_cast<int>(entity->m_flags.type)) {
    case ENT_TEXT:
    case 6:
    case ENT_DRAWING_VIEW:
    case ENT_DIMENSION:
    case ENT_HATCH:
        return 1;
    default:
        return 0;
    }
}

// Without a view the active one is used; with no active view either, or no scale hook, the scale
// is 1.0.
double ENTU_CalcBaseScale(AuxViewClass* view)
{
    if (view == nullptr) view = ENT_State().activeAuxView;
    if (view == nullptr || ENT_Hooks().drawingViewScale == nullptr) return 1.0;
    return ENT_Hooks().drawingViewScale(view);
}

// The owning view id only decides whether a scale applies at all. The scale itself comes from
// `view`, or from the active view when that is null.
double ENTU_GetBaseScale(const EntData* entity, AuxViewClass* view)
{
    if (entity == nullptr || entity->m_flags.owningViewId == 0 ||
        entity->m_flags.ChkBitFlag(FLAG_IgnoreViewScale, 1))
        return 1.0;
    return ENTU_CalcBaseScale(view);
}

// Returns 1 only when the ratio differs from 1, so callers can skip needless work: a = 2 and b = 4
// give ratio 2 and return 1, while equal scales return 0. If `a` is tiny, `ratio` is left unset.
short ENTU_CalcScaleRatio(double& ratio, double a, double b)
{
    if (a <= kTiny) return 0;
    ratio = b > kTiny ? b / a : a;
    return std::fabs(ratio - 1.0) > 1e-8 ? 1 : 0;
}

// Rescales the entities owned by one view after its scale goes from `a` to `b`, leaving out those
// flagged to ignore the view scale. The result counts the entities that reported a change; only
// these are regenerated.
long ENTU_ApplyInverseScale(long viewId, double a, double b)
{
    if (thelist == nullptr) return 0;
    double ratio = 1.0;
    if (!ENTU_CalcScaleRatio(ratio, a, b)) return 0;
    long count = 0;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || !entity->CheckFlags()) continue;
        if (entity->m_flags.owningViewId != viewId || entity->m_flags.ChkBitFlag(FLAG_IgnoreViewScale, 1)) continue;
        if (entity->ApplyInverseScale(ratio, 0.0) != 0) {
            entity->Regen();
            ++count;
        }
    }
    return count;
}
