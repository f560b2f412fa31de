// The object resolution dialog: the display resolution, the U and V
// isoline counts, silhouettes, precise facets and the even distribution of
// several objects edited at once. The caller merges each object's values
// before the dialog opens (values the objects disagree on show as mixed)
// and after OK reads each value with whether the user changed it.
#pragma once

#include <memory>

#include "ui/dialog.h"

class qozRadioBtnSet;

class qozObjectResDlgC : public qozDialog {
public:
    enum : unsigned {
        kGroupId = 101, kFirstRadioId = 102, kLastRadioId = 106, kIsoGroupId = 111, kULabelId = 112, kUId = 113,
        kVLabelId = 114, kVId = 115, kForceEqualId = 116, kSilhouettesId = 117, kPreciseId = 118, kEvenId = 119,
    };
    // The resolutions of the radio buttons from top to bottom.
    static constexpr short kRadioResolutions[5] = {4, 5, 3, 2, 1};

    qozObjectResDlgC(unsigned userValue, unsigned flags);
    ~qozObjectResDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    void MergeResolution(unsigned char resolution);
    void MergeEvenDistribution(short on);
    void MergeUVSil(unsigned short u, unsigned short v, short silhouettes, short precise);
    // Whether any object was merged at all.
    bool AnyMerged() const { return !firstResolution || !firstUVSil || !firstEven; }

    // The results: "changed" is set when the value differs from the one
    // shown at opening. A value still mixed is -1 (255 for the resolution).
    unsigned char GetResolution(short* changed) const;
    short GetU(short* changed) const;
    short GetV(short* changed) const;
    short GetShowSilhouettes(short* changed) const;
    short GetDoPrecise(short* changed) const;
    short GetEvenDistribution(short* changed) const;

private:
    // One value: merged, mixed flag, and the value at opening.
    struct Value {
        short value = 0;
        bool mixed = false;
        short opened = 0;
        void merge(short v, bool first);
        short result(short* changed) const
        {
            if (changed != nullptr) *changed = value != opened ? 1 : 0;
            return value;
        }
    };
    void open();
    void isoEdited(unsigned id);
    void forceEqualChanged();
    void threeStateClicked(unsigned id);
    void ok();
    bool isoInUse() const { return !firstUVSil; }

    Value resolution{2}, u, v, silhouettes, precise, even;
    bool firstResolution = true, firstUVSil = true, firstEven = true;
    bool forceEqual = false;
    unsigned lastEdited = kUId;
    std::unique_ptr<qozRadioBtnSet> radioSet;
};
