// The advanced skin options dialog, which the surface and the solid skin
// tools both open: arc-length parameterisation, minimum twist, automatic
// alignment of the sections, simplification of the result, sections
// perpendicular to the skin, closing the last section onto the first, and
// draft angles at the first and last section. The caller sets every option
// member, runs the dialog and reads the members back on OK (or lets
// ADVSKIN_EditOptions do both). In guide mode
// (a skin with guide curves) there is no choice to close the skin. Its
// position is kept under "Advanced Skin Options".
#pragma once

#include <string>

#include "ui/dialog.h"

// Which skinning options are open to a choice: a skin closed without guide
// curves takes neither arc-length parameters nor minimum twist, sections
// kept perpendicular take no draft, and the draft values go with a draft.
struct SkinOptionEnables {
    bool arcLengthAndTwist = true;
    bool draft = true;
    bool draftValues = false;
};
SkinOptionEnables SKIN_OptionEnables(bool closed, bool guides, bool perpendicular, bool draft);

class qozAdvSkinOptsDlgC : public qozDialog {
public:
    // The control ids.
    static constexpr unsigned kGroupId = 101, kSkinPerpId = 102, kArcLengthId = 103, kMinTwistId = 104,
                              kAutoAlignId = 105, kSimplifyId = 106, kCloseId = 107, kDraftId = 108,
                              kDraftStartId = 109, kDraftStartLabelId = 110, kDraftEndId = 111,
                              kDraftEndLabelId = 112;

    qozAdvSkinOptsDlgC(short guideMode, unsigned parent, unsigned style);
    // Saves the dialog's position.
    ~qozAdvSkinOptsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);
    void evtDLG_AdvSkinOpts(qozEvent& event);
    void evtCHK_CloseLastWithFirst(qozEvent& event);
    void evtCHK_Draft(qozEvent& event);

    short m_GuideMode;
    short m_ArcLenParam = 1;
    short m_MinimizeTwist = 1;
    short m_AutoAlignSections = 1;
    short m_SimplifySurf = 0;
    short m_SkinPerp = 0;
    short m_CloseLastWithFirst = 0;
    short m_UseDraft = 0;
    // Degrees.
    double m_DraftStart = 0;
    double m_DraftEnd = 0;

private:
    // The texts the angle boxes were given: an angle box whose text was not
    // edited gives back the angle handed in, not its shown rounding.
    std::string shownStart, shownEnd;
    // The arc-length and minimum-twist states while a closed skin greys
    // their boxes (the members stay as handed in until OK).
    short keptArcLength = 1, keptMinTwist = 1;
    // Greys and clears the two boxes a closed skin does without.
    void closeSkin();
};

// Runs the dialog over a holder of the skin options under the names the
// skin tools keep them (each tool keeps its own): every option goes in and,
// on OK, comes back, the close choice only without guides. The draft angles
// go in and come back as the doubles they are.
template <class SkinOptions>
void ADVSKIN_EditOptions(SkinOptions& o, short guideMode)
{
    qozAdvSkinOptsDlgC dialog(guideMode, 0, 1);
    dialog.m_ArcLenParam = o.gArcLenParam;
    dialog.m_MinimizeTwist = o.gMinimizeTwist;
    dialog.m_AutoAlignSections = o.gAutoAlignSections;
    dialog.m_SimplifySurf = o.gSimplifySurf;
    dialog.m_SkinPerp = o.gSkinPerp;
    if (guideMode == 0) dialog.m_CloseLastWithFirst = o.gCloseLastWithFirst;
    dialog.m_UseDraft = o.gUseDraft;
    dialog.m_DraftStart = o.gDraftStart;
    dialog.m_DraftEnd = o.gDraftEnd;
    if (dialog.Manage() != 1) return;
    o.gArcLenParam = dialog.m_ArcLenParam;
    o.gMinimizeTwist = dialog.m_MinimizeTwist;
    o.gAutoAlignSections = dialog.m_AutoAlignSections;
    o.gSimplifySurf = dialog.m_SimplifySurf;
    o.gSkinPerp = dialog.m_SkinPerp;
    if (guideMode == 0) o.gCloseLastWithFirst = dialog.m_CloseLastWithFirst;
    o.gUseDraft = dialog.m_UseDraft;
    o.gDraftStart = dialog.m_DraftStart;
    o.gDraftEnd = dialog.m_DraftEnd;
}
