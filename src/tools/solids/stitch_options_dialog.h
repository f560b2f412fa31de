// The stitch options dialog: the largest gap that stitching closes, the
// largest gap that healing closes, whether spline faces are simplified to
// analytic ones, whether tolerant edges may be used, and whether the
// result's volume is checked. The caller hands its values in through the
// setters, runs the dialog and takes the getters' values on OK. Its
// position is kept under "Stitching Options".
#pragma once

#include "ui/dialog.h"

class qozStitchOptsDlgC : public qozDialog {
public:
    // The control ids.
    static constexpr unsigned kGroupId = 101, kStitchLabelId = 102, kStitchGapId = 103, kHealLabelId = 104,
                              kHealGapId = 105, kSimplifyId = 106, kTolerantId = 107, kVolumeId = 108;

    qozStitchOptsDlgC(unsigned parent, unsigned style);
    // Saves the dialog's position.
    ~qozStitchOptsDlgC() override;

    // Handed-in gaps are kept between 0 and 5.
    void SetMaxStitchGapSize(double gap);
    void SetMaxHealGapSize(double gap);
    double GetMaxStitchGapSize() const { return maxStitchGap; }
    double GetMaxHealGapSize() const { return maxHealGap; }
    // Any non-zero flag is 1.
    void SetSimplifyToAnalytics(short on) { simplify = on != 0 ? 1 : 0; }
    void SetUseTolerantEdges(short on) { tolerantEdges = on != 0 ? 1 : 0; }
    short GetSimplifyToAnalytics() const { return simplify; }
    short GetUseTolerantEdges() const { return tolerantEdges; }
    // 2 hides the volume check box and turns the check off.
    void SetVolumeCheck(short check);
    short GetVolumeCheck() const { return volumeCheck; }

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtDLG_StitchOpts(qozEvent& event);
    void evtES_MaxStitchGap(qozEvent& event);
    void evtES_MaxHealGap(qozEvent& event);

private:
    // Reads an edited gap box; OK is enabled only while neither box holds a
    // text the dialog refuses, so a refused gap is never returned.
    void gapEdited(unsigned boxId, double& gap, bool& accepted);

    double maxStitchGap = 0;
    double maxHealGap = 0;
    short simplify = 0;
    short tolerantEdges = 0;
    short volumeCheck = 1;
    // Whether each box's text is one the dialog takes (a box left as it was
    // handed in is).
    bool stitchAccepted = true;
    bool healAccepted = true;
};
