// The object editing dialog's pages of the placed features that carry their
// own sizes: holes (simple, counterbored, countersunk, with their end
// conditions and location kind), bosses and ribs. Each shows what the
// selected features share and writes back what the user changed.
#pragma once

#include "dialogs/edit_object/solid_page.h"

// Three pages derive from one solid page base and follow its cycle: AddEntity takes in a selected
// feature, the controls show the values, and ApplyChanges writes edits back. The hole and rib
// pages also override Manage, Activate and DispatchEvent, because they have lists whose choices
// must be followed while the page is open. On the hole page those choices decide which rows and
// which bore fields are enabled. The control classes named here need no definition, since the
// header holds just pointers to them; qozFloatControl is already declared through the included
// base header.
class qozCheckBtnControl;
class qozDropDownControl;

class qozSolHoleEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 36;
    static constexpr unsigned kKind = 1500, kThrough = 1501, kOpposite = 1502, kLocation = 1503;
    static constexpr unsigned kDepthLabel = 1504, kDepth = 1505, kHeightLabel = 1506, kHeight = 1507;
    static constexpr unsigned kDiameter = 1508, kDraft = 1509;
    static constexpr unsigned kBoreGroup = 1510, kBoreDiameterLabel = 1511, kBoreDiameter = 1512;
    static constexpr unsigned kBoreValueLabel = 1513, kBoreValue = 1514;
    static constexpr unsigned kStartLabel = 1516, kStart = 1517;
    static constexpr short kSimple = 212, kCounterbore = 213, kCountersink = 214;

    qozSolHoleEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolHole(const EntData* e);
    using qozSolidEditPage::AddEntity;
    // Declaring one AddEntity would hide the base's other overloads, so the using line above it
    // must stay here and on the two pages below.
    short AddEntity(EntData* entity) override;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    SolidClass* hole() const;
    // The value of the list's current entry; false without one.
    static bool chosen(qozDropDownControl* list, unsigned& value);
    void fillThrough(bool threeEntries);
    void _HoleTypeChange();
    void _ThruTypeChange();
    void _OppTypeChange();
    void _LocTypeChange();
    void enableRow(unsigned label, qozFloatControl* field, bool on, double shownValue);
    // The rows and the bore enabled as the lists' choices ask.
    void enables();

    // The control pointers begin null and must be set before a method reads a field through them.
    qozDropDownControl* kinds = nullptr;
    qozDropDownControl* through = nullptr;
    qozDropDownControl* opposite = nullptr;
    qozDropDownControl* location = nullptr;
    qozFloatControl* depth = nullptr;
    qozFloatControl* height = nullptr;
    qozFloatControl* diameter = nullptr;
    qozFloatControl* draft = nullptr;
    qozFloatControl* start = nullptr;
    qozFloatControl* boreDiameter = nullptr;
    qozFloatControl* boreValue = nullptr;
    // Until something is merged or picked, the page stands for a simple hole, code 212, with the
    // other three choices at zero.
    short kind = kSimple, thruType = 0, optType = 0, locType = 0;
};

// Declares numeric fields and no list or check box, so it leaves Manage, Activate and
// DispatchEvent to the base.
class qozSolBossEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 37;
    static constexpr unsigned kHeight = 1550, kDiameter = 1551, kFillet = 1552, kDraft = 1553;

    qozSolBossEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolBoss(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

private:
    qozFloatControl* height = nullptr;
    qozFloatControl* diameter = nullptr;
    qozFloatControl* fillet = nullptr;
    qozFloatControl* draft = nullptr;
};

class qozSolRibEditPage : public qozSolidEditPage {
public:
    static constexpr unsigned kPageId = 92;
    static constexpr unsigned kThickness = 4220, kSecondThickness = 4221, kType = 4222, kExtend = 4223;
    static constexpr unsigned kDraft = 4224, kX = 4225, kY = 4226, kZ = 4227;
    // Vector components closer than this to the stored ones are not written.
    static constexpr double kSameComponent = 1e-6;

    qozSolRibEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    static bool _IsSolRib(const EntData* e);
    using qozSolidEditPage::AddEntity;
    short AddEntity(EntData* entity) override;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    void DD_RibTypeEvent(unsigned id, qozEvent& event);

    qozFloatControl* thickness = nullptr;
    qozFloatControl* second = nullptr;
    qozFloatControl* draft = nullptr;
    // The components are compared with the stored ones singly: a component that lies 4e-7 from its
    // stored value is within kSameComponent and stays unwritten.
    qozFloatControl* vector[3] = {nullptr, nullptr, nullptr};
    qozDropDownControl* type = nullptr;
    qozCheckBtnControl* extend = nullptr;
    unsigned typeIndex = 0;
    short extendOn = 0;
};
