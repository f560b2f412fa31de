// The 3D Studio import filter.
#include "exchange/three_ds_filter.h"

#include "base/ini_file.h"
#include "base/international_strings.h"
#include "display/view.h"
#include "exchange/io_files_dialog.h"
#include "exchange/three_ds_reader.h"
#include "ui/control_pages.h"
#include "ui/dialog.h"
#include "ui/standard_controls.h"

namespace {

// Manages two linked mesh options for 3DS import: smoothing counts only while grouping is on. The
// boxes are built on the first import activation, OK copies them into groupMesh and smoothNormals,
// and Import turns those fields into the flags shared with the reader. The stored fields stay
// independent of each other; the link is applied to the box's enabled state and to the flags.
constexpr short kThreeDSType = 33;
constexpr unsigned kGroupMeshText = 3492;
constexpr unsigned kSmoothNormalsText = 3493;
constexpr const char* kGroupMeshKey = "GroupMesh";
constexpr const char* kSmoothNormalsKey = "SmoothNormals";

}  // namespace

qoz3DSFilterC::qoz3DSFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine)
    : qozFileFilterC(owner, kThreeDSType, tagLine, "3ds", 1, 0, 0), page(page)
{
}

// Uses both boxes without a null test, so callers must make sure they have been built.
void qoz3DSFilterC::enableSmoothing() { smoothBox->Enable(groupBox->IsChecked() != 0 ? 1 : 0); }

short qoz3DSFilterC::Activate(short import)
{
    qozFileFilterC::Activate(import);
    if (!showsOptions()) return 0;
    // Both boxes are made in this block, so groupBox stands for the pair here and in the other
    // methods.
    if (groupBox == nullptr) {
        groupBox = new qozCheckBtnControl(owner, kGroupMeshBox, 0, ISTR_Text(kGroupMeshText).c_str(), {162, 33, EXCH_OptionRight(4), 50});
        page->AddControl(groupBox, 1);
        smoothBox = new qozCheckBtnControl(owner, kSmoothNormalsBox, 0, ISTR_Text(kSmoothNormalsText).c_str(),
                                           {162, 53, EXCH_OptionRight(4), 70});
        page->AddControl(smoothBox, 1);
        RestoreSettings();
    }
    groupBox->SetChecked(groupMesh);
    smoothBox->SetChecked(smoothNormals);
    groupBox->Show(1);
    smoothBox->Show(1);
    // Has to follow SetChecked, since it reads the group box's state rather than groupMesh.
    enableSmoothing();
    return 1;
}

short qoz3DSFilterC::Deactivate()
{
    if (owner == nullptr || groupBox == nullptr) return 0;
    groupBox->Show(0);
    smoothBox->Show(0);
    return 1;
}

void qoz3DSFilterC::DispatchEvent(unsigned id, qozEvent& event)
{
    if (!showsOptions() || groupBox == nullptr) return;
    if (id == kGroupMeshBox && event.reason == EVT_CHECKBTN_HIT) {
        // A click only greys or frees the other box; groupMesh keeps its value until OK.
        enableSmoothing();
        event.handled = 1;
    } else if (id == SYS_OID_OK && event.reason == EVT_PUSHBTN_HIT) {
        groupMesh = groupBox->IsChecked() != 0 ? 1 : 0;
        // The check of a greyed box is stored too, so the smoothing choice returns when grouping
        // is turned on again.
        smoothNormals = smoothBox->IsChecked() != 0 ? 1 : 0;
        enableSmoothing();
    }
}

void qoz3DSFilterC::SaveSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), true);
    ini.PutINT16(settingsSection, kGroupMeshKey, groupMesh);
    ini.PutINT16(settingsSection, kSmoothNormalsKey, smoothNormals);
}

void qoz3DSFilterC::RestoreSettings()
{
    if (owner == nullptr) return;
    IniFile ini(iniPath(), false);
    // A missing key counts as 1, and other nonzero values are brought to 1.
    groupMesh = ini.GetINT16(settingsSection, kGroupMeshKey, 1) != 0 ? 1 : 0;
    smoothNormals = ini.GetINT16(settingsSection, kSmoothNormalsKey, 1) != 0 ? 1 : 0;
}

short qoz3DSFilterC::Import(FileNameSpec* file)
{
    // The reader of the file type reads with the options of the last
    // import through this filter; the base brings the file in as one
    // undoable command, or into a window of its own.
    A3DS_Flags().groupMesh = groupMesh;
    // Grouping 0 with smoothing 1 gives a flag of 0. A3DS_Read works out the same pair when handed
    // this filter; with another filter or none it uses the flags as set here.
    A3DS_Flags().smoothNormals = short(groupMesh != 0 && smoothNormals != 0);
    const short read = qozFileFilterC::Import(file);
    // The view shows the whole model with the meshes read.
    if (read != 0 && curview != nullptr) curview->Change(25);
    return read;
}

short qoz3DSFilterC::Export(FileNameSpec& file) { return A3DS_Write(file, optionFlag != 0 ? 3 : 2); }
