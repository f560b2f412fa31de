// The W3D export filter's options.
#include "exchange/w3d_filter.h"

#include <algorithm>
#include <cstdio>

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "document/file_types.h"
#include "exchange/io_files_dialog.h"
#include "platform/launching.h"
#include "ui/control_pages.h"
#include "ui/standard_controls.h"

namespace {

constexpr unsigned kQualityText = 4485;
constexpr unsigned kLogFileText = 4493;
constexpr short kW3DType = 47;

}  // namespace

qozW3DFilterC::qozW3DFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page)
    : qozFileFilterC(owner, kW3DType, "*.W3D", "w3d", 0, 1, 0), page(page), layout(layout)
{
    RestoreSettings();
    if (owner == nullptr || page == nullptr) return;
    const short top = layout != 0 ? 281 : 31;
    label = new qozTextControl(owner, kQualityLabel, 0, ISTR_Text(kQualityText).c_str(), {160, top, 277, short(top + 17)});
    page->AddControl(label, 0);
    slider = new qozSliderControl(owner, kQualitySlider, 0, {160, short(top + 21), 247, short(top + 44)});
    slider->SetMinMax(0.0, 1.0, 100);
    slider->SetStepIncr(0.01);
    slider->SetPageIncr(0.05);
    // The slider cuts to its steps: half a step more shows the nearest.
    slider->SetValue(std::min(1.0, double(quality) + 0.005));
    page->AddControl(slider, 0);
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", double(quality));
    valueText = new qozTextControl(owner, kQualityValue, 4, "0.9", {250, short(top + 24), 290, short(top + 41)});
    valueText->SetText(value);
    page->AddControl(valueText, 0);
    logBox = new qozCheckBtnControl(owner, kLogFile, 0, ISTR_Text(kLogFileText).c_str(),
                                    {160, short(top + 67), 290, short(top + 83)});
    logBox->SetChecked(logFile ? 1 : 0);
    page->AddControl(logBox, 0);
    Deactivate();
}

void qozW3DFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    logFile = ini.GetBool(settingsSection, "CreateLogFile", false);
    quality = ini.GetSFLOAT(settingsSection, "GeomQuality", 0.9f);
}

short qozW3DFilterC::Deactivate()
{
    if (logBox == nullptr) return 0;
    logBox->Show(0);
    label->Show(0);
    slider->Show(0);
    valueText->Show(0);
    return 1;
}

bool qozW3DFilterC::WriterExists() const
{
    // The W3D file is written for the meshing application's converter.
    return !SYS_CompanionPath(kCompanionM).empty() && FILE_TypeWriter(kW3DType) != nullptr;
}
