// The PDF page writer: document entities drawn onto the pages of a PDF file
// through the file primitives (pdf_file.h), in the order their object
// numbering needs. Model points map to page points through the current
// drawing view, the page's scale and its offsets; one view unit (inch)
// is 72 points.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/draw_records.h"
#include "base/math/pt3d.h"

class AuxViewClass;
class CircleClass;
class EntData;
class EntListClass;
class PictClass;
struct FileNameSpec;
class kxLineFont;

// Where the writer's alerts go: the platform's alert box unless a test
// listens instead.
struct PdfWriterHooks {
    short (*alert)(short type, const char* text, const char* title) = nullptr;
};
PdfWriterHooks& PDF_WriterHooks();

namespace qozPdf {

struct PdfImageData {
    int object_number = 0;
    int pixel_width = 0;
    int pixel_height = 0;
};

// The texts of the calls out of order; a refused call changes nothing.
inline constexpr const char* kRefusedBeginDocument =
    "Exception: BeginDocument cannot be called twise. First you need to call the EndDocument() function";
inline constexpr const char* kRefusedBeginPage =
    "Exception: BeginPage() must be called after BeginDocument() and before EndPage()";
inline constexpr const char* kRefusedEndPage = "Exception: EndPage() must be called after BeginPage()";
inline constexpr const char* kRefusedDrawEntity =
    "Exception: DrawEntity() must be called after BeginPage() and before EndPage()";
inline constexpr const char* kRefusedLoadImage =
    "Exception: LoadImage() must be called after BeginDocument() and before BeginPage()";
inline constexpr const char* kRefusedAttachFile =
    "Exception: AttachFile() must be called after BeginDocument() and before LoadImage() or BeginPage()";
inline constexpr const char* kRefusedEndDocumentIdle =
    "Exception: EndDocument() must be called after BeginDocument() and at least one of BeginPage() EndPage() ";
inline constexpr const char* kRefusedEndDocumentNoPage =
    "Exception: EndDocument() must be called after at least one pair of BeginPage() and EndPage()";
inline constexpr const char* kRefusedEndDocumentInPage = "Exception: EndDocument() must be called after EndPage()";

// DrawEntity's answer for a call out of order.
inline constexpr int kDrawRefused = -2;

class PDFWriter {
public:
    PDFWriter() = default;
    // A document left open is closed as far as it was written.
    ~PDFWriter();
    PDFWriter(const PDFWriter&) = delete;
    PDFWriter& operator=(const PDFWriter&) = delete;

    // The file primitives write one document at a time in the process: a
    // writer cannot begin a document while another's is open.
    // Every operation answers whether it was accepted; a refused one leaves
    // its text in LastRefusal (null after an accepted call).
    bool BeginDocument(const FileNameSpec* spec);
    // The same for a path (the driver's own temporary files, tests).
    bool BeginDocument(const std::string& path);
    bool AttachFile(const std::string& path, const std::string& description, const std::string& name);
    // The drawing's placement taken from the extents of what is visible in
    // the current view (ENTLIST_Extents mode 2), or from those extents given
    // by a caller that has them.
    void UpdateOffsets();
    void UpdateOffsets(const Pt3D& min, const Pt3D& max);
    bool LoadImagesFromList(EntListClass* list);
    // The image's object number, -1 when it could not be loaded, -2 refused.
    int LoadImage(const std::string& path, int width, int height, EntData* entity);
    bool BeginPage(double width, double height, double scale, double offsetX, double offsetY, double top,
                   double bottom, double left, double right);
    // 1 drawn, 0 nothing to draw, -1 a picture without its image,
    // kDrawRefused out of order.
    int DrawEntity(EntData* entity);
    bool EndPage();
    // false when refused or when the file could not be written whole.
    bool EndDocument();

    const char* LastRefusal() const { return _refusal; }
    double OriginX() const { return _originX; }
    double OriginY() const { return _originY; }
    size_t ImageCount() const { return _images.size(); }

private:
    bool refuse(const char* text);
    void _ModToView(double& x, double& y, double& z) const;
    void mapped(const EntData* entity, long i, double& x, double& y) const;
    void _set_weight_color(const EntData* entity);
    void _draw_polygon(EntData* entity);
    void _draw_hatch(EntData* entity);
    void _draw_line(EntData* entity);
    void _draw_curve(EntData* entity);
    // A circle or arc as Bezier arcs in closed form; false when the curve
    // is none or the view has perspective.
    bool circleArcs(EntData* entity);
    void _DrawArrowHeads(EntData* entity);
    void _DrawArrow(EntData* entity, const struct ArrowEnd& end);
    void _draw_text(EntData* entity);
    int _draw_picture(EntData* entity, EntData* imageKey, double grow);
    void _draw_auxview(EntData* entity);
    // A shaded view's body shaded as the view sees it, through its own view
    // and the window it shares with the sheet.
    void drawViewBody(AuxViewClass* view, EntData* body);
    // What the writer computed for an entity about to be deleted: another
    // may take its address.
    void forget(const EntData* entity);
    void _draw_dimension(EntData* entity);
    void _draw_group(EntData* entity);
    void _draw_mesh(EntData* entity);
    void _draw_surface(EntData* entity);
    void _draw_solid(EntData* entity);
    void drawSolidBody(EntData* entity);
    // The hidden lines of one entity in a mode, computed once per entity,
    // mode and view direction in one document.
    const std::vector<std::unique_ptr<EntData>>& hiddenLines(EntData* entity, short mode);
    void _draw_curveList(const std::vector<EntData*>& curves, const RGB8* colour);
    void _draw_facetsList(EntData* entity);
    void _draw_OneFacet(const Pt3D* points, const Pt3D& normal, int count, const RGB8& colour);
    // The same with its lit colour already computed (components 0 to 1).
    void drawLitFacet(const Pt3D* points, int count, const double* lit);
    bool _LoadPictClass(PictClass* picture, EntData* key);
    void _LoadAuxViewImages(EntData* view);
    void loadFromEntity(EntData* entity, int depth);

    bool _canAttach = false;
    bool _canLoadImages = false;
    bool _outsidePage = true;
    bool _canBeginPage = false;
    bool _inPage = false;
    float _originX = 0;
    float _originY = 0;
    std::map<const EntData*, PdfImageData> _images;
    double _scale = 1;
    double _offsetX = 0;
    double _offsetY = 0;
    const char* _refusal = nullptr;
    int _groupDepth = 0;
    std::set<const EntData*> _openGroups;

    // What one document computes once per entity and view direction: the
    // hidden lines by mode and the shaded triangles in model space.
    struct ViewKey {
        const EntData* entity;
        short mode;
        Pt3D direction;
        Pt3D up;
        uint64_t shape;
    };
    struct HiddenEntry {
        ViewKey key;
        std::vector<std::unique_ptr<EntData>> curves;
    };
    struct ShadedTriangle {
        Pt3D corners[3];
        Pt3D normal;
        RGB8 colour;
        // Lit under the view's lights, seen along its direction: the same
        // on every page of that direction.
        double lit[3];
    };
    struct FacetEntry {
        ViewKey key;
        std::vector<ShadedTriangle> triangles;
    };
    std::vector<HiddenEntry> _hidden;
    std::vector<FacetEntry> _facets;

    // The form of a solid's operators, with what they depend on: the
    // entity, its shape, colours and mode, the view's direction and up,
    // where the model's origin and unit points land on the page and the
    // page's own shift. A page that draws it the same again shows the form.
    struct DrawnSolid {
        const EntData* entity;
        uint64_t shape;
        short mode;
        RGB8 colour;
        RGB8 edge;
        Pt3D direction;
        Pt3D up;
        double mapped[8];
        double pageLeft, pageBottom;
        int form;
    };
    bool sameDrawing(const DrawnSolid& a, const DrawnSolid& b) const;
    std::vector<DrawnSolid> _drawnSolids;
    double _pageLeft = 0;
    double _pageBottom = 0;
};

// The control points of a circle or arc in model space as cubic Bezier
// arcs of at most a quarter turn each: the start, then three points a
// segment. False for a circle whose fields give no arc (no radius, no
// axes, or ends that are not where its angles put them).
bool PDF_CircleBeziers(const CircleClass& circle, std::vector<Pt3D>& out);

// Draws one segment of page points with the pen's line pattern: dashes
// stroked one by one, gaps as moves, dots as tiny squares; the caller
// strokes what is left. Nothing past the move when the pattern's period
// is 0 or the segment holds more than 100000 periods.
void _DrawDashedLine(double fromX, double fromY, double toX, double toY, const kxLineFont& pen);

} // namespace qozPdf
