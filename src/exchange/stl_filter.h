// The STL filter (file type 5): text or binary output chosen on the export
// page, the unit of the coordinates of a file to import on the import page,
// and each instance's settings under its own tag line ("*.STL", "3dMAX",
// "CATIA v5").
#pragma once

#include "exchange/file_filter.h"

class qozCtlPage;
class qozDropDownControl;
class qozGroupControl;
class qozRadioBtnControl;

class qozSTLFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kTextRadio = 500;
    static constexpr unsigned kBinaryRadio = 501;
    static constexpr unsigned kUnitsList = 502;

    qozSTLFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);

    // The selected unit's meshes through the type's reader, then the view
    // fitted to the model.
    short Import(FileNameSpec* file) override;
    // Text or binary by the export format; the writer's result.
    short Export(FileNameSpec& file) override;
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // 1 text, 0 binary.
    short exportFormat = 1;
    // 0 inches, 1 feet, 2 millimetres, 3 centimetres, 4 metres.
    unsigned short units = 0;

    qozRadioBtnControl* Radio(unsigned id) const { return id == kTextRadio ? textRadio : id == kBinaryRadio ? binaryRadio : nullptr; }
    qozDropDownControl* UnitsList() const { return unitsList; }

private:
    void takeFormat();
    qozCtlPage* page;
    int layout;
    qozGroupControl* exportGroup = nullptr;
    qozRadioBtnControl* textRadio = nullptr;
    qozRadioBtnControl* binaryRadio = nullptr;
    qozGroupControl* importGroup = nullptr;
    qozDropDownControl* unitsList = nullptr;
};

// The units setting the type's reader uses: that of the last import through
// an STL filter (inches at first).
short& STL_ImportUnits();
