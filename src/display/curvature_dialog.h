// The curvature display settings dialog: the number of evaluations along a
// curve and the scale of the curvature comb's teeth (process-wide values).
#pragma once

#include "ui/dialog.h"

// The limits of the two values, both included.
constexpr unsigned VERIFY_MinCrvEvals = 10;
constexpr unsigned VERIFY_MaxCrvEvals = 4000;
constexpr double VERIFY_MinCrvScale = 0.0001;
constexpr double VERIFY_MaxCrvScale = 1000000;

class qozCurvatureOptsDlgC : public qozDialog {
public:
    static constexpr unsigned kEvalsId = 102, kScaleId = 104;

    explicit qozCurvatureOptsDlgC(unsigned flags);
    ~qozCurvatureOptsDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // OK and Apply are enabled only while both fields hold valid values.
    bool _ValidateInputs();
    void _DoApply();

private:
    unsigned evals;
    double scale;
};

// Runs the dialog modally; 1 after OK.
short DLG_CurvatureOptions();
