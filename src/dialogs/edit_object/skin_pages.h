// The two skin pages of the object editing dialog: skinned surfaces and
// skinned solids, with the seven skinning options as boxes and the four
// draft values as fields. A value is written only into the skins where the
// user changed it, and shown mixed where the selected skins differ.
#pragma once

#include "dialogs/edit_object/solid_page.h"

class qozCheckBtnControl;

// Where a kind of skin keeps its options.
struct SkinAccessors {
    unsigned char type;
    unsigned char subType;
    short guideLink; // the link kind of the guide curves
    short (*closedCode)(EntData*);
    void (*setClosedCode)(EntData*, short);
    short (*guideFlag)(EntData*);
    // Options by SkinOptions::Option (simplify to perpendicular).
    double (*option)(EntData*, int);
    void (*setOption)(EntData*, int, double);
    // Draft values: 0 start angle, 1 end angle (stored form), 2 and 3 the
    // magnitudes.
    double (*draft)(EntData*, int);
    void (*setDraft)(EntData*, int, double);
};

// The options, fields and rules both pages share; each page forwards to it.
class SkinOptions {
public:
    enum Option { Simplify, AutoAlign, ArcLength, MinTwist, Perpendicular, kOptions };
    // Control offsets from the page's first id.
    static constexpr unsigned kClose = 0, kSimplify = 1, kPerpendicular = 2, kAutoAlign = 3, kArcLength = 4,
                              kMinTwist = 5, kDraft = 6, kStartAngle = 8, kEndAngle = 10, kStartMagnitude = 12,
                              kEndMagnitude = 14;
    // An angle is stored as the angle plus a full turn while a draft is on.
    static constexpr double kDraftMark = 360;

    SkinOptions(qozEntEditCtlPage& page, qozEntEditDlgC* dialog, unsigned firstId, const SkinAccessors& fields);

    bool accepts(const EntData* e) const;
    void reset();
    void merge(EntData* e, bool first);
    void fill();
    void activate();
    void dispatch(unsigned id, qozEvent& event);
    void apply(const std::vector<EntData*>& skins);
    bool allHaveGuideCurves() const { return guided != 0 && unguided == 0; }
    bool hasGuideCurves(EntData* e) const;

private:
    static bool draftIsOn(double start, double end);
    void enableValues();

    struct Shared {
        double value = 0;
        bool differs = false;
    };
    qozEntEditDlgC* dialog;
    unsigned first;
    const SkinAccessors& fields;
    qozCheckBtnControl* closeBox = nullptr;
    qozCheckBtnControl* draftBox = nullptr;
    qozCheckBtnControl* optionBox[kOptions] = {};
    qozEditControl* valueField[4] = {};
    Shared closed, draft, option[kOptions], value[4];
    long guided = 0, unguided = 0;
};

// A page of skin options over the page base of its kind of object (the
// surface pages' or the solid pages'); the two skin pages differ only in
// that base and in the objects their options take.
template <class Base>
class SkinEditPage : public Base {
public:
    SkinEditPage(qozEntEditDlgC* dialog, unsigned pageId, const char* tabName, uintptr_t userData, unsigned char type,
                 unsigned firstId, const SkinAccessors& fields);
    bool _AllHaveGuideCurves() const { return skin.allHaveGuideCurves(); }
    using Base::AddEntity;
    void Activate(short active, short setFocus) override;
    short Manage() override;
    void Reset() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    short AddEntity(EntData* entity) override;
    void ApplyChanges() override;

protected:
    SkinOptions skin;
};

class qozSurfSkinEditPage : public SkinEditPage<qozEntEditCtlPage> {
public:
    static constexpr unsigned kPageId = 84, kFirstId = 3900;

    qozSurfSkinEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    bool _IsSurfSkin(const EntData* e) const { return skin.accepts(e); }
};

class qozSolSkinEditPage : public SkinEditPage<qozSolidEditPage> {
public:
    static constexpr unsigned kPageId = 100, kFirstId = 4380;

    qozSolSkinEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);
    bool _IsSolSkin(const EntData* e) const { return skin.accepts(e); }
};
