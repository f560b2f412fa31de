// The object editing dialog's pages of texts, symbols, hatches and pictures:
// a text's string, angle and screen-horizontal switch, a symbol's scale and
// angle, a hatch's pattern scale and rotation and a picture's scale-with-view
// switch. These pages show the numbers as stored, in no display units.
#pragma once

#include "dialogs/edit_object/edit_page.h"

class qozCheckBtnControl;

class qozTextEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 46;
    enum : unsigned { kTextLabel = 2000, kText = 2001, kAngleLabel = 2002, kAngle = 2003, kHorizontal = 2004 };
    // The longest string of an ordinary text and of a text box.
    static constexpr short kLineLength = 255;
    static constexpr short kBoxLength = 32767;

    qozTextEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void Activate(short active, short setFocus) override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    static bool _IsText(const EntData* entity);
    void evtCHK_TextHorizontal(qozEvent& event);

    qozEditControl* textField = nullptr;
    qozFloatControl* angle = nullptr;
    qozCheckBtnControl* horizontalBox = nullptr;

    // The string the field edits: null unless exactly one text is selected.
    const char* str = nullptr;
    short horizontalFlag = 0;
    short horizontalValue = -1;
    bool sawOrdinary = false;
    bool sawBox = false;
};

class qozSymbolEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 65;
    enum : unsigned { kScale = 2950, kAngle = 2951 };

    qozSymbolEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    void DispatchEvent(unsigned, qozEvent&) override {}
    void ApplyChanges() override;

private:
    static bool _IsSymbol(const EntData* entity);

    qozFloatControl* scale = nullptr;
    qozFloatControl* angle = nullptr;
};

class qozHatchEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 75;
    enum : unsigned { kScaleLabel = 3450, kScale = 3451, kRotationLabel = 3452, kRotation = 3453 };

    qozHatchEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    void ApplyChanges() override;

private:
    bool _IsHatch(const EntData* entity) const;

    qozFloatControl* scale = nullptr;
    qozFloatControl* rotation = nullptr;
};

class qozImageEditPage : public qozEntEditCtlPage {
public:
    static constexpr unsigned kPageId = 64;
    enum : unsigned { kScaleWithView = 2901 };

    qozImageEditPage(qozEntEditDlgC* dialog, const char* tabName, uintptr_t userData);

    void Reset() override;
    short AddEntity(EntData* entity) override;
    using qozEntEditCtlPage::AddEntity;
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;
    void ApplyChanges() override;

private:
    static bool _IsImage(const EntData* entity);
    void evtCHK_ScaleWithView(qozEvent& event);

    qozCheckBtnControl* box = nullptr;
    short flag = 0;
    unsigned char value = 0;
};
