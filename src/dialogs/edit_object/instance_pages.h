// The instance pages of the object editing dialog: the translation,
// rotation, mirror and scaling of one selected instance of a solid or
// surface, each read from the transform on its link and written back by
// composing the change into it.
#pragma once

#include <memory>

#include "base/math/matrix4.h"
#include "dialogs/edit_object/curve_pages.h"

class qozFloatControl;
class qozTextControl;

class qozInstEditPage : public qozCurveEditPage {
  public:
    using qozCurveEditPage::AddEntity;
    // A picked face offers the feature that made it, as every page gets it.
    short AddEntity(SelectClass* selection, long index) override;
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void Reset() override;
    void ApplyChanges() override;

    // 1 translate, 2 rotate, 4 scale, 8 mirror.
    short Kind() const { return kind; }
    const Matrix4& PageMatrix() const { return matrix; }
    // Whether the entity is an instance whose transform is of the page's
    // kind; the page's matrix gets its transform.
    short _IsInst(EntData* entity);

  protected:
    qozInstEditPage(qozEntEditDlgC* dialog, unsigned id, short kind);
    qozFloatControl* number(unsigned labelId, unsigned labelString, unsigned fieldId, short labelLeft,
                            short top);
    // The merged values into the fields.
    virtual void merge() = 0;
    // The transform the instance is to have; false when nothing changed or
    // the input is refused.
    virtual bool wanted(Matrix4& result) = 0;
    // Three fields as a point in display units, merged and read back.
    void mergePoint(qozFloatControl* const f[3], const Pt3D& model);
    bool readPoint(qozFloatControl* const f[3], Pt3D& model) const;

    short kind;
    Matrix4 matrix;
};

class qozInstTransEditPage : public qozInstEditPage {
  public:
    enum : unsigned { kX = 2151, kY = 2153, kZ = 2155 };
    static constexpr unsigned kPageId = 49;
    qozInstTransEditPage(qozEntEditDlgC* dialog, uintptr_t userData);

  private:
    void merge() override;
    bool wanted(Matrix4& result) override;
    qozFloatControl* origin[3] = {};
};

class qozInstRotateEditPage : public qozInstEditPage {
  public:
    enum : unsigned { kAngle = 2301, kX = 2303, kAxisX = 2309 };
    static constexpr unsigned kPageId = 52;
    qozInstRotateEditPage(qozEntEditDlgC* dialog, uintptr_t userData);

  private:
    void merge() override;
    bool wanted(Matrix4& result) override;
    qozFloatControl* angle = nullptr;
    qozFloatControl* origin[3] = {};
    qozFloatControl* axis[3] = {};
};

class qozInstMirrorEditPage : public qozInstEditPage {
  public:
    enum : unsigned { kX = 2251, kAxisX = 2257 };
    static constexpr unsigned kPageId = 51;
    qozInstMirrorEditPage(qozEntEditDlgC* dialog, uintptr_t userData);

  private:
    void merge() override;
    bool wanted(Matrix4& result) override;
    qozFloatControl* origin[3] = {};
    qozFloatControl* axis[3] = {};
};

class qozInstScaleEditPage : public qozInstEditPage {
  public:
    enum : unsigned {
        kFactorLabel = 2200,
        kX = 2201,
        kYLabel = 2202,
        kY = 2203,
        kZLabel = 2204,
        kZ = 2205,
        kOriginX = 2207
    };
    static constexpr unsigned kPageId = 50;
    qozInstScaleEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    void Activate(short active, short setFocus) override;
    // The three factors are one: a single field scales all axes.
    short Uniform() const { return uniform; }

  private:
    void merge() override;
    bool wanted(Matrix4& result) override;
    qozFloatControl* factor[3] = {};
    qozFloatControl* origin[3] = {};
    short uniform = 0;
};

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeInstancePage(const char* className, qozEntEditDlgC* dialog,
                                                            uintptr_t userData);
