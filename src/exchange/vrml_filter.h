// The VRML filter (file type 14, export only): VRML 1.0 or 2.0 chosen on the
// export page; the "I-DEAS" and "Think3" instances offer only 2.0.
#pragma once

#include "exchange/file_filter.h"

class qozCtlPage;
class qozGroupControl;
class qozRadioBtnControl;

class qozVRMLFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kVersion1Radio = 1400;
    static constexpr unsigned kVersion2Radio = 1401;

    qozVRMLFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);

    short Export(FileNameSpec& file) override;
    // The filter writes its files itself.
    bool WriterExists() const override { return true; }
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // 1 VRML 1.0, 0 VRML 2.0.
    short exportFormat = 1;

    qozRadioBtnControl* Radio(unsigned id) const
    {
        return id == kVersion1Radio ? version1 : id == kVersion2Radio ? version2 : nullptr;
    }

private:
    bool onlyVersion2() const;
    void takeFormat();
    qozCtlPage* page;
    int layout;
    qozGroupControl* group = nullptr;
    qozRadioBtnControl* version1 = nullptr;
    qozRadioBtnControl* version2 = nullptr;
};
