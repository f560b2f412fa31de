// The base of every page of the object editing dialog, with the value
// helpers by which a page tells a typed number from the one it showed, and
// the three-field point editor. A page keeps the objects merged into it, the
// kinds of object it accepts, and writes back only what the user changed.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/math/pt3d.h"
#include "base/draw_records.h"
#include "ui/control_pages.h"
#include "ui/edit_controls.h"

class EntData;
class SelectClass;
class qozEntEditDlgC;

// One entry of a colour list: the colour and its position in the list.
struct _COLORDATAtag {
    RGB8 color;
    long index = 0;
};

// One vertex of the point-list pages: as loaded and as edited.
struct _DEFPTStag {
    Pt3D loaded;
    Pt3D edited;
};

// The pictures the pages offer from the render pictures folder (a spot's
// slide, a texture, a stencil, a logo): those the renderer reads.
inline constexpr const char* EDITDLG_PictureKinds = "bmp;jpg;jpeg;tga;tif;png;";

// The kinds of object a page accepts, by entity type.
using EditKinds = std::bitset<64>;

// The objects a page holds, for the test that offers each only once: an
// open-addressing table of pointers, cleared in the time of what it held.
class EditEntitySet {
public:
    // False when the object was held already.
    bool insert(const EntData* e);
    bool contains(const EntData* e) const;
    // Asks for the cache line where a look-up of the object starts.
    void prefetch(const EntData* e) const
    {
        if (!slots.empty())
            __builtin_prefetch(&slots[slotOf(e, slots.size() - 1)]);
    }
    void clear();

private:
    static size_t slotOf(const EntData* e, size_t mask)
    {
        // Entities lie in slabs a cache line apart: the low bits say little.
        uint64_t h = reinterpret_cast<uintptr_t>(e);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return size_t(h) & mask;
    }
    void grow();
    std::vector<const EntData*> slots;
    std::vector<size_t> used; // the slots filled, to clear only those
    // The object `contains` last did not find and the empty slot that ended
    // its search: a page offered an object asks first and keeps it after,
    // and the second search would end in the same slot while nothing filled
    // it, nothing was cleared and the table did not grow.
    mutable const EntData* missed = nullptr;
    mutable size_t missedSlot = 0;
};

class qozEntEditCtlPage : public qozCtlPage {
public:
    // Bit 0 of the user data marks a non-geometric page.
    static constexpr uintptr_t kNonGeometric = 1;

    // A page whose kinds are empty accepts nothing (the base filter).
    qozEntEditCtlPage(qozEntEditDlgC* dialog, unsigned id, const char* tabName, uintptr_t userData,
                      EditKinds kinds = {});
    ~qozEntEditCtlPage() override = default;

    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned, qozEvent&) override {}

    // The filter and merge of one object; the base accepts nothing.
    virtual short AddEntity(EntData* entity);
    // A selection record: 0 for a missing selection, an index outside it or
    // an object the page holds already, else whether AddEntity took it.
    virtual short AddEntity(SelectClass* selection, long index);
    // Asks for the cache line of the held-objects set that offering the
    // object will read: a refresh calls it a few records ahead.
    void PrefetchHeld(const EntData* entity) const { held.prefetch(entity); }
    // Set by a refresh whose selection names each object in one record
    // only: an object offered through the selection is then not held yet,
    // and the page keeps it without looking it up in its set of held
    // objects, which takes it in when next asked.
    void OfferEachObjectOnce(bool once) { offeredOnce = once; }
    virtual void LayerUpdate() {}
    virtual void ApplyChanges() {}
    virtual short ApplyIsAllowed() const;
    virtual void SlideControls(int dy);
    // The shown page after a refresh that kept the same tabs: its controls
    // shown or hidden for what it now holds. The base activates it again; a
    // page may show or hide only the controls whose state changes.
    virtual void RefreshShown() { Activate(1, 0); }
    // The dialog was hidden: what a page changed outside the document for
    // its showing (marks on objects) goes back.
    virtual void DialogHidden() {}

    // Marks the page as having met an object it does not accept: it takes
    // nothing more until the next Reset.
    void Invalidate() { valid = 0; }
    short QryShowIt() const { return valid != 0 && !entities.empty(); }
    short QryIsGeomPage() const { return (GetUserData() & kNonGeometric) == 0; }
    short QryIsNonGeomPage() const { return (GetUserData() & kNonGeometric) != 0; }
    short IsValid() const { return valid; }
    // Whether the page accepts objects of the type at all; the dialog offers
    // an object only to the pages that do.
    bool AcceptsType(unsigned type) const { return type < kinds.size() && kinds.test(type); }
    const EditKinds& Kinds() const { return kinds; }

    const std::vector<EntData*>& Entities() const { return entities; }
    qozEntEditDlgC* Dialog() const { return dialog; }

protected:
    // Appends an accepted object (the page's own AddEntity calls it).
    void keep(EntData* entity);
    // Whether the page holds the object.
    bool holds(const EntData* entity);
    // Lets go of every object held.
    void forgetAll();
    // Adds a control of the page: to the dialog (which owns it) and, hidden,
    // to the page's list, whose order names the control's ini section.
    template <class Control>
    Control* add(Control* control)
    {
        AddControl(control, 0);
        return control;
    }

    qozEntEditDlgC* dialog;
    short valid = 1;
    std::vector<EntData*> entities;
    EditKinds kinds;

private:
    // Takes the objects kept without a look-up into the held set.
    void catchUp();

    EditEntitySet held;
    // The first objects of `entities` that `held` holds; the rest were kept
    // as objects offered once.
    size_t heldCount = 0;
    bool offeredOnce = false;
    // The object being offered through the selection while it is offered
    // once, until it is kept.
    const EntData* fresh = nullptr;
};

// Whether the number typed into the field differs from `old` as the field
// shows it (after both pass through the field's display rounding); typed gets
// the value read. A field that was loaded blank because the objects differ
// takes any readable text as a change.
short EditValChanged(qozEditControl* field, double old, double* typed);
short EditValChanged(qozEditControl* field, float old, float* typed);
short EditAngleChanged(qozEditControl* field, double old, double* typed);
short EditAngleChanged(qozEditControl* field, float old, float* typed);

// Three coordinate fields editing one point merged from several objects.
class qozPt3DEditSet {
public:
    // The coordinate a mixed field stands for after Manage.
    static constexpr double kMixed = -9999999.99;

    explicit qozPt3DEditSet(short raw = 0) : raw(raw) {}

    void SetFields(qozEditControl* x, qozEditControl* y, qozEditControl* z)
    {
        field[0] = x, field[1] = y, field[2] = z;
    }
    void Reset();
    short MergePt(const Pt3D& p);
    // Shows the merged point in display units; the model point is kept, so a
    // second call shows the same values.
    short Manage();
    short Activate(short active, unsigned xLabel, unsigned yLabel, unsigned zLabel);
    // The point with the typed coordinates, in model units; the flags say
    // which coordinates were left alone (1). 1 when one was changed.
    short ExtractPt(Pt3D& result, short* xSame, short* ySame, short* zSame);
    // Negates the point and shows it again, at full precision.
    void negate();
    void Enable(short on);

    long Count() const { return count; }
    const Pt3D& Point() const { return point; }
    bool Differs(int axis) const { return differs[axis] != 0; }

private:
    short raw;
    Pt3D point;  // model units
    Pt3D shown;  // display units, as Manage showed it
    long count = 0;
    qozEditControl* field[3] = {nullptr, nullptr, nullptr};
    short differs[3] = {0, 0, 0};
};
