// The drawing size dialog: how a drawing is laid out on paper (one printer
// page, a standard sheet, a number of printer pages, or freely), its width
// and height, the rows and columns of pages and their overlap, the drawing
// scale, the page breaks and the sizes of texts and dimensions, with a
// preview of the pages over the model. It edits the window's drawing size
// while it is open; Cancel puts the drawing size back, and with it the text
// and dimension heights that the keep switches rescaled meanwhile. Its
// position is kept under "Print Layout".
#pragma once

#include "base/math/pt3d.h"
#include "display/drawing_size.h"
#include "ui/dialog.h"

class qozDropDownControl;

class qozDrawSizeDlgC : public qozDialog {
public:
    // The control ids.
    static constexpr unsigned kSetupList = 101, kSizeList = 102, kWidthLabel = 103, kWidth = 104, kWidthUnit = 105,
                              kHeightLabel = 106, kHeight = 107, kHeightUnit = 108, kPagesHeading = 109,
                              kRowsLabel = 110, kRows = 111, kColumnsLabel = 112, kColumns = 113, kOverlapLabel = 114,
                              kOverlap = 115, kOverlapUnit = 116, kScaleList = 117, kScale = 118, kOverlay = 119,
                              kFitSelected = 120, kPageBreaks = 121, kKeepDimensions = 122, kKeepText = 123,
                              kCenter = 124, kFitToScale = 125, kFitToArea = 126, kPageSetup = 127,
                              kPrinterResolution = 128, kResolutionText = 129;

    qozDrawSizeDlgC(DrawSizeProps& props, unsigned parent, unsigned style);
    // Saves the dialog's position.
    ~qozDrawSizeDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // What the dialog holds (tests and the preview).
    double Width() const { return width; }
    double Height() const { return height; }
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    bool DataIsValid() const { return _DataIsValid(); }

private:
    void evtDLG_DrawSize(qozEvent& event);
    // Width or height typed: the size follows the typed length.
    void lengthTyped(bool heightDirection);
    // Rows or columns typed: the size list goes to its custom entry.
    void pageCountTyped(bool rowsDirection);
    void evtES_PageOverlap(qozEvent& event);
    void evtES_ScaleValue(qozEvent& event);
    void evtCHK(unsigned id, qozEvent& event);
    void evtBTN(unsigned id, qozEvent& event);

    bool _DataIsValid() const;
    bool _ExtentsAreValid() const;
    void _UpdateExtents();
    void _DoApply();
    // One direction of the page grid: rows with the height, or columns with
    // the width.
    void _SyncRowHeight();
    void _SyncColWidth();
    void syncDirection(bool rowsDirection);
    short _DrawScaleSelChange(short force);
    short _DrawSizeSelChange(short force);
    void _SetupModeSelChange(short force);
    void _CurScaleChange();
    void _InitSetupMode();
    void _InitDrawingArea();
    void _InitDrawingScale();
    void _UpdatePreview();
    // The printer's resolution in its text.
    void showResolution();
    // Selects the standard size of width x height in the size list (item 0
    // when none).
    void selectSizeOf(double w, double h);
    // A length field in the display unit, and back.
    void showLength(unsigned id, double inches);
    bool readLength(unsigned id, double& inches) const;
    bool metric() const { return metricUnits; }
    qozDropDownControl* list(unsigned id) const;
    void setChecked(unsigned id, short on);
    short checked(unsigned id) const;
    // The text and dimension heights back as they were when the dialog
    // opened (Cancel).
    void putBackHeights();

    qozRect previewRect{178, 20, 399, 214};
    Pt3D extentsMin{1e12, 0, 0}, extentsMax{1e12, 0, 0};
    double width = 0;
    int columns = 1;
    short columnsDominate = 0;
    double height = 0;
    int rows = 1;
    short rowsDominate = 0;
    int curSizeItem = -1, curSetupItem = -1, curScaleItem = -1;
    DrawSizeProps* drawSize;
    DrawSizeProps savedDrawSize;
    bool metricUnits = false;
    // Whether the printer answered when the dialog opened.
    bool havePrinter = false;
    bool drawingPreview = false;
};

// The File menu's command: the dialog on the current drawing window's
// drawing size; the document is marked changed on OK. 1 on OK.
short DRAWSIZE_RunDialog();
// The dialog's screen dump, on a drawing size of its own.
void DRAWSIZE_RegisterScreenDump();
// A field's text as a number: the whole text (trailing blanks aside) must
// be one finite number.
bool DRAWSIZE_ParseNumber(const char* text, double& out);
