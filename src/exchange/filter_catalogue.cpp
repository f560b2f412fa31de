// The filter catalogue.
#include "exchange/filter_catalogue.h"

#include <string>

#include "base/edition.h"
#include "base/international_strings.h"
#include "exchange/bitmap_filter.h"
#include "exchange/dxf_filters.h"
#include "exchange/file_filter.h"
#include "exchange/illustrator_filter.h"
#include "exchange/iges_filter.h"
#include "exchange/native_filters.h"
#include "exchange/pdf_filter.h"
#include "exchange/picture_filter.h"
#include "exchange/quad_mesh_filter.h"
#include "exchange/sat_filter.h"
#include "exchange/step_filter.h"
#include "exchange/stl_filter.h"
#include "exchange/text_filter.h"
#include "exchange/three_ds_filter.h"
#include "exchange/vrml_filter.h"
#include "exchange/w3d_filter.h"

namespace {

// The formats that live on the base class's defaults.
qozFileFilterC* makePlain(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage*)
{
    return new qozFileFilterC(owner, row.fileType, EXCH_RowTagLine(row), EXCH_RowPostFix(row), row.canImport,
                              row.canExport, row.isAscii);
}

qozFileFilterC* makeKestro(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozKestroFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeKX(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozKXFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeSRX(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozSRXFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* make3DS(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qoz3DSFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeDWG(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozDWGFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeDXF(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozDXFFilterC(owner, page, EXCH_RowTagLine(row));
}

// The application entry of the DWG file type (64), written as DXF.
qozFileFilterC* makeAutocad(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozAutocadFilterC(owner, row.fileType, EXCH_RowTagLine(row), EXCH_RowPostFix(row), row.isAscii, page);
}

qozFileFilterC* makeIGES(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozIGSFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeSTEP(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozSTEPFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeSAT(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozSATFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeW3D(const FilterRow&, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozW3DFilterC(owner, 0, page);
}

qozFileFilterC* makeText(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozTEXTFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeBitmap(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozBMPFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makePicture(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozPictureFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeIllustrator(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozAIFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makePDF(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozPDFFilterC(owner, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeSTL(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozSTLFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeVRML(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozVRMLFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

qozFileFilterC* makeQuadMesh(const FilterRow& row, qozIOFilesDlgC* owner, qozCtlPage* page)
{
    return new qozMeshFilterC(owner, 0, page, EXCH_RowTagLine(row));
}

constexpr FilterCondition A = FilterCondition::Always;
constexpr FilterCondition V = FilterCondition::NotViewer;
constexpr FilterCondition P = FilterCondition::NotAttach;
constexpr FilterCondition F = FilterCondition::FyrnPak;

// The classes of the rows without a maker come with their formats: PICT and
// 3DMF never (the formats of another platform), 3DM never (no reader of the
// format here). The DWG row and the AutoCAD entry are made but never listed,
// as no DWG file is read or written here. The plain rows are listed only
// where the document storage has a reader or writer of their type.
const std::vector<FilterRow> kCatalogue = {
    // The formats.
    {1, "*.KE", 0, 1, nullptr, 1, 1, 0, V, makeKestro},
    {1, "*.KX", 0, 59, "kx", 1, 1, 0, V, makeKX},
    {1, "*.SRX, *.QK6", 0, 57, "qk6", 1, 1, 0, A, makeSRX},
    {1, "*.DWG", 0, 18, "dwg", 1, 1, 0, A, makeDWG},
    {1, "*.DXF", 0, 3, "dxf", 1, 1, 1, A, makeDXF},
    {1, "*.IGS, *.IGES", 0, 6, "igs", 1, 1, 1, A, makeIGES},
    {1, "*.STP, *.STEP", 0, 34, "stp", 1, 1, 1, A, makeSTEP},
    {1, "*.SAT", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {1, "*.EPS", 0, 12, "eps", 0, 1, 1, A, makePlain},
    {1, "*.CGM", 0, 36, "cgm", 0, 1, 0, A, makePlain},
    {1, "*.PDF", 0, 63, "pdf", 0, 1, 0, P, makePDF},
    {1, "*.FAC", 0, 7, "fac", 1, 1, 1, A, makePlain},
    {1, "*.WRL", 0, 14, "wrl", 0, 1, 1, A, makeVRML},
    {1, "*.RAW", 0, 31, "raw", 0, 1, 1, A, makePlain},
    {1, "*.COB", 0, 45, "cob", 1, 0, 0, A, makePlain},
    {1, nullptr, 5545, 73, "bmp", 1, 0, 0, A, makeBitmap},
    {1, nullptr, 5545, 62, "bmp", 0, 1, 0, A, makePicture},
    {1, "*.3DM", 0, 46, "3dm", 1, 0, 0, A, nullptr},
    {1, "*.STL", 0, 5, "stl", 1, 1, 1, A, makeSTL},
    {1, "*.AI", 0, 32, "ai", 1, 1, 1, A, makeIllustrator},
    {1, "*.3DS", 0, 33, "3ds", 1, 0, 0, A, make3DS},
    {1, "*.EXP, *.DLV...", 0, 38, "model", 1, 1, 0, A, makePlain},
    {1, "*.CCAD, *.*", 0, 98, "ccad", 1, 0, 0, A, makePlain},
    {1, "*.QM", 0, 17, "qm", 0, 1, 1, F, makeQuadMesh},
    {1, "*.PICT", 0, 8, "\tPICT", 1, 1, 0, A, nullptr},
    {1, "*.3DMF", 0, 11, "3dmf", 1, 1, 0, A, nullptr},
    {1, "*.SPL", 0, 15, "spl", 1, 0, 1, A, makePlain},
    {1, "*.TXT", 0, 43, "txt", 1, 1, 1, A, makeText},
    {1, "*.DAT", 0, 44, "dat", 1, 0, 1, A, makePlain},
    {1, "*.W3D", 0, 47, "w3d", 0, 1, 0, A, makeW3D},
    // The target applications.
    {2, "2D", 0, 3, "dxf", 1, 1, 1, A, makeDXF},
    {2, "3D", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "3dMAX", 0, 5, "stl", 1, 1, 1, A, makeSTL},
    {2, "3D Studio", 0, 33, "3ds", 1, 0, 0, A, make3DS},
    {2, "Adobe Acrobat", 0, 63, "pdf", 0, 1, 0, P, makePDF},
    {2, "Adobe Illustrator 8", 0, 32, "ai", 1, 1, 1, A, makeIllustrator},
    {2, "ArchiCAD", 0, 3, "dxf", 1, 1, 1, A, makeDXF},
    {2, "Autodesk AliasStudio", 0, 34, "stp", 1, 1, 1, A, makeSTEP},
    {2, "Autodesk AutoCAD", 0, 64, "dwg", 1, 1, 0, A, makeAutocad},
    {2, "Autodesk Inventor", 0, 34, "stp", 1, 1, 1, A, makeSTEP},
    {2, "Autodesk ADT", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "Autodesk MDT", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "CADKEY", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "CATIA v4", 0, 38, "model", 1, 1, 0, A, makePlain},
    {2, "Claris CAD", 0, 98, "ccad", 1, 0, 0, A, makePlain},
    {2, "CATIA v5", 0, 5, "stl", 1, 1, 1, A, makeSTL},
    {2, "Kestro", 0, 1, nullptr, 1, 1, 0, V, makeKestro},
    {2, "CoCreate Designer", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "Cosmos", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "Form/Z", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "Tessoran", 0, 57, "qk6", 1, 1, 0, A, makeSRX},
    {2, "I-DEAS", 0, 14, "wrl", 0, 1, 1, A, makeVRML},
    {2, nullptr, 5545, 62, "bmp", 0, 1, 0, A, makePicture},
    {2, "Microstation", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "PTC Pro/DESKTOP", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "PTC Pro/Engineer", 0, 4, "sat", 1, 1, 1, A, makeSAT},
    {2, "Rhinoceros 3d", 0, 46, "3dm", 1, 0, 0, A, nullptr},
    {2, "Think3", 0, 14, "wrl", 0, 1, 1, A, makeVRML},
    {2, "Truespace", 0, 45, "cob", 1, 0, 0, A, makePlain},
    {2, "Sarnix Solids", 0, 59, "kx", 1, 1, 0, V, makeKX},
};

}  // namespace

const std::vector<FilterRow>& EXCH_FilterCatalogue() { return kCatalogue; }

bool EXCH_RowConditionHolds(const FilterRow& row, short attach)
{
    switch (row.condition) {
    case FilterCondition::Always: return true;
    case FilterCondition::NotViewer: return !(rtiMgr == rtiShare);
    case FilterCondition::NotAttach: return attach == 0;
    case FilterCondition::FyrnPak: return rtiMgr.HasFyrnPak() != 0;
    }
    return false;
}

const char* EXCH_RowTagLine(const FilterRow& row)
{
    if (row.tagLine != nullptr) return row.tagLine;
    // The texts of the strings file live as long as the table is loaded.
    static std::string text;
    text = ISTR_Text(row.tagString);
    return text.c_str();
}

const char* EXCH_RowPostFix(const FilterRow& row)
{
    if (row.postFix != nullptr) return row.postFix;
    const char* ext = rtiMgr.Top().FileExt();
    return ext != nullptr ? ext : "";
}
