// The 3D Studio import filter: its two options on the import page
// (grouping the faces of one colour into one mesh, and smoothing the
// normals of grouped meshes) and its import through the 3DS reader. The
// format is import only: the filter is never listed for export.
#pragma once

#include "exchange/file_filter.h"

class qozCtlPage;
class qozCheckBtnControl;

class qoz3DSFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kGroupMeshBox = 3301;
    static constexpr unsigned kSmoothNormalsBox = 3302;

    qoz3DSFilterC(qozIOFilesDlgC* owner, qozCtlPage* page, const char* tagLine);

    // Activated for import with an owning dialog and page: builds the two
    // boxes on first use (with the stored options), shows them set from
    // the options, smoothing greyed while grouping is off; 1 then.
    short Activate(short import) override;
    short Deactivate() override;
    // A click on the group box greys or restores the smoothing box at
    // once; OK takes both boxes into the options.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The reader's result: 0 when the choice of file was cancelled or
    // nothing was imported.
    short Import(FileNameSpec* file) override;
    // The format is not written: the empty writer's 0.
    short Export(FileNameSpec& file) override;

    qozCheckBtnControl* Box(unsigned id) const
    {
        return id == kGroupMeshBox ? groupBox : id == kSmoothNormalsBox ? smoothBox : nullptr;
    }

    short groupMesh = 1;
    short smoothNormals = 1;

private:
    bool showsOptions() const { return owner != nullptr && page != nullptr && activatedForImport != 0; }
    void enableSmoothing();

    qozCtlPage* page;
    qozCheckBtnControl* groupBox = nullptr;
    qozCheckBtnControl* smoothBox = nullptr;
};
