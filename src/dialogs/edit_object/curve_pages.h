// The geometry pages of points and analytic curves in the object editing
// dialog: points, lines, full circles, arcs, ellipses, conics and helices.
// Each takes the selected objects of its kind, shows what they share (blank
// where they differ) and writes to all of them only what the user typed.
#pragma once

#include <memory>

#include "dialogs/edit_object/edit_page.h"
#include "entities/core/entity_flags.h"

class LineClass;
class qozCheckBtnControl;
class qozDropDownControl;
class qozFloatControl;

// One value merged over the selection: the first object's, and whether a
// later one differs. While applying, `write` says the value was typed.
struct EditSharedValue {
    double value = 0;
    short differs = 0;
    short write = 0;

    void first(double v)
    {
        value = v;
        differs = 0;
        write = 0;
    }
    // Later objects: values 1e-8 apart or more differ.
    void later(double v);
    // A later object's angle, by the angle tolerance.
    void laterAngle(double v);
    void clear() { *this = EditSharedValue(); }
};

class qozCurveEditPage : public qozEntEditCtlPage {
  public:
    using qozEntEditCtlPage::AddEntity;

  protected:
    qozCurveEditPage(qozEntEditDlgC* dialog, unsigned id, uintptr_t userData, EntType type);

    // The label and the field of one row, the field from x `left` to 194.
    qozEditControl* row(unsigned labelString, unsigned fieldId, short top, short labelRight = 62,
                        short left = 68, short right = 194);
    // Shows a merged length in display units (converted in place), blank
    // where the objects differ.
    void showLength(unsigned fieldId, EditSharedValue& v);
    void showAngle(unsigned fieldId, EditSharedValue& v);
    void showNumber(unsigned fieldId, EditSharedValue& v);
    // Whether the user typed a new value: in a field left blank because the
    // objects differ any readable text is one (0 included), else a value
    // that differs from the shown one as the field shows it. `write` is set.
    bool typedLength(qozEditControl* field, EditSharedValue& v);
    bool typedAngle(qozEditControl* field, EditSharedValue& v);
    bool typedNumber(qozEditControl* field, EditSharedValue& v);
    // The object is of the page's kind and no projected curve of a drawing
    // view; else the page stops taking objects.
    bool refuse(EntData* entity, bool accepted);
    // Replaces the coordinates the user changed.
    static Pt3D withTyped(Pt3D p, const Pt3D& typed, const short same[3]);
};

class qozPointEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kX = 250, kY = 251, kZ = 252, kMarker = 253 };
    static constexpr unsigned kPageId = 11;
    qozPointEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;

  private:
    qozPt3DEditSet at;
    qozDropDownControl* markerList = nullptr;
    unsigned char kind = 0;
    short kindDiffers = 0;
    unsigned loadedItem = 0;
};

class qozLineEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kLength = 300, kAngle = 301, kStartX = 302, kEndX = 305 };
    static constexpr unsigned kPageId = 12;
    qozLineEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;

  private:
    // What the first line's length and angle were computed from, bit for
    // bit: a later line made of the same numbers has the same length (or
    // angle), which is then not computed again. The construction plane's x
    // axis is read once for a refresh, which changes nothing.
    struct FirstLine {
        FirstLine() = default;
        explicit FirstLine(const LineClass& line);
        bool sameLength(const LineClass& line) const;
        bool sameAngle(const LineClass& line) const;

        Pt3D run;   // end minus start
        Pt3D xAxis;
        Pt3D axis;  // the x axis as the angle sees it from the start
        double squaredLength = 0;
        bool twoPoints = false;
        bool hasRun = false; // two points or more
    };

    EditSharedValue length, angle;
    FirstLine first;
    qozPt3DEditSet start, end;
    qozEditControl* lengthField = nullptr;
    qozEditControl* angleField = nullptr;
};

class qozCircleEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kDiameter = 350, kCentreX = 351 };
    static constexpr unsigned kPageId = 13;
    qozCircleEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;
    static short _IsCircle(EntData* entity);

  private:
    EditSharedValue diameter;
    qozPt3DEditSet centre;
    qozEditControl* diameterField = nullptr;
};

class qozArcEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kDiameter = 400, kStartAngle = 401, kStartX = 402, kEndAngle = 405, kEndX = 406 };
    static constexpr unsigned kPageId = 14;
    qozArcEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;
    static short _IsArc(EntData* entity);

  private:
    EditSharedValue diameter, startAngle, endAngle;
    qozPt3DEditSet start, end;
    qozEditControl* diameterField = nullptr;
    qozEditControl* startField = nullptr;
    qozEditControl* endField = nullptr;
};

class qozEllipseEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kMajor = 450, kMinor = 451, kStartAngle = 452, kEndAngle = 453, kCentreX = 454 };
    static constexpr unsigned kPageId = 15;
    qozEllipseEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;
    static short _IsEllipse(EntData* entity);

  private:
    EditSharedValue major, minor, startAngle, endAngle;
    qozPt3DEditSet centre;
    qozEditControl* field[4] = {nullptr, nullptr, nullptr, nullptr};
};

class qozConicEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kRho = 2100, kStartX = 2101, kEndX = 2104 };
    static constexpr unsigned kPageId = 48;
    qozConicEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void ApplyChanges() override;

  private:
    EditSharedValue rho;
    qozPt3DEditSet start, end;
    qozEditControl* rhoField = nullptr;
};

class qozHelixEditPage : public qozCurveEditPage {
  public:
    enum : unsigned { kDiameter = 2650, kPitch = 2651, kLength = 2652, kAngle = 2653, kHand = 2655 };
    static constexpr unsigned kPageId = 59;
    static constexpr unsigned char kHelixForm = 10;
    qozHelixEditPage(qozEntEditDlgC* dialog, uintptr_t userData);
    short AddEntity(EntData* entity) override;
    void Reset() override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;
    static short _IsSolHelix(EntData* entity);

  private:
    void evtCHK_Hand(qozEvent& event);

    qozFloatControl* diameterField = nullptr;
    qozFloatControl* pitchField = nullptr;
    qozFloatControl* lengthField = nullptr;
    qozFloatControl* angleField = nullptr;
    qozCheckBtnControl* handBox = nullptr;
    short hand = 0;
    short handDiffers = 0;
};

// The page of the class named, built for the dialog; null for a class that
// is not one of these pages.
std::unique_ptr<qozEntEditCtlPage> EDITDLG_MakeCurvePage(const char* className, qozEntEditDlgC* dialog,
                                                         uintptr_t userData);
