// The PDF export driver.
#include "exchange/pdf_export.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/file_system.h"
#include "base/international_strings.h"
#include "base/math/scalar_math.h"
#include "base/msglog.h"
#include "commands/progress.h"
#include "base/globals.h"
#include "display/drawing_size.h"
#include "display/drawing_windows.h"
#include "display/line_drawing.h"
#include "display/view.h"
#include "document/backups.h"
#include "document/save.h"
#include "entities/core/entity.h"
#include "entities/core/entity_display.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_list_ops.h"
#include "entities/core/layers.h"
#include "exchange/import_export_dialog.h"
#include "exchange/pdf_filter.h"
#include "exchange/pdf_writer.h"
#include "platform/launching.h"
#include "ui/message_box.h"

namespace {

constexpr const char* kSource = "files/PDFExport";
constexpr const char* kWriterSource = "Exception while creating PDF document";
constexpr unsigned kDocumentStage = 5587, kAttachmentsStage = 5588, kImagesStage = 5589, kPagesStage = 5590;
constexpr short kZoomExtents = 25;
constexpr unsigned kUserLayers = 2;
constexpr const char* kAttachedFile = "Attached file";

// Every user layer, sub-layers included, in the layer list's order.
std::vector<uint16_t> userLayers()
{
    std::vector<uint16_t> out;
    if (layerlist == nullptr) return out;
    for (uint16_t id = layerlist->FindFirst(kUserLayers, 1, 0); id != LAYER_None && id != 0;
         id = layerlist->FindNext(id, kUserLayers, 1, 0))
        out.push_back(id);
    return out;
}

std::string STR_ToString(int value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// Sets the user layers' own visibility bits as `visible` says, and no more:
// telling the document of each change would deselect what the page hides
// and mark the drawing changed, though the export gives every layer back as
// it was. The extents of every layer a page shows are brought up to date
// once, before the first page (LayerStateKept).
void setVisibility(const std::vector<std::pair<uint16_t, short>>& visible)
{
    for (const auto& [id, on] : visible)
        if (layerlist->GetLayerBit(id, LAYER_Visible) != on) layerlist->SetLayerBit(id, on, LAYER_Visible);
}

// Makes exactly the page's layers visible, its smallest the work layer. A
// page without layers shows none (not what the page before it showed), so
// that it is measured as the empty page it is.
void _HideOtherLayers(const std::set<unsigned short>& layers)
{
    if (layerlist == nullptr) return;
    layerlist->SetWork(layers.empty() ? LAYER_None : *layers.begin());
    std::vector<std::pair<uint16_t, short>> visible;
    for (uint16_t id : userLayers())
        visible.emplace_back(id, layers.count(id) != 0 ? 1 : 0);
    setVisibility(visible);
}

// The layer state at the start, put back on every way out of the export:
// each user layer's own visibility, the work layer (set first, as setting
// it shows it) and the pen of new entities, which a work layer with a pen
// style of its own sets; and the progress display cleared.
class LayerStateKept {
  public:
    explicit LayerStateKept(const PdfPageLayers& pages)
    {
        if (layerlist == nullptr) return;
        work = layerlist->GetWork();
        pen = ENT_State().linePen;
        for (uint16_t id : userLayers())
            own.emplace_back(id, layerlist->GetLayerBit(id, LAYER_Visible));
        // Every layer a page shows is shown once, hiding none, so that the
        // document brings their entities' extents up to date and deselects
        // nothing.
        std::vector<std::pair<uint16_t, short>> shown = own;
        bool more = false;
        for (auto& [id, on] : shown)
            for (const std::set<unsigned short>& page : pages)
                if (on == 0 && page.count(id) != 0) {
                    on = 1;
                    more = true;
                }
        if (!more) return;
        setVisibility(shown);
        layerlist->UpdateSelectionAndExtents();
    }
    ~LayerStateKept()
    {
        if (layerlist != nullptr) {
            layerlist->SetWork(work);
            setVisibility(own);
            ENT_State().linePen = pen;
        }
        PROMPT_ClearStatus(1);
    }
    LayerStateKept(const LayerStateKept&) = delete;
    LayerStateKept& operator=(const LayerStateKept&) = delete;

  private:
    uint16_t work = 0;
    kxLineFont pen;
    std::vector<std::pair<uint16_t, short>> own;
};

bool drawnKind(const EntData* e)
{
    if (static_cast<int>(e->ClassType()) == 1) return true;
    switch (e->m_flags.type) {
    case ENT_GROUP:
    case ENT_DIMENSION:
    case ENT_POLYGON:
    case ENT_FREEFORM_SURFACE:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_TEXT:
    case ENT_HATCH:
    case ENT_DRAWING_VIEW:
    case ENT_PICTURE:
        return true;
    default:
        return false;
    }
}

// Each page's drawable entities (mode 3: the selected ones only), ordered by
// layer id, then by document order within a layer: every layer's entities
// gathered in one walk of the document whatever the number of pages and
// layers, then each page made of its layers' lists.
std::vector<std::vector<EntData*>> pagesEntities(const PdfPageLayers& pages, short mode)
{
    std::vector<std::vector<EntData*>> out(pages.size());
    if (thelist == nullptr) return out;
    std::vector<int> slot(65536, -1);
    int k = 0;
    for (const std::set<unsigned short>& page : pages)
        for (unsigned short id : page)
            if (slot[id] < 0) slot[id] = k++;
    if (k == 0) return out;
    std::vector<std::vector<EntData*>> byLayer(static_cast<size_t>(k));
    for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next()) {
        EntData* e = el->Data();
        if (e == nullptr) continue;
        const int at = slot[e->LayerId()];
        if (at < 0) continue;
        if (mode == 3 && e->m_flags.selected == 0) continue;
        const FlagData& f = e->m_flags;
        if (f.shown == 0 || f.deleted != 0 || f.ownerKind != 0 || f.owningViewId != 0) continue;
        if (!drawnKind(e)) continue;
        byLayer[size_t(at)].push_back(e);
    }
    for (size_t p = 0; p < pages.size(); ++p)
        for (unsigned short id : pages[p]) {
            const std::vector<EntData*>& part = byLayer[size_t(slot[id])];
            out[p].insert(out[p].end(), part.begin(), part.end());
        }
    return out;
}

// A list over the entities for the writer; it owns none of them.
struct BorrowedList {
    explicit BorrowedList(const std::vector<EntData*>& entities) { list.Append(entities); }
    ~BorrowedList() { list.FreeList(0); }
    EntListClass list;
};

double maxWidthOf(const std::vector<EntData*>& entities)
{
    double out = 0;
    for (EntData* e : entities)
        if (e->m_flags.type != ENT_TEXT) out = std::max(out, _GetPixelWidth(e));
    return out;
}

// The extents of what each page shows. The layers' boxes are gathered in
// one walk of the document once every page's layers have had them brought
// up to date (LayerStateKept), and each page takes the union of its visible
// layers' boxes. A page they do not hold for (a view in perspective, whose
// boxes follow its fit, or a layer of solids or drawing views, whose view
// boxes a fit makes again) is measured on the document as it stands.
class PageExtents {
  public:
    PageExtents()
    {
        if (!parallel()) return;
        boxes.Gather();
        gathered = true;
    }
    // Whether the gathered boxes hold with the layers visible now.
    bool Steady() const { return gathered && parallel() && boxes.Steady(); }
    // What is visible, in the plane of the current view (ENTLIST_Extents mode
    // 2).
    void Visible(Pt3D& min, Pt3D& max) const
    {
        if (Steady()) {
            boxes.ViewBox(min, max);
            return;
        }
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        min = Pt3D(x0, y0, z0);
        max = Pt3D(x1, y1, z1);
    }
    // The size of what is visible, in points; negative when nothing is.
    void Size(double& w, double& h) const
    {
        Pt3D min, max;
        Visible(min, max);
        w = (max.x - min.x) * PdfPointsPerInch;
        h = (max.y - min.y) * PdfPointsPerInch;
    }
    // The view fitted to what is visible, as Change(25) fits it, and the
    // writer's placement taken from it. Where the boxes hold, the fit is
    // made from them and shows once the export is over (ShowFit).
    void Fit(qozPdf::PDFWriter& writer)
    {
        if (!Steady()) {
            if (curview != nullptr) curview->Change(kZoomExtents);
            writer.UpdateOffsets();
            return;
        }
        Pt3D min, max;
        if (curview != nullptr) {
            boxes.FitBox(min, max);
            curview->FitToShown(min, max);
            fitted = true;
        }
        boxes.ViewBox(min, max);
        writer.UpdateOffsets(min, max);
    }
    // The scroll bars and the window follow the view's last fit, the layers
    // shown as they were again.
    void ShowFit() const
    {
        if (fitted && curview != nullptr) curview->ShowFitAtUpdate();
    }

  private:
    static bool parallel() { return curview == nullptr || !curview->Perspective(); }
    ENTLIST_LayerBoxes boxes;
    bool gathered = false;
    bool fitted = false;
};

const PageSize* recordOf(const std::vector<PageSize>& sizes, size_t k)
{
    return k < sizes.size() ? &sizes[k] : nullptr;
}

bool autofitted(const PageSize* record)
{
    return record == nullptr || record->autofit;
}

// A page's drawing size once measured: the fit of the view to the page
// moves and scales the view, not the plane its extents are measured in, so
// the page pass takes what the examination measured.
struct Measured {
    bool known = false;
    double w = 0, h = 0;
};

// The autofitted pages checked against PDF's page size limits, the user
// asked what to do with those outside; false when the export is cancelled.
bool _ExaminePagesSizes(const PdfPageLayers& pages, const std::vector<PageSize>& sizes, int units,
                        const PageExtents& extents, std::vector<Measured>& measured)
{
    std::string tooLarge, tooSmall;
    measured.assign(pages.size(), Measured{});
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageSize* record = recordOf(sizes, i);
        if (!autofitted(record)) continue;
        _HideOtherLayers(pages[i]);
        double w = 0, h = 0;
        extents.Size(w, h);
        measured[i] = Measured{true, w, h};
        const double f = PDF_UnitFactor(units);
        const PageSize none;
        const PageSize& r = record != nullptr ? *record : none;
        const double totalW = w + f * (record != nullptr ? r.left + r.right : 0);
        const double totalH = h + f * (record != nullptr ? r.top + r.bottom : 0);
        const std::string line = "Page " + STR_ToString(int(i)) + "\r";
        if (totalW > PdfMaxPageSize || totalH > PdfMaxPageSize) tooLarge += line;
        if (totalW < PdfMinPageSize || totalH < PdfMinPageSize) tooSmall += line;
    }
    if (!tooLarge.empty()) {
        const std::string text = "Some autofitted pages exceed maximum allowed PDF page size (200x200 "
                                 "inches, 5080x5080 millimeters or "
                                 "14400x14400 points):\r" +
                                 tooLarge +
                                 "\rScale geometry to inscribe it in PDF page with maximum allowed size or "
                                 "cancel export operation? To "
                                 "scale geometry press OK.";
        if (DLG_MessageBox(text.c_str(), "Warning!", MSGBOX_OK_CANCEL) == 0) return false;
    }
    if (!tooSmall.empty()) {
        const std::string text = "Some autofitted pages exceed minimum allowed PDF page size "
                                 "(0.04167x0.04167 inches, 1.05833x1.05833 "
                                 "millimeters or 3x3 points):\r" +
                                 tooSmall +
                                 "\rDo you want to add margins to meet PDF page limits or cancel export "
                                 "operation? To add margins press "
                                 "OK.";
        if (DLG_MessageBox(text.c_str(), "Warning!", MSGBOX_OK_CANCEL) == 0) return false;
    }
    return true;
}

void showStage(unsigned stage, long total, long current)
{
    PROMPT_ShowStatus(1, ISTR_Text(stage).c_str(), total, 1, current);
}

// A folder of the export's own in the private temporary folder, removed
// with everything in it when the export ends, so that no attachment is
// left behind and no other user can plant a file under its names.
class AttachmentFolder {
  public:
    AttachmentFolder()
    {
        const char* temp = SYS_GetTempDirectory();
        if (temp == nullptr || temp[0] == 0) return;
        std::string pattern = std::string(temp) + "pdf-export-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) folder = pattern + "/";
    }
    ~AttachmentFolder()
    {
        if (folder.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    AttachmentFolder(const AttachmentFolder&) = delete;
    AttachmentFolder& operator=(const AttachmentFolder&) = delete;
    bool ok() const { return !folder.empty(); }
    // The path for a file of that name (its folders dropped, never empty,
    // never "." or "..").
    std::string pathFor(const std::string& name) const
    {
        std::string base =
            name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        if (base.empty() || base == "." || base == "..") base = "attachment";
        return folder + base;
    }

  private:
    std::string folder;
};

// The drawing itself attached from a copy written as crash recovery writes
// one: the document keeps its name, its changed state and its place in the
// recent files.
bool attachDrawing(qozPdf::PDFWriter& writer, const AttachmentFolder& folder)
{
    qozWindowClass* window = nullptr;
    if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) {
        MSGLOG_AddErrorMsg("Cannot get current window", kSource, __LINE__);
        return false;
    }
    std::string name = window->FileSpec.name;
    if (name.empty()) name = ISTR_Text(605);
    if (window->FileSpec.neverSaved != 0)
        name += "." + (FILE_EditionExtension().empty() ? std::string("ke") : FILE_EditionExtension());
    if (!folder.ok()) return false;
    const std::string copy = folder.pathFor(name);
    if (!FILE_WriteDocumentSafely(copy, 2, false)) return false;
    const bool attached = writer.AttachFile(copy, kAttachedFile, name);
    ::unlink(copy.c_str());
    return attached;
}

bool attachEntry(qozPdf::PDFWriter& writer, const FPathDialog& entry, const AttachmentFolder& folder)
{
    if (entry.converter == nullptr) return writer.AttachFile(entry.path, kAttachedFile, "");
    if (!folder.ok()) return false;
    const std::string path = folder.pathFor(entry.path);
    if (entry.converter->ExportToFile(path) == 0) return false;
    const bool attached = writer.AttachFile(path, kAttachedFile, "");
    ::unlink(path.c_str());
    return attached;
}

// The writer's refusal of a call, logged as the export's failure.
int refused(const qozPdf::PDFWriter& writer)
{
    MSGLOG_AddErrorMsg(writer.LastRefusal() != nullptr ? writer.LastRefusal() : "refused", kWriterSource, -1);
    return 0;
}

int writeDocument(const FileNameSpec& spec, const qozPDFFilterC& filter, const PdfPageLayers& pages,
                  const std::vector<PageSize>& sizes, const std::vector<FPathDialog>& attachments,
                  PageExtents& extents, const std::vector<Measured>& measured, const std::optional<PdfPaper>& paper)
{
    qozPdf::PDFWriter writer;
    if (!writer.BeginDocument(&spec)) return writer.LastRefusal() != nullptr ? refused(writer) : 0;
    showStage(kDocumentStage, 10, 0);
    showStage(kDocumentStage, 10, 2);
    AttachmentFolder folder;
    if (filter.GetAttachItselfCheck() != 0 && !attachDrawing(writer, folder)) {
        if (writer.LastRefusal() != nullptr) return refused(writer);
        MSGLOG_AddErrorMsg("Cannot attach source file", kSource, __LINE__);
    }
    if (!attachments.empty()) {
        const long total = 10 * long(attachments.size()) + 10;
        showStage(kAttachmentsStage, total, 0);
        for (size_t i = 0; i < attachments.size(); ++i) {
            showStage(kAttachmentsStage, total, 10 * long(i + 1));
            if (attachEntry(writer, attachments[i], folder)) continue;
            if (writer.LastRefusal() != nullptr) return refused(writer);
            MSGLOG_AddErrorMsg("Error in file attaching", kSource, __LINE__);
        }
    }
    showStage(kDocumentStage, 10, 4);
    const size_t n = pages.size();
    if (!paper) extents.Fit(writer);
    // What a page draws does not depend on which layers are shown: each
    // page's entities are gathered once, for its images and its drawing.
    const short mode = filter.SelectedOnly() ? 3 : 0;
    const std::vector<std::vector<EntData*>> content = pagesEntities(pages, mode);
    const long total = 10 * long(n) + 10;
    showStage(kImagesStage, total, 10);
    for (size_t k = 0; k < n; ++k) {
        showStage(kImagesStage, total, 10 * long(k + 1));
        BorrowedList list(content[k]);
        if (!writer.LoadImagesFromList(&list.list)) return refused(writer);
    }
    showStage(kDocumentStage, 10, 6);
    if (n == 0) {
        if (!writer.BeginPage(1000, 1000, 1, 0, 0, 0, 0, 0, 0) || !writer.EndPage()) return refused(writer);
    }
    showStage(kPagesStage, total, 0);
    const std::string stage = ISTR_Text(kPagesStage);
    for (size_t k = 0; k < n; ++k) {
        char text[300];
        std::snprintf(text, sizeof text, "%s%i...", stage.c_str(), int(k + 1));
        PROMPT_ShowStatus(1, text, total, 1, 10 * long(k) + 10);
        _HideOtherLayers(pages[k]);
        if (paper) {
            // The sheet's paper: its lower-left corner on the page's, the
            // sheet at the drawing's scale.
            writer.UpdateOffsets(paper->origin, paper->origin);
            if (!writer.BeginPage(paper->width, paper->height, paper->scale, 0, 0, 0, 0, 0, 0)) return refused(writer);
            for (EntData* e : content[k])
                if (writer.DrawEntity(e) == qozPdf::kDrawRefused) return refused(writer);
            if (!writer.EndPage()) return refused(writer);
            continue;
        }
        extents.Fit(writer);
        double w = measured[k].w, h = measured[k].h;
        if (!measured[k].known) extents.Size(w, h);
        const PageSize* record = recordOf(sizes, k);
        const PdfPageGeometry g =
            PDF_PageGeometry(w, h, record, filter.pdfUnits, autofitted(record) ? maxWidthOf(content[k]) : 0);
        if (!writer.BeginPage(g.width, g.height, g.scale, g.shiftX, g.shiftY, g.top, g.bottom, g.left,
                              g.right))
            return refused(writer);
        for (EntData* e : content[k])
            if (writer.DrawEntity(e) == qozPdf::kDrawRefused) return refused(writer);
        if (!writer.EndPage()) return refused(writer);
    }
    showStage(kDocumentStage, 10, 8);
    if (!writer.EndDocument()) return writer.LastRefusal() != nullptr ? refused(writer) : 0;
    return 1;
}

} // namespace

std::optional<PdfPaper> PDF_SheetPaper()
{
    if (globals == nullptr || globals->drawSizeProps == nullptr || thelist == nullptr) return std::nullopt;
    bool sheet = false;
    for (EntListElement* el = thelist->GetFirst(); el != nullptr && !sheet; el = el->Next()) {
        const EntData* e = el->Data();
        sheet = e != nullptr && e->m_flags.type == ENT_DRAWING_VIEW && e->m_flags.deleted == 0 && e->m_flags.shown != 0 &&
                (layerlist == nullptr || layerlist->IsVisible(e->LayerId()));
    }
    if (!sheet) return std::nullopt;
    const DrawSizeProps& d = *globals->drawSizeProps;
    double w = d.GetWidth(1), h = d.GetHeight(1);
    const double scale = d.GetScale();
    // A drawing size of one printer page follows the printer's page, which
    // the print set-up turns: a sheet laid out across is printed across.
    if (d.SetupMode == 0 && d.IsPrintLandscape() == 0 && w < h) {
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ENTLIST_Extents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        if (std::isfinite(x0) && std::isfinite(x1) && x1 - x0 > y1 - y0) std::swap(w, h);
    }
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || !(scale > 0) || !std::isfinite(scale))
        return std::nullopt;
    PdfPaper paper;
    paper.width = std::clamp(w * PdfPointsPerInch, PdfMinPageSize, PdfMaxPageSize);
    paper.height = std::clamp(h * PdfPointsPerInch, PdfMinPageSize, PdfMaxPageSize);
    // A paper beyond PDF's largest page is shown whole, smaller.
    paper.scale = scale * std::min(paper.width / (w * PdfPointsPerInch), paper.height / (h * PdfPointsPerInch));
    paper.origin = d.Origin;
    ViewClass* view = curDrawView != nullptr ? curDrawView : curview;
    if (view != nullptr) view->ModToView(1, &paper.origin);
    return paper;
}

void GetVisibleLayers(std::set<unsigned short>& out)
{
    if (layerlist == nullptr) return;
    for (uint16_t id : userLayers())
        if (layerlist->IsVisible(id)) out.insert(id);
}

double PDF_UnitFactor(int units)
{
    switch (units) {
    case PdfUnitPoints:
        return 1;
    case PdfUnitInches:
        return PdfPointsPerInch;
    case PdfUnitMillimeters:
        return PdfPointsPerMillimeter;
    default:
        MSGLOG_AddErrorMsg("Unknown unit type in PDF export", kSource, __LINE__);
        return 1;
    }
}

double _GetPixelWidth(EntData* entity)
{
    if (entity == nullptr) return 0;
    const double width = entity->m_flags.pen.GetWidth();
    if (width > 0) return std::max(1.0, std::trunc(width));
    return std::max<double>(1, DSP_WidthToPixelWidth(ENTU_AdjustAuxViewWidth(entity, 0)));
}

double _CalcMaxWidth(EntListClass* list, double& out)
{
    out = 0;
    if (list == nullptr) return out;
    for (EntListElement* el = list->GetFirst(); el != nullptr; el = el->Next())
        if (el->Data() != nullptr && el->Data()->m_flags.type != ENT_TEXT)
            out = std::max(out, _GetPixelWidth(el->Data()));
    return out;
}

PdfPageGeometry PDF_PageGeometry(double drawingW, double drawingH, const PageSize* record, int units,
                                 double allowance)
{
    double W = drawingW, H = drawingH;
    if (W < 1e-6) {
        W = 1;
        MSGLOG_AddDebugMsg("Exceptional: page width is equal to zero", kSource, __LINE__);
    }
    if (H < 1e-6) {
        H = 1;
        MSGLOG_AddDebugMsg("Exceptional: page height is equal to zero", kSource, __LINE__);
    }
    const double f = PDF_UnitFactor(units);
    PdfPageGeometry g;
    if (record != nullptr) {
        g.top = f * record->top;
        g.bottom = f * record->bottom;
        g.left = f * record->left;
        g.right = f * record->right;
    }
    if (!autofitted(record)) {
        g.width = f * record->width;
        g.height = f * record->height;
        const double roomW = g.width - g.left - g.right, roomH = g.height - g.top - g.bottom;
        const double sx = roomW / W, sy = roomH / H;
        g.scale = std::min(sx, sy);
        if (MATHU_ValChanged(sx, sy) != 0) {
            if (sx < sy)
                g.shiftY = (roomH - sx * H) / 2;
            else
                g.shiftX = (roomW - sy * W) / 2;
            MSGLOG_Assert(g.shiftX + g.shiftY < 1e-6, kSource, __LINE__);
        }
        return g;
    }
    const double mw = allowance;
    double pageW = W + g.left + g.right, pageH = H + g.top + g.bottom;
    g.scale = 1;
    if (pageW + mw > PdfMaxPageSize) {
        const double s = PdfMaxPageSize / (pageW + mw);
        g.scale = s;
        pageW = PdfMaxPageSize - mw;
        pageH *= s;
    }
    if (pageH + mw > PdfMaxPageSize) {
        const double s2 = PdfMaxPageSize / (pageH + mw);
        pageW *= s2;
        pageH = PdfMaxPageSize - mw;
        g.scale *= s2;
    }
    if (pageW < PdfMinPageSize) {
        g.shiftX = (PdfMinPageSize - pageW) / 2;
        pageW = PdfMinPageSize;
    }
    if (pageH < PdfMinPageSize) {
        g.shiftY = (PdfMinPageSize - pageH) / 2;
        pageH = PdfMinPageSize;
    }
    g.width = pageW + mw;
    g.height = pageH + mw;
    g.shiftX += mw / 2;
    g.shiftY += mw / 2;
    return g;
}

int PDF_Write(const FileNameSpec& spec, const qozPDFFilterC* filter)
{
    if (filter == nullptr) return 0;
    const std::vector<FPathDialog> attachments = filter->GetAttachList();
    PdfPageLayers pages = filter->GetPageLayersList();
    std::vector<PageSize> sizes = filter->GetPageSizesList();
    std::set<unsigned short> visible;
    GetVisibleLayers(visible);
    // Without pages of the user's own, a sheet of drawing views is printed
    // on its paper, as Layout > Drawing Size gives it.
    std::optional<PdfPaper> paper;
    if (pages.empty()) paper = PDF_SheetPaper();
    if (pages.empty() && !visible.empty()) {
        pages.push_back(visible);
        if (sizes.empty()) sizes.push_back(PageSize{});
    }
    int result = 0;
    // Made once the layers of every page have their boxes up to date, and
    // shown once the layers are given back.
    std::optional<PageExtents> extents;
    {
        const LayerStateKept kept(pages);
        extents.emplace();
        std::vector<Measured> measured;
        if (!paper && !_ExaminePagesSizes(pages, sizes, filter->pdfUnits, *extents, measured)) return 0;
        if (paper) measured.assign(pages.size(), Measured{});
        result = writeDocument(spec, *filter, pages, sizes, attachments, *extents, measured, paper);
    }
    extents->ShowFit();
    if (result == 1 && filter->GetOpenResultCheck() != 0) SYS_DisplayDataFile(spec.FullName().c_str());
    return result;
}
