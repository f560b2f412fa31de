// The advanced blend options: whether a blend runs on along the edges
// tangent-continuous with the picked ones, whether a fillet asks for a curve
// that orients it, and whether the kernel's feature interaction is on; the
// small modal dialog that sets them (without the orientation box for
// chamfers), opened by releasing the Option key while a fillet or chamfer
// tool waits for a pick. Its position is kept under "Advanced Blend
// Options".
#pragma once

#include <cstdint>

#include "ui/dialog.h"

// The options every new blend is built with; they live for the program's
// run. Entering the fillet or chamfer tool turns tangents on and features
// inside off; the orientation stays as it was.
extern int16_t gGetTangents;
extern int16_t gOrientation;
extern int16_t gFeaturesInside;

class qozAdvBlendOptsDlgC : public qozDialog {
public:
    static constexpr unsigned kGroupId = 101, kTangentsId = 102, kOrientationId = 103, kFeaturesId = 104;

    // chamferForm non-zero leaves the orientation box out; the flags go to
    // the dialog as its window flags (flagsB) and user data (flagsA).
    qozAdvBlendOptsDlgC(short chamferForm, unsigned flagsA, unsigned flagsB);
    // Saves the dialog's position.
    ~qozAdvBlendOptsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;
    void evtDLG_AdvBlendOpts(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);

    int16_t chamferForm = 0;
    int16_t tangents = 1;
    int16_t orientation = 0;
    int16_t featuresInside = 0;
    // Owned by the dialog; the orientation box is null in the chamfer form.
    qozControl* tangentsBox = nullptr;
    qozControl* orientationBox = nullptr;
    qozControl* featuresBox = nullptr;
};

// The Option-key hooks of the fillet and chamfer tools: on the key's
// release alone (and not while their dialog is up) they run the dialog over
// the option globals; OK takes its choices, Cancel changes nothing (the
// chamfer form never touches the orientation). Both always answer 1.
short BlendOptionsCallback(short key);
short ChamferOptionsCallback(short key);
