// The mass properties dialog of the selected solids, and the planar area
// properties dialog of one planar object; both can mark centres and
// principal axes in the drawing and write a text report.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/mass_properties.h"
#include "dialogs/materials.h"
#include "ui/dialog.h"

class EntData;
class SolidClass;

// The value a field shows of a quantity whose magnitude at the part's size
// is `size`: 0 when the value is below what the display resolves at it.
double MASSPROP_Shown(double value, double size);

class qozMassProp3DDlgC : public qozDialog {
public:
    qozMassProp3DDlgC(const std::vector<SolidClass*>& solids, unsigned x, unsigned flags);
    ~qozMassProp3DDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The objects: the combined one first when there are several solids.
    const std::vector<std::unique_ptr<CMassPropObj>>& Objects() const { return objects; }
    CMassPropObj* Current() const { return current; }
    const qozMaterialProps* CurrentMaterial() const { return material; }
    short Units() const { return units; }
    bool GramsOrOunces() const { return gramsOunces; }
    qozMaterialDB& Database() { return *database; }
    // The gram or ounce factor of masses, densities and moments shown.
    double Factor() const;
    // The mass, density and moment unit labels of the current units.
    std::string MassLabel() const;
    std::string DensityLabel() const;
    std::string MomentLabel() const;

    // The report of every object, as written to a file.
    std::string ReportText() const;

private:
    void evtDLG_MassProp3D(qozEvent& event);
    void evtDD_Object(qozEvent& event);
    void evtDD_Material(qozEvent& event);
    void evtES_Density(qozEvent& event);
    void evtDD_Units(qozEvent& event);
    void evtCHK_UseGramsOunces(qozEvent& event);
    void evtES_AddMaterial(qozEvent& event);
    void evtES_RemoveMaterial(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    void evtSYS_OID_CANCEL(qozEvent& event);

    void _LoadMatDropDown();
    void _ObjSelChange(short relabel);
    void _MatSelChange(short relabel);
    void _RefreshMPValues(short relabel);
    void _Dump3DMassProperties();
    void endHighlight();
    void showDensity(double density, short mixed);
    bool checked(unsigned id) const;

    std::unique_ptr<qozMaterialDB> database;
    std::vector<std::unique_ptr<CMassPropObj>> objects;
    CMassPropObj* current = nullptr;
    CMassPropObj* highlightedObject = nullptr;
    const qozMaterialProps* material = nullptr;
    short units = 1;
    bool gramsOunces = false;
};

class qozMassProp2DDlgC : public qozDialog {
public:
    // `values` are the thirteen planar values in the document's units.
    qozMassProp2DDlgC(EntData* object, const double* values, const char* unitLabel, unsigned x, unsigned flags);
    ~qozMassProp2DDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The eight lines of the report.
    std::string ReportText() const;

private:
    void evtDLG_MassProp2D(qozEvent& event);
    void evtSYS_OID_OK(qozEvent& event);
    bool checked(unsigned id) const;

    EntData* object;
    const double* values;
    std::string unitLabel;
    bool haveLabel;
};

// Asks for a ".log" file and writes the text into it through a temporary
// file; an alert gives the path and the system's error when it cannot be
// written. False when nothing was written.
bool MASSPROP_WriteReport(const std::string& text);
// The same into a chosen file.
bool MASSPROP_WriteReportTo(const std::string& path, const std::string& text);
