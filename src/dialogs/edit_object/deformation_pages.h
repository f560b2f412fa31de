// The pages of the object editing dialog that edit the features deforming a
// body: the deformed solid and the deformed surface by their magnitude, two
// resistances and resolution (each of the last three with a slider kept in
// step with its field), and the bent, twisted and stretched solids by their
// one or two values.
#pragma once

#include <memory>

#include "dialogs/edit_object/solid_page.h"

class qozCheckBtnControl;
class qozRadioBtnSet;
class qozSliderControl;

// The four value rows of a deformation page: magnitude, stretch
// resistance, bend resistance and resolution, the last three with sliders
// over 0 to 100.
class DeformRows {
public:
    enum Row { Magnitude, Stretch, Bend, Resolution, kRows };

    // Ids from `firstId`: label, field and (rows 1 to 3) slider per row.
    // `gap` 1 leaves the id after the magnitude field free (the surface page).
    DeformRows(qozEntEditCtlPage& page, qozEntEditDlgC* dialog, unsigned firstId, unsigned gap);
    void reset();
    void merge(const double values[kRows], bool first);
    // Each slider set from its field after the page was filled.
    void fill();
    // A slider moved or a field typed: the other one follows. True when the
    // event was one of the rows'.
    bool dispatch(unsigned id, qozEvent& event);
    // The typed values; false where a row was left alone or its value
    // cannot be stored (a negative resistance or resolution).
    bool typed(Row row, double& value) const;
    // The same for every row into values and changed; whether any row was.
    bool typedRows(double* values, bool* changed) const;

    unsigned FieldId(Row row) const;
    unsigned SliderId(Row row) const;

private:
    qozEntEditDlgC* dialog;
    unsigned first, gap;
    qozFloatControl* field[kRows] = {};
    qozSliderControl* slider[kRows] = {};
    bool settingField[kRows] = {};
};

class qozSolDeformEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 70, kFirstId = 3200, kFirstRadio = 3211;
    static constexpr unsigned char kSubType = 244;

    qozSolDeformEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    ~qozSolDeformEditPage() override;
    static bool _IsSolDeform(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

    const DeformRows& Rows() const { return rows; }

private:
    DeformRows rows;
    std::unique_ptr<qozRadioBtnSet> pairs;
};

class qozSurfDeformEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 87, kFirstId = 4050, kTangent = 4062;

    qozSurfDeformEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSurfDeform(const EntData* e);
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

    const DeformRows& Rows() const { return rows; }

private:
    DeformRows rows;
    qozCheckBtnControl* tangent = nullptr;
    short tangentValue = 0;
    bool tangentDiffers = false;
};

// The bend, twist and stretch pages: one or two values of the solid's
// parameters, lengths in the document's units.
class qozSolWarpEditPage : public qozSolidEditPage {
public:
    struct RowSpec {
        unsigned label;
        unsigned fieldId;
        int param;    // the solid's parameter, from 1
        bool length;  // shown in the document's units
    };

    using qozSolidEditPage::AddEntity;
    short Manage() override;
    void Reset() override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

protected:
    qozSolWarpEditPage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData,
                       unsigned char subType, std::initializer_list<RowSpec> rows);

private:
    struct Row {
        RowSpec spec;
        qozEditControl* field = nullptr;
        double value = 0;
        bool differs = false;
    };
    unsigned char subType;
    std::vector<Row> rows;
};

class qozSolBendEditPage : public qozSolWarpEditPage {
public:
    static constexpr unsigned kPageId = 83, kRadius = 3950, kAngle = 3951;
    qozSolBendEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolBend(const EntData* e);
};

class qozSolTwistEditPage : public qozSolWarpEditPage {
public:
    static constexpr unsigned kPageId = 98, kStart = 4341, kEnd = 4342;
    qozSolTwistEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolTwist(const EntData* e);
};

class qozSolStretchEditPage : public qozSolWarpEditPage {
public:
    static constexpr unsigned kPageId = 99, kDistance = 4361;
    qozSolStretchEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    static bool _IsSolStretch(const EntData* e);
};
