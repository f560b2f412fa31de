// The mesh parameters dialog: the faceting tolerances of a conversion into
// meshes or of an STL export (aspect ratio, surface and normal deviation,
// edge length, smooth facets), previewed on the model while it is open.
#pragma once

#include "ui/dialog.h"

class EntData;
class qozSliderControl;

class qozMeshParamsDlgC : public qozDialog {
public:
    static constexpr unsigned kDialogId = 100;
    static constexpr unsigned kAspectId = 103, kAspectSliderId = 104;
    static constexpr unsigned kSurfaceId = 106, kSurfaceSliderId = 107;
    static constexpr unsigned kNormalId = 109, kNormalSliderId = 110;
    static constexpr unsigned kEdgeId = 112, kEdgeSliderId = 113;
    static constexpr unsigned kUpdateId = 115, kFirstCountId = 117, kSecondCountId = 119;
    static constexpr unsigned kDefaultsId = 120, kSmoothId = 121;

    // Callers pass X 0 and flags 1 (modal).
    qozMeshParamsDlgC(EntData& entity, unsigned X, unsigned flags);
    ~qozMeshParamsDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The preview facets every visible solid and free-form surface (and,
    // with UpdateSelectedOnly, only the selected ones).
    void UpdateAllVisible() { m_allVisible = 1; }
    void UpdateSelectedOnly() { m_selectedOnly = 1; }

    // The chosen values, lengths in model units: only values the dialog
    // accepted, whatever a field still shows.
    double GetMaxAspectRatio() const { return m_aspect; }
    double GetMaxSurfaceDeviation() const { return m_surface; }
    double GetMaxNormalDeviation() const { return m_normal; }
    double GetMaxEdgeLength() const { return m_edge; }
    short GetSmoothFacets() const { return m_smooth; }
    // The five chosen values in the order the faceting takes them: aspect
    // ratio, surface deviation, normal deviation, edge length, smoothing
    // (0 or 1).
    void GetValues(double* values) const
    {
        values[0] = m_aspect;
        values[1] = m_surface;
        values[2] = m_normal;
        values[3] = m_edge;
        values[4] = m_smooth != 0 ? 1.0 : 0.0;
    }
    void SetMaxAspectRatio(double v) { m_aspect = v; }
    void SetMaxSurfaceDeviation(double v) { m_surface = v; }
    void SetMaxNormalDeviation(double v) { m_normal = v; }
    void SetMaxEdgeLength(double v) { m_edge = v; }

    // The entity's default values without a dialog.
    static void CalcDefaultParams(EntData& entity, double& aspect, double& edge, double& surface, double& normal);
    // Facets the entity (or every visible solid and surface) with the
    // values; count1 sums the faceting results (the objects faceted),
    // count2 the nodes made. 1.
    static short HandleFacets(EntData* entity, long& count1, long& count2, double* values, short smooth,
                              short allVisible, short selectedOnly);
    // The largest length a typed surface deviation or edge length may have,
    // in model units.
    double LengthLimit() const { return m_lengthLimit; }

private:
    void _Open();
    void _FillFields();
    void _Edited(unsigned id, bool left);
    void _Slid(unsigned id);
    void _Update();
    void _Defaults();
    void _RevertFacets();
    void _InputsValid();
    void _SyncChkSmooth(short opening);
    void _SetSliderRanges();
    // The stored value of an edit field, in display units for the lengths.
    double _Shown(unsigned id) const;
    // Whether a typed value (display units for lengths) is accepted, and the
    // stored value it becomes.
    bool _Accept(unsigned id, double typed, double* stored) const;

    EntData* m_entity;
    double m_aspect = 10.0;
    double m_surface = 0.01;
    double m_normal = 10.0;
    double m_edge = 0;
    short m_smooth = 0;
    short m_allVisible = 0;
    short m_selectedOnly = 0;
    short m_changed = 1;
    // The surface deviation the dialog started with (the sliders' ranges).
    double m_startSurface = 0;
    double m_lengthLimit = 1;
    // While the program writes a field, its change event is not typing.
    bool m_programSet = false;
    qozSliderControl* m_sliders[4] = {};
};

// Registers the dialog for the documentation's screen dumps.
void MESHDLG_RegisterScreenDump();
