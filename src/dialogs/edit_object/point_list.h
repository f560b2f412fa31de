// The point list of the object editing dialog's pages: one object's
// definition points listed, the chosen one shown in three coordinate fields
// and marked in the drawing, edits kept per point until Apply writes the
// points that differ. The spline, polygon, slab and mesh pages share it.
#pragma once

#include <algorithm>
#include <vector>

#include "dialogs/edit_object/edit_page.h"
#include "entities/core/entity.h"

class qozListControl;

class EditPointList {
  public:
    // Records closer than this to the object's point in every coordinate
    // are not written.
    static constexpr double kSame = 1e-6;

    EditPointList() = default;
    ~EditPointList();
    EditPointList(const EditPointList&) = delete;
    EditPointList& operator=(const EditPointList&) = delete;

    // The list control, the chosen point's fields, and the group whose title
    // counts the points (0 for none).
    void SetControls(qozEntEditDlgC* dialog, qozListControl* list, qozEditControl* x, qozEditControl* y,
                     qozEditControl* z, unsigned groupId);
    qozListControl* List() const { return list; }

    // Empties the records; with an object, one record for each of its first
    // `count` definition points. 1 when points were loaded.
    short LoadPoints(const EntData* entity, long count);
    // The list control's rows, one per record: its edited point in display
    // units, "x, y, z". 1 when filled.
    short LoadList();
    // Loads, fills the list and chooses its first row: what a page's Manage
    // does with the one object it lists. `titleCount` is the count the
    // group's title shows.
    void Show(const EntData* entity, long count, long titleCount);
    // Shows or takes away the chosen point's markers in the drawing: a
    // diamond at its loaded place and, when it was moved, one at its edited
    // place.
    void HilightPoint(long index);
    // Reads the fields into the chosen record; 1 when a coordinate changed.
    short ProcessCoords();
    // The list's current row becomes the chosen point (an edit of the point
    // chosen before is kept in its record and its row).
    void PointSelChange();
    // 1 when a record differs from the object's point.
    short PtsChanged(const EntData* entity) const;
    // Writes each differing record into the object's definition point;
    // `also` is called with each written index. 1 when a point was written.
    template <class Also> short ApplyPts(EntData* entity, Also also);
    short ApplyPts(EntData* entity)
    {
        return ApplyPts(entity, [](long) {});
    }
    // Takes the markers away and chooses no point, keeping the records.
    void Forget();
    // The page leaves the screen (markers away) or comes back (markers of the
    // chosen point drawn again).
    void Activate(short active);

    long Chosen() const { return chosen; }
    const std::vector<_DEFPTStag>& Records() const { return records; }
    long TitleCount() const { return titleCount; }
    qozPt3DEditSet& Fields() { return fields; }
    // The markers drawn now, and for which record (-1: none).
    long MarkedIndex() const { return marked; }
    size_t MarkerCount() const { return drawn.size(); }

    // Every marker that a list shows, drawn again after the drawing was
    // repainted (which cleared them from the screen).
    static void RedrawAll();

  private:
    bool differs(const Pt3D& a, const Pt3D& b) const;
    void drawMarkers(const std::vector<Pt3D>& at, short window) const;
    void setTitle(long n);
    void clearFields();
    void markOff();

    qozEntEditDlgC* dialog = nullptr;
    qozListControl* list = nullptr;
    unsigned group = 0;
    qozPt3DEditSet fields{0};
    qozEditControl* field[3] = {nullptr, nullptr, nullptr};
    std::vector<_DEFPTStag> records;
    long chosen = -1;
    long titleCount = 0;
    // What is drawn: the window and the places, so that it can be taken
    // away, or drawn again after a repaint, whatever happened between.
    long marked = -1;
    short markedWindow = -1;
    std::vector<Pt3D> drawn;
};

template <class Also> short EditPointList::ApplyPts(EntData* entity, Also also)
{
    if (entity == nullptr || !entity->AllocatedPts()) return 0;
    short wrote = 0;
    const long n = std::min<long>(long(records.size()), entity->GetNumDefPts());
    for (long i = 0; i < n; ++i) {
        if (!differs(records[size_t(i)].edited, entity->GetPts(i))) continue;
        entity->SetPts(i, records[size_t(i)].edited);
        also(i);
        wrote = 1;
    }
    return wrote;
}
