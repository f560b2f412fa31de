// The collection of the document's lights for the shaded display, the
// software shading and the photorender paths.
#include "render/display_lighting.h"

#include <cmath>

#include "base/math/matrix4.h"
#include "base/math/transforms.h"
#include "display/view.h"
#include "entities/core/entity_flags.h"
#include "entities/core/entity_list.h"
#include "render/light.h"

namespace {

// A default light belongs to no layer, so that no layer colour applies.
constexpr uint16_t kNoLayer = 0xFFFF;
// The default distant light's turn off the viewing direction, about the
// view's up direction: further when the view looks along an axis, so that
// faces square to the view still get a shade.
constexpr double kDefaultTurn = -15.0;
constexpr double kAxisViewTurn = -40.0;

LightClass* gTable[LIGHT_MaxLights] = {};

// The default distant light aimed from the current view: located at the
// eye, shining along the viewing direction turned about the up direction
// through the reference point.
void aimDefaultDistant(LightClass& light)
{
    if (curview == nullptr) return;
    const ViewData& view = curview->data;
    Pt3D v = view.viewNorm;
    const bool alongAxis = std::fabs(v.x) > 0.9999 || std::fabs(v.y) > 0.9999 || std::fabs(v.z) > 0.9999;
    // The view keeps its up member as a unit direction.
    Matrix4 turn;
    if (MAT_RotateArbAxis(view.refPt, view.upPt.normal(), alongAxis ? kAxisViewTurn : kDefaultTurn, &turn) != 0)
        MAT_MultNormals(1, &v, turn);
    light.SetPts(0, view.eyePt);
    light.Direction(v);
}

// Whether a light of the list is collected: switched on, and shown (an
// ambient light also when hidden or on a hidden layer, not when deleted).
bool collected(const LightClass& light)
{
    if (light.Data().isOn == 0) return false;
    if (light.CheckFlags()) return true;
    return light.Kind() == LIGHT_AMBIENT && light.m_flags.deleted == 0;
}

// Fills the table; answers the number collected.
short collect()
{
    short quantity = 0;
    bool ambient = false, directional = false;
    const long lights = thelist != nullptr ? thelist->CountOfType(ENT_LIGHT) : 0;
    long seen = 0;
    for (EntListElement* e = lights > 0 ? thelist->GetFirst() : nullptr; e != nullptr && seen < lights;
         e = e->Next()) {
        EntData* entity = e->Data();
        if (entity == nullptr || entity->m_flags.type != ENT_LIGHT) continue;
        ++seen;
        auto* light = dynamic_cast<LightClass*>(entity);
        if (light == nullptr || !collected(*light)) continue;
        if (quantity >= LIGHT_MaxLights) break;
        gTable[quantity++] = light;
        if (light->Kind() == LIGHT_AMBIENT)
            ambient = true;
        else
            directional = true;
    }
    if (!ambient && quantity < LIGHT_MaxLights) {
        ambientLightIndex = quantity;
        gTable[quantity++] = &LIGHT_DefaultAmbientLight();
    }
    if (!directional && quantity < LIGHT_MaxLights) {
        LightClass& distant = LIGHT_DefaultDistantLight();
        aimDefaultDistant(distant);
        gTable[quantity++] = &distant;
    }
    return quantity;
}

void displayLightsOfTable(std::vector<DisplayLight>* out)
{
    out->clear();
    out->reserve(static_cast<size_t>(LIGHT_Qty));
    for (short i = 0; i < LIGHT_Qty; ++i) out->push_back(LIGHT_DisplayLightOf(*LIGHT_Data[i]));
}

} // namespace

LightClass** LIGHT_Data = gTable;
short LIGHT_Qty = 0;
short ambientLightIndex = -1;

LightClass& LIGHT_DefaultAmbientLight()
{
    static LightClass* light = [] {
        auto* l = new LightClass(LIGHT_AMBIENT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), LightClass::LIGHT_DefAmbientIntensity);
        l->SetLayerId(kNoLayer);
        return l;
    }();
    return *light;
}

LightClass& LIGHT_DefaultDistantLight()
{
    static LightClass* light = [] {
        auto* l = new LightClass(LIGHT_DISTANT, Pt3D(0, 0, 0), Pt3D(0, 0, -1), 1.0);
        l->SetLayerId(kNoLayer);
        return l;
    }();
    return *light;
}

DisplayLight LIGHT_DisplayLightOf(const LightClass& light)
{
    const LightData& d = light.Data();
    DisplayLight out;
    out.kind = light.Kind();
    out.colour = light.Color();
    out.intensity = d.intensity;
    out.attenuation = static_cast<short>(d.attenuation);
    out.coneAngle = d.coneAngle;
    out.spotExponent = d.beamDistribution;
    const long n = light.GetNumDefPts();
    if (n > 0) out.location = light.GetPts(0);
    if (n > 0) out.lastPoint = light.GetPts(n - 1);
    if (n > 2) out.thirdPoint = light.GetPts(2);
    out.direction = light.Direction();
    out.areaNormal = d.areaNormal;
    out.on = d.isOn != 0;
    return out;
}

void LIGHT_CollectDisplayLights(std::vector<DisplayLight>* out)
{
    LIGHT_Data = gTable;
    LIGHT_Qty = collect();
    displayLightsOfTable(out);
}

void LIGHT_SetLights(short toDisplay)
{
    std::vector<DisplayLight> lights;
    LIGHT_CollectDisplayLights(&lights);
    DSP_UseLights(lights, toDisplay, false);
}
