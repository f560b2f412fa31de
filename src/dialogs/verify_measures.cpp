// Verify > Properties over the selection.
#include "dialogs/verify_measures.h"

#include <memory>
#include <string>
#include <vector>

#include "base/international_strings.h"
#include "base/qoz_list.h"
#include "base/units.h"
#include "commands/prompt.h"
#include "dialogs/mass_properties_dialog.h"
#include "entities/core/property_commands.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/profiles.h"
#include "input/selection.h"
#include "kernel/kernel.h"
#include "ui/message_box.h"

namespace {

constexpr unsigned kNothingSelected = 696, kNoRegion = 3467, kNoRegionTitle = 2524;
constexpr EntType kCurveClass = static_cast<EntType>(1);

// The kinds whose planar properties the kernel measures.
bool measuredFlat(short type)
{
    switch (type) {
    case ENT_POLYGON:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_FREEFORM_SURFACE:
    case ENT_KERNEL_CURVE:
    case ENT_BSPLINE: return true;
    default: return false;
    }
}

// Shown green and deselected while its dialog is up; its colour and
// selection come back afterwards.
class Measured {
public:
    explicit Measured(EntData* e) : entity(e), pen(e->m_flags.pen)
    {
        entity->Color(RGB8{0, 255, 0});
        entity->m_flags.SetSelected(0);
        entity->DrawAllWindows(1);
    }
    ~Measured()
    {
        // The whole pen: a colour change detaches it from its style.
        entity->m_flags.pen = pen;
        entity->m_flags.SetSelected(1);
        entity->DrawAllWindows(1);
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

private:
    EntData* entity;
    kxLineFont pen;
};

void showPlanarProperties(EntData* object, bool inDocument)
{
    // The temporary region of selected curves is not drawn: it is not in
    // the document, and its curves stay as they are.
    std::unique_ptr<Measured> shown(inDocument ? new Measured(object) : nullptr);
    double values[13] = {};
    if (!GEI_PlanarProperties(object, nullptr, values)) return;
    // Into the document's unit: lengths, the area, and the second moments
    // (an area times an area).
    values[0] = UNIT_ConvertToArea(values[0], -1);
    for (int i = 1; i <= 3; ++i) values[i] = UNIT_ConvertTo(values[i], -1);
    for (int i = 4; i <= 5; ++i) values[i] = UNIT_ConvertToArea(values[i], -1) * UNIT_ConvertToArea(1, -1);
    values[12] = UNIT_ConvertTo(values[12], -1);
    char label[64] = "";
    UNIT_GetSymbol(-1, 2, label, sizeof label, 0);
    qozMassProp2DDlgC dialog(object, values, label, 0, QOZ_DLG_MODAL);
    dialog.Manage();
}

}  // namespace

ASurfClass* BuildAreaProfile(qozList& curves)
{
    auto surface = std::make_unique<ASurfClass>();
    surface->m_flags.SetSubType(ASURF_PROFILE);
    if (PROF_MakePlanarSurface(&curves, surface.get(), nullptr, 0)) return surface.release();
    SYS_AlertDialog(1, ISTR_Text(kNoRegion).c_str(), ISTR_Text(kNoRegionTitle).c_str());
    return nullptr;
}

short verify_properties()
{
    qozList selected;
    ENTSel_MakeQList(nullptr, 0, &selected);
    std::vector<EntData*> objects;
    qozList curves;
    for (long i = 0; i < selected.Count(); ++i) {
        auto* e = static_cast<EntData*>(selected.Data(i));
        if (e == nullptr || !ENTLIST_SelectedShown(e)) continue;
        if (e->ClassType() == kCurveClass)
            curves.Add(e);
        else
            objects.push_back(e);
    }
    if (objects.empty() && curves.Count() == 0) {
        PROMPT_Message(1, 2, ISTR_Text(kNothingSelected).c_str());
        return 0;
    }
    std::unique_ptr<ASurfClass> profile;
    if (curves.Count() > 0) {
        profile.reset(BuildAreaProfile(curves));
        if (profile != nullptr) objects.push_back(profile.get());
    }
    std::vector<SolidClass*> solids;
    for (EntData*& e : objects)
        if (e->m_flags.type == ENT_SOLID) {
            solids.push_back(static_cast<SolidClass*>(e));
            e = nullptr;
        }
    if (!solids.empty()) {
        qozMassProp3DDlgC dialog(solids, 0, QOZ_DLG_MODAL);
        dialog.Manage();
    }
    for (EntData* e : objects)
        if (e != nullptr && measuredFlat(e->m_flags.type)) showPlanarProperties(e, e != profile.get());
    return 1;
}
