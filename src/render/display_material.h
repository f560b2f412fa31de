// The display material: an entity of type 14 holding one block of material
// data of the older shading path. Nothing reads its values; documents that
// hold one keep it whole, field by field, through saving, copying and undo.
#pragma once

#include <cstdint>
#include <string>

#include "base/draw_records.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

// The material data, moved as one block by undo and copies.
struct MaterialData {
    static constexpr int kTextLength = 40;

    RGB8 firstColour{0, 0, 0};
    RGB8 secondColour{0, 0, 0};
    float scalar = 0.0f;
    Pt3D firstPoint{0, 0, 0};
    Pt3D secondPoint{0, 0, 0};
    Pt3D thirdPoint{0, 0, 0};
    uint8_t firstFlag = 1;
    uint8_t secondFlag = 1;
    // Fixed width: a text of all 40 characters has no terminator.
    char text[kTextLength] = {};
    // Kept as the plain value it was stored with.
    uint32_t referenceWord = 0;
};

class MaterialClass : public EntData {
public:
    MaterialClass();
    MaterialClass(const MaterialClass&) = delete;
    ~MaterialClass() override;

    const MaterialData& Data() const { return m_data; }
    MaterialData& EditData() { return m_data; }
    // The text as a string: up to its terminator or all 40 characters.
    std::string Text() const;
    // Cut to 40 characters; the rest of the field is cleared.
    void SetText(const char* text);

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    short Regen() override;
    EntData* Copy(const Matrix4& m) override;

    // The material data as it stands, for an undo record.
    static MaterialData SaveMaterialData(const MaterialClass& material);
    // Undo callback: exchanges the block with the entity's material data
    // (so that the same record serves undo and redo); 1 when the entity is a
    // display material and the block is one of material data, else 0.
    static short RestoreMaterialData(EntData* entity, long* data, long size);

private:
    MaterialData m_data;
};

// Display materials read as themselves, no longer as generic entities.
void MATERIAL_InstallKind();
