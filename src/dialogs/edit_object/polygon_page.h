// The polygon page of the object editing dialog: outline and fill of every
// polygon, and the fields of the kind all selected polygons share: regular
// polygons, rectangles, stars, or the vertices of one free polygon.
#pragma once

#include <memory>

#include "dialogs/edit_object/spline_pages.h"

class PolyClass;
class qozDropDownControl;

class qozPolygonEditPage : public qozPointListPage {
  public:
    enum : unsigned {
        kOutline = 550,
        kFill = 551,
        kDiameter = 552,
        kSides = 553,
        kInscribed = 554,
        kLength = 558,
        kWidth = 559,
        kGroup = 562,
        kX = 563,
        kList = 569,
        kOuter = 570,
        kInner = 571,
        kPoints = 572,
    };
    static constexpr unsigned kPageId = 17;
    static constexpr unsigned char kMixedKind = 255;
    static constexpr short kMixedSwitch = 99;

    qozPolygonEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void ApplyChanges() override;
    static short _IsPolygon(EntData* entity);

    unsigned char Kind() const { return kind; }

  private:
    struct Switch {
        short value = 0;
        short differs = 0;
        short write = 0;
    };
    struct Count {
        short value = 0;
        short differs = 0;
        short write = 0;
    };
    void _MergeData(PolyClass* polygon, short first);
    void showSwitch(qozDropDownControl* list, Switch& s);
    void readSwitch(qozDropDownControl* list, Switch& s);
    void showCount(unsigned id, Count& c);
    // A whole number typed that differs from the shown one and lies in the range.
    void readCount(unsigned id, Count& c, short most);
    void showSet(const unsigned* ids, size_t n, bool show);
    bool freePolygon() const { return kind == 5 && entities.size() == 1; }

    qozDropDownControl* outlineList = nullptr;
    qozDropDownControl* fillList = nullptr;
    qozDropDownControl* inscribedList = nullptr;
    qozEditControl* diameterField = nullptr;
    qozEditControl* lengthField = nullptr;
    qozEditControl* widthField = nullptr;
    qozEditControl* outerField = nullptr;
    qozEditControl* innerField = nullptr;
    Switch outline, fill;
    unsigned char kind = 0;
    unsigned char newKind = 0;
    EditSharedValue diameter, length, width, outer, inner;
    Count sides, starPoints;
};

std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakePolygonPage(const char* className, qozEntEditDlgC* dialog,
                                                           uintptr_t userData);
