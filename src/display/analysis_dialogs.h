// The analysis plot dialogs: a dialog that polls the model once a second,
// and the two false-colour plots built on it (curvature and draft angle).
// A plot colours every facet vertex of the analysed solids and free-form
// surfaces through a colour ramp between a minimum and a maximum, shows the
// ramp as a bar with a histogram of the vertices in each colour, and keeps
// its kind, range and selected-only choice in the current window's
// surface-analysis settings when it closes.
#pragma once

#include <memory>
#include <vector>

#include "base/draw_records.h"
#include "ui/dialog.h"
#include "ui/timers.h"

class EntData;
class SurfAnalClass;
class qozCheckBtnControl;
class qozUpdateTimerDlgC;
struct DPt3D;

// The polling timer of a dialog: on expiry it asks its dialog to poll.
class DlgUpdateTimer : public qozTimer {
public:
    DlgUpdateTimer(qozUpdateTimerDlgC* dialog, unsigned seconds);
    void Trigger(unsigned why) override;

private:
    qozUpdateTimerDlgC* m_dialog;
};

class qozUpdateTimerDlgC : public qozDialog {
public:
    qozUpdateTimerDlgC(unsigned id, const char* title, const qozRect& bounds, unsigned seconds, const char* keyName,
                       unsigned flags);
    ~qozUpdateTimerDlgC() override;

    // One poll; `repaint` allows the model to be repainted.
    virtual void CheckForUpdate(short repaint) = 0;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    DlgUpdateTimer& Timer() { return *m_timer; }

protected:
    // The init event starts the timer.
    void evtDLG_UpdateTimer(unsigned id, qozEvent& event);

private:
    std::unique_ptr<DlgUpdateTimer> m_timer;
};

class qozFalseColorDlgC : public qozUpdateTimerDlgC {
public:
    static constexpr unsigned kMaxId = 2, kMidId = 3, kMinId = 4, kSelectedOnlyId = 5, kRecalcCurId = 6,
                              kRecalcAllId = 7;
    static constexpr double kEmptyMin = 1e12, kEmptyMax = -1e12;

    // `bar` is the area of the bar, the value column and the buttons in
    // dialog coordinates (an invalid one: the dialog inset by 6).
    qozFalseColorDlgC(unsigned id, const char* title, const std::vector<EntData*>& entities, const qozRect& bounds,
                      const qozRect& bar, const char* keyName, short reverse, unsigned flags);
    ~qozFalseColorDlgC() override;

    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CheckForUpdate(short repaint) override;

    // The plot's own operations.
    virtual long RND_CurvatureEntMethod(long count, DPt3D* vertices, EntData* entity) = 0;
    virtual void FindEntMinMax(double& min, double& max, long count, const double* values) = 0;
    virtual void getCurDrawWindowMinMax(double& min, double& max) = 0;
    virtual void setCurDrawWindowMinMax(double min, double max, bool all) = 0;
    virtual bool curSurfAnalIsEnabled(EntData* entity) = 0;
    virtual void SetEntFalseColorMap(EntData& entity, double min, double max) = 0;

    // The colour of a value: the ramp entry of its row, black on the
    // highlighted row; min = max gives the middle entry; a value strictly
    // inside an inverted range, or one not computed (NaN), is grey and not
    // counted. Counts the row in the histogram.
    RGB8 MapK2RGB(double k, double min, double max);
    // Recolours the entities for the range (nothing for min > max).
    void SetFalseColorMap(double min, double max);
    // The current range: the window's stored one, else from the entities.
    void FindMinMax(double& min, double& max);
    // The entities the plot colours.
    std::vector<EntData*> getEntList() const;
    void makeCurvatureColorMap();
    static bool ValidKVals(double min, double max) { return max >= min; }

    int RampRows() const { return static_cast<int>(ramp.size()); }
    const std::vector<RGB8>& Ramp() const { return ramp; }
    const std::vector<unsigned>& Histogram() const { return histogram; }
    double HistogramMax() const { return histMax; }
    void ResetHistogram();
    // The bar's rows (the ramp and histogram follow); the dialog's size
    // sets them at construction.
    void SetBarRows(int rows);
    void SetHighlight(short row) { highlight = row; }
    double RangeMin() const { return rangeMin; }
    double RangeMax() const { return rangeMax; }
    bool SelectedOnly() const;

protected:
    void evtDLG_FalseColor(unsigned id, qozEvent& event);
    void evtES_RangeMax(unsigned id, qozEvent& event);
    void evtES_RangeMin(unsigned id, qozEvent& event);
    void evtES_Range(unsigned id, qozEvent& event, bool isMax);
    void evtCHK_SelectedOnly(unsigned id, qozEvent& event);
    void evtBTN_Recalc(unsigned id, qozEvent& event, bool all);
    void evtSYS_OID_CANCEL(unsigned id, qozEvent& event);
    void emptyRanges();
    void showRange();
    void drawColorMap();
    // The window whose settings the plot keeps; null without one.
    static SurfAnalClass* windowSettings();

    short reverseRamp = 0;
    qozRect barRect{0, 0, 0, 0};
    qozRect histRect{0, 0, 0, 0};
    std::vector<RGB8> ramp;
    qozCheckBtnControl* selectedOnlyChk = nullptr;
    double rangeMin = kEmptyMin, rangeMax = kEmptyMax;
    double foundMin = kEmptyMin, foundMax = kEmptyMax;
    std::vector<EntData*> entities;
    short highlight = -1;
    std::vector<unsigned> histogram;
    double histMax = 0;
    short needsRepaint = 0;
};

class qozCrvPlotSettingsDlgC : public qozFalseColorDlgC {
public:
    static constexpr unsigned kFirstStyle = 102, kLastStyle = 105;

    qozCrvPlotSettingsDlgC(const std::vector<EntData*>& entities, unsigned flags);
    ~qozCrvPlotSettingsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    long RND_CurvatureEntMethod(long count, DPt3D* vertices, EntData* entity) override;
    void FindEntMinMax(double& min, double& max, long count, const double* values) override;
    void getCurDrawWindowMinMax(double& min, double& max) override;
    void setCurDrawWindowMinMax(double min, double max, bool all) override;
    bool curSurfAnalIsEnabled(EntData* entity) override;
    void SetEntFalseColorMap(EntData& entity, double min, double max) override;

    unsigned PlotStyle() const { return plotStyle; }
    // The value of a vertex's (k1, k2) for the style; NaN when not computed.
    double ValueOf(double k1, double k2) const;

private:
    void evtPlotStyle(unsigned id, qozEvent& event);
    unsigned plotStyle = kFirstStyle;
};

class qozDraftAnglePlotSettingsDlgC : public qozFalseColorDlgC {
public:
    qozDraftAnglePlotSettingsDlgC(const std::vector<EntData*>& entities, unsigned flags);
    ~qozDraftAnglePlotSettingsDlgC() override;

    long RND_CurvatureEntMethod(long count, DPt3D* vertices, EntData* entity) override;
    void FindEntMinMax(double& min, double& max, long count, const double* values) override;
    void getCurDrawWindowMinMax(double& min, double& max) override;
    void setCurDrawWindowMinMax(double min, double max, bool all) override;
    bool curSurfAnalIsEnabled(EntData* entity) override;
    void SetEntFalseColorMap(EntData& entity, double min, double max) override;
};

// The two analysis commands: the plot's dialog shown until a new tool or
// option is chosen; the document is then marked changed.
void rnd_Gaussian(const std::vector<EntData*>& entities);
void rnd_DraftAngle(const std::vector<EntData*>& entities);
