// The quad-mesh filter (file type 17, "qm", export only): the document's
// section meshes written for panel-method flow analysis, as a plain list of
// sections (format 1) or as CMARC patch input (format 2), optionally framed
// by the CMARC input header and footer of the installed data files. Offered
// only with the Fyrn add-on pack.
//
// Both formats write exactly the points the counts announce; a section mesh
// whose stored counts ask for more points than it has is left out with a
// note instead of being read past its vertices.
#pragma once

#include <cstdio>
#include <string>

#include "exchange/file_filter.h"

class EntData;
class MeshClass;
class qozCheckBtnControl;
class qozCtlPage;
class qozGroupControl;
class qozRadioBtnControl;

class qozMeshFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kFormat1Radio = 1700;
    static constexpr unsigned kFormat2Radio = 1701;
    static constexpr unsigned kFormat3Radio = 1702;
    static constexpr unsigned kHeaderFooterBox = 1703;

    qozMeshFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page, const char* tagLine);

    // 1 written, 0 without a document list or when the file cannot be made.
    short Export(FileNameSpec& file) override;
    short Import(FileNameSpec*) override { return 0; }
    // The filter writes its files itself.
    bool WriterExists() const override { return true; }
    short Activate(short import) override;
    short Deactivate() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // Whether the mesh is written (shown, selected when asked, of a section
    // kind).
    bool _WriteThisEntity(EntData* entity) const;

    // 1 section list, 2 CMARC patches, 3 reserved (no mesh data).
    short quadFormat = 1;
    short headerFooter = 0;

    qozRadioBtnControl* Radio(unsigned id) const;
    qozCheckBtnControl* HeaderFooterBox() const { return hdrFtrBox; }

private:
    qozCtlPage* page;
    int layout;
    qozGroupControl* group = nullptr;
    qozRadioBtnControl* radios[3] = {};
    qozCheckBtnControl* hdrFtrBox = nullptr;
};

// The sections and points per section a mesh is written with; false for a
// mesh that is not written (another kind, no sections, or stored counts
// beyond its vertices, *tooFew then set).
bool QM_SectionCounts(MeshClass* mesh, long* sections, long* points, bool* tooFew);
// The installed CMARC frame files.
std::string QM_HeaderPath();
std::string QM_FooterPath();
