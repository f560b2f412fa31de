// The modal editor of one photorender material: it edits a copy and writes
// it back into the caller's material only when the user ends it with OK.
#pragma once

class EntData;
class qozDialog;
class qozRenderMaterial;

class qozRenderMaterialDlgC {
public:
    // `entity` is the object the material is its own material of (null
    // for a face material or a library material); `flags` are the window
    // flags (0x8000001: modal); with `noSavePos` 0 the editor keeps its
    // position.
    qozRenderMaterialDlgC(qozRenderMaterial* material, EntData* entity, qozDialog* parent, unsigned noSavePos,
                          unsigned flags);
    virtual ~qozRenderMaterialDlgC() = default;
    qozRenderMaterialDlgC(const qozRenderMaterialDlgC&) = delete;
    qozRenderMaterialDlgC& operator=(const qozRenderMaterialDlgC&) = delete;

    // Runs the editor: 1 after OK, the edits in the material; 0 after
    // Cancel, the material as it was. The editor's window is still to come:
    // until then it shows nothing and answers Cancel, unless a script
    // answers in the user's place.
    short Manage();

    qozRenderMaterial* Material() const { return m_material; }
    EntData* Entity() const { return m_entity; }
    qozDialog* Parent() const { return m_parent; }
    unsigned NoSavePos() const { return m_noSavePos; }
    unsigned Flags() const { return m_flags; }

    // A script that stands for the user (null: none): it may change the
    // material and answers 1 for OK, 0 for Cancel.
    using Script = short (*)(qozRenderMaterialDlgC& editor);
    static void SetScript(Script script);

private:
    qozRenderMaterial* m_material;
    EntData* m_entity;
    qozDialog* m_parent;
    unsigned m_noSavePos;
    unsigned m_flags;
};
