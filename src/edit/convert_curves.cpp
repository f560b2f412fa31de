// The conversions of curves, texts, polygons, dimensions and symbols.
#include "edit/convert_curves.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "annotation/symbol.h"
#include "annotation/text.h"
#include "annotation/text_segments.h"
#include "base/math/geometry_utils.h"
#include "base/safe_memory.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "document/undo.h"
#include "edit/convert_solids.h"
#include "entities/core/entity_list.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/bspline.h"
#include "entities/curves/curve_fit.h"
#include "entities/curves/display_lines.h"
#include "entities/curves/kernel_curve.h"
#include "entities/curves/line.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"
#include "kernel/kernel.h"

namespace {

// Line sub-kinds: separate pieces, and the many-point line made here.
constexpr unsigned char kLinePieces = 2, kManyPointLine = 8;
// Polygons made from text outlines.
constexpr unsigned char kTextOutlinePolygon = 5;
// Undo flags of an added entity: a replacement that took its source's
// links, and an entity made from another's explosion.
constexpr UndoFlagType kAddedReplacement = 19, kAddedExplosion = 18;
constexpr UndoFlagType kFlagSelected = 6, kFlagDeleted = 1;
constexpr short kStickFont = 32000;
// The contours of a character that are used.
constexpr short kMaxContours = 12;

bool isCurveOrPolygon(EntType t)
{
    switch (static_cast<int32_t>(t)) {
    case 1: case ENT_POLYGON: case ENT_CIRCLE: case ENT_CONIC: case ENT_SPLINE: case ENT_ELLIPSE:
    case ENT_KERNEL_CURVE: case ENT_BSPLINE:
        return true;
    default: return false;
    }
}

// The display points of a curve, made when it has none.
std::vector<Pt3D> displayPoints(EntData* e) { return CONVERT_OutlinePoints(e); }

std::vector<Pt3D> definitionPoints(const EntData* e)
{
    std::vector<Pt3D> out;
    for (long i = 0; i < e->GetNumDefPts(); ++i) out.push_back(e->GetPts(i));
    return out;
}

// A line through the points, regenerated; null without memory.
LineClass* lineThrough(const Pt3D* points, long n)
{
    auto* line = new (std::nothrow) LineClass(const_cast<Pt3D*>(points), n);
    if (line != nullptr) line->Regen();
    return line;
}

// Line pieces between the points pairs (a, b) given by `pairs`, taken in as
// results of the source; the number made.
long takePieces(EntData* source, const std::vector<Pt3D>& pts, bool separate)
{
    long made = 0;
    const size_t step = separate ? 2 : 1;
    for (size_t i = 0; i + 1 < pts.size(); i += step) {
        Pt3D ends[2] = {pts[i], pts[i + 1]};
        LineClass* line = lineThrough(ends, 2);
        if (line == nullptr) break;
        CONVERT_TakeResult(source, line, CONVERT_Standard);
        ++made;
    }
    return made;
}

// The source leaves the document: its selection and its deletion recorded,
// so that undo gives it back as it was.
void retire(EntData* source)
{
    source->DrawAllWindows(0);
    if (source->m_flags.selected != 0) source->Undo(UNDO_FLAG, kFlagSelected);
    source->Undo(UNDO_FLAG, kFlagDeleted);
}

// The result replaces the source: the source deleted, its links moved to
// the result; all of it undone by undo. Or, when the source stays, the
// result recorded as added.
void replaceOrAdd(EntData* source, EntData* result, short deleteSources)
{
    if (deleteSources != 0) {
        retire(source);
        if (thelist != nullptr) thelist->Insert(result);
        result->Undo(UNDO_REMOVE, kAddedReplacement);
        if (undo != nullptr) undo->SaveReplaceLinks(source, result);
        LINK_ReplaceLinks(source, result);
    } else {
        if (thelist != nullptr) thelist->Insert(result);
        result->Undo(UNDO_REMOVE, 0);
    }
}

// Many-point line: the curve's exact ends, and every display point between
// projected onto the curve; a line entity without display points gives its
// definition points.
std::vector<Pt3D> manyPointLine(EntData* source)
{
    std::vector<Pt3D> pts;
    auto* curve = dynamic_cast<CurveClass*>(source);
    const std::vector<Pt3D> shown = displayPoints(source);
    if (!shown.empty() && curve != nullptr) {
        pts.reserve(shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            Pt3D p = shown[i], tangent;
            if (i == 0 || (i + 1 == shown.size() && shown.size() > 1)) {
                curve->CalcOnePoint(0, i == 0 ? 0.0 : 1.0, &p, &tangent);
            } else {
                Pt3D foot = p;
                double t = 0;
                if (curve->ProjectPoint(0, p, &foot, &tangent, &t) != 0) p = foot;
            }
            pts.push_back(p);
        }
    } else if (source->m_flags.type == ENT_LINE) {
        pts = definitionPoints(source);
    }
    return pts;
}

// The copy of a text that a conversion works on: the stick font for a
// font without outlines, in its own plane for a text kept horizontal on
// screen.
std::unique_ptr<TextClass> workingCopy(TextClass* text)
{
    Matrix4 identity;
    std::unique_ptr<TextClass> copy(static_cast<TextClass*>(text->Copy(identity)));
    if (copy == nullptr) return nullptr;
    if (copy->IsTrueType() == 0) copy->SetTextType(kStickFont);
    if (copy->GetKind() == TEXT_KindScreen) copy->SetKind(TEXT_KindPlane);
    copy->FreeContours();
    copy->CalcDisplayPts(0, 0);
    return copy;
}

// A text outline result: the text's layer or the work layer, the pens it
// was made with, selected and drawn; into the list when given, else the
// document, recorded as added.
void takeOutline(const TextClass* text, EntData* e, short toWorkLayer, qozList* out, bool select)
{
    e->SetLayerId(text->m_flags.layerId);
    if (toWorkLayer != 0) CONVERT_ToWorkLayer(e);
    if (select) e->m_flags.SetSelected(1);
    if (out != nullptr) {
        out->Add(e);
        return;
    }
    if (thelist != nullptr) thelist->Insert(e);
    e->Undo(UNDO_REMOVE, 0);
    e->DrawAllWindows(1);
}

void noArrows(EntData* e)
{
    e->m_flags.pen.ShowArrowStart(0);
    e->m_flags.pen.ShowArrowEnd(0);
}

// One text's outline curves and a group per character, taken in as results.
bool textCurves(TextClass* text)
{
    std::unique_ptr<TextClass> copy = workingCopy(text);
    if (copy == nullptr) return false;
    qozList curves, groups;
    TEXT_ToCurveList(copy.get(), &curves, &groups);
    for (long i = 0; i < curves.Count(); ++i)
        CONVERT_TakeResult(text, static_cast<EntData*>(curves.Data(i)), CONVERT_Standard);
    for (long i = 0; i < groups.Count(); ++i)
        CONVERT_TakeResult(text, static_cast<EntData*>(groups.Data(i)), CONVERT_Standard);
    return groups.Count() > 0;
}

struct MemberCopies {
    SymbolClass* instance;
    long made = 0;
};

short copyMember(EntData* member, void* data)
{
    auto* job = static_cast<MemberCopies*>(data);
    if (member == nullptr || member->m_flags.deleted != 0) return 1;
    EntData* copy = member->Copy(job->instance->Info().transform);
    if (copy == nullptr) return 1;
    const double factor = job->instance->Scale();
    if (factor != 1.0) {
        if (copy->m_flags.type == ENT_TEXT && member->m_flags.type == ENT_TEXT) {
            // From the member's height: a copy under a transform that calls
            // itself a scaling (as one read from a file may) has been
            // scaled by the copy already.
            auto* t = static_cast<TextClass*>(copy);
            t->SetHeight(static_cast<TextClass*>(member)->GetHeight(nullptr, 1) * factor, 1);
            t->Regen();
        } else if (copy->m_flags.type == ENT_DIMENSION) {
            static_cast<DimenClass*>(copy)->ScaleValues(factor, 1, 1);
            copy->Regen();
        }
    }
    copy->SetOwnerKind(0);
    CONVERT_ToWorkLayer(copy);
    CONVERT_TakeResult(job->instance, copy, CONVERT_Draw);
    ++job->made;
    return 1;
}

} // namespace

namespace convert {

long _toLines(const ConvertSources& sources, short deleteSources, short mode)
{
    return CONVERT_Each(sources, deleteSources, [mode](EntData* source) {
        const EntType type = source->m_flags.type;
        long made = 0;
        if (mode == 2) {
            const std::vector<Pt3D> pts = manyPointLine(source);
            LineClass* line = pts.empty() ? nullptr : lineThrough(pts.data(), static_cast<long>(pts.size()));
            if (line != nullptr) {
                line->m_flags.SetSubType(kManyPointLine);
                line->Regen();
                // The work-layer option does not apply to the one line.
                CONVERT_TakeResult(source, line, CONVERT_LayerPens | CONVERT_Select | CONVERT_Draw);
                made = 1;
            }
        } else if (isCurveOrPolygon(type)) {
            made = takePieces(source, displayPoints(source), false);
        } else if (type == ENT_LINE) {
            const std::vector<Pt3D> pts = definitionPoints(source);
            const bool separate = source->m_flags.subType == kLinePieces;
            // A plain two-point line is a line already.
            if (separate || pts.size() >= 3) made = takePieces(source, pts, separate);
        } else if (type == ENT_TEXT) {
            text_convert(static_cast<TextClass*>(source), 1, nullptr, fUseConstLayer, &made);
        }
        // Converted only when something was made from it.
        return made > 0;
    });
}

long _toSplines(const ConvertSources& sources, short deleteSources, short mode)
{
    // The result replaces its source itself: no disposal.
    return CONVERT_Each(
        sources, deleteSources,
        [mode, deleteSources](EntData* source) {
            CurveClass* result = nullptr;
            if (source->m_flags.type == ENT_LINE) {
                if (SURFU_ElevateCurve(static_cast<CurveClass*>(source), &result) != 1) result = nullptr;
            } else if (isCurveOrPolygon(source->m_flags.type)) {
                if (auto* curve = dynamic_cast<CurveClass*>(source)) result = MakeSpline(curve, mode);
            }
            if (result == nullptr) return false;
            ENTU_CopyLayerFonts(source, result);
            if (fUseConstLayer != 0) CONVERT_ToWorkLayer(result);
            replaceOrAdd(source, result, deleteSources);
            if (deleteSources != 0) result->m_flags.SetSelected(1);
            result->DrawAllWindows(1);
            return true;
        },
        false);
}

long _toBezierSpline(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(
        sources, deleteSources,
        [deleteSources](EntData* source) {
            auto* curve = dynamic_cast<CurveClass*>(source);
            if (curve == nullptr || source->ClassType() != 1) return false;
            Pt3D *pts = nullptr, *slopes = nullptr;
            long n = 0;
            if (BEZU_CurveToBezierPts(curve, &pts, &slopes, &n) == 0) {
                std::unique_ptr<CurveClass> spline(MakeSpline(curve, 1));
                if (spline == nullptr || BEZU_CurveToBezierPts(spline.get(), &pts, &slopes, &n) == 0) return false;
            }
            // Every point the shape needs, however many: a cut-off list would
            // give another curve.
            BSplClass* bezier = BEZU_MakeBezierSpline(pts, slopes, n);
            SafeFree(reinterpret_cast<long*>(pts));
            SafeFree(reinterpret_cast<long*>(slopes));
            if (bezier == nullptr) return false;
            ENTU_CopyLayerFonts(source, bezier);
            if (fUseConstLayer != 0) CONVERT_ToWorkLayer(bezier);
            bezier->m_flags.SetSelected(1);
            // Recorded once: as the source's replacement, or as a plain addition.
            replaceOrAdd(source, bezier, deleteSources);
            bezier->DrawAllWindows(1);
            return true;
        },
        false);
}

long _toPolygons(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        long made = 0;
        return source->m_flags.type == ENT_TEXT &&
               text_convert(static_cast<TextClass*>(source), 0, nullptr, fUseConstLayer, &made) && made > 0;
    });
}

long _toCurves(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        if (source->m_flags.type == ENT_TEXT) return textCurves(static_cast<TextClass*>(source));
        if (source->m_flags.type == ENT_SOLID || source->m_flags.type == ENT_FREEFORM_SURFACE)
            return bodyToCurves(source);
        return false;
    });
}

long _dimToEntities(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        if (source->m_flags.type != ENT_DIMENSION) return false;
        qozList pieces;
        static_cast<DimenClass*>(source)->Explode(pieces);
        for (long i = 0; i < pieces.Count(); ++i) {
            auto* e = static_cast<EntData*>(pieces.Data(i));
            if (e == nullptr) continue;
            e->SetOwnerKind(0);
            e->Regen();
            // The pieces keep the layers and pens the explosion gave them.
            CONVERT_TakeResult(source, e, CONVERT_Select | CONVERT_Draw, kAddedExplosion);
        }
        return pieces.Count() > 0;
    });
}

long _toEntities(const ConvertSources& sources, short deleteSources, short)
{
    return CONVERT_Each(sources, deleteSources, [](EntData* source) {
        SymbolClass* instance = SYMBOL_Cast(source);
        SymbolClass* definition = nullptr;
        if (instance == nullptr || SYMBOL_GetParentFromInstance(instance, &definition) == 0 || definition == nullptr)
            return false;
        MemberCopies job{instance};
        LINK_ForEachChild(definition, LINK_SYMBOL, copyMember, &job);
        return job.made > 0;
    });
}

} // namespace convert

CurveClass* MakeSpline(CurveClass* curve, short mode)
{
    if (curve == nullptr) return nullptr;
    if (mode == 1) return SPLINE_FromCurve(curve);
    NURBCurveClass nurbs;
    if (GEI_GetBSplineInfo(curve, &nurbs, 1) == 0) return nullptr;
    auto* result = new (std::nothrow) ACurveClass(&nurbs);
    if (result == nullptr) return nullptr;
    if (result->Regen() == 0) {
        delete result;
        return nullptr;
    }
    return result;
}

bool text_convert(TextClass* text, short mode, qozList* out, short toWorkLayer, long* made)
{
    if (made != nullptr) *made = 0;
    if (text == nullptr) return true;
    std::unique_ptr<TextClass> copy = workingCopy(text);
    if (copy == nullptr) return false;
    const bool stick = copy->IsStick();
    // One outline entry per character of the text.
    const long length = copy->Info().contourCount;
    long count = 0;
    for (long c = 0; c < length; ++c) {
        short contours = 0;
        long sizes[kMaxContours] = {};
        TEXT_ToOutLine(copy.get(), c, &contours, sizes);
        long available = 0;
        const Pt3D* gathered = TEXT_OutlinePoints(&available);
        long at = 0;
        for (short k = 0; k < std::min(contours, kMaxContours); ++k) {
            const long n = sizes[k];
            if (n < 0 || gathered == nullptr || at + n > available) break;
            const Pt3D* first = gathered + at;
            at += n;
            if (n <= 1) continue;
            std::vector<Pt3D> pts;
            try {
                pts.assign(first, first + n);
            } catch (const std::bad_alloc&) {
                if (made != nullptr) *made = count;
                return false;
            }
            long k2 = static_cast<long>(pts.size());
            if (!stick && GEOMU_RemoveDuplicates(pts.data(), k2, &k2) == 0) k2 = 0;
            if (k2 <= 0) continue;
            pts.resize(static_cast<size_t>(k2));
            if (mode == 0) {
                PolyClass* polygon = POLY_CreateArb(pts.data(), k2, 0);
                if (polygon == nullptr) continue;
                polygon->m_flags.SetSubType(kTextOutlinePolygon);
                takeOutline(text, polygon, toWorkLayer, nullptr, false);
                ++count;
            } else if (stick) {
                for (long i = 0; i + 1 < k2; ++i) {
                    LineClass* line = lineThrough(&pts[static_cast<size_t>(i)], 2);
                    if (line == nullptr) continue;
                    noArrows(line);
                    takeOutline(text, line, toWorkLayer, out, true);
                    ++count;
                }
            } else {
                LineClass* line = lineThrough(pts.data(), k2);
                if (line == nullptr) continue;
                noArrows(line);
                takeOutline(text, line, toWorkLayer, out, true);
                ++count;
            }
        }
    }
    if (made != nullptr) *made = count;
    return true;
}

short CONVERT_TextExplode(EntData* text, qozList* out, short mode)
{
    if (text == nullptr || text->m_flags.type != ENT_TEXT) return 0;
    return text_convert(static_cast<TextClass*>(text), mode, out, 0) ? 1 : 0;
}
