// The drawing wizard's sheet.
#include "drawing/drawing_wizard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation/text.h"
#include "base/edition.h"
#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/matrix4.h"
#include "base/prefs.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/progress.h"
#include "display/drawing_size.h"
#include "display/standard_views.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "document/open.h"
#include "document/undo.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/auxview_regen.h"
#include "drawing/drawing_pages.h"
#include "entities/core/entity.h"
#include "entities/core/entity_list.h"
#include "entities/core/group.h"
#include "entities/core/layers.h"
#include "entities/core/links.h"
#include "input/selection.h"
#include "ui/message_box.h"
#include "entities/solids/solid.h"
#include "entities/solids/solid_regen.h"

namespace {

// The sheet layer's name (a strings entry) and the fixed names of the three
// layers under it.
constexpr unsigned kSheetString = 6584, kUndoName = 3745, kFailedText = 3747, kFailedTitle = 3748,
                   kPresetString = 6059;
// The progress of a sheet: its start (a total of six steps until the views
// are counted), each view by the standard view it looks along, its end.
constexpr unsigned kStartProgressString = 6568, kViewProgressString = 6569, kDoneProgressString = 6570;
constexpr long kStartProgressTotal = 6;
constexpr const char* kTitleBlockName = "Title Block";
constexpr const char* kDimensionsName = "Dimensions";
constexpr const char* kDrawingName = "Drawing";
constexpr unsigned char kStandardViewKind = 6;
constexpr unsigned char kDefaultPen = 255;
constexpr short kCurveClass = 1;

void copyText(char* to, size_t size, const std::string& from)
{
    std::snprintf(to, size, "%s", from.c_str());
}

std::string numbered(const char* stem, long n)
{
    char name[300];
    std::snprintf(name, sizeof name, "%s %ld", stem, n);
    return name;
}

EntListElement* firstAfter(EntData* last)
{
    if (thelist == nullptr) return nullptr;
    if (last == nullptr) return thelist->GetFirst();
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
        if (e->Data() == last) return e->Next();
    return nullptr;
}

std::vector<EntData*> entitiesAfter(EntData* last)
{
    std::vector<EntData*> out;
    for (EntListElement* e = firstAfter(last); e != nullptr; e = e->Next())
        if (e->Data() != nullptr) out.push_back(e->Data());
    return out;
}

// One step of the document's length unit, in inches: a foot, a centimetre,
// a yard, ten millimetres, a tenth of a metre, else an inch.
double dashStep()
{
    switch (UNIT_GetDefUnits()) {
    case 2:
    case 3: return 12.0;
    case 5: return 1.0 / 2.54;
    case 8: return 36.0;
    case 4: return 10.0 / 25.4;
    case 6: return 100.0 / 25.4;
    default: return 1.0;
    }
}

bool holdsSolidOrSurface(EntData* group)
{
    qozList members;
    GROUP_Expand(group, &members, 1, nullptr);
    for (long i = 0; i < members.Count(); ++i) {
        auto* m = static_cast<EntData*>(members.Data(i));
        if (m != nullptr && (m->m_flags.type == ENT_SOLID || m->m_flags.type == ENT_FREEFORM_SURFACE)) return true;
    }
    return false;
}

// What a selected entity ties to a view: itself, its solid's history
// container, or nothing.
EntData* parentToTie(EntData* e)
{
    const FlagData& f = e->m_flags;
    if (f.ownerKind != 0 || f.deleted != 0 || f.shown == 0 || f.selected == 0 || f.owningViewId != 0) return nullptr;
    switch (f.type) {
    case ENT_SOLID: return SOLIDU_GetHistoryContainer(e, 1);
    case ENT_FREEFORM_SURFACE:
    case ENT_MESH: return e;
    case ENT_GROUP: return holdsSolidOrSurface(e) ? e : nullptr;
    default: return e->ClassType() == kCurveClass ? e : nullptr;
    }
}

} // namespace

WizClass::WizClass()
{
    if (prefs != nullptr) {
        copyText(company, sizeof company, prefs->userCompany);
        copyText(userName, sizeof userName, prefs->userName);
    }
    copyText(drawingTitle, sizeof drawingTitle, "No Name");
    copyText(date, sizeof date, "No Date");
}

void DLG_DrawWizCleanup() {}

std::string DRAWWIZ_SheetLayerName(long n) { return numbered(ISTR_Text(kSheetString).c_str(), n); }

long DRAWWIZ_SheetNumber()
{
    long n = 1;
    if (layerlist == nullptr) return n;
    while (n < 100000 && layerlist->FindByNameUser(DRAWWIZ_SheetLayerName(n).c_str(), 1, 0xFFFF) != LAYER_None) ++n;
    return n;
}

long ReplaceText(EntData* last, const char* placeholder, const char* text)
{
    if (placeholder == nullptr || text == nullptr) return 0;
    long changed = 0;
    for (EntData* e : entitiesAfter(last)) {
        if (e->m_flags.type != ENT_TEXT) continue;
        auto* t = dynamic_cast<TextClass*>(e);
        if (t == nullptr || t->GetText() == nullptr || std::strcmp(t->GetText(), placeholder) != 0) continue;
        t->SetText(text);
        t->Regen();
        ++changed;
    }
    return changed;
}

void DRAWWIZ_SetUpView(AuxViewClass* view, const WizClass& wiz)
{
    if (view == nullptr) return;
    view->m_flags.SetSubType(kStandardViewKind);
    view->scale *= wiz.zoomExtents != 0 ? 1.0 : wiz.scale;
    view->drawBorder = 0;
    view->drawName = 0;
    view->showFrame = 0;
    view->renderMode = static_cast<short>(wiz.method);
    view->projectCurves = 1;
    view->dashSize = view->scale > 0 ? dashStep() / view->scale : dashStep();
    if (view->view != nullptr) {
        view->view->data.inDrawingView = 1;
        view->view->data.hiddenLineFlag = wiz.confirmed != 0 ? 1 : 0;
    }
    if (wiz.usePenStyles != 0) {
        for (int i = 0; i < 5; ++i) {
            const int32_t id = wiz.penStyles[i];
            view->hlOptions[i] = id == 1 ? kDefaultPen : static_cast<unsigned char>(id < 0 || id > 255 ? 0 : id);
        }
        view->shadeMode = static_cast<short>(wiz.shadedMode);
        view->lineMode = static_cast<short>(wiz.lineMode);
    }
}

namespace {

// The parents the selection ties to a view, in the document's order (a
// drawing view itself is never one).
std::vector<EntData*> parentsToTie()
{
    std::vector<EntData*> parents;
    if (thelist == nullptr) return parents;
    for (EntListElement* e = thelist->GetFirst(); e != nullptr; e = e->Next())
        if (e->Data() != nullptr && e->Data()->m_flags.type != ENT_DRAWING_VIEW)
            if (EntData* parent = parentToTie(e->Data())) parents.push_back(parent);
    return parents;
}

long tieTo(AuxViewClass* view, const std::vector<EntData*>& parents)
{
    for (EntData* parent : parents) LINK_AddPCLink(parent, view, LINK_AUXVIEW_PARENT, 0, 2);
    return static_cast<long>(parents.size());
}

// Whether the view's content, as it shows at the view's scale, reaches
// beyond its frame: the largest scale at which it fits is below the view's.
bool contentOutgrowsFrame(AuxViewClass* view, const AuxViewGivenContent* given, AuxViewContentBox* box)
{
    AUXVIEW_UpdateWindowFrame(view);
    const double fit = view->ExtentsScale(given, box);
    return fit > 0 && fit < view->scale * (1 - 1e-9);
}

} // namespace

long DRAWWIZ_TieSelection(AuxViewClass* view)
{
    if (view == nullptr || thelist == nullptr) return 0;
    return tieTo(view, parentsToTie());
}

namespace {

// The standard sheet size a layout is named after ("A Size Landscape.ke"
// is the "A Size Landscape" sheet) becomes the drawing's size.
void takeLayoutPaper(const char* layout, double scale)
{
    if (globals == nullptr || globals->drawSizeProps == nullptr) return;
    std::string name = layout;
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    for (const bool metric : {false, true})
        for (const DrawSizeSheet& sheet : DRAWSIZE_Sheets(metric)) {
            if (sheet.name != name || !(sheet.width > 0) || !(sheet.height > 0)) continue;
            DrawSizeProps& d = *globals->drawSizeProps;
            d.SetupMode = 1;
            d.SizeNumber = sheet.id;
            d.SetWidth(sheet.width);
            d.SetHeight(sheet.height);
            d.SetScale(scale);
            d.Origin = Pt3D(0, 0, 0);
            return;
        }
}

} // namespace

short CreateDrawing(EntData* last, WizClass* wiz, short* total)
{
    if (wiz == nullptr || thelist == nullptr || layerlist == nullptr) return 0;
    if (undo != nullptr) undo->SaveLayers();

    // The sheet's layers: the sheet at the top, the title block, the
    // dimensions and the drawing under it. They are made empty, so their
    // notices would only walk the document for nothing: the layers are
    // announced once, when the sheet's layers are set out at the end.
    const long n = DRAWWIZ_SheetNumber();
    wiz->sheetLayer = layerlist->AddLayerUser(DRAWWIZ_SheetLayerName(n).c_str(), 0, 0, 1);
    if (wiz->sheetLayer == LAYER_None) return 0;
    wiz->titleBlockLayer = layerlist->AddLayerUser(numbered(kTitleBlockName, n).c_str(), wiz->sheetLayer, 0, 1);
    wiz->dimensionsLayer = layerlist->AddLayerUser(numbered(kDimensionsName, n).c_str(), wiz->sheetLayer, 0, 1);
    wiz->drawingLayer = layerlist->AddLayerUser(numbered(kDrawingName, n).c_str(), wiz->sheetLayer, 0, 1);
    if (undo != nullptr)
        for (uint16_t id : {wiz->sheetLayer, wiz->titleBlockLayer, wiz->drawingLayer}) undo->RemoveLayer(id);
    layerlist->SetWork(wiz->drawingLayer);

    // The layout, read with associativity on so that its views keep their
    // links.
    const bool assoc = rtiMgr.HasAssoc() != 0;
    if (!assoc) rtiMgr.SetAssoc(1);
    if (wiz->layout[0] != 0) {
        // The read merges the template's layers through a layer of its own
        // that it deletes again. That deletion would start a command of its
        // own, which would take the rest of the sheet from the sheet's
        // command; it belongs to the sheet's, and the passing layer, made
        // and gone within it, is not put back by undo.
        const LayerHooks saved = LAYER_Hooks();
        LAYER_Hooks().undoOpen = [](const char*) {};
        LAYER_Hooks().undoClose = [] {};
        LAYER_Hooks().undoKeepBranch = [](std::unique_ptr<LayerBranch>) {};
        FILE_OpenTemplate(wiz->layout);
        LAYER_Hooks() = saved;
    }
    if (!assoc) rtiMgr.SetAssoc(0);

    ReplaceText(last, "Company Name", wiz->company);
    ReplaceText(last, "Drawing Title", wiz->drawingTitle);

    const RGB8 background = prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->Current().background
                                                                             : RGB8{255, 255, 255};
    const RGB8 foreground = prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->Current().foreground
                                                                             : RGB8{0, 0, 0};
    const std::vector<EntData*> made = entitiesAfter(last);
    for (EntData* e : made) {
        e->SetLayerId(wiz->titleBlockLayer);
        if (e->m_flags.pen.GetRGB() == background) e->m_flags.pen.SetRGB(foreground);
    }
    // The sheet's paper is the layout's: a layout named after a standard
    // sheet size gives the drawing that size, at the scale the layout is
    // drawn at, so that printing and the PDF export put the sheet on it.
    const double paperScale = !assoc && wiz->scale != 1.0 && wiz->scale > 0 ? wiz->scale : 1.0;
    if (wiz->layout[0] != 0) takeLayoutPaper(wiz->layout, paperScale);
    // Without associativity the layout is drawn at the model's size: the
    // views keep their own scale.
    if (!assoc && wiz->scale != 1.0 && wiz->scale > 0) {
        const double f = 1.0 / wiz->scale;
        Matrix4 m;
        m.scale(f, f, f);
        m.Type(MAT_TYPE_SCALING);
        m.Scale(f);
        m.Origin(Pt3D(0, 0, 0));
        for (EntData* e : made) e->Modify(2, m, nullptr);
        wiz->scale = 1.0;
    }

    std::vector<AuxViewClass*> views;
    for (EntData* e : made)
        if (e->m_flags.type == ENT_DRAWING_VIEW && e->m_flags.deleted == 0)
            if (AuxViewClass* v = AUXVIEW_Cast(e)) views.push_back(v);
    if (total != nullptr) *total = static_cast<short>(std::min<size_t>(views.size() + 1, 32767));
    VIEW_SetCurview(1, 3, "");
    VIEW_Change(5);

    short result = 1;
    const std::string viewing = ISTR_Text(kViewProgressString);
    // The selection is the same for every view (what a view makes is its
    // own, never tied): it is looked for once rather than in the whole
    // document, grown by the views before, for each view.
    AuxViewShown shown;
    shown.entities = parentsToTie();
    const std::vector<EntData*>& parents = shown.entities;
    std::vector<std::unique_ptr<AuxViewGivenContent>> unlinked;
    std::vector<std::pair<AuxViewClass*, AuxViewGivenContent*>> flatAtOnce;
    std::vector<AuxViewClass*> linked;
    long step = 2;
    for (AuxViewClass* v : views) {
        // The progress names the standard view the view looks along.
        std::string status = viewing;
        if (v->view != nullptr) {
            short kind = -1;
            char name[256] = "";
            VIEW_GetViewIdName(v->view->data.eyePt, v->view->data.refPt, v->view->data.upPt, &kind, name);
            if (kind != -1) v->SetName(name);
            if (name[0] != 0) status += std::string(" ") + name;
        }
        DRAWWIZ_SetUpView(v, *wiz);
        v->SetLayerId(wiz->drawingLayer);
        DRAWWIZ_Calls().showStatus(status.c_str(), total != nullptr ? *total : long(views.size() + 1), step++);
        // A view flattened once made needs no links to what it shows nor to
        // what it makes; zoom to extents rescales what the view owns in the
        // document, so such a view is tied.
        unlinked.push_back(std::make_unique<AuxViewGivenContent>());
        AuxViewGivenContent* own = unlinked.back().get();
        own->shown = &shown;
        const bool unlinkedMade = !assoc && wiz->zoomExtents == 0 && AUXVIEW_MakesUnlinkedContent(v, parents);
        // A view tied to the selection alone is centred on it as measured
        // for the sheet, and on its linked content.
        own->linked = !unlinkedMade && v->Links() == nullptr;
        if (!unlinkedMade) tieTo(v, parents);
        short regenerated = 0;
        {
            // A kernel error in the view's hidden lines is said once, naming
            // the view, however many of its edges it met.
            const AuxViewKernelErrors errors(v);
            regenerated = DRAWWIZ_Calls().regenView(v, wiz->zoomExtents != 0 ? 0 : 1, unlinkedMade ? own : nullptr);
        }
        if (regenerated == 0) {
            result = 0;
            break;
        }
        // A view the regeneration tied itself is measured through its links.
        if (unlinkedMade && v->Links() != nullptr) own = nullptr;
        if (!unlinkedMade && !own->linked) own = nullptr;
        // Centring moves the frame alone: the content's box, measured once,
        // serves the centring, the fit and the fitted frame.
        AuxViewContentBox box;
        v->CenterObjects(0, own, &box);
        // A view whose content does not fit its frame at the sheet's scale
        // (an isometric view spreads wider than the layout's frame) takes a
        // frame fitted to what it shows, rather than cut it; zoom to extents
        // fits the content to the frames instead.
        const bool outgrows = wiz->zoomExtents == 0 && contentOutgrowsFrame(v, own, &box);
        if (v->autoShrink != 0 || outgrows) v->ShrinkView(own, &box);
        // The frame keeps the box of where it now stands.
        v->CalcExtents(17);
        if (unlinkedMade && own != nullptr) flatAtOnce.emplace_back(v, own);
        else linked.push_back(v);
    }

    // Zoom to extents gives the sheet's views one scale: the largest at
    // which every view's content fits its frame.
    if (result == 1 && wiz->zoomExtents != 0) {
        double common = 0;
        for (AuxViewClass* v : views) {
            const double fit = v->ExtentsScale();
            if (fit > 0 && (common == 0 || fit < common)) common = fit;
        }
        for (AuxViewClass* v : views) {
            v->ZoomTo(common * 0.85);
            v->CalcExtents(17);
        }
    }
    // Without associativity the views become plain geometry; their whole
    // content goes with them.
    if (result == 1 && !assoc) {
        VIEW_SetCurview(1, 3, "");
        for (auto& [v, own] : flatAtOnce) AUXVIEW_FlattenUnlinked(v, own);
        AUXVIEW_FlattenViews(linked, nullptr);
    }
    // Content made outside the document by a sheet that failed goes.
    for (const std::unique_ptr<AuxViewGivenContent>& own : unlinked)
        for (EntData* e : own->made) delete e;

    // The drawing layer isolated with the sheet's other layers shown.
    if (!layerlist->IsolateLayerWith(wiz->drawingLayer, {wiz->sheetLayer, wiz->titleBlockLayer, wiz->dimensionsLayer}))
        for (uint16_t id : {wiz->sheetLayer, wiz->titleBlockLayer, wiz->dimensionsLayer}) layerlist->SetVisible(id, 1);
    layerlist->UpdateCurrentPreset(false);
    return result;
}

DrawWizardCalls& DRAWWIZ_Calls()
{
    static DrawWizardCalls calls{
        [](AuxViewClass* view, short render, AuxViewGivenContent* unlinked) {
            return unlinked != nullptr ? AUXVIEW_RegenUnlinked(view, unlinked) : view->Regen(render);
        },
        [](const char* text, long total, long current) { PROMPT_ShowStatus(kStatusDialog, text, total, 1, current); },
        [] { PROMPT_ClearStatus(kStatusDialog); }};
    return calls;
}

short DRAWWIZ_MakeSheet(WizClass& wiz, EntData* last)
{
    if (layerlist == nullptr || thelist == nullptr) return 0;

    // The sheet's own layer preset, made before the command and so not part
    // of it: a failed sheet takes it away again.
    const std::string previousPreset = layerlist->CurrentPreset();
    std::string presetName;
    const std::string presetStem = ISTR_Text(kPresetString);
    for (long number = 1; number < 100000; ++number) {
        presetName = presetStem + " " + std::to_string(number);
        if (layerlist->FindPreset(presetName) == -1) break;
    }
    LAYPreset preset(presetName.c_str());
    layerlist->FillPreset(preset);
    layerlist->AddPreset(preset);
    layerlist->LoadPreset(presetName, false);

    DRAWWIZ_Calls().showStatus(ISTR_Text(kStartProgressString).c_str(), kStartProgressTotal, 0);
    const std::string undoName = ISTR_Text(kUndoName);
    const bool recording = undo != nullptr && undo->InitList(undoName.c_str(), 1) == 1;
    if (recording) undo->SaveView();
    VIEW_SetCurview(1, 3, "");
    short total = 0;
    const short result = CreateDrawing(last, &wiz, &total);
    DRAWWIZ_Calls().showStatus(ISTR_Text(kDoneProgressString).c_str(), total, total);
    // Everything after the last entity is the sheet's.
    if (recording) {
        const bool assoc = rtiMgr.HasAssoc() != 0;
        EntListElement* e = last == nullptr ? thelist->GetFirst() : nullptr;
        if (e == nullptr)
            for (EntListElement* at = thelist->GetFirst(); at != nullptr; at = at->Next())
                if (at->Data() == last) {
                    e = at->Next();
                    break;
                }
        std::vector<EntData*> made;
        for (; e != nullptr; e = e->Next())
            if (e->Data() != nullptr) made.push_back(e->Data());
        // Flattened views are replaced by their plain geometry; a sheet that
        // failed is undone with its views, and so is a view that showed
        // nothing and so stayed a view.
        for (EntData* m : made)
            if (assoc || result != 1 || m->m_flags.type != ENT_DRAWING_VIEW || m->m_flags.deleted == 0)
                m->Undo(UNDO_REMOVE, 0);
        undo->CloseList();
    }
    if (gSelect != nullptr) gSelect->DeSelect(1);
    DRAWWIZ_Calls().clearStatus();
    if (result == 1) {
        LAYER_NotifyChange(8, 0);
        if (LAYER_Hooks().layerPageUpdate != nullptr) LAYER_Hooks().layerPageUpdate(0);
        VIEW_SetCurview(1, 3, "");
        if (curDrawView != nullptr) curDrawView->Change(25);
        return 1;
    }
    const std::string failed = ISTR_Text(kFailedText), title = ISTR_Text(kFailedTitle);
    SYS_AlertDialog(1, failed.c_str(), title.c_str());
    if (recording) UNDO_UndoCmd(1);
    // Deleting makes the first preset current: the earlier one is loaded
    // after it.
    layerlist->DeletePreset(presetName);
    layerlist->LoadPreset(previousPreset, false);
    return 0;
}


