// A document's drawing (sheet) settings: the drawing scale, the size of the
// drawing area and its layout on printer pages, the origin, the print
// orientation and whether text and dimension heights follow the scale.
#pragma once

#include "base/fileio.h"
#include "base/math/pt3d.h"

class EntData;

// Which sizes stay constant on paper when the drawing scale changes.
class InverseScaleProps {
public:
    short KeepTextSize() const { return m_text; }
    short KeepDimAnnoSize() const { return m_dimAnno; }
    short KeepXHatchSize() const { return m_xHatch; }
    short KeepLineFontSize() const { return m_lineFont; }
    short KeepDrawViewSize() const { return m_drawView; }
    InverseScaleProps& SetKeepTextSize(short on) { return set(m_text, on); }
    InverseScaleProps& SetKeepDimAnnoSize(short on) { return set(m_dimAnno, on); }
    InverseScaleProps& SetKeepXHatchSize(short on) { return set(m_xHatch, on); }
    InverseScaleProps& SetKeepLineFontSize(short on) { return set(m_lineFont, on); }
    InverseScaleProps& SetKeepDrawViewSize(short on) { return set(m_drawView, on); }

    // Version 1 then the five flags; 101 done, 100 another version (flags
    // unread and unchanged), 0 no stream or a record cut short (unchanged).
    // Flavours 0 and 1 (older formats) write nothing.
    short WriteFile(FileStream file, char mode, short flavour) const;
    short ReadFile(FileStream file, char mode);

    bool operator==(const InverseScaleProps&) const = default;

private:
    InverseScaleProps& set(short& flag, short on)
    {
        flag = on != 0 ? 1 : 0;
        return *this;
    }
    short m_text = 1, m_dimAnno = 1, m_xHatch = 1, m_lineFont = 1, m_drawView = 1;
};

class DrawSizeProps {
public:
    // Limits of what is kept: a scale outside them would make text heights
    // infinite or zero when they follow it; a size beyond the largest
    // drawing area is damage, not a drawing.
    static constexpr double kMinScale = 1e-6;
    static constexpr double kMaxScale = 1e6;
    static constexpr double kMaxSize = 1e4;  // inches
    static constexpr long kSetupModes = 3;

    DrawSizeProps() = default;
    DrawSizeProps(const DrawSizeProps&) = default;
    DrawSizeProps& operator=(const DrawSizeProps&) = default;
    ~DrawSizeProps() = default;

    // Width and height: positive an explicit size, zero or negative a size
    // that follows from the page grid (its absolute value).
    double GetWidth(short absolute) const;
    double GetHeight(short absolute) const;
    void SetWidth(double width) { Width = width; }
    void SetHeight(double height) { Height = height; }
    short ColsDominate() const { return Width <= 0 ? 1 : 0; }
    short RowsDominate() const { return Height <= 0 ? 1 : 0; }

    double GetScale() const { return Scale; }
    // 1 stored; 0 refused (not finite or outside kMinScale..kMaxScale: a
    // scale of 0 divides every scaled height by zero), Scale unchanged.
    short SetScale(double scale);
    // The model extent the drawing area covers at `scale` (Scale when
    // scale <= 0); returns the scale used.
    double ScaledDrawSize(double& height, double& width, double scale) const;

    short IsPrintLandscape() const { return PrintLandscape; }
    // Also sets the orientation of the print set-up.
    void SetPrintLandscape(short on);

    short GetDimensionsScaling() const { return DimensionsScaling; }
    short GetTextScaling() const { return TextScaling; }
    void SetTextScaling(bool on);
    void SetDimensionsScaling(bool on);
    // Applies the drawing scale to the document's text (dimension) heights,
    // or with `back` set takes it out again.
    void ChangeTextScale(short back);
    void ChangeDimsScale(short back);

    // The document record; 101 done, 100 another version (nothing more read,
    // nothing changed), 0 no stream or a record cut short (nothing changed).
    // Flavours 0 and 1 write nothing and give 101.
    short WriteFile(FileStream file, char mode, short flavour) const;
    short ReadFile(FileStream file, char mode);

    Pt3D Origin{0, 0, 0};
    long SetupMode = 0;
    double SizeNumber = 1;
    short ShowPageBreaks = 0;
    short MultiPage = 1;
    short Overlay = 0;
    short FitSelected = 0;
    double PageOverlap = 0;  // inches; -1 when the dialog's field was empty
    InverseScaleProps InverseScale;
    short DimensionsScaling = 0;
    double DimensionsScale = 1;
    short TextScaling = 0;
    double TextScale = 1;
    short PrintLandscape = 0;
    double Width = -8;
    double Height = -10.5;
    double Scale = 1;
};

// What the drawing size asks of the folders above: the heights of text
// (TextClass::GetHeight / SetHeight) and of dimension text
// (DimenClass::TextHeight), and telling the sheet code that the page set-up
// changed (DRAWSIZE_SetupPageNotify). Empty slots: heights are left alone.
struct DrawSizeHooks {
    double (*textHeight)(EntData* text) = nullptr;
    void (*setTextHeight)(EntData* text, double height) = nullptr;
    double (*dimTextHeight)(EntData* dimension) = nullptr;
    void (*setDimTextHeight)(EntData* dimension, double height) = nullptr;
    void (*setupPageNotify)() = nullptr;
};
DrawSizeHooks& WINDOW_DrawSizeHooks();

// Installs the page set-up's acceptance (the current document's drawing size
// takes the orientation) and the views' sheet size (origin and scaled size of
// the current drawing size).
void WINDOW_InstallDrawSizeHooks();
// The page set-up was accepted: the current drawing size takes the
// orientation and the sheet code is told; false without a current document.
bool WINDOW_PageSetupAccepted(short landscape);
