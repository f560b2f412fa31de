// The drawing size dialog.
#include "tools/drawing/drawing_size_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/international_strings.h"
#include "base/math/vector_geometry.h"
#include "base/prefs.h"
#include "base/units.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "display/view_commands.h"
#include "drawing/drawing_pages.h"
#include "entities/core/entity_list_ops.h"
#include "input/selection.h"
#include "platform/g2d.h"
#include "platform/printing.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_port.h"
#include "ui/edit_controls.h"
#include "ui/list_controls.h"
#include "ui/screen_dumps.h"
#include "ui/standard_controls.h"

namespace {

// Edits the sheet size, page layout, scale and origin of a DrawSizeProps in place, with a live
// preview. Control events enter through DispatchEvent, whose handlers update the working width,
// height, rows and columns; syncDirection then derives the page count from the length or the
// length from the page count. _DoApply copies valid values to the properties and redraws the
// preview. Lengths are held in inches and converted at the edit fields. Since changes take effect
// at once, OK merely closes, whereas Cancel undoes the height scaling and restores the copy taken
// at construction.
constexpr unsigned kTitleString = 4996, kSetupGroupString = 2219, kFirstSetupString = 3532, kSizeGroupString = 2218,
                   kCustomString = 2222, kWidthString = 2203, kHeightString = 6578, kPagesString = 6579,
                   kRowsString = 2215, kColumnsString = 2216, kOverlapString = 2214, kScaleGroupString = 873,
                   kPreviewString = 2211, kOverlayString = 2212, kPageBreaksString = 2213, kKeepDimsString = 6581,
                   kKeepTextString = 6582, kOkString = 128, kCancelString = 129, kFitToScaleString = 2208,
                   kFitToAreaString = 2209, kCenterString = 4999, kFitSelectedString = 2210,
                   kPageSetupString = 3020, kUsePrinterDpiString = 5902, kResolutionString = 5903,
                   kNoPrinterString = 5063;
constexpr unsigned kLabelStyle = 4, kCheckStyle = 0x10000000u;
constexpr short kMillimetres = 4, kInches = 1;
// Extents whose x holds this value mean that there was nothing to measure; see _ExtentsAreValid.
constexpr double kNoExtents = 1e12;
constexpr double kMinScale = 0.00001;
// The largest overlap: three quarters of an inch, or 20 millimetres.
constexpr double kMaxOverlapInches = 0.75, kMaxOverlapMillimetres = 20;
constexpr short kBeep = 7;

std::string text(unsigned n) { return ISTR_Text(n); }

// Numbers as the fields show them: up to four decimals, no trailing zeros.
std::string numberText(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    // The four fixed decimals guarantee a point, so stripping zeros can't eat into the whole part:
    // 100 gives "100.0000", then "100.", then "100". A tiny negative such as -0.00001 ends as "-0"
    // and is shown as "0".
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

bool selectionExists() { return ENTSEL_GetFlagCount(0) > 0; }

void redrawSheet()
{
    if (curDrawView != nullptr) curDrawView->Change(1000);
}

} // namespace

// Keeps a pointer to the caller's properties, which must outlive the dialog, and a full copy of
// them for Cancel.
qozDrawSizeDlgC::qozDrawSizeDlgC(DrawSizeProps& props, unsigned parent, unsigned style)
    : qozDialog(100, ISTR_Text(4238).c_str(), {0, 0, 530, 360}, style, parent, "Print Layout"),
      drawSize(&props), savedDrawSize(props), metricUnits(DRAWSIZE_MetricUnits())
{
    SetTitle(text(kTitleString).c_str());
    RestorePosition(QOZ_REF_SCREEN, 0);
    AddControl(new qozGroupControl(this, 0, 0, text(kSetupGroupString).c_str(), {8, 4, 170, 50}));
    AddControl(new qozDropDownControl(this, kSetupList, 0, {16, 22, 162, 42}));
    AddControl(new qozGroupControl(this, 0, 0, text(kSizeGroupString).c_str(), {8, 54, 170, 148}));
    AddControl(new qozDropDownControl(this, kSizeList, 0, {16, 70, 162, 90}));
    AddControl(new qozTextControl(this, kWidthLabel, kLabelStyle, text(kWidthString).c_str(), {16, 98, 70, 114}));
    AddControl(new qozEditControl(this, kWidth, 0, "", {72, 95, 130, 117}));
    AddControl(new qozTextControl(this, kWidthUnit, kLabelStyle, "", {134, 98, 166, 114}));
    AddControl(new qozTextControl(this, kHeightLabel, kLabelStyle, text(kHeightString).c_str(), {16, 122, 70, 138}));
    AddControl(new qozEditControl(this, kHeight, 0, "", {72, 119, 130, 141}));
    AddControl(new qozTextControl(this, kHeightUnit, kLabelStyle, "", {134, 122, 166, 138}));
    AddControl(new qozBoxControl(this, 0, 0, {8, 152, 170, 154}));
    AddControl(new qozTextControl(this, kPagesHeading, kLabelStyle, text(kPagesString).c_str(), {16, 158, 162, 174}));
    AddControl(new qozTextControl(this, kRowsLabel, kLabelStyle, text(kRowsString).c_str(), {16, 182, 70, 198}));
    AddControl(new qozEditControl(this, kRows, 0, "", {72, 179, 130, 201}));
    AddControl(new qozTextControl(this, kColumnsLabel, kLabelStyle, text(kColumnsString).c_str(), {16, 206, 70, 222}));
    AddControl(new qozEditControl(this, kColumns, 0, "", {72, 203, 130, 225}));
    AddControl(new qozTextControl(this, kOverlapLabel, kLabelStyle, text(kOverlapString).c_str(), {16, 230, 70, 246}));
    AddControl(new qozEditControl(this, kOverlap, 0, "", {72, 227, 130, 249}));
    AddControl(new qozTextControl(this, kOverlapUnit, kLabelStyle, "", {134, 230, 166, 246}));
    AddControl(new qozGroupControl(this, 0, 0, text(kScaleGroupString).c_str(), {8, 256, 170, 324}));
    AddControl(new qozDropDownControl(this, kScaleList, 0, {16, 272, 162, 292}));
    AddControl(new qozEditControl(this, kScale, 0, "", {16, 296, 162, 318}));
    AddControl(new qozGroupControl(this, 0, 0, text(kPreviewString).c_str(), {174, 4, 404, 220}));
    AddControl(new qozCheckBtnControl(this, kOverlay, kCheckStyle, text(kOverlayString).c_str(), {178, 226, 404, 242}));
    AddControl(
        new qozCheckBtnControl(this, kPageBreaks, kCheckStyle, text(kPageBreaksString).c_str(), {178, 246, 404, 262}));
    AddControl(
        new qozCheckBtnControl(this, kKeepDimensions, kCheckStyle, text(kKeepDimsString).c_str(), {178, 266, 404, 282}));
    AddControl(new qozCheckBtnControl(this, kKeepText, kCheckStyle, text(kKeepTextString).c_str(), {178, 286, 404, 302}));
    AddControl(new qozPushBtnControl(this, SYS_OID_OK, 1, text(kOkString).c_str(), {412, 10, 520, 32}));
    AddControl(new qozPushBtnControl(this, SYS_OID_CANCEL, 0, text(kCancelString).c_str(), {412, 38, 520, 60}));
    AddControl(new qozPushBtnControl(this, kFitToScale, 0, text(kFitToScaleString).c_str(), {412, 80, 520, 102}));
    AddControl(new qozPushBtnControl(this, kFitToArea, 0, text(kFitToAreaString).c_str(), {412, 106, 520, 128}));
    AddControl(new qozPushBtnControl(this, kCenter, 0, text(kCenterString).c_str(), {412, 132, 520, 154}));
    AddControl(
        new qozCheckBtnControl(this, kFitSelected, kCheckStyle, text(kFitSelectedString).c_str(), {412, 160, 524, 176}));
    AddControl(new qozPushBtnControl(this, kPageSetup, 0, text(kPageSetupString).c_str(), {412, 190, 520, 212}));
    AddControl(new qozCheckBtnControl(this, kPrinterResolution, kCheckStyle, text(kUsePrinterDpiString).c_str(),
                                      {178, 306, 524, 322}));
    AddControl(new qozTextControl(this, kResolutionText, kLabelStyle, "", {178, 328, 404, 344}));
}

qozDrawSizeDlgC::~qozDrawSizeDlgC() { SavePosition(); }

qozDropDownControl* qozDrawSizeDlgC::list(unsigned id) const { return dynamic_cast<qozDropDownControl*>(FindControl(id)); }

void qozDrawSizeDlgC::setChecked(unsigned id, short on)
{
    if (auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id))) box->SetChecked(on != 0 ? 1 : 0);
}

short qozDrawSizeDlgC::checked(unsigned id) const
{
    auto* box = dynamic_cast<qozCheckBtnControl*>(FindControl(id));
    // A missing control, or a state other than 1, reads as off.
    return box != nullptr && box->IsChecked() == 1 ? 1 : 0;
}

void qozDrawSizeDlgC::showLength(unsigned id, double inches)
{
    // Stored inches become millimetres for metric users: 8.5 is shown as 215.9.
    SetControlText(id, numberText(metric() ? UNIT_ConvertTo(inches, kMillimetres) : inches).c_str());
}

bool qozDrawSizeDlgC::readLength(unsigned id, double& inches) const
{
    char buffer[64] = "";
    GetControlText(id, buffer, sizeof buffer);
    double v = 0;
    // On unreadable text `inches` keeps its old value, so callers must test the return value.
    if (!DRAWSIZE_ParseNumber(buffer, v)) return false;
    inches = metric() ? UNIT_ConvertFrom(v, kMillimetres) : v;
    return true;
}

bool qozDrawSizeDlgC::_DataIsValid() const
{
    // The handlers mark bad input with values that fail here: 0 for an unreadable length or page
    // count, -1 for a refused overlap or scale. This test therefore decides both whether _DoApply
    // may write and whether OK is enabled.
    return width > 0 && columns > 0 && height > 0 && rows > 0 && drawSize->PageOverlap >= 0 &&
           drawSize->GetScale() > kMinScale;
}

bool qozDrawSizeDlgC::_ExtentsAreValid() const { return extentsMin.x != kNoExtents && extentsMax.x != kNoExtents; }

void qozDrawSizeDlgC::_UpdateExtents()
{
    // FitSelected picks the set of entities that is measured, so this has to run again whenever
    // that switch changes.
    ENTLIST_Extents(drawSize->FitSelected != 0 ? 4 : 2, &extentsMin.x, &extentsMin.y, &extentsMin.z, &extentsMax.x,
                    &extentsMax.y, &extentsMax.z, 0);
    const short on = _ExtentsAreValid() ? 1 : 0;
    // The three fitting commands need a box to work on and are greyed without one.
    for (unsigned id : {kFitToScale, kFitToArea, kCenter}) EnableControl(id, on);
}

void qozDrawSizeDlgC::selectSizeOf(double w, double h)
{
    qozDropDownControl* sizes = list(kSizeList);
    if (sizes == nullptr) return;
    const int at = DRAWSIZE_FindSheet(DRAWSIZE_Sheets(metric()), w, h);
    // Row 0 is the custom entry, which shifts the sheets by one: sheet index 3 is row 4, and a
    // search result of -1 lands on the custom row.
    sizes->SetCurItem(static_cast<unsigned>(at + 1));
    // Noting the row here lets _DrawSizeSelChange ignore a selection event for a row that the code
    // itself chose.
    curSizeItem = at + 1;
}

void qozDrawSizeDlgC::_DoApply()
{
    // While any value is invalid the properties keep their last good size, and the preview isn't
    // refreshed from here.
    if (!_DataIsValid()) return;
    unsigned setup = 0;
    if (qozDropDownControl* modes = list(kSetupList); modes != nullptr && modes->GetCurItem(&setup) != 0)
        drawSize->SetupMode = std::min<long>(long(setup), DrawSizeProps::kSetupModes);
    unsigned size = 0;
    if (qozDropDownControl* sizes = list(kSizeList); sizes != nullptr && sizes->GetCurItem(&size) != 0) {
        const std::vector<DrawSizeSheet> sheets = DRAWSIZE_Sheets(metric());
        // The custom row, or a row beyond the table, is stored with id 1.
        drawSize->SizeNumber = size >= 1 && size <= sheets.size() ? sheets[size - 1].id : 1;
    }
    // The sign tells which quantity leads: a width of 16 that follows from two columns is handed
    // over as -16, a typed width of 16 as 16. _InitDrawingArea asks for these flags when the
    // dialog opens again.
    drawSize->SetWidth(columnsDominate != 0 ? -width : width);
    drawSize->SetHeight(rowsDominate != 0 ? -height : height);
    if (drawSize->ShowPageBreaks != 0) redrawSheet();
    // Runs after the scale and size are settled, so that dimension and text heights follow the
    // scale now in force. putBackHeights makes the opposite call with 1.
    drawSize->ChangeDimsScale(0);
    drawSize->ChangeTextScale(0);
    _UpdatePreview();
}

// Serves both directions: the references bind to rows and height, or to columns and width. A set
// dominate flag means that the page count leads and the length is computed; a clear flag means the
// reverse. With invalid data nothing is computed and just the labels are updated.
void qozDrawSizeDlgC::syncDirection(bool rowsDirection)
{
    int& count = rowsDirection ? rows : columns;
    double& length = rowsDirection ? height : width;
    const short dominate = rowsDirection ? rowsDominate : columnsDominate;
    const unsigned lengthField = rowsDirection ? kHeight : kWidth;
    const unsigned countField = rowsDirection ? kRows : kColumns;
    if (_DataIsValid()) {
        if (dominate != 0) {
            // A single page needs no overlap: it is the whole printable page.
            const double overlap = count == 1 ? 0 : drawSize->PageOverlap;
            double pageH = 0, pageW = 0;
            if (DRAWSIZE_CalcPageHtWd(pageH, pageW, overlap, 1) != 0) {
                // The page size already allows for the overlap, so the length is a plain product:
                // three columns of 7.5 inches make 22.5.
                length = count * (rowsDirection ? pageH : pageW);
                // The length is updated even when its field is hidden by the setup mode; the size
                // list and the text are refreshed only if the field can be seen.
                if (FindControl(lengthField) != nullptr && FindControl(lengthField)->IsVisible() != 0) {
                    selectSizeOf(width, height);
                    showLength(lengthField, length);
                }
                _DoApply();
            }
        } else {
            int r = 0, c = 0;
            if (DRAWSIZE_CalcRowCols(r, c, nullptr, nullptr, width, height, drawSize->PageOverlap, 0) != 0) {
                // The calculation yields both counts, but one is taken here; the other direction
                // may be led by its own page count and has its own call.
                count = rowsDirection ? r : c;
                // Uses both counts, since a sheet one row high can still be several columns wide.
                drawSize->MultiPage = r > 1 || c > 1 ? 1 : 0;
                if (FindControl(countField) != nullptr && FindControl(countField)->IsVisible() != 0)
                    SetControlText(countField, count);
                _DoApply();
            }
        }
    }
    // The label of the leading quantity is enabled and that of the derived one greyed, which shows
    // the user which of the two is in charge.
    EnableControl(rowsDirection ? kHeightLabel : kWidthLabel, dominate == 0 ? 1 : 0);
    EnableControl(rowsDirection ? kRowsLabel : kColumnsLabel, dominate != 0 ? 1 : 0);
}

void qozDrawSizeDlgC::_SyncRowHeight() { syncDirection(true); }

void qozDrawSizeDlgC::_SyncColWidth() { syncDirection(false); }

// Each mode decides which quantity leads and which fields are shown. Mode 0 is a single page with
// neither group, mode 1 goes by sheet size, mode 2 by page count, and the remaining mode shows
// both groups and keeps the current leaders. A nonzero `force` repeats the work for an unchanged
// row.
void qozDrawSizeDlgC::_SetupModeSelChange(short force)
{
    qozDropDownControl* modes = list(kSetupList);
    unsigned index = 0;
    if (modes == nullptr || modes->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE) return;
    if (force == 0 && int(index) == curSetupItem) return;
    curSetupItem = int(index);
    bool sizeFields = false, pageFields = false;
    switch (index) {
    case 0:
        if (columns != 1) SetControlText(kColumns, 1);
        if (rows != 1) SetControlText(kRows, 1);
        columns = rows = 1;
        columnsDominate = rowsDominate = 1;
        break;
    case 1:
        columnsDominate = rowsDominate = 0;
        // Forced, because the size row may be the same as before while the width and height have
        // since been changed by another mode.
        _DrawSizeSelChange(1);
        sizeFields = true;
        break;
    case 2:
        columnsDominate = rowsDominate = 1;
        pageFields = true;
        break;
    default:
        sizeFields = pageFields = true;
        break;
    }
    // Both loops run over a range of control ids, so the ids of each group must stay consecutive,
    // and a control added between them is shown and hidden with the group.
    for (unsigned id = kSizeList; id <= kHeightUnit; ++id) ShowControl(id, sizeFields ? 1 : 0);
    for (unsigned id = kPagesHeading; id <= kOverlapUnit; ++id) ShowControl(id, pageFields ? 1 : 0);
    ShowControl(kFitToScale, index >= 3 ? 1 : 0);
    // Comes last because syncDirection looks at the visibility of the fields and at the dominate
    // flags set above.
    _SyncColWidth();
    _SyncRowHeight();
}

short qozDrawSizeDlgC::_DrawSizeSelChange(short force)
{
    qozDropDownControl* sizes = list(kSizeList);
    unsigned index = 0;
    if (sizes == nullptr || sizes->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE) return 0;
    if (force == 0 && int(index) == curSizeItem) return 0;
    curSizeItem = int(index);
    const std::vector<DrawSizeSheet> sheets = DRAWSIZE_Sheets(metric());
    // The custom row falls through with the width and height as they are, so choosing it merely
    // stops following a named sheet.
    if (index > 0 && index <= sheets.size()) {
        width = sheets[index - 1].width;
        height = sheets[index - 1].height;
        showLength(kWidth, width);
        showLength(kHeight, height);
    }
    // A chosen sheet size leads in both directions, so the page counts are worked out from it.
    columnsDominate = rowsDominate = 0;
    _SyncColWidth();
    _SyncRowHeight();
    // syncDirection applies only when its calculation succeeds; this call stores the new size in
    // the other case too.
    _DoApply();
    return 1;
}

short qozDrawSizeDlgC::_DrawScaleSelChange(short force)
{
    qozDropDownControl* scales = list(kScaleList);
    unsigned index = 0;
    if (scales == nullptr || scales->GetCurItem(&index) == 0 || index == QOZ_LIST_NONE) return 0;
    if (force == 0 && int(index) == curScaleItem) return 0;
    curScaleItem = int(index);
    short changed = 0;
    const std::vector<DrawSizeScale> list = DRAWSIZE_Scales();
    // SetScale can refuse a value. The field is then left alone and 0 is returned, as it is for
    // the custom row.
    if (index > 0 && index <= list.size() && drawSize->SetScale(list[index - 1].scale) != 0) {
        SetControlText(kScale, numberText(drawSize->GetScale()).c_str());
        changed = 1;
    }
    _DoApply();
    return changed;
}

void qozDrawSizeDlgC::_CurScaleChange()
{
    // The row is noted before the list moves, so a selection event for it is dropped by
    // _DrawScaleSelChange and a typed scale isn't replaced by the listed one.
    curScaleItem = ds_MapScaleToDDNdx(drawSize->GetScale());
    if (qozDropDownControl* scales = list(kScaleList)) scales->SetCurItem(static_cast<unsigned>(curScaleItem));
}

void qozDrawSizeDlgC::_InitSetupMode()
{
    qozDropDownControl* modes = list(kSetupList);
    if (modes == nullptr) return;
    modes->Reset();
    // The four mode names are consecutive string numbers, in the order of the cases in
    // _SetupModeSelChange.
    for (unsigned i = 0; i < 4; ++i) modes->AddItem(text(kFirstSetupString + i).c_str());
    // A stored mode that the list refuses falls back to the single-page mode.
    if (modes->SetCurItem(static_cast<unsigned>(drawSize->SetupMode)) == 0) modes->SetCurItem(0u);
    _SetupModeSelChange(1);
}

void qozDrawSizeDlgC::_InitDrawingArea()
{
    char symbol[16] = "";
    UNIT_GetSymbol(metric() ? kMillimetres : kInches, 2, symbol, sizeof symbol, 0);
    for (unsigned id : {kWidthUnit, kHeightUnit, kOverlapUnit}) SetControlText(id, symbol);
    showLength(kOverlap, drawSize->PageOverlap);
    if (qozDropDownControl* sizes = list(kSizeList)) {
        sizes->Reset();
        sizes->AddItem(text(kCustomString).c_str());
        for (const DrawSizeSheet& s : DRAWSIZE_Sheets(metric())) sizes->AddItem(s.name.c_str());
    }
    // The flags and lengths must be loaded before the sync calls below, which overwrite whichever
    // quantity doesn't lead.
    columnsDominate = drawSize->ColsDominate();
    rowsDominate = drawSize->RowsDominate();
    width = drawSize->GetWidth(1);
    height = drawSize->GetHeight(1);
    showLength(kWidth, width);
    showLength(kHeight, height);
    int r = 0, c = 0;
    // Gives both counts a starting value even where the length leads. A count of zero would make
    // _DataIsValid fail and the sync calls do nothing.
    if (DRAWSIZE_CalcRowCols(r, c, nullptr, nullptr, width, height, drawSize->PageOverlap, 0) != 0) {
        rows = r;
        columns = c;
        SetControlText(kRows, rows);
        SetControlText(kColumns, columns);
    }
    selectSizeOf(width, height);
    _SyncColWidth();
    _SyncRowHeight();
    _UpdatePreview();
}

void qozDrawSizeDlgC::_InitDrawingScale()
{
    if (qozDropDownControl* scales = list(kScaleList)) {
        scales->Reset();
        scales->AddItem(text(kCustomString).c_str());
        for (const DrawSizeScale& s : DRAWSIZE_Scales()) scales->AddItem(s.label.c_str());
        SetControlText(kScale, numberText(drawSize->GetScale()).c_str());
        scales->SetCurItem(static_cast<unsigned>(ds_MapScaleToDDNdx(drawSize->GetScale())));
    }
    // A zero return may mean that nothing was applied or drawn, so the preview is requested
    // directly.
    if (_DrawScaleSelChange(0) == 0) _UpdatePreview();
}

void qozDrawSizeDlgC::evtDLG_DrawSize(qozEvent& event)
{
    if (event.group != EVTGRP_DIALOG) return;
    if (event.reason == EVT_DLG_DRAW) {
        _UpdatePreview();
        return;
    }
    if (event.reason != EVT_DLG_INIT) return;
    event.handled = 1;
    // Without a printer to lay the pages out on there is nothing to edit.
    if (DRAWSIZE_UpdatePageInfo() == 0) {
        Terminate(0);
        return;
    }
    havePrinter = DRAWSIZE_XDotsPerInch > 0;
    if (havePrinter) {
        // The order matters: the mode decides which fields are visible, the area step relies on
        // that when it syncs, and the scale step applies the finished values.
        _InitSetupMode();
        _InitDrawingArea();
        _InitDrawingScale();
        setChecked(kOverlay, drawSize->Overlay);
        const bool selected = selectionExists();
        setChecked(kFitSelected, drawSize->FitSelected != 0 && selected ? 1 : 0);
        EnableControl(kFitSelected, selected ? 1 : 0);
        // Cleared before _UpdateExtents below, which would otherwise measure an empty selection.
        if (!selected) drawSize->FitSelected = 0;
        setChecked(kPageBreaks, drawSize->ShowPageBreaks);
        setChecked(kKeepDimensions, drawSize->GetDimensionsScaling());
        setChecked(kKeepText, drawSize->GetTextScaling());
        _UpdateExtents();
    } else {
        // With no usable resolution the layout controls are disabled, and the preview shows a
        // message in place of the sheet.
        for (unsigned id : {kSetupList, kSizeList, kScaleList, kOverlay, kFitSelected, kPageBreaks, kWidth, kHeight,
                            kRows, kColumns, kOverlap, kScale, kFitToScale, kFitToArea, kCenter})
            DisableControl(id);
    }
    setChecked(kPrinterResolution, globals != nullptr ? globals->usePrinterDpi : 0);
    showResolution();
}

void qozDrawSizeDlgC::showResolution()
{
    if (DRAWSIZE_XDotsPerInch <= 0) return;
    // The horizontal resolution stands for the printer as a whole.
    SetControlText(kResolutionText,
                   (text(kResolutionString) + " " + std::to_string(DRAWSIZE_XDotsPerInch) + " dpi").c_str());
}

void qozDrawSizeDlgC::lengthTyped(bool heightDirection)
{
    const unsigned field = heightDirection ? kHeight : kWidth;
    // Text set by the dialog itself also arrives as a change. Treating it as typing would clear
    // the dominate flag and let a computed length take the lead.
    if (FindControl(field)->QryAPISetText() != 0) return;
    double& length = heightDirection ? height : width;
    double typed = 0;
    if (readLength(field, typed)) {
        length = typed;
        (heightDirection ? rowsDominate : columnsDominate) = 0;
        // The flag has to be cleared first, because syncDirection reads it to decide that the page
        // count follows the typed length.
        syncDirection(heightDirection);
    } else {
        // Zero is the mark for an unreadable length; it fails _DataIsValid and so greys OK until
        // the text is corrected.
        length = 0;
    }
    // A typed size that matches a listed sheet selects that sheet; otherwise the list goes to the
    // custom row.
    selectSizeOf(width, height);
}

void qozDrawSizeDlgC::pageCountTyped(bool rowsDirection)
{
    const unsigned field = rowsDirection ? kRows : kColumns;
    if (FindControl(field)->QryAPISetText() != 0) return;
    // Assumes a custom size at first; syncDirection may still select a sheet if the computed
    // length happens to match one.
    if (qozDropDownControl* sizes = list(kSizeList)) sizes->SetCurItem(0u);
    curSizeItem = 0;
    int& count = rowsDirection ? rows : columns;
    char buffer[32] = "";
    GetControlText(field, buffer, sizeof buffer);
    double v = 0;
    // A count of pages is a whole number; more than a thousand is no sheet.
    if (!DRAWSIZE_ParseNumber(buffer, v) || v < 1 || v > 1000 || v != std::floor(v)) {
        // An entry such as "2.5", "0" or "1001" leaves the count at 0, which disables OK without
        // touching the stored size.
        count = 0;
        return;
    }
    count = int(v);
    (rowsDirection ? rowsDominate : columnsDominate) = 1;
    syncDirection(rowsDirection);
}

void qozDrawSizeDlgC::evtES_PageOverlap(qozEvent&)
{
    char buffer[64] = "";
    GetControlText(kOverlap, buffer, sizeof buffer);
    double v = 0;
    if (!DRAWSIZE_ParseNumber(buffer, v) || v < 0) {
        // The negative value fails _DataIsValid, so nothing is applied until a usable overlap is
        // entered.
        drawSize->PageOverlap = -1;
        return;
    }
    const double largest = metric() ? kMaxOverlapMillimetres : kMaxOverlapInches;
    // Compared in the unit the user types in: 25 becomes 20 in millimetres, and 1 becomes 0.75 in
    // inches. The field is rewritten to show the value used.
    if (v > largest) {
        v = largest;
        SetControlText(kOverlap, numberText(v).c_str());
    }
    drawSize->PageOverlap = metric() ? UNIT_ConvertFrom(v, kMillimetres) : v;
    // Overlap changes the usable part of a page in both directions, so rows and columns are both
    // recomputed.
    _SyncRowHeight();
    _SyncColWidth();
}

void qozDrawSizeDlgC::evtES_ScaleValue(qozEvent&)
{
    if (FindControl(kScale)->QryAPISetText() != 0) return;
    char buffer[64] = "";
    GetControlText(kScale, buffer, sizeof buffer);
    double v = 0;
    // A refused scale is held as -1 until it is corrected, which disables OK.
    if (!DRAWSIZE_ParseNumber(buffer, v) || drawSize->SetScale(v) == 0) {
        drawSize->Scale = -1;
        return;
    }
    _CurScaleChange();
    _DoApply();
}

void qozDrawSizeDlgC::evtCHK(unsigned id, qozEvent& event)
{
    if (event.reason != EVT_CHECKBTN_HIT) return;
    const short on = checked(id);
    switch (id) {
    case kOverlay:
        // The boxes that trigger redrawing or rescaling leave early when the state is unchanged.
        if (on == drawSize->Overlay) return;
        drawSize->Overlay = on;
        _UpdatePreview();
        break;
    case kFitSelected:
        if (on == drawSize->FitSelected) return;
        drawSize->FitSelected = on;
        // The extents belong to the other set of entities now, so they're measured before the
        // preview is drawn from them.
        _UpdateExtents();
        _DoApply();
        break;
    case kPageBreaks:
        if (on == drawSize->ShowPageBreaks) return;
        drawSize->ShowPageBreaks = on;
        redrawSheet();
        _UpdatePreview();
        break;
    case kKeepDimensions:
        if (on == drawSize->GetDimensionsScaling()) return;
        drawSize->SetDimensionsScaling(on != 0);
        break;
    case kKeepText:
        if (on == drawSize->GetTextScaling()) return;
        drawSize->SetTextScaling(on != 0);
        break;
    case kPrinterResolution:
        // This setting lives in the globals and not in the drawing size properties.
        if (globals != nullptr) globals->usePrinterDpi = on;
        break;
    default: break;
    }
}

void qozDrawSizeDlgC::evtBTN(unsigned id, qozEvent& event)
{
    if (!DLG_IsPush(event)) return;
    event.handled = 1;
    switch (id) {
    case SYS_OID_OK:
        // The properties already hold the applied values, so closing with 1 is all that is left to
        // do.
        if (_DataIsValid()) Terminate(1);
        return;
    case SYS_OID_CANCEL:
        // Must come before the assignment below: it needs the scales that are in force now, and
        // these are lost once the saved copy is back.
        putBackHeights();
        *drawSize = savedDrawSize;
        redrawSheet();
        Terminate(0);
        return;
    case kFitToArea: {
        if (!_ExtentsAreValid() || !(drawSize->GetScale() > 0)) return;
        double scale = drawSize->GetScale();
        // Works on a local copy of the scale, so a failed fit leaves the stored one alone. The
        // width and height stay fixed; the scale and the origin adapt to the content.
        if (DRAWSIZE_FitBoxToArea(scale, drawSize->Origin, width, height, extentsMin, extentsMax) == 0) return;
        if (drawSize->SetScale(scale) == 0) return;
        SetControlText(kScale, numberText(scale).c_str());
        _CurScaleChange();
        _DoApply();
        return;
    }
    case kFitToScale: {
        if (!_ExtentsAreValid() || !(drawSize->GetScale() > 0)) return;
        // A factor of 1.02 runs past each corner by 2% of the box: extents from 0 to 100 become -2
        // to 102. At a scale of 0.1 the width below is then 10.4 inches.
        const Pt3D lo = V3AffComb(1.02, extentsMax, extentsMin), hi = V3AffComb(1.02, extentsMin, extentsMax);
        drawSize->Origin.x = lo.x;
        drawSize->Origin.y = lo.y;
        // The content now sets the lengths, so the page counts must follow them.
        rowsDominate = columnsDominate = 0;
        height = (hi.y - lo.y) * drawSize->GetScale();
        width = (hi.x - lo.x) * drawSize->GetScale();
        curSizeItem = 0;
        if (qozDropDownControl* sizes = list(kSizeList)) sizes->SetCurItem(0u);
        showLength(kWidth, width);
        showLength(kHeight, height);
        _SyncColWidth();
        _SyncRowHeight();
        _DoApply();
        return;
    }
    case kCenter: {
        if (!_ExtentsAreValid() || !(drawSize->GetScale() > 0)) return;
        const Pt3D lo = V3AffComb(1.02, extentsMax, extentsMin), hi = V3AffComb(1.02, extentsMin, extentsMax);
        const double dx = hi.x - lo.x, dy = hi.y - lo.y;
        if (dx < 1e-6 || dy < 1e-6) return;
        const double scale = drawSize->GetScale();
        // Dividing by the scale gives the sheet in drawing units, and half of the spare room goes
        // on each side. With width 10, scale 0.1 and a grown box from -1 to 51, the spare room is
        // 100 - 52 = 48 and the origin is -1 - 24 = -25. The sheet then spans -25 to 75, centred
        // on 25 like the box.
        drawSize->Origin.x = lo.x - (width / scale - dx) / 2;
        drawSize->Origin.y = lo.y - (height / scale - dy) / 2;
        if (drawSize->ShowPageBreaks != 0) redrawSheet();
        _UpdatePreview();
        return;
    }
    case kPageSetup: {
        // OK stays disabled while the page setup runs; the end of DispatchEvent sets it again from
        // _DataIsValid.
        EnableControl(SYS_OID_OK, 0);
        const bool accepted = SYS_SetUpPage(0);
        if (accepted) {
            showResolution();
            // Another paper or printer can change the printable page, so the derived lengths or
            // counts are recomputed in both directions.
            _SyncRowHeight();
            _SyncColWidth();
            _UpdatePreview();
        }
        return;
    }
    default: return;
    }
}

void qozDrawSizeDlgC::putBackHeights()
{
    // The heights reflect the scale noted in the drawing size while its
    // switch is on: take that back to 1, then apply the scale they
    // reflected when the dialog opened.
    struct Kind {
        // Pointers to members let text and dimensions go through the same steps, each with its own
        // switch, noted scale and change method.
        short DrawSizeProps::*flag;
        double DrawSizeProps::*applied;
        void (DrawSizeProps::*change)(short back);
    };
    for (const Kind& k : {Kind{&DrawSizeProps::TextScaling, &DrawSizeProps::TextScale, &DrawSizeProps::ChangeTextScale},
                          Kind{&DrawSizeProps::DimensionsScaling, &DrawSizeProps::DimensionsScale,
                               &DrawSizeProps::ChangeDimsScale}}) {
        // The change methods work on copies, so *drawSize stays intact for the second kind and for
        // the caller's restore.
        DrawSizeProps now = *drawSize;
        if (now.*k.flag != 0) (now.*k.change)(1);
        const double before = savedDrawSize.*k.applied;
        // Nothing is applied if the switch was off at opening, or if the noted scale was unusable
        // or within 0.0001 of 1.
        if (savedDrawSize.*k.flag == 0 || !(before > 0) || std::fabs(before - 1) < 1e-4) continue;
        DrawSizeProps probe = savedDrawSize;
        // Presents the heights as being at 1 with `before` as the wanted scale. For a noted scale
        // of 0.5 the call thus takes them from 1 to 0.5.
        probe.*k.applied = 1;
        probe.Scale = before;
        (probe.*k.change)(0);
    }
}

// G2D_rect's mode that frames a rectangle in the current colour.
constexpr short kFrameRect = 5;

// Draws in layers: background, then the drawing itself or a box for its extents, then the page
// grid and finally the sheet outline. Everything is mapped from drawing units through px and py.
void qozDrawSizeDlgC::_UpdatePreview()
{
    // Drawing may ask the window to draw again: that pass draws nothing.
    if (handle == 0 || drawingPreview) return;
    drawingPreview = true;
    // The destructor clears the flag on the early returns below as well; a flag left set would
    // block later previews.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawingPreview};
    qozDialogPort port(handle);
    const qozRect& r = previewRect;
    const RGB8 background = prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->Current().background
                                                                             : RGB8{255, 255, 255};
    const RGB8 foreground = prefs != nullptr && prefs->colorGroup != nullptr ? prefs->colorGroup->Current().foreground
                                                                             : RGB8{0, 0, 0};
    G2D_setRGBcolor(background);
    G2D_rect(2, r.left, r.top, r.right, r.bottom, 0);
    if (DRAWSIZE_XDotsPerInch <= 0) {
        const std::string message = text(kNoPrinterString);
        short textHeight = 0;
        const short textWidth = G2D_getstrwidth(message.c_str(), &textHeight);
        G2D_setRGBcolor(foreground);
        G2D_writes(short(r.left + (r.right - r.left) / 2 - textWidth / 2),
                     short(r.top + textHeight / 2 + (r.bottom - r.top) / 2), message.c_str());
        return;
    }
    // A refused scale is stored as -1; using 1 instead keeps the division into drawing units
    // meaningful while the user is still typing.
    const double scale = drawSize->GetScale() > 0 ? drawSize->GetScale() : 1;
    double h = 0, w = 0;
    drawSize->ScaledDrawSize(h, w, scale);
    Pt3D lo(drawSize->Origin.x, drawSize->Origin.y, 0), hi(drawSize->Origin.x + w, drawSize->Origin.y + h, 0);
    // The visible region covers both the sheet and the content, so content lying off the sheet can
    // still be seen.
    if (_ExtentsAreValid()) {
        lo.x = std::min(lo.x, extentsMin.x), lo.y = std::min(lo.y, extentsMin.y);
        hi.x = std::max(hi.x, extentsMax.x), hi.y = std::max(hi.y, extentsMax.y);
    }
    // Adds a margin of 4% on each side: a region from 0 to 100 becomes -4 to 104.
    const Pt3D glo = V3AffComb(1.04, hi, lo), ghi = V3AffComb(1.04, lo, hi);
    const double bw = ghi.x - glo.x, bh = ghi.y - glo.y;
    // Written as negated comparisons so that NaN is refused along with an empty region, before
    // either is used as a divisor.
    if (!(bw > 1e-9) || !(bh > 1e-9)) return;
    // The box fitted into the preview, centred, y up.
    const double s = std::min((r.right - r.left) / bw, (r.bottom - r.top) / bh);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double mx = (glo.x + ghi.x) / 2, my = (glo.y + ghi.y) / 2;
    auto px = [&](double x) { return short(std::lround(cx + (x - mx) * s)); };
    // Screen y grows downwards, hence the minus: with cy 110, my 0 and s 2, a point at y 10 lands
    // on 90, above the centre.
    auto py = [&](double y) { return short(std::lround(cy - (y - my) * s)); };
    if (drawSize->Overlay != 0 && curDrawView != nullptr && globals != nullptr) {
        // The drawing itself, drawn by the sheet's view fitted into the
        // preview: its limits the grown box, no shading, no window of its
        // own.
        const ViewData savedView = curDrawView->data;
        // The view data, window id and shading option are borrowed for one repaint and put back
        // right after it. A return added in between would leave the sheet's own view with the
        // preview's limits.
        const short savedWindow = globals->curWindowId;
        const int16_t savedShading = globals->shadedDisplayOption;
        curDrawView->data.viewMin.x = glo.x, curDrawView->data.viewMin.y = glo.y;
        curDrawView->data.viewMax.x = ghi.x, curDrawView->data.viewMax.y = ghi.y;
        VIEW_SetScale(r.left, r.right, r.top, r.bottom);
        globals->shadedDisplayOption = 0;
        globals->curWindowId = -1;
        G2D_WinClip(r.left, r.top, r.right, r.bottom);
        curDrawView->Repaint(1, 1, 0, nullptr);
        curDrawView->data = savedView;
        globals->curWindowId = savedWindow;
        globals->shadedDisplayOption = savedShading;
    } else if (_ExtentsAreValid()) {
        const RGB8 selection = prefs != nullptr && prefs->selectGroup != nullptr ? prefs->selectGroup->SelectColor
                                                                                   : RGB8{255, 0, 0};
        G2D_setRGBcolor(selection);
        // The maximum y is passed as the top edge, because py turns the larger value into the
        // smaller screen coordinate.
        G2D_rect(kFrameRect, px(extentsMin.x), py(extentsMax.y), px(extentsMax.x), py(extentsMin.y), 0);
    }
    int rowsNow = 0, colsNow = 0;
    double pageH = 0, pageW = 0;
    // The grid is skipped above 400 pages: 20 by 20 is still drawn, 21 by 20 isn't.
    if (DRAWSIZE_CalcRowCols(rowsNow, colsNow, &pageH, &pageW, 0, 0, -1, 0) != 0 && rowsNow * colsNow <= 400) {
        G2D_setRGBcolor(RGB8{200, 200, 200});
        // Pages are laid out from the origin to the right and upwards: with an origin of 0 and a
        // page width of 80, column 1 spans 80 to 160.
        for (int c = 0; c < colsNow; ++c)
            for (int j = 0; j < rowsNow; ++j)
                G2D_rect(kFrameRect, px(drawSize->Origin.x + c * pageW), py(drawSize->Origin.y + (j + 1) * pageH),
                         px(drawSize->Origin.x + (c + 1) * pageW),
                         py(drawSize->Origin.y + j * pageH), 0);
    }
    // The sheet outline comes last so that the grey page frames don't cover it.
    G2D_setRGBcolor(foreground);
    G2D_rect(kFrameRect, px(drawSize->Origin.x), py(drawSize->Origin.y + h), px(drawSize->Origin.x + w), py(drawSize->Origin.y), 0);
}

void qozDrawSizeDlgC::DispatchEvent(unsigned id, qozEvent& event)
{
    switch (id) {
    case 100: evtDLG_DrawSize(event); break;
    case kSetupList:
        if (event.reason == EVT_LIST_SELCHANGE) {
            _SetupModeSelChange(0);
            // Stores the new mode even if neither sync call could compute a layout.
            _DoApply();
        }
        break;
    case kSizeList:
        if (event.reason == EVT_LIST_SELCHANGE) _DrawSizeSelChange(0);
        break;
    case kScaleList:
        if (event.reason == EVT_LIST_SELCHANGE) _DrawScaleSelChange(0);
        break;
    case kWidth:
    case kHeight:
    case kRows:
    case kColumns:
    case kOverlap:
    case kScale: {
        if (event.group != EVTGRP_EDIT || event.reason != EVT_EDIT_TEXTCHANGE) break;
        switch (id) {
        case kWidth: lengthTyped(false); break;
        case kHeight: lengthTyped(true); break;
        case kRows: pageCountTyped(true); break;
        case kColumns: pageCountTyped(false); break;
        case kOverlap: evtES_PageOverlap(event); break;
        default: evtES_ScaleValue(event); break;
        }
        break;
    }
    case kOverlay:
    case kFitSelected:
    case kPageBreaks:
    case kKeepDimensions:
    case kKeepText:
    case kPrinterResolution: evtCHK(id, event); break;
    case SYS_OID_OK:
    case SYS_OID_CANCEL:
    case kCenter:
    case kFitToScale:
    case kFitToArea:
    case kPageSetup: evtBTN(id, event); break;
    default: break;
    }
    // Each handler may have made the data valid or invalid, so OK is re-evaluated after the switch
    // for whatever event came in. A dialog that has just ended is left alone.
    if (!IsTerminated()) EnableControl(SYS_OID_OK, _DataIsValid() ? 1 : 0);
}

bool DRAWSIZE_ParseNumber(const char* text, double& out)
{
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Accepts a number followed by spaces and nothing else: "12 " is read as 12, while "", "12in"
    // and "1e999", which overflows to infinity, are refused. `out` is written only on success.
    if (end == text) return false;
    while (*end == ' ') ++end;
    if (*end != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void DRAWSIZE_RegisterScreenDump()
{
    DEV_RegisterScreenDumpDialog("qozDrawSizeDlgC", []() -> std::unique_ptr<qozDialog> {
        // Static because the dialog keeps a pointer to it after this function has returned.
        static DrawSizeProps sample;
        return std::make_unique<qozDrawSizeDlgC>(sample, 0, 1);
    });
}

short DRAWSIZE_RunDialog()
{
    qozWindowClass* w = nullptr;
    if (WINDOW_CurDrawWinClass(&w) == 0 || w == nullptr) return 0;
    // The dialog edits the window's own properties, so there is nothing to copy back afterwards.
    qozDrawSizeDlgC dialog(w->DrawSize, 0, QOZ_DLG_MODAL);
    const short result = dialog.Manage();
    // The file is marked as changed for OK alone; Cancel has put the old values back by then.
    if (result == 1) WINDOW_SetFileChanged(1);
    return result;
}
