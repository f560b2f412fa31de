// The drawing wizard's sheet: the settings record, and the making of a
// sheet from the selected model, a layout of the templates folder and those
// settings (the sheet's layers, the title block's texts, the views' scale,
// modes and pen styles, the selection tied to every view, regeneration, and
// without associativity the views flattened into plain geometry).
#pragma once

#include <cstdint>
#include <string>

class EntData;
class AuxViewClass;
struct AuxViewGivenContent;

class WizClass {
public:
    // The company and user names of the preferences, "No Name", "No Date",
    // no layout, scale 1.
    WizClass();

    char company[255] = "";
    char userName[255] = "";
    char drawingTitle[255] = "";
    char date[255] = "";
    char layout[256] = "";
    double scale = 1.0;
    uint16_t sheetLayer = 0, titleBlockLayer = 0, drawingLayer = 0, dimensionsLayer = 0;
    int32_t method = 7;
    int32_t shadedMode = 0;
    int32_t lineMode = 1;
    short usePenStyles = 1;
    short useLayoutSettings = 0;
    short zoomExtents = 0;
    // 1-based pen style ids of the five classes of edges (visible, hidden,
    // holes, tangent, outline); 0 leaves that class out.
    int32_t penStyles[5] = {0, 0, 0, 0, 0};
    short confirmed = 0;
};

void DLG_DrawWizCleanup();

// The smallest sheet number n from 1 up whose sheet layer name is free.
long DRAWWIZ_SheetNumber();
// The name of sheet n's sheet layer.
std::string DRAWWIZ_SheetLayerName(long n);
// Every text entity after `last` (null: from the document's first) that
// reads exactly `placeholder` takes `text`; returns how many changed.
long ReplaceText(EntData* last, const char* placeholder, const char* text);
// The wizard's settings on one of the layout's views (standard view kind,
// scale, switches, render, shaded and line modes, dash size, pen styles:
// an id of 1 is kept as 255, the precise computation's default pen).
void DRAWWIZ_SetUpView(AuxViewClass* view, const WizClass& wiz);
// Ties the document's selected model to the view: free, live, shown,
// selected entities not made by a drawing view; solids through their history
// container, free-form surfaces, curves and meshes themselves, groups only
// when they hold a solid or a free-form surface. Returns the parents tied.
long DRAWWIZ_TieSelection(AuxViewClass* view);
// Builds the sheet; `last` is the document's last entity before the
// command. 1 when every view regenerated.
short CreateDrawing(EntData* last, WizClass* wiz, short* total);

// How the sheet regenerates a view and shows its progress (the progress
// dialog's PROMPT_ShowStatus and PROMPT_ClearStatus by default). A view tied
// to the selection is regenerated without `unlinked`
// (AuxViewClass::Regen(render) by default); one on a sheet to be flattened
// that can make its content unlinked is tied to nothing and given the
// record whose shown entities it is to show (AUXVIEW_RegenUnlinked by
// default). A view that comes back tied is then measured and flattened
// through its links. Tests make one fail.
struct DrawWizardCalls {
    short (*regenView)(AuxViewClass* view, short render, AuxViewGivenContent* unlinked);
    void (*showStatus)(const char* text, long total, long current);
    void (*clearStatus)();
};
DrawWizardCalls& DRAWWIZ_Calls();

// The sheet from a confirmed record, as the wizard command makes it: the
// sheet's layer preset (made before the command, so not part of it), then
// the sheet as one undo command. A view that does not regenerate gets the
// alert, and the command is undone whole, the preset taken away again and
// the earlier preset current. 1 done.
short DRAWWIZ_MakeSheet(WizClass& wiz, EntData* last);
