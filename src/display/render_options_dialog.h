// The render options dialog ("Shade Options"): the static, dynamic and
// current render modes (or a render preset of "RenderPresets.ini"), the
// display switches, the two transparency intensities and the display
// environment map. Its sliders preview their transparency at once; the
// caller puts the stored values back after Cancel.
#pragma once

#include <string>
#include <vector>

#include "display/render_options.h"
#include "ui/dialog.h"

class qozDropDownControl;

class qozRenderOptionsDlgC : public qozDialog {
public:
    static constexpr unsigned kEditId = 3;
    static constexpr unsigned kStaticListId = 101;
    static constexpr unsigned kDynamicListId = 102;
    static constexpr unsigned kNowListId = 103;
    static constexpr unsigned kFirstCheckId = 104; // 104 to 111: the eight switches
    static constexpr unsigned kTransparencyId = 109;
    static constexpr unsigned kClipPlanesId = 110;
    static constexpr unsigned kEnvMapId = 112;
    static constexpr unsigned kIntensityTextId = 113;
    static constexpr unsigned kIntensityId = 114;
    static constexpr unsigned kClipTextId = 115;
    static constexpr unsigned kClipIntensityId = 116;
    static constexpr unsigned kClipLabelId = 117;
    // The stored index of the user preset (mode 27).
    static constexpr short kPresetIndex = 26;

    qozRenderOptionsDlgC(short staticIndex, short dynamicIndex, short nowIndex, short flip, short antiAlias,
                         short zCurves, short eyeClip, short facetEdges, short transparency, short clipPlanes,
                         float intensity, short cull, short envMap, unsigned flags1, unsigned flags2,
                         float clipIntensity);
    ~qozRenderOptionsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The results: the three list indices (mode - 1; 20 to 25 for modes 21
    // to 26, 26 for the preset), the eight switches of 104 to 111 in order,
    // the intensities, the environment map and the preset name.
    short staticIndex, dynamicIndex, nowIndex;
    short checks[8];
    float intensity, clipIntensity;
    short useEnvMap;
    EnvMap envMap;
    char presetName[256] = {};
    std::vector<std::string> presetNames;

private:
    void _Init();
    void _Ok();
    void _EnableGroup(unsigned check);
};

// Runs the dialog on the values given (render modes, not indices); on OK
// writes the results back and returns non-zero, on Cancel returns 0 and
// changes nothing.
short DLG_RenderOptions(short& staticMode, short& dynamicMode, short& nowMode, short& flip, short& antiAlias,
                        short& zCurves, short& eyeClip, short& facetEdges, short& transparency,
                        short& clipPlanes, float& intensity, short& cull, short& envMap, EnvMap& map,
                        float& clipIntensity, std::string& preset);

// The section names of the render presets file, sorted.
std::vector<std::string> RND_PresetNames();

// The dialog while it runs (null otherwise); for the tests' scripts.
qozRenderOptionsDlgC* DLG_RenderOptionsDialog();

// The render options command: runs the dialog on the stored options. On
// Cancel the 3-D layer gets the stored transparency intensities back (the
// sliders preview live) and the current view is repainted in the static
// mode. On OK every value is stored (the preset name only with the User
// Preset now mode, then loaded into the photorenderer); when a value that
// changes the picture changed, the view is repainted in the static mode
// and the perspective tool refreshed; a shaded static mode becomes the
// user shaded static mode. Nothing without the render options.
void RND_SetOptions();
