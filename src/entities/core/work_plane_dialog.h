// The working plane dialog: a construction plane's origin, X axis and Y axis
// typed or picked in the drawing through three input sets, and optionally
// its name. The plane commands fill it, run it and take the values back.
#pragma once

#include <string>

#include "base/math/pt3d.h"
#include "ui/dialog.h"

class qozInputSetXYZ;
class qozInputSetVector;

class qozWorkPlnDlgC : public qozDialog {
public:
    // Mode bits: the name row is shown, the name is read-only, the title is
    // the one for editing a plane.
    enum : unsigned { kShowName = 1, kNameReadOnly = 2, kEditTitle = 4 };
    enum : unsigned {
        kNameLabelId = 101,
        kNameId = 102,
        kOriginXId = 104,
        kOriginYId = 106,
        kOriginZId = 108,
        kXAxisXId = 110,
        kXAxisYId = 112,
        kXAxisZId = 114,
        kYAxisXId = 116,
        kYAxisYId = 118,
        kYAxisZId = 120,
    };
    static constexpr size_t kNameLength = 128;

    qozWorkPlnDlgC(unsigned mode, unsigned flags);
    ~qozWorkPlnDlgC() override;

    void DispatchEvent(unsigned id, qozEvent& event) override;

    void SetName(const char* text);
    // The name into `buffer` (at most `length` bytes with its end) and the
    // buffer; the dialog's own name without a buffer or length.
    const char* GetName(char* buffer, unsigned length) const;

    // In display units while the dialog runs; filled by the caller before
    // Manage and read after it.
    Pt3D origin;
    Pt3D xAxis;
    Pt3D yAxis;

    qozInputSetXYZ* OriginSet() const { return originSet; }
    qozInputSetVector* XAxisSet() const { return xAxisSet; }
    qozInputSetVector* YAxisSet() const { return yAxisSet; }

private:
    void evtDLG_WorkPln(qozEvent& event);
    // The fields into the name, origin and (normalised) axes.
    void _SetWorkingPlane();

    short showName = 0;
    short nameReadOnly = 0;
    std::string name;
    qozInputSetXYZ* originSet = nullptr;
    qozInputSetVector* xAxisSet = nullptr;
    qozInputSetVector* yAxisSet = nullptr;
};
