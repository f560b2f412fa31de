// SymbolClass: the symbol, entity type 21. A definition (sub-kind 1) owns
// ordinary entities, its members, tied to it by LINK_SYMBOL links (member
// the parent), and a base point; it is kept parked out of sight. An instance
// (sub-kind 2) is the child of its definition through LINK_INSTANCE and draws
// the definition's members through its own transform: subtract the base
// point, scale, mirror, rotate (or align along two points), move to the
// insertion point.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/math/matrix4.h"
#include "base/math/pt3d.h"
#include "entities/core/entity.h"

enum : unsigned char {
    SYMBOL_KindDefinition = 1,
    SYMBOL_KindInstance = 2,
};

// Where parked definitions and members stand: a layer id that names no
// layer, and the owner kind of a parked entity.
inline constexpr uint16_t SYMBOL_ParkedLayer = 30000;
inline constexpr unsigned char SYMBOL_ParkedOwner = 1;
// The stored name: at most 79 characters and the terminator.
inline constexpr int SYMBOL_NameSize = 80;

// The symbol data: the placement and the name, copied, stored and saved for
// undo as one block.
struct SymbolInfo {
    Pt3D scale{1, 1, 1};
    Pt3D rotation{0, 0, 0};
    Pt3D xAxis{1, 0, 0};
    Pt3D yAxis{0, 1, 0};
    Matrix4 transform;
    Matrix4 inverse;
    char name[SYMBOL_NameSize] = {};
    // 0 none; 1 a half turn about the definition's Y axis; 2 and 3 about its
    // X axis; applied after scaling and before the rotation.
    unsigned char mirror = 0;
};
static_assert(std::is_trivially_copyable_v<SymbolInfo>);

class SymbolClass : public EntData {
public:
    // An empty symbol of sub-kind 0 on the construction plane's axes.
    SymbolClass();
    ~SymbolClass() override = default;

    bool Is3D() const override { return false; }
    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for stream kind 4 and for a version other than 1 (passed over
    // whole); 102 for a damaged record (the symbol then unchanged); else 101.
    // The stream stands at the end of the record after every answer that
    // is not 102.
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void GetExtents(short kind, Pt3D* min, Pt3D* max) override;
    void Modify(short kind, Matrix4 m, Pt3D* points) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    short EntSelect(const SelectStruct& settings, double* box, SelectInfoStruct* info) override;
    short Regen() override;
    void Draw(short mode) override;
    char* GetSubName(char* buffer, short length, short withId) override;

    bool IsDefinition() const { return m_flags.subType == SYMBOL_KindDefinition; }
    bool IsInstance() const { return m_flags.subType == SYMBOL_KindInstance; }

    // The X scale; all three set to the value. The rotation angle in
    // degrees (rotation.z). None of them regenerates.
    double Scale() const { return m_info.scale.x; }
    void Scale(double s) { m_info.scale = Pt3D(s, s, s); }
    using EntData::Scale;
    double Angle() const { return m_info.rotation.z; }
    void Angle(double degrees) { m_info.rotation.z = degrees; }

    SymbolInfo& Info() { return m_info; }
    const SymbolInfo& Info() const { return m_info; }
    const char* SymbolName() const { return m_info.name; }
    // Cut to 79 characters.
    void SetSymbolName(const char* name);
    void CopyData(const SymbolClass* from);
    void CopyData(const SymbolInfo& from);

private:
    void drawMembers(const SymbolClass* definition, short mode);
    SymbolInfo m_info;
    // While the regeneration takes the box from the definition.
    bool m_takingExtents = false;
};

// The definition of an instance: stored and 1 for an instance with a first
// parent through LINK_INSTANCE, else 0 and the output unchanged.
short SYMBOL_GetParentFromInstance(SymbolClass* instance, SymbolClass** definition);
// The definition an instance draws, or null.
SymbolClass* SYMBOL_DefinitionOf(const EntData* instance);
// The symbol as a SymbolClass, or null for any other entity.
SymbolClass* SYMBOL_Cast(EntData* e);

// The undo block of the symbol data, and its restore: 1 when the entity is a
// symbol and the block its size, else 0.
SymbolInfo* SaveSymbolData(SymbolClass* symbol);
short RestoreSymbolData(EntData* entity, long* block, long size);

// The preview's box in view coordinates, inside which a previewed
// definition keeps its origin marker, and whether a definition draws only
// its origin marker (true but for the preview's one draw).
extern Pt3D Cor1, Cor2;
extern bool gDrawParentOrigin;

// Registers the symbol kind with the document reader.
void SYMBOL_InstallKind();
