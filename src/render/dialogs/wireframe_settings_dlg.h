// The modal dialog in which the user edits the active document's wireframe
// geometry render settings: the wire options on the left (rendering curves,
// a common weight and colour, shadows), the edge pass on the right (its
// weight, colour and which edges). The master switch is the Render menu's.
#pragma once

#include <cstdint>

#include "base/qoz_list.h"
#include "entities/core/pen.h"
#include "ui/dialog.h"

class qozDropDownControl;
class WireframeGeometryRenderProperties;

class qozWireframeGeometrySettingsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100, kWireGroupId = 101, kRenderWireframeId = 102,
                              kUseCommonLineWeightId = 103, kCommonLineWeightId = 105,
                              kUseCommonLineColourId = 106, kCommonLineColourId = 108, kShadowCastId = 109,
                              kShadowReceiveId = 110, kEdgesGroupId = 111, kRenderEdgesId = 112,
                              kEdgesColourLabelId = 113, kEdgesColourId = 114, kVisibleEdgesId = 115,
                              kSilhouetteEdgesId = 116, kHiddenEdgesId = 117, kEdgesWeightLabelId = 118,
                              kEdgesLineWeightId = 119;
    // The weight drop-downs offer 1 to 19 pixels.
    static constexpr unsigned kWeightCount = 19;

    // The entry point passes (0, 1): modal.
    qozWireframeGeometrySettingsDlgC(unsigned userData, unsigned flags);
    // Saves the dialog's position.
    ~qozWireframeGeometrySettingsDlgC() override;

    // The thirteen edited values from and into a record (not its switch).
    void CopyFrom(const WireframeGeometryRenderProperties& record);
    void CopyTo(WireframeGeometryRenderProperties& record) const;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    uint8_t wireframeIsOn = 1;
    uint8_t useCommonLineWeight = 0;
    float commonLineWeight = 1.0f;
    uint8_t useCommonLineColour = 0;
    RGB8 commonLineColour{0, 0, 0};
    uint8_t shadowCast = 0;
    uint8_t shadowReceive = 0;
    uint8_t edgesIsOn = 1;
    RGB8 edgesColour{0, 0, 0};
    uint8_t visibleEdges = 1;
    uint8_t silhouetteEdges = 0;
    uint8_t hiddenEdges = 0;
    float edgesLineWeight = 1.0f;

    // The two colour lists and the positions chosen in their drop-downs
    // (-1: none).
    qozList commonColours;
    qozList edgeColours;
    unsigned commonColourItem = unsigned(-1);
    unsigned edgeColourItem = unsigned(-1);

private:
    void evtDLG_WireframeGeometrySettings(qozEvent& event);
    void evtCheck(unsigned id, qozEvent& event);
    void evtWeight(unsigned id, qozEvent& event);
    void evtColour(unsigned id, qozEvent& event);
    void _EnableWireframeControls(bool on);
    void _EnableEdgesControls(bool on);
    void _SetWeights(unsigned id, float weight);
    qozDropDownControl* dropDown(unsigned id) const;
};

// Runs the dialog over the active document's settings; OK copies the values
// back and marks the document changed, Cancel changes nothing. A menu
// callback: answers 1.
short WIREFRAMEGEOMETRYSETDLG(unsigned, unsigned);
