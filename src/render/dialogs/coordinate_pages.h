// The coordinate pages of the material editor: a point (shown in the
// document's length unit), a vector, and a box of two corners. Each keeps
// its fields in input sets of the editor, so a point picked in the
// drawing fills them as typing does.
#pragma once

#include <memory>

#include "base/math/pt3d.h"
#include "render/dialogs/shader_arg_pages.h"

class qozInputSetVector;
class qozInputSetXYZ;

class PointCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kX = 136, kY = 138, kZ = 140;
    PointCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    ~PointCtlPage() override;
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;
    qozInputSetXYZ* InputSet() const { return m_set.get(); }

private:
    std::unique_ptr<qozInputSetXYZ> m_set;
};

class VectorCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kX = 142, kY = 144, kZ = 146;
    VectorCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    ~VectorCtlPage() override;
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;

private:
    std::unique_ptr<qozInputSetVector> m_set;
};

class BoundsCtlPage : public ShArgCtlPage {
public:
    static constexpr unsigned kMinX = 251, kMinY = 253, kMinZ = 255, kMaxX = 257, kMaxY = 259, kMaxZ = 261;
    BoundsCtlPage(qozRenderMaterialDlgC* dialog, unsigned userData);
    ~BoundsCtlPage() override;
    void Activate(short show, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void CommitChange() override;

private:
    std::unique_ptr<qozInputSetXYZ> m_minSet, m_maxSet;
};
