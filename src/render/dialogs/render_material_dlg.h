// The modal editor of one photorender material or of one bare shader
// (the document's background or foreground, a library one, or a shader
// held in an argument of another shader). It edits a private copy, role by
// role: a shader class, the prototype that fills it, one argument of that
// shader on the page that suits the argument's type. The copy goes back
// into the caller's material or shader only when the user ends the editor
// with OK.
#pragma once

#include <array>
#include <memory>

#include "ui/dialog.h"

class EntData;
class qozInputSet;
class RMD_MaterialPreview;
class RMD_PreviewSchedule;
class qozRenderMaterial;
class qozShader;
class ShArgCtlPage;

// The kinds of argument page, one object of each in every editor.
enum class ShArgPageKind : int {
    None = -1,
    Enum = 0,
    Int,
    Float,
    Color,
    Point,
    Vector,
    Bool,
    Shader,
    String,
    Bounds,
};
constexpr int kShArgPageKinds = 10;

// How the editor treats an argument of one type code: the page with a
// range and without one; what a range-less argument of the type is logged
// as (null: not logged).
struct ShArgPageRule {
    unsigned type;
    ShArgPageKind withRange;
    ShArgPageKind withoutRange;
    const char* logAs;
};
// The rule of a type code; a code outside the table gets the rule of
// unknown types (no page; beep with a range, logged without).
const ShArgPageRule& RMD_PageRule(unsigned type);
ShArgPageKind RMD_PageForArg(unsigned type, bool hasRange);
// The prototype an empty nested shader of a class is made as (null for a
// class outside 1 to 8).
const char* RMD_DefaultPrototype(unsigned classId);
// Role shaders are deleted through their own class.
using RMD_RoleShaderPtr = std::unique_ptr<qozShader, void (*)(qozShader*)>;
// An empty shader object of the class (1 to 8), or a copy of a shader
// made by its class's copy constructor; null for any other class.
RMD_RoleShaderPtr RMD_NewRoleShader(unsigned classId);
RMD_RoleShaderPtr RMD_CopyRoleShader(const qozShader& shader);

class qozRenderMaterialDlgC : public qozDialog {
public:
    // Control ids.
    static constexpr unsigned kDialogId = 100, kClassLabel = 103, kClassList = 104, kUseObjectColour = 105,
                              kTypesGroup = 106, kTypesList = 107, kArgsGroup = 108, kArgsList = 109,
                              kPageGroup = 110, kPreviewGroup = 112, kAutoUpdate = 114, kScenePreview = 115,
                              kUpdateButton = 116, kPreviewShape = 117, kPreviewQuality = 118, kHelpLine = 119;

    // The material form: `entity` is the object the material is its own
    // material of (null for a face material or a library material); `flags`
    // are the window flags (0x8000001: modal); with `noSavePos` 0 the
    // editor keeps its position in the dialogs ini file.
    qozRenderMaterialDlgC(qozRenderMaterial* material, EntData* entity, qozDialog* parent, unsigned noSavePos,
                          unsigned flags);
    // The shader form: edits a copy of a shader of class 1 to 8; a shader
    // of another class is shown but nothing of it can be edited.
    qozRenderMaterialDlgC(qozShader* shader, qozDialog* parent, unsigned noSavePos, unsigned flags);
    ~qozRenderMaterialDlgC() override;
    qozRenderMaterialDlgC(const qozRenderMaterialDlgC&) = delete;
    qozRenderMaterialDlgC& operator=(const qozRenderMaterialDlgC&) = delete;

    // Runs the editor: 1 after OK, the edits in the target; 0 after Cancel
    // or the close box, the target as it was. When a script is installed
    // it answers in the user's place instead.
    short Manage() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    // The shader whose arguments are listed (null: none); the pages read
    // and write it.
    qozShader* GetWorkShader() const { return m_curWorkShader; }
    // The help line: a text of its own, or "Range: ... - Hint: ..." of the
    // two parts given (either may be empty).
    void SetHelpText(const char* text);
    void SetHelpText(const char* range, const char* hint);
    // What a page calls after writing into the work shader: the preview is
    // out of date, unless the page is being filled.
    void NotifyArgChanged();
    // Whether a page is being filled (its program-made changes then do not
    // mark the preview out of date).
    static bool ActivatingCtlPage();

    qozRenderMaterial* Material() const { return m_targetMaterial; }
    qozShader* TargetShader() const { return m_targetShader; }
    qozRenderMaterial* WorkMaterial() const { return m_workMaterial.get(); }
    EntData* Entity() const { return m_entity; }
    qozDialog* Parent() const { return m_parent; }
    unsigned NoSavePos() const { return m_noSavePos; }
    unsigned Flags() const { return m_flags; }
    unsigned ClassId() const { return m_classId; }
    const char* TypeName() const { return m_typeName; }
    ShArgPageKind CurrentPage() const { return m_curPageKind; }
    ShArgCtlPage* Page(ShArgPageKind kind) const;
    bool NeedsUpdate() const { return m_needsUpdate != 0; }
    unsigned PreviewStyleKey() const { return m_previewStyleKey; }
    qozInputSet* IdleInputSet() const { return m_idleSet.get(); }
    RMD_MaterialPreview& Preview() const { return *m_preview; }
    RMD_PreviewSchedule& Schedule() const { return *m_schedule; }
    // Where the preview image is drawn, inside the preview's group.
    static constexpr qozRect kPreviewRect = {594, 24, 713, 139};

    // Marks the preview out of date (1) or current (0): the Update button
    // is enabled while it is out of date, and with automatic update the
    // countdown to the next render starts.
    void _SetNeedsUpdate(short flag);
    // Renders the preview now: the scene when the scene preview is on,
    // else the chosen sample shape or the object; then draws it.
    void _UpdatePreview();

    // A script that stands for the user (null: none): it may change the
    // material and answers 1 for OK, 0 for Cancel.
    using Script = short (*)(qozRenderMaterialDlgC& editor);
    static void SetScript(Script script);

private:
    void _CreateCommonControls();
    void _CreatePages();
    void _FillClassList(unsigned onlyClass);
    void _PropClassSelChange();
    qozShader* _MapClsId2ShPtr(unsigned classId, short create, const char* prototype);
    void _SyncNewPropClass(unsigned classId);
    void _PropTypesLoadList(unsigned classId);
    void _AttributesLoadList(qozShader* shader);
    void _PropTypesSelChange();
    void _AttribSelChange();
    void _SetAttribControls(const char* name, unsigned type);
    void _DeactivatePage();
    void _ShowUseObjectColour();
    int _ShapeItem() const;
    bool _Checked(unsigned id) const;
    void evtDLG_RenderMaterial(qozEvent& event);
    void evtOK(qozEvent& event);

    qozShader* m_curWorkShader = nullptr;
    unsigned m_classId = 0;
    char m_typeName[64] = {};
    qozRenderMaterial* m_targetMaterial = nullptr;
    std::unique_ptr<qozRenderMaterial> m_workMaterial;
    EntData* m_entity = nullptr;
    qozShader* m_targetShader = nullptr;
    struct WorkShaderHolder;
    std::unique_ptr<WorkShaderHolder> m_work;
    short m_needsUpdate = 0;
    std::unique_ptr<qozInputSet> m_idleSet;
    ShArgPageKind m_curPageKind = ShArgPageKind::None;
    std::array<std::unique_ptr<ShArgCtlPage>, kShArgPageKinds> m_pages;
    unsigned m_previewStyleKey = 1;
    std::unique_ptr<RMD_MaterialPreview> m_preview;
    std::unique_ptr<RMD_PreviewSchedule> m_schedule;
    qozDialog* m_parent;
    unsigned m_noSavePos;
    unsigned m_flags;
};
