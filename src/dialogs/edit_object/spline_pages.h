// The spline pages of the object editing dialog: the end tangents and the
// through-points of through-point splines, the points of a Bezier spline,
// and the control points of a control-point spline or curve, each point
// edited through the shared point list.
#pragma once

#include <memory>

#include "dialogs/edit_object/curve_pages.h"
#include "dialogs/edit_object/point_list.h"

class qozCheckBtnControl;
class qozListControl;

// The point group of a page: a frame, three labelled coordinate fields and
// the list, the ids given from the frame's.
struct EditPointGroup {
    unsigned groupId, xId, labelId, listId;
};

class qozPointListPage : public qozCurveEditPage {
  public:
    void Reset() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    EditPointList& Points() { return points; }
    unsigned ListId() const { return ids.listId; }

  protected:
    qozPointListPage(qozEntEditDlgC* dialog, unsigned id, uintptr_t userData, EntType type,
                     EditPointGroup ids);
    // Builds the group: its frame from `top`, the fields from `fieldTop`
    // (x `fieldLeft` to 190, labels from `labelLeft`), the list below them,
    // the frame ending at `bottom`.
    void buildGroup(short top, short fieldTop, short labelLeft, short fieldLeft, short listTop,
                    short bottom = 217);
    // The list selection handler.
    void evtLST_DefPoints(unsigned id, qozEvent& event);
    // Shows or hides the whole point group.
    void showGroup(bool show);
    // Takes the markers away and reads the chosen point's fields into its
    // record: what Apply does first.
    void takePoints();

    EditPointGroup ids;
    EditPointList points;
};

class qozSplineEditPage : public qozPointListPage {
  public:
    enum : unsigned {
        kStartAngle = 500,
        kFreezeStart = 501,
        kEndAngle = 502,
        kFreezeEnd = 503,
        kGroup = 504,
        kX = 505,
        kList = 511,
    };
    static constexpr unsigned kPageId = 16;
    qozSplineEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;
    static short _IsSpline(EntData* entity, unsigned char subType);

  private:
    struct End {
        EditSharedValue angle;
        short frozen = 0;
        short frozenDiffers = 0;
        short writeFrozen = 0;
        qozCheckBtnControl* box = nullptr;
        qozEditControl* field = nullptr;
        unsigned fieldId = 0;
    };
    void _ManageAngle(End& end, short enable);
    void _LockChange(End& end);
    void readEnd(End& end);

    End ends[2];
};

class qozBezSplineEditPage : public qozPointListPage {
  public:
    enum : unsigned { kGroup = 3650, kX = 3651, kList = 3657 };
    static constexpr unsigned kPageId = 79;
    qozBezSplineEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void ApplyChanges() override;
};

class qozVectorSplEditPage : public qozPointListPage {
  public:
    enum : unsigned { kGroup = 2500, kX = 2501, kList = 2507 };
    static constexpr unsigned kPageId = 56;
    qozVectorSplEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void ApplyChanges() override;
    static short _IsVectorSpline(EntData* entity);
};

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeSplinePage(const char* className, qozEntEditDlgC* dialog,
                                                          uintptr_t userData);
