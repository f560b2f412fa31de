// The PDF page writer: the call order of a document, the page transform,
// and each kind of entity a drawing page holds, drawn as PDF operators.
#include "exchange/pdf_writer.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "annotation/hatch.h"
#include "annotation/picture.h"
#include "annotation/text.h"
#include "annotation/text_style.h"
#include "base/private_files.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/fileio.h"
#include "base/qoz_list.h"
#include "dimensions/dimension.h"
#include "display/arrowheads.h"
#include "display/view.h"
#include "drawing/auxview.h"
#include "drawing/auxview_regen.h"
#include "entities/core/entity.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/line_patterns.h"
#include "entities/core/links.h"
#include "entities/core/pen.h"
#include "entities/curves/circle.h"
#include "entities/curves/curve_conversion.h"
#include "entities/curves/polygon.h"
#include "entities/curves/spline.h"
#include "exchange/pdf_file.h"
#include "exchange/pdf_fonts.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "display/display_lights.h"
#include "display/render_options.h"
#include "display/sorted_facets.h"
#include "display/texture_shading.h"
#include "drawing/hidden_lines.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_utilities.h"
#include "entities/surfaces/facet_data.h"
#include "entities/surfaces/free_surface.h"
#include "kernel/kernel.h"
#include "ui/message_box.h"

// Writes a drawing as a PDF document by turning its entities into path, text, image and form
// operators. Calls must come in order: BeginDocument, then attachments, then images, then one or
// more BeginPage and EndPage pairs with DrawEntity calls between them, then EndDocument; flags
// hold that state, and a call out of turn is refused with its reason kept in _refusal. DrawEntity
// picks a routine by entity type, and views, dimensions, groups and meshes are broken into pieces
// that go back through it. Model points reach the page through _ModToView, or by the same page
// formula for shaded view bodies. Images, hidden lines, lit facets and solid forms are remembered
// by entity pointer, so repeated drawing reuses them.
PdfWriterHooks& PDF_WriterHooks()
{
    static PdfWriterHooks hooks;
    return hooks;
}

namespace qozPdf {

namespace {

// Groups hold groups; a group that holds itself is drawn once.
constexpr int kMaxGroupDepth = 64;

// The pieces of a list of entity pointers, which the caller now owns.
std::vector<EntData*> piecesOf(const qozList& list)
{
    // Null links are skipped, so callers may use each pointer without a check. Nothing here
    // deletes an entity: callers that receive freshly made pieces delete them, while callers that
    // walk group members leave them alone.
    std::vector<EntData*> pieces;
    for (long i = 0; i < list.Count(); ++i)
        if (EntData* e = LINK_ListEntity(&list, i)) pieces.push_back(e);
    return pieces;
}

// A text's lines: its break codes split it.
std::vector<std::string> textLines(const char* text)
{
    // Starting with one empty line means the result is never empty, even for a null text. "A\PB"
    // gives "A" and "B", and a text that ends in the break code gets an empty last line.
    std::vector<std::string> lines(1);
    for (const char* p = text; p != nullptr && *p != 0; ++p) {
        if (p[0] == '\\' && p[1] == 'P') {
            lines.emplace_back();
            // Steps over the backslash; the loop's own increment then steps over the P, so neither
            // reaches a line.
            ++p;
            continue;
        }
        lines.back() += *p;
    }
    return lines;
}

// The line pitch of a text's lines, in text heights, as the text draws
// them on screen.
constexpr double kLinePitch = 1.1;

} // namespace

namespace {
// A hook, when set, takes the place of the modal dialog and receives the same three arguments, so
// a run with no user present need not stop on a message.
short alert(const char* text, const char* title)
{
    if (PDF_WriterHooks().alert != nullptr) return PDF_WriterHooks().alert(1, text, title);
    return SYS_AlertDialog(1, text, title);
}
} // namespace

// One arrowhead to draw: the pen with only that end shown, and the two
// points the arrow is built on.
struct ArrowEnd {
    kxLineFont pen;
    // The two points are passed on in the order they have along the line. For the arrow at the end
    // of a line this field holds the last point but one, and ref holds the last.
    Pt3D tip;
    Pt3D ref;
};

// Keeps the pointer and not a copy, so the text must outlive the writer's use of it. The false
// result lets a caller refuse and return in one statement; a call that is accepted sets _refusal
// back to null.
bool PDFWriter::refuse(const char* text)
{
    _refusal = text;
    return false;
}

// A document is open while either flag is set: between pages _canBeginPage is true, and inside a
// page _inPage is. Such a document is handed to _Init; one that was ended, or never begun, needs
// nothing.
PDFWriter::~PDFWriter()
{
    if (_canBeginPage || _inPage) _Init();
}

// A null spec becomes an empty path, which takes the same failure route as a file that cannot be
// created: the user is alerted and false comes back.
bool PDFWriter::BeginDocument(const FileNameSpec* spec)
{
    if (spec == nullptr) return BeginDocument(std::string());
    return BeginDocument(spec->FullName());
}

// Only one document can be open at a time, and that holds across writers too, because the output
// file is part of the shared PDF_State. A file that cannot be created is reported by an alert and
// not by _refusal, which stays null, so a caller can tell the two failures apart.
bool PDFWriter::BeginDocument(const std::string& path)
{
    if (_canBeginPage || _inPage || PDF_State().out_file != nullptr) return refuse(kRefusedBeginDocument);
    _refusal = nullptr;
    // The image map and the computed views name objects of one file only.
    _images.clear();
    _hidden.clear();
    _facets.clear();
    // Each record here carries the number of a form inside one file, so a record kept from an
    // earlier document would make a page refer to the wrong object.
    _drawnSolids.clear();
    if (path.empty() || begin_document(path.c_str()) != 1) {
        alert("Cannot create file", "Error creating PDF file");
        return false;
    }
    _canAttach = _canLoadImages = _canBeginPage = true;
    _outsidePage = true;
    _inPage = false;
    _scale = 1;
    _offsetX = _offsetY = 0;
    return true;
}

// Attachments are accepted only from BeginDocument until the first LoadImage or BeginPage, since
// both clear _canAttach. An empty name is replaced by the last part of the path, an unknown date
// is passed as empty text, and a negative size is passed as 0.
bool PDFWriter::AttachFile(const std::string& path, const std::string& description, const std::string& name)
{
    if (!_canAttach) return refuse(kRefusedAttachFile);
    _refusal = nullptr;
    std::string shown = name;
    if (shown.empty()) {
        // The separators are tried in turn, the next one only when the one before is absent:
        // "C:\work\part.txt" is cut at its last backslash and gives "part.txt", while "C:part.txt"
        // gets as far as the colon and gives the same. A path with no separator is shown whole.
        size_t cut = path.find_last_of('\\');
        if (cut == std::string::npos) cut = path.find_last_of('/');
        if (cut == std::string::npos) cut = path.find_last_of(':');
        shown = cut == std::string::npos ? path : path.substr(cut + 1);
    }
    std::string date;
    if (SYS_FileModificationDate(path.c_str(), date) != 1) date.clear();
    const long size = FILEIO_GetFileSize(path.c_str());
    const std::string sizeText = std::to_string(size > 0 ? size : 0);
    if (attach_file(path.c_str(), description.c_str(), shown.c_str(), date.c_str(), sizeText.c_str()) != 0) {
        alert(("Can't load file: '" + path + "'").c_str(), "Can't load file");
        return false;
    }
    return true;
}

void PDFWriter::UpdateOffsets()
{
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    UpdateOffsets(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1));
}

// Sets the shift that puts the lower left corner of the extents at page position 0, in points at
// 72 to the inch. A minimum of (2, 1) gives an origin of (-144, -72), so a model point at x = 2
// maps to 72 * 2 - 144 = 0 before scale and offset. Beginning a document or page leaves the origin
// as it is, so it holds until the next call.
void PDFWriter::UpdateOffsets(const Pt3D& min, const Pt3D& max)
{
    double x0 = min.x, y0 = min.y;
    // Extents with the minimum above the maximum stand for no area, and then both axes fall back
    // to 0. The finite test is separate because a comparison with NaN is false and would let it
    // through.
    if (!std::isfinite(x0) || !std::isfinite(y0) || x0 > max.x || y0 > max.y) x0 = y0 = 0;
    _originX = static_cast<float>(-72.0 * x0);
    _originY = static_cast<float>(-72.0 * y0);
}

// Returns -2 when called out of turn, -1 when the file could not be loaded, and otherwise the
// image's object number. The entity, when given, is the key by which _draw_picture later finds the
// image.
int PDFWriter::LoadImage(const std::string& path, int width, int height, EntData* entity)
{
    if (!_canLoadImages) {
        _refusal = kRefusedLoadImage;
        return -2;
    }
    _refusal = nullptr;
    // Cleared before the load is tried, so even a failed image ends the time for attachments.
    _canAttach = false;
    const int number = load_image(path.c_str(), width, height);
    if (number < 0) return -1;
    // An entity keeps its first image.
    if (entity != nullptr) _images.emplace(entity, PdfImageData {number, width, height});
    return number;
}

// The key may differ from the picture: a picture that came out of a drawing view is a temporary
// piece, so its image is filed under the view, which is still there when the page is drawn.
bool PDFWriter::_LoadPictClass(PictClass* picture, EntData* key)
{
    // An entity met twice (a group member listed on its own too) keeps the
    // image it has: the file holds each image once.
    if (_images.count(key) != 0) return true;
    // A file of our own for the picture's JPEG, made exclusively in the
    // private temporary folder and removed once it has been copied in.
    PrivateTempFile file("pdf-image-", ".jpg");
    // The handle is closed before the picture is saved, because SaveToFile and LoadImage each work
    // on the file through its path.
    if (!file.made() || !file.close()) return false;
    return picture->SaveToFile(file.path()) != 0 && LoadImage(file.path(), picture->width, picture->height, key) > 0;
}

// The view is exploded here just to reach its pictures, and the pieces are deleted again.
// _draw_auxview explodes it anew and looks the image up by the view, so the key must stay the view
// itself. When a view yields several pictures, the first one loaded is kept.
void PDFWriter::_LoadAuxViewImages(EntData* view)
{
    qozList list;
    static_cast<AuxViewClass*>(view)->ExplodeView(&list, 0);
    for (EntData* piece : piecesOf(list)) {
        if (piece->m_flags.type == ENT_PICTURE) _LoadPictClass(static_cast<PictClass*>(piece), view);
        delete piece;
    }
}

// A picture that fails to load does not stop the walk; it is left without an entry in _images, and
// _draw_picture then reports -1 for it.
void PDFWriter::loadFromEntity(EntData* entity, int depth)
{
    if (entity == nullptr || entity->m_flags.deleted != 0) return;
    switch (entity->m_flags.type) {
    case ENT_PICTURE: _LoadPictClass(static_cast<PictClass*>(entity), entity); break;
    case ENT_DRAWING_VIEW: _LoadAuxViewImages(entity); break;
    case ENT_GROUP: {
        // Pictures inside groups are drawn, so they are loaded too; a group
        // that holds itself is walked once.
        if (depth >= kMaxGroupDepth || !_openGroups.insert(entity).second) break;
        qozList members;
        GROUP_Expand(entity, &members, 0, nullptr);
        for (EntData* member : piecesOf(members)) loadFromEntity(member, depth + 1);
        // The set holds just the groups on the current path down. Removing the group on the way
        // out lets it be walked again elsewhere, and leaves the set empty for _draw_group, which
        // uses the same one.
        _openGroups.erase(entity);
        break;
    }
    default: break;
    }
}

// Must be called before the first page, because BeginPage clears _canLoadImages for the rest of
// the document. A null list counts as success, and so does a list in which some pictures could not
// be loaded.
bool PDFWriter::LoadImagesFromList(EntListClass* list)
{
    if (!_canLoadImages) return refuse(kRefusedLoadImage);
    _refusal = nullptr;
    if (list == nullptr) return true;
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next()) loadFromEntity(el->Data(), 0);
    return true;
}

bool PDFWriter::BeginPage(double width, double height, double scale, double offsetX, double offsetY, double,
                          double bottom, double left, double)
{
    if (!_canBeginPage) return refuse(kRefusedBeginPage);
    _refusal = nullptr;
    begin_page(width, height);
    translate_xy(left, bottom);
    // The margin shift is made by a PDF operator and is not part of _ModToView. The margins are
    // kept so that sameDrawing can tell apart two pages on which mapped points are equal but
    // margins differ.
    _pageLeft = left;
    _pageBottom = bottom;
    _scale = scale;
    _offsetX = offsetX;
    _offsetY = offsetY;
    // The first page ends the time for attachments and images for good: EndPage restores
    // _canBeginPage but not these two.
    _canAttach = _canLoadImages = _outsidePage = _canBeginPage = false;
    _inPage = true;
    return true;
}

bool PDFWriter::EndPage()
{
    if (!_inPage) return refuse(kRefusedEndPage);
    _refusal = nullptr;
    end_page();
    _inPage = false;
    _canBeginPage = _outsidePage = true;
    _scale = 1;
    return true;
}

// The checks run from the most specific state to the least: inside a page, no document open, and a
// document without a page. After they pass, the flags are reset whether or not end_document
// succeeded, so the result tells of the write and the writer counts the document as closed either
// way.
bool PDFWriter::EndDocument()
{
    if (_inPage) return refuse(kRefusedEndDocumentInPage);
    if (!_canBeginPage) return refuse(kRefusedEndDocumentIdle);
    if (_canAttach || _canLoadImages || PDF_State().page_count == 0) return refuse(kRefusedEndDocumentNoPage);
    _refusal = nullptr;
    const bool written = end_document() == 0;
    _canAttach = _canLoadImages = _canBeginPage = _inPage = false;
    _outsidePage = true;
    _scale = 1;
    _offsetX = _offsetY = 0;
    return written;
}

// Maps a model point to page points: through the drawing view when there is one, then to 72 points
// an inch, shifted by the origin, scaled, and moved by the offset, which is not scaled itself.
// With x = 3, an origin of -144, scale 0.5 and offset 10, the result is (216 - 144) * 0.5 + 10 =
// 46. The depth gets the view's value but no scaling.
void PDFWriter::_ModToView(double& x, double& y, double& z) const
{
    Pt3D p(x, y, z);
    if (curDrawView != nullptr) curDrawView->ModToView(1, &p);
    x = (72.0 * p.x + _originX) * _scale + _offsetX;
    y = (72.0 * p.y + _originY) * _scale + _offsetY;
    z = p.z;
}

void PDFWriter::mapped(const EntData* entity, long i, double& x, double& y) const
{
    const Pt3D p = entity->GetPts(i);
    double z = p.z;
    x = p.x;
    y = p.y;
    _ModToView(x, y, z);
}

// Ends with save(), so each caller owes one restore() on every way out. That is why the drawing
// routines make their early returns for empty input before calling this.
void PDFWriter::_set_weight_color(const EntData* entity)
{
    const RGB8 c = entity->Color();
    setcolor(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    // Pen widths: positive points, negative minus inches, 0 the thinnest.
    const double w = entity->m_flags.pen.GetWidth();
    // A width of 2 is 2 points, -0.01 is a hundredth of an inch and becomes 0.72 points, and 0
    // becomes 0.002.
    setlinewidth(w == 0 ? 0.002 : (w > 0 ? w : -w * 72.0));
    save();
}

// Gives the circle or arc as cubic Bezier control points in model space: the start point, then
// three points a segment, so a half circle has 2 segments and 7 points. On false the list is empty
// and the caller must use another way. A zero, negative or NaN radius, axes that are null or
// parallel, and a sweep of nothing or more than a full turn are all turned down.
bool PDF_CircleBeziers(const CircleClass& circle, std::vector<Pt3D>& out)
{
    out.clear();
    const CircleClass::CircleStruct& d = circle.Data();
    Pt3D x = d.XAxis, n = d.Normal;
    const double r = d.Radius;
    if (!(r > 0) || !std::isfinite(r) || !x.normalize() || !n.normalize()) return false;
    // The second axis is built from the normal, so positive angles run counterclockwise as seen
    // from the normal's tip.
    Pt3D y = n ^ x;
    if (!y.normalize()) return false;
    const bool full = circle.IsFull();
    double sweep = full ? 360.0 : d.Angle;
    if (!std::isfinite(sweep) || std::fabs(sweep) < 1e-9 || std::fabs(sweep) > 360.0 + 1e-6) return false;
    const double start = full ? 0.0 : d.StartAngle;
    if (!std::isfinite(start)) return false;
    // The arc's ends as the circle gives them: fields that do not lead to
    // them leave the curve to the general path.
    const double a0 = start * M_PI / 180.0, a1 = (start + sweep) * M_PI / 180.0;
    auto at = [&](double a) { return d.Center + x * (r * std::cos(a)) + y * (r * std::sin(a)); };
    if (!full) {
        // The tolerance grows with the radius above 1, since rounding in the computed points grows
        // with it: 1e-7 for a radius of 0.5, 1e-5 for a radius of 100.
        const double tolerance = 1e-7 * std::max(1.0, r);
        if ((at(a0) - circle.StartPt()).length() > tolerance || (at(a1) - circle.EndPt()).length() > tolerance)
            return false;
    }
    // At most a quarter turn a segment: its radial error stays below
    // 2.8e-4 of the radius.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    const double step = (a1 - a0) / segments;
    // The handle length, as a share of the radius, that makes a cubic follow an arc of this step;
    // for a quarter turn it is 4/3 * tan(22.5 degrees), about 0.5523. A negative sweep makes both
    // step and k negative, which turns the handles round for a clockwise arc.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    out.reserve(static_cast<size_t>(3 * segments + 1));
    out.push_back(at(a0));
    for (int i = 0; i < segments; ++i) {
        const double s = a0 + i * step, e = s + step;
        const Pt3D p0 = at(s), p3 = at(e);
        const Pt3D t0 = x * (-std::sin(s)) + y * std::cos(s), t1 = x * (-std::sin(e)) + y * std::cos(e);
        out.push_back(p0 + t0 * (k * r));
        out.push_back(p3 - t1 * (k * r));
        out.push_back(p3);
    }
    return true;
}

// Lays the pen's pattern along one segment, starting the pattern afresh at its beginning.
// params[0] is the number of elements and the rest are their lengths: positive draws, negative
// skips, 0 makes a dot. The last dash may be left unstroked, so the caller must call stroke()
// afterwards.
void _DrawDashedLine(double fromX, double fromY, double toX, double toY, const kxLineFont& pen)
{
    double params[10] = {};
    LFM_GetParams(pen.GetLineStyle(), pen.GetScale() * 50.0, params);
    const int n = static_cast<int>(params[0]);
    // The array has room for the count and nine elements, so a larger count would read past its
    // end. A pattern without elements draws nothing.
    if (n <= 0 || n > 9) return;
    moveto(fromX, fromY);
    const double dx = toX - fromX, dy = toY - fromY;
    const double length = std::hypot(dx, dy);
    const double period = std::fabs(params[1]) + (n > 1 ? std::fabs(params[2]) : 0.0);
    // The walk needs a pattern that moves forward, or s would never reach the length; the limit on
    // repeats keeps a tiny pattern on a long line from flooding the page. A segment of no length
    // has no direction to divide out. In each of these cases no dash is drawn.
    if (!(period > 1e-6) || length / period > 100000 || !(length > 0)) return;
    const double ux = dx / length, uy = dy / length;
    double s = 0;
    // With elements 10 and -5 on a length of 32, dashes run from 0 to 10 and 15 to 25, gaps end at
    // 15 and 30, and the third dash, which would reach 40, is cut at 32.
    for (int k = 0; s < length; k = (k + 1) % n) {
        const double e = params[1 + k];
        const double before = s;
        s += std::fabs(e);
        if (s > length) {
            if (e > 0) lineto(toX, toY);
            return;
        }
        const double x = fromX + ux * s, y = fromY + uy * s;
        if (e > 0) {
            lineto(x, y);
            stroke();
        } else if (e < 0) {
            moveto(x, y);
        } else {
            // A zero element does not advance s, so the dot is a tiny rectangle at the current
            // position; it is put on the page by the next stroke.
            rectangle(fromX + ux * before, fromY + uy * before, 0.0001, 0.0001);
        }
    }
}

// DSP_GetArrowPts works in place: it reads the two points given and writes the arrow's outline
// over them, along with its point count and whether it is filled. A count of 0 means no arrow, and
// the return comes before anything is saved.
void PDFWriter::_DrawArrow(EntData* entity, const ArrowEnd& end)
{
    Pt3D pts[DSP_ArrowPtsCapacity];
    pts[0] = end.tip;
    pts[1] = end.ref;
    long count = 2;
    short filled = 1;
    kxLineFont pen = end.pen;
    DSP_GetArrowPts(count, pts, &pen, filled);
    if (count <= 0) return;
    _set_weight_color(entity);
    // Filled heads are filled in black whatever the entity's colour; the entity's colour still
    // applies to their outline.
    if (filled) setfillcolor(0, 0, 0);
    for (long i = 0; i < count; ++i) {
        double x = pts[i].x, y = pts[i].y, z = pts[i].z;
        _ModToView(x, y, z);
        if (i == 0) moveto(x, y);
        else lineto(x, y);
    }
    if (filled) {
        double x = pts[0].x, y = pts[0].y, z = pts[0].z;
        _ModToView(x, y, z);
        lineto(x, y);
        fillstroke();
    } else {
        stroke();
    }
    restore();
}

// Each head is drawn with a copy of the pen on which the other end is switched off, so the
// entity's own pen is not changed. A line of two points uses the same two for both ends.
void PDFWriter::_DrawArrowHeads(EntData* entity)
{
    const kxLineFont& pen = entity->m_flags.pen;
    const long n = entity->GetNumDefPts();
    if (n < 2) return;
    // Each end gets its own arrowhead: the start's on the first two points,
    // the end's on the last two.
    if (pen.QryShowArrowStart()) {
        ArrowEnd start {pen, entity->GetPts(0), entity->GetPts(1)};
        start.pen.ShowArrowEnd(0);
        _DrawArrow(entity, start);
    }
    if (pen.QryShowArrowEnd()) {
        ArrowEnd last {pen, entity->GetPts(n - 2), entity->GetPts(n - 1)};
        last.pen.ShowArrowStart(0);
        _DrawArrow(entity, last);
    }
}

// Subtypes 1 and 8 are chains in which each point joins the next; subtype 2 is separate pairs, so
// points 0 1 2 3 give the segments 0-1 and 2-3, and an odd last point is left out. Other subtypes
// draw nothing.
void PDFWriter::_draw_line(EntData* entity)
{
    const unsigned char kind = entity->m_flags.subType;
    const long n = entity->GetNumDefPts();
    const kxLineFont& pen = entity->m_flags.pen;
    const bool dashed = pen.GetLineStyle() != 0;
    if (kind == 1 || kind == 8) {
        _set_weight_color(entity);
        // The heads come before the chain's path is begun, because each one saves, strokes and
        // restores on its own, and PDF does not allow that in the middle of a path.
        _DrawArrowHeads(entity);
        double px = 0, py = 0;
        for (long i = 0; i < n; ++i) {
            double x, y;
            mapped(entity, i, x, y);
            if (dashed) {
                if (i > 0) _DrawDashedLine(px, py, x, y, pen);
            } else if (i == 0) {
                moveto(x, y);
            } else {
                lineto(x, y);
            }
            px = x;
            py = y;
        }
        stroke();
        restore();
    } else if (kind == 2) {
        // Separate segments, in the line's own pen.
        _set_weight_color(entity);
        for (long i = 0; i + 1 < n; i += 2) {
            double x0, y0, x1, y1;
            mapped(entity, i, x0, y0);
            mapped(entity, i + 1, x1, y1);
            if (dashed) {
                _DrawDashedLine(x0, y0, x1, y1, pen);
            } else {
                moveto(x0, y0);
                lineto(x1, y1);
            }
            stroke();
        }
        restore();
    }
}

// Draws a circle or arc from its exact data and returns true, or returns false with nothing
// written so that _draw_curve can take the general way. Perspective is left out because it does
// not map control points onto control points.
bool PDFWriter::circleArcs(EntData* entity)
{
    auto* circle = dynamic_cast<CircleClass*>(entity);
    if (circle == nullptr || (curDrawView != nullptr && curDrawView->Perspective())) return false;
    std::vector<Pt3D> controls;
    if (!PDF_CircleBeziers(*circle, controls)) return false;
    // A view without perspective maps the model to the page affinely, and
    // an affine map carries a Bezier curve's control points onto the image
    // curve's.
    for (size_t i = 0; i < controls.size(); ++i) {
        double x = controls[i].x, y = controls[i].y, z = controls[i].z;
        _ModToView(x, y, z);
        controls[i] = Pt3D(x, y, 0);
    }
    moveto(controls[0].x, controls[0].y);
    for (size_t i = 1; i + 2 < controls.size(); i += 3)
        curveto(controls[i].x, controls[i].y, controls[i + 1].x, controls[i + 1].y, controls[i + 2].x,
                controls[i + 2].y);
    stroke();
    return true;
}

namespace {

// A dashed pen's dashes and gaps on the page, as its lines are drawn
// (_DrawDashedLine); 5 on and 5 off for a pattern that gives none.
void setPenDash(const kxLineFont& pen)
{
    double params[10] = {};
    LFM_GetParams(pen.GetLineStyle(), pen.GetScale() * 50.0, params);
    const int n = static_cast<int>(params[0]);
    std::vector<double> lengths;
    bool any = false;
    for (int i = 1; n > 0 && n <= 9 && i <= n; ++i) {
        lengths.push_back(std::fabs(params[i]));
        any = any || lengths.back() > 1e-6;
    }
    // PDF reads the list as on and off in turn, so an odd list is written twice to make the pairs
    // explicit: 6 3 1 becomes 6 3 1 6 3 1.
    if (lengths.size() % 2 == 1) lengths.insert(lengths.end(), lengths.begin(), lengths.end());
    // A dash list of nothing but zeros is not valid in PDF, so it gets the fallback, as does an
    // empty list.
    if (any) setdash(lengths);
    else setdash(5, 5);
}

} // namespace

// Circles and arcs are tried first from their exact data; other curves are projected into a Bezier
// spline that is owned here and freed on return. A curve that gives no spline leaves just its
// arrowheads on the page. Both ways out reset the dash and restore.
void PDFWriter::_draw_curve(EntData* entity)
{
    _set_weight_color(entity);
    const bool dashed = entity->m_flags.pen.GetLineStyle() != 0;
    if (dashed) setPenDash(entity->m_flags.pen);
    _DrawArrowHeads(entity);
    if (circleArcs(entity)) {
        if (dashed) resetdash();
        restore();
        return;
    }
    std::unique_ptr<CurveClass> projected(CURVE_ProjectIntoBezier(static_cast<CurveClass*>(entity), 0));
    auto* spline = dynamic_cast<SplineClass*>(projected.get());
    if (spline != nullptr) {
        const long k = spline->ThroughCount();
        // k through points make k - 1 segments. Only the first needs a moveto, since each later
        // one begins where the one before it ended.
        for (long i = 0; i + 1 < k; ++i) {
            Pt3D b[4];
            spline->SegmentControls(i, b);
            double x[4], y[4];
            for (int j = 0; j < 4; ++j) {
                double z = b[j].z;
                x[j] = b[j].x;
                y[j] = b[j].y;
                _ModToView(x[j], y[j], z);
            }
            if (i == 0) moveto(x[0], y[0]);
            curveto(x[1], y[1], x[2], y[2], x[3], y[3]);
        }
        stroke();
    }
    if (dashed) resetdash();
    restore();
}

// Any fill pattern other than 0 is printed as a plain fill in the polygon's fill colour, together
// with its outline. A kind outside 1 to 13, or an outline of fewer than two points, draws nothing.
void PDFWriter::_draw_polygon(EntData* entity)
{
    auto* polygon = static_cast<PolyClass*>(entity);
    const unsigned char kind = polygon->Kind();
    if (kind == 0 || kind > 13) return;
    std::vector<Pt3D> outline;
    polygon->GetDFloatPts(outline);
    if (outline.size() < 2) return;
    _set_weight_color(entity);
    const bool filled = polygon->Info().fillPattern != 0;
    if (filled) {
        const RGB8 f = polygon->FillColor();
        setfillcolor(f.red / 255.0, f.green / 255.0, f.blue / 255.0);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        double x = outline[i].x, y = outline[i].y, z = outline[i].z;
        _ModToView(x, y, z);
        if (i == 0) moveto(x, y);
        else lineto(x, y);
    }
    if (filled) fillstroke();
    else stroke();
    restore();
}

// The points are taken in pairs, each pair a line of its own, and an odd last point is dropped.
// Making the display points stores them in the hatch, so a later page finds them ready.
void PDFWriter::_draw_hatch(EntData* entity)
{
    // A hatch that keeps its segments (one that lost its boundary) holds
    // them as defining points; the others as display points, made when
    // the hatch was never drawn.
    std::vector<Pt3D> pts;
    if (entity->GetNumDefPts() != 0) {
        for (long i = 0; i < entity->GetNumDefPts(); ++i) pts.push_back(entity->GetPts(i));
    } else {
        if (entity->NumDisplayPts() == 0) entity->CalcDisplayPts(2, 0.0);
        const DPt3D* d = entity->DisplayPts();
        for (long i = 0; d != nullptr && i < entity->NumDisplayPts(); ++i) pts.push_back(Pt3D(d[i].x, d[i].y, d[i].z));
    }
    if (pts.size() < 2) return;
    _set_weight_color(entity);
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        double x0 = pts[i].x, y0 = pts[i].y, z0 = pts[i].z;
        double x1 = pts[i + 1].x, y1 = pts[i + 1].y, z1 = pts[i + 1].z;
        _ModToView(x0, y0, z0);
        _ModToView(x1, y1, z1);
        moveto(x0, y0);
        lineto(x1, y1);
        stroke();
    }
    restore();
}

// Draws each line of the text separately, because PDF shows a string without breaking it; later
// lines go down the page by the pitch. At a size of 9 points the pitch is 9.9, so the third line
// lies 19.8 points below the first.
void PDFWriter::_draw_text(EntData* entity)
{
    auto* text = static_cast<TextClass*>(entity);
    _set_weight_color(entity);
    char family[64] = {};
    TEXT_GetFamilyName(text->GetTextType(), family, sizeof family);
    const unsigned index = pdf::fontIndexOf(family, text->GetStyle());
    SetEncoding(2);
    double x = 0, y = 0;
    mapped(entity, 0, x, y);
    const double h = std::fabs(text->GetHeight(nullptr, 1));
    // The height is sent through the page transform as two points, and their difference is used,
    // so origin and offset cancel out and view and scale remain. A height of 0.125 at scale 1,
    // seen square on, gives 9 points.
    double ax = 0, ay = 0, az = 0, bx = 0, by = h, bz = 0;
    _ModToView(ax, ay, az);
    _ModToView(bx, by, bz);
    const double size = std::fabs(by - ay);
    setfont(index, size);
    const char* whole = text->GetStrPtr();
    const std::vector<std::string> lines = textLines(whole != nullptr && whole[0] != 0 ? whole : text->GetText());
    const double angle = text->GetAngle();
    const double pitch = kLinePitch * size;
    if (angle != 0) {
        const double r = angle / 180.0 * M_PI, c = std::cos(r), s = std::sin(r);
        // The text is turned about its own anchor: the origin moves there, the axes turn, and
        // lines step down the turned axis. The opposite rotation and shift then follow in reverse
        // order.
        translate_xy(x, y);
        rotate_xy(c, s);
        for (size_t k = 0; k < lines.size(); ++k) show_xy(pdf::westernText(lines[k]), 0, -pitch * k);
        rotate_xy(c, -s);
        translate_xy(-x, -y);
    } else {
        for (size_t k = 0; k < lines.size(); ++k) show_xy(pdf::westernText(lines[k]), x, y - pitch * k);
    }
    restore();
}

// Returns -1 when no image was loaded under the key or the picture has fewer than four points.
// Points 2 and 3 are opposite corners of the image. Sizes and position are cut to whole points, so
// 72.9 becomes 72, and a width that would run backwards becomes 0.
int PDFWriter::_draw_picture(EntData* entity, EntData* imageKey, double grow)
{
    const auto found = _images.find(imageKey);
    if (found == _images.end() || entity->GetNumDefPts() < 4) return -1;
    double ax, ay, bx, by;
    mapped(entity, 2, ax, ay);
    mapped(entity, 3, bx, by);
    const double width = std::max(0.0, std::trunc(bx - ax));
    const double height = std::trunc(std::fabs(by - ay));
    draw_image(found->second.object_number, static_cast<int>(width + grow), static_cast<int>(height + grow),
               static_cast<int>(std::trunc(ax)), static_cast<int>(std::trunc(ay)));
    return 1;
}

namespace {

// The shading of a view's bodies as its shaded pass shows them (flat,
// Gouraud or Phong, with or without edges); photo-rendered views print
// their picture instead.
bool shadedView(const AuxViewClass* view) { return view->shadeMode >= 2 && view->shadeMode <= 6; }

bool isBody(const EntData* e)
{
    return e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_FREEFORM_SURFACE || e->m_flags.type == ENT_MESH;
}

bool onVisibleLayer(const EntData* e) { return layerlist == nullptr || layerlist->IsVisible(e->LayerId()) != 0; }

} // namespace

// The records are found by the entity's address. Once an entity is deleted a new one may get the
// same address, so its records must go first or the new one could be drawn with the old one's
// lines.
void PDFWriter::forget(const EntData* entity)
{
    std::erase_if(_hidden, [&](const HiddenEntry& h) { return h.key.entity == entity; });
    std::erase_if(_facets, [&](const FacetEntry& f) { return f.key.entity == entity; });
    std::erase_if(_drawnSolids, [&](const DrawnSolid& d) { return d.entity == entity; });
}

// Draws one body of a shaded view, facet by facet, lit as the view itself sees it. curDrawView
// must be set, since the sheet position goes through its window. curview is switched to the view's
// own for the whole routine because the lights and facet calls work on the current view, and it
// must be put back before returning.
void PDFWriter::drawViewBody(AuxViewClass* view, EntData* body)
{
    ViewClass* own = view->view;
    ViewClass* const saved = curview;
    curview = own;
    TriFacet* list = nullptr;
    const long count = AUXVIEW_SortedBodyFacets(view, body, &list);
    if (count > 0) {
        DSP_SetDisplayLights(0);
        const Pt3D eye = own->data.viewNorm * -1.0;
        for (long i = 0; i < count; ++i) {
            const TriFacet& t = list[i];
            Pt3D model[3], page[3];
            for (int k = 0; k < 3; ++k) {
                own->ViewToMod(t.vertices[k][0], t.vertices[k][1], t.depth, &model[k].x, &model[k].y, &model[k].z);
                // The view's point through the window it shares with the
                // sheet, then on the page as a sheet point is.
                double wx = 0, wy = 0, sx = 0, sy = 0;
                own->ViewToWin(t.vertices[k][0], t.vertices[k][1], 0.0, &wx, &wy);
                curDrawView->WinToView(wx, wy, &sx, &sy, nullptr);
                page[k] = Pt3D((72.0 * sx + _originX) * _scale + _offsetX, (72.0 * sy + _originY) * _scale + _offsetY, 0);
            }
            const RGBFloat shade = TEXTURE_FacetShade(t, model[0], eye);
            setcolor(shade.red, shade.green, shade.blue);
            setfillcolor(shade.red, shade.green, shade.blue);
            save();
            // Facets are painted in the order of the list, and in PDF later paint covers earlier
            // paint, so this order decides what is seen. Stroking each outline in the fill colour
            // covers hairline gaps between neighbours.
            moveto(page[0].x, page[0].y);
            lineto(page[1].x, page[1].y);
            lineto(page[2].x, page[2].y);
            lineto(page[0].x, page[0].y);
            fillstroke();
            restore();
        }
    }
    // The list belongs to the renderer, so it is released here, after its last use, and not
    // deleted.
    RND_FreeSortedFacets();
    curview = saved;
}

// Explodes the view into pieces owned by this routine, clips to the frame, draws shaded bodies and
// then everything else, and deletes the pieces at the end. Bodies in a view that is not shaded are
// passed over, and what shows is the pieces that are not bodies.
void PDFWriter::_draw_auxview(EntData* entity)
{
    auto* view = static_cast<AuxViewClass*>(entity);
    qozList list;
    view->ExplodeView(&list, 0);
    const std::vector<EntData*> pieces = piecesOf(list);
    // What the frame shows stays inside it, as on screen.
    const bool framed = view->GetNumDefPts() >= 2;
    if (framed) {
        double x0, y0, x1, y1;
        mapped(view, 0, x0, y0);
        mapped(view, 1, x1, y1);
        // A PDF clip can be lifted only by restoring an earlier state, so it sits between this
        // save and the restore after the pieces; otherwise the rest of the page would be clipped
        // too.
        save();
        rectangle(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
        clip();
    }
    // The bodies first, shaded as the view's shaded pass shows them; then
    // the curves its line pass made, visible edges solid and hidden ones in
    // their pen's pattern, over the shading as the sheet shows them.
    if (shadedView(view)) {
        // Through the view's own view, as its shaded pass draws them, when
        // the sheet's window places the frame; else the placed copies.
        if (curDrawView != nullptr && view->view != nullptr) {
            // These are the bodies the view shows and not copies made for it, so unlike the pieces
            // they are neither deleted nor forgotten here.
            qozList content;
            AUXVIEW_GetContent(view, &content);
            for (EntData* body : piecesOf(content))
                if (isBody(body) && body->m_flags.deleted == 0) drawViewBody(view, body);
        } else {
            for (EntData* piece : pieces)
                if (isBody(piece)) _draw_facetsList(piece);
        }
    }
    for (EntData* piece : pieces) {
        if (isBody(piece)) continue;
        if (piece->m_flags.type == ENT_PICTURE) {
            // The view's rendered image, a little larger than its frame so
            // that no seam shows at the edges.
            _draw_picture(piece, entity, 2);
            continue;
        }
        // What lies on a layer hidden while the sheet shows stays out.
        if (!onVisibleLayer(piece)) continue;
        if (piece->m_flags.type == ENT_DIMENSION) {
            auto* dimension = static_cast<DimenClass*>(piece);
            dimension->ApplyInverseScale(dimension->Scale(), 1);
        }
        DrawEntity(piece);
    }
    if (framed) restore();
    for (EntData* piece : pieces) {
        // Must come before the delete, while the address still means this piece.
        forget(piece);
        delete piece;
    }
}

void PDFWriter::_draw_dimension(EntData* entity)
{
    qozList list;
    static_cast<DimenClass*>(entity)->Explode(list);
    for (EntData* piece : piecesOf(list)) {
        DrawEntity(piece);
        delete piece;
    }
}

// Members are used where they are and not deleted, since they stay part of the drawing. Layers are
// not looked at here, but deleted members are left out. The group leaves the open set afterwards,
// so another page can draw it again.
void PDFWriter::_draw_group(EntData* entity)
{
    // A group met again while it is being drawn holds itself: its members
    // are drawn once.
    if (_groupDepth >= kMaxGroupDepth || !_openGroups.insert(entity).second) return;
    qozList members;
    GROUP_Expand(entity, &members, 0, nullptr);
    ++_groupDepth;
    for (EntData* member : piecesOf(members))
        if (member->m_flags.deleted == 0) DrawEntity(member);
    --_groupDepth;
    _openGroups.erase(entity);
}

namespace {

short renderMode() { return RenderOptions != nullptr ? RenderOptions->staticMode : 1; }

// A tight tolerance, so even a slight turn of the view counts as a new direction and remembered
// results are computed again.
bool sameDirection(const Pt3D& a, const Pt3D& b) { return (a - b).length() < 1e-12; }

// The view a hidden-line or facet result was computed for.
Pt3D viewDirection() { return curview != nullptr ? curview->data.viewNorm : Pt3D(0, 0, 1); }
Pt3D viewUp() { return curview != nullptr ? curview->data.upPt : Pt3D(0, 1, 0); }

// A curve list of a solid or surface, as entity pointers.
std::vector<EntData*> curvesOf(const qozList* list)
{
    return list != nullptr ? piecesOf(*list) : std::vector<EntData*>();
}

// Gives plain pointers to entities that stay owned by the list passed in. They are valid until the
// owner drops those entities, so nothing may delete through them.
std::vector<EntData*> borrowed(const std::vector<std::unique_ptr<EntData>>& owned)
{
    std::vector<EntData*> out;
    for (const auto& e : owned) out.push_back(e.get());
    return out;
}

} // namespace

// Computing hidden lines is the costly step, so results are kept for each combination of entity,
// mode, view direction, up vector and shape mark; a change in any of them computes anew. Page
// scale and offset are not in the key because the curves are mapped when drawn. The returned
// reference points into _hidden and should be used before another entry is added or removed.
const std::vector<std::unique_ptr<EntData>>& PDFWriter::hiddenLines(EntData* entity, short mode)
{
    const Pt3D direction = viewDirection(), up = viewUp();
    for (HiddenEntry& h : _hidden)
        if (h.key.entity == entity && h.key.mode == mode && h.key.shape == entity->PointsMark() &&
            sameDirection(h.key.direction, direction) && sameDirection(h.key.up, up))
            return h.curves;
    HiddenEntry entry {{entity, mode, direction, up, entity->PointsMark()}, {}};
    qozList list;
    LINK_ListAdd(list, entity);
    qozList result;
    // The entity is left as selected as it was.
    const unsigned char selected = entity->m_flags.selected;
    entity->m_flags.selected = 0;
    GEI_FHLHidden(curview, mode, 0, 0, &list, &result, nullptr);
    entity->m_flags.selected = selected;
    for (EntData* curve : piecesOf(result)) entry.curves.emplace_back(curve);
    _hidden.push_back(std::move(entry));
    return _hidden.back().curves;
}

// With a colour given, each curve wears it just for the drawing and then gets its own back. The
// curves are borrowed from a solid, a surface or the kept results, so a colour left on them would
// show up elsewhere.
void PDFWriter::_draw_curveList(const std::vector<EntData*>& curves, const RGB8* colour)
{
    for (EntData* curve : curves) {
        if (curve == nullptr) continue;
        if (colour == nullptr) {
            DrawEntity(curve);
            continue;
        }
        const RGB8 own = curve->Color();
        curve->Color(*colour);
        DrawEntity(curve);
        curve->Color(own);
    }
}

// Lights the facet once, at its first point, and paints it all in that one shade.
void PDFWriter::_draw_OneFacet(const Pt3D* points, const Pt3D& normal, int count, const RGB8& colour)
{
    const Pt3D eye = viewDirection() * -1.0;
    const RGBFloat base {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f};
    RGBFloat shade;
    TEXTURE_CalcRGB(&points[0], &normal, &eye, &base, &shade);
    const double lit[3] = {shade.red, shade.green, shade.blue};
    drawLitFacet(points, count, lit);
}

// The loop runs one step past the last corner and wraps, so a triangle is traced 0, 1, 2, 0 and
// its outline is closed.
void PDFWriter::drawLitFacet(const Pt3D* points, int count, const double* lit)
{
    setcolor(lit[0], lit[1], lit[2]);
    setfillcolor(lit[0], lit[1], lit[2]);
    save();
    for (int i = 0; i <= count; ++i) {
        const Pt3D& p = points[i % count];
        double x = p.x, y = p.y, z = p.z;
        _ModToView(x, y, z);
        if (i == 0) moveto(x, y);
        else lineto(x, y);
    }
    fillstroke();
    restore();
}

// Facets are computed and lit once for an entity, shape and viewing direction, then replayed from
// _facets. Corners are kept in model space, so the same triangles serve pages with different
// scales and offsets. Without a current view nothing can be sorted, and the entity draws no
// facets.
void PDFWriter::_draw_facetsList(EntData* entity)
{
    const Pt3D direction = viewDirection(), up = viewUp();
    const FacetEntry* found = nullptr;
    for (const FacetEntry& f : _facets)
        if (f.key.entity == entity && f.key.shape == entity->PointsMark() && sameDirection(f.key.direction, direction) &&
            sameDirection(f.key.up, up))
            found = &f;
    if (found == nullptr) {
        FacetEntry entry {{entity, 0, direction, up, entity->PointsMark()}, {}};
        // Faceted at the entity's own resolution, with grids of aspect 4.
        double params[5] = {};
        short precise = 0;
        SOLIDU_GetValues(entity, params, &precise);
        params[0] = 4;
        GEI_EntityMesh(entity, params, 0, precise, nullptr);
        TriFacet* list = nullptr;
        long count = 0;
        // The page shows the whole drawing, not the part of it the window
        // shows: the sorted list clips to the view's shown box, which is
        // opened out for it.
        short sorted = 0;
        if (curview != nullptr) {
            const Pt3D shownMin = curview->data.viewMin, shownMax = curview->data.viewMax;
            // Opened out across the screen only; the depth limits stay as they were. The old box
            // is put back right after the sort, so the view on screen is not changed.
            curview->data.viewMin = Pt3D(-1e7, -1e7, shownMin.z);
            curview->data.viewMax = Pt3D(1e7, 1e7, shownMax.z);
            sorted = RENDER_SortFacets(entity, 0, &list, &count);
            curview->data.viewMin = shownMin;
            curview->data.viewMax = shownMax;
        }
        if (sorted != 0 && list != nullptr && curview != nullptr) {
            entry.triangles.reserve(static_cast<size_t>(count));
            for (long i = 0; i < count; ++i) {
                const TriFacet& t = list[i];
                ShadedTriangle s;
                for (int k = 0; k < 3; ++k) {
                    double x, y, z;
                    curview->ViewToMod(t.vertices[k][0], t.vertices[k][1], t.depth, &x, &y, &z);
                    s.corners[k] = Pt3D(x, y, z);
                }
                s.normal = Pt3D(t.normal.x, t.normal.y, t.normal.z);
                // A facet seen is lit on its side towards the eye, whichever
                // way its body's placing (a drawing view's turn onto the
                // sheet) left its normal.
                const Pt3D towardsEye = direction * -1.0;
                // A negative dot product means the normal points away from the eye. With the eye
                // towards (0, 0, 1), a normal of (0, 0, -1) gives -1 and is turned round.
                if (s.normal.x * towardsEye.x + s.normal.y * towardsEye.y + s.normal.z * towardsEye.z < 0)
                    s.normal = s.normal * -1.0;
                // Black and white would shade flat, black or white; both
                // are shaded from grey, as the shaded display shows them.
                s.colour = t.colour;
                if ((s.colour.red == 0 && s.colour.green == 0 && s.colour.blue == 0) ||
                    (s.colour.red == 255 && s.colour.green == 255 && s.colour.blue == 255))
                    s.colour = RGB8{128, 128, 128};
                entry.triangles.push_back(s);
            }
        }
        // The renderer's list is given back only after the triangles have been copied out of it;
        // list must not be read past this point.
        RND_FreeSortedFacets();
        // Lit under the current view's lights, as its shaded display has
        // them.
        if (!entry.triangles.empty()) DSP_SetDisplayLights(0);
        const Pt3D eye = direction * -1.0;
        for (ShadedTriangle& t : entry.triangles) {
            const RGBFloat base {t.colour.red / 255.0f, t.colour.green / 255.0f, t.colour.blue / 255.0f};
            RGBFloat shade;
            TEXTURE_CalcRGB(&t.corners[0], &t.normal, &eye, &base, &shade);
            t.lit[0] = shade.red;
            t.lit[1] = shade.green;
            t.lit[2] = shade.blue;
        }
        _facets.push_back(std::move(entry));
        // Taken from the stored entry after the move, because the local one has been emptied.
        found = &_facets.back();
    }
    for (const ShadedTriangle& t : found->triangles) drawLitFacet(t.corners, 3, t.lit);
}

// The current render mode decides: hidden-line modes draw the remembered curves in their own
// colours, the shaded modes from Gouraud to Phong with edges draw facets, and other modes draw the
// surface's existing edge, iso and silhouette curves in its own colour.
void PDFWriter::_draw_surface(EntData* entity)
{
    const short mode = renderMode();
    _set_weight_color(entity);
    if (mode == kRenderHidden || mode == kRenderHiddenDimmed) {
        _draw_curveList(borrowed(hiddenLines(entity, mode)), nullptr);
    } else if (mode >= kRenderGouraud && mode <= kRenderPhongEdges) {
        _draw_facetsList(entity);
    } else if (auto* surface = dynamic_cast<ASurfClass*>(entity)) {
        const RGB8 colour = entity->Color();
        _draw_curveList(curvesOf(surface->EdgeCurves()), &colour);
        _draw_curveList(curvesOf(surface->IsoCurves()), &colour);
        _draw_curveList(curvesOf(surface->SilhouetteCurves()), &colour);
    }
    restore();
}

namespace {

// Starts from the solid's own colour, which stands when there are no display preferences;
// otherwise the preferences may replace it according to the render mode.
RGB8 solidEdgeColour(const EntData* entity, short mode)
{
    RGB8 edge = entity->Color();
    if (prefs != nullptr && prefs->displayGroup != nullptr)
        prefs->displayGroup->GetEdgeColor(ENT_SOLID, mode, PREFS_Foreground(), PREFS_Background(), edge);
    return edge;
}

bool sameColour(const RGB8& a, const RGB8& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

} // namespace

// Two drawings match when the same shape, colours, mode and view would land on the same spot of
// the page. Margins are compared as well because the mapped points do not contain them.
bool PDFWriter::sameDrawing(const DrawnSolid& a, const DrawnSolid& b) const
{
    if (a.entity != b.entity || a.shape != b.shape || a.mode != b.mode || !sameColour(a.colour, b.colour) ||
        !sameColour(a.edge, b.edge) || !sameDirection(a.direction, b.direction) || !sameDirection(a.up, b.up) ||
        a.pageLeft != b.pageLeft || a.pageBottom != b.pageBottom)
        return false;
    for (int i = 0; i < 8; ++i)
        if (std::fabs(a.mapped[i] - b.mapped[i]) > 1e-9) return false;
    return true;
}

void PDFWriter::_draw_solid(EntData* entity)
{
    const short mode = renderMode();
    DrawnSolid drawn{entity, entity->PointsMark(), mode, entity->Color(), solidEdgeColour(entity, mode),
                     viewDirection(), viewUp(), {}, _pageLeft, _pageBottom, -1};
    // The origin and the three unit points fix an affine map completely, so two views without
    // perspective that send these four to the same places send every model point to the same
    // place.
    const Pt3D reference[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    for (int i = 0; i < 4; ++i) {
        double x = reference[i].x, y = reference[i].y, z = reference[i].z;
        _ModToView(x, y, z);
        drawn.mapped[2 * i] = x;
        drawn.mapped[2 * i + 1] = y;
    }
    for (const DrawnSolid& earlier : _drawnSolids)
        if (sameDrawing(earlier, drawn)) {
            draw_form(earlier.form);
            return;
        }
    // Drawn into the page, then moved into a form of its own that the page
    // shows: writing a solid's edges or facets once per document, whatever
    // the pages that show it, is what keeps many pages of one assembly cheap.
    std::string& content = PDF_State().content;
    // Marks where the solid's operators begin. If the page holds 500 bytes and the body adds 200,
    // those 200 become the form, the page goes back to 500, and just the call of the form is
    // added.
    const size_t from = content.size();
    drawSolidBody(entity);
    drawn.form = make_form(content.substr(from));
    content.resize(from);
    draw_form(drawn.form);
    _drawnSolids.push_back(std::move(drawn));
}

// Writes the solid straight into the page content, which _draw_solid then cuts out, so this must
// do nothing but append. In the modes with edges the facets go first and the visible edges over
// them, since the other order would cover the edges.
void PDFWriter::drawSolidBody(EntData* entity)
{
    auto* solid = static_cast<SolidClass*>(entity);
    const short mode = renderMode();
    const RGB8 edge = solidEdgeColour(entity, mode);
    if (mode == kRenderHidden || mode == kRenderHiddenDimmed) {
        _draw_curveList(borrowed(hiddenLines(entity, mode)), &edge);
    } else if (mode == kRenderGouraudEdges || mode == kRenderPhongEdges) {
        _draw_facetsList(entity);
        _draw_curveList(borrowed(hiddenLines(entity, kRenderHidden)), &edge);
    } else if (mode == kRenderGouraud || mode == kRenderPhong) {
        _draw_facetsList(entity);
    } else {
        // The display curves are made when the solid was never drawn.
        if (solid->data.edgeCurves.Empty() && solid->data.silhouettes.Empty()) solid->CalcDisplayPts(1000, 0);
        const RGB8 colour = entity->Color();
        _draw_curveList(curvesOf(&solid->data.edgeCurves.List()), &colour);
        _draw_curveList(curvesOf(&solid->data.isoCurves.List()), &colour);
        _draw_curveList(curvesOf(&solid->data.silhouettes.List()), &colour);
    }
}

// Turns each facet into a temporary plain surface with the mesh's pen and layer and sends it
// through DrawEntity, so a mesh follows the same render modes as a surface. A fourth index of -1
// marks a triangle. A facet with an index outside the vertex list is left out, and the others are
// still drawn.
void PDFWriter::_draw_mesh(EntData* entity)
{
    FacetStruct* facets = nullptr;
    long vertexCount = 0, facetCount = 0, normalCount = 0;
    DPt3D *vertices = nullptr, *normals = nullptr;
    if (SURFU_GetFacetPtr(entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0) == 0 ||
        facets == nullptr || vertices == nullptr || vertexCount <= 0 || facetCount <= 0)
        return;
    auto corner = [&](long index, DPt3D& out) {
        if (index < 0 || index >= vertexCount) return false;
        out = vertices[index];
        return true;
    };
    auto drawSurface = [&](const DPt3D* p, int n) {
        std::unique_ptr<ASurfClass> surface(SURFU_GetNewSurface(ASURF_PLAIN));
        if (surface == nullptr) return false;
        surface->m_flags.SetSubType(ASURF_PLAIN);
        const short built = n == 3 ? GEI_MeshToSurf(surface.get(), p[0], p[1], p[2])
                                   : GEI_MeshToSurf(surface.get(), p[0], p[1], p[2], p[3]);
        if (built == 0) return false;
        ENTU_CopyLayerFonts(entity, surface.get());
        surface->SetLayerId(entity->LayerId());
        DrawEntity(surface.get());
        return true;
    };
    for (long i = 0; i < facetCount; ++i) {
        const FacetStruct& f = facets[i];
        DPt3D p[4];
        const int n = f.vIndex[3] == -1 ? 3 : 4;
        bool valid = true;
        for (int k = 0; k < n; ++k) valid = valid && corner(f.vIndex[k], p[k]);
        if (!valid) continue;
        if (n == 3) {
            drawSurface(p, 3);
            continue;
        }
        const Pt3D a(p[0].x, p[0].y, p[0].z), b(p[1].x, p[1].y, p[1].z), c(p[2].x, p[2].y, p[2].z),
            d(p[3].x, p[3].y, p[3].z);
        // Four corners make one surface only when the fourth lies in the plane of the first three.
        // A unit square with its last corner raised by 0.1 is split along the diagonal from corner
        // 0 to corner 2.
        if (std::fabs(V3DistPtPlane(d, a, b, c)) <= 1e-14) {
            drawSurface(p, 4);
            continue;
        }
        // Not planar: two triangles, 0 1 2 and 2 3 0.
        if (!drawSurface(p, 3)) continue;
        const DPt3D second[3] = {p[2], p[3], p[0]};
        drawSurface(second, 3);
    }
}

// Returns kDrawRefused outside a page, 0 for null or a type it cannot draw, and the picture
// routine's own result for pictures. A 1 means the entity was handed to its routine, which may
// still have found nothing to draw. Deleted flags and layers are not checked here; that is up to
// the caller.
int PDFWriter::DrawEntity(EntData* entity)
{
    if (!_inPage) {
        _refusal = kRefusedDrawEntity;
        return kDrawRefused;
    }
    _refusal = nullptr;
    if (entity == nullptr) return 0;
    switch (entity->m_flags.type) {
    case ENT_TEXT: _draw_text(entity); return 1;
    case ENT_POLYGON: _draw_polygon(entity); return 1;
    case ENT_LINE: _draw_line(entity); return 1;
    case ENT_GROUP: _draw_group(entity); return 1;
    case ENT_PICTURE: return _draw_picture(entity, entity, 0);
    case ENT_DRAWING_VIEW: _draw_auxview(entity); return 1;
    case ENT_DIMENSION: _draw_dimension(entity); return 1;
    case ENT_HATCH: _draw_hatch(entity); return 1;
    case ENT_MESH: _draw_mesh(entity); return 1;
    case ENT_SOLID: _draw_solid(entity); return 1;
    case ENT_FREEFORM_SURFACE: _draw_surface(entity); return 1;
    default: break;
    }
    // Tested after the switch, so curve types that have a routine of their own, such as lines and
    // polygons, do not end up in the general one.
    if (entity->ClassType() == 1) {
        _draw_curve(entity);
        return 1;
    }
    return 0;
}

} // namespace qozPdf
