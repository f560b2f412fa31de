// The constraint entity DCMClass (type 39): a geometric relation between
// sketch curves, kept as the child of the curves it relates (link kind 25),
// stored, copied and deleted with them. Nothing solves constraints: each
// records the user's intent and stays as it was made. Also the geometry node
// DCMGEIClass that an entity can carry for the constraint kit.
#pragma once

#include <cstdint>
#include <memory>

#include "base/math/pt3d.h"
#include "base/qoz_list.h"
#include "entities/core/entity.h"
#include "entities/solids/feature_clues.h"

// Constraint kinds that the tools make.
enum : short {
    DCM_TANGENT = 18,
    DCM_FIXED = 19,
    DCM_COINCIDENT = 20,
    DCM_PARALLEL = 21,
    DCM_PERPENDICULAR = 22,
    DCM_OFFSET = 23,
    DCM_CONCENTRIC = 27,
    DCM_HORIZONTAL = 28,
    DCM_VERTICAL = 29,
    DCM_SYMMETRIC = 30,
    DCM_EQUAL = 31,
    DCM_COLINEAR = 32,
    DCM_EQUAL2 = 33,
    DCM_NORMAL = 34,
};

class DCMClass : public EntData {
public:
    DCMClass();
    explicit DCMClass(short kind);
    // Deletes its own clue records.
    ~DCMClass() override;

    short WriteOther(FileStream file, char kind, short level) override;
    short ReadOther(FileStream file, char kind) override;
    // Records removal, flags and points as the other entities do.
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void CalcDisplayPts(short, double) override {}
    void GetExtents(short mode, Pt3D* min, Pt3D* max) override;
    // Transforms leave a constraint as it is.
    void Modify(short, Matrix4, Pt3D*) override {}
    // A copy with the same kind, ids, parameters and value, its own copies of
    // the clue records, and no links.
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    // A constraint is never picked.
    short EntSelect(const SelectStruct&, double*, SelectInfoStruct*) override { return 0; }
    short Regen() override { return 1; }
    void Draw(short mode) override;
    char* GetSubName(char* buffer, short length, short withId) override;

    void AttachClues() {}
    void UpdateClues() {}

    short kind = 0;
    double value = 0.0;
    double param1 = 0.0;
    double param2 = 0.0;
    Pt3D dcmPt;
    short shown = 1;
    long reserved = 0;
    long edgeId1 = 0;
    long edgeId2 = 0;
    long pointId1 = 0;
    long pointId2 = 0;
    std::unique_ptr<FeatureStruct> clues1;
    std::unique_ptr<FeatureStruct> clues2;
    short viewSubType = 0;
};

// The record of a geometry node.
struct DCMGEIStruct {
    // An entity type or a constraint kind: the two number spaces overlap.
    unsigned short kind = 0;
    double value = 0.0;
    double param1 = 0.0;
    double param2 = 0.0;
    EntData* entity = nullptr;  // not owned
    long gNode = 0;
    long node2 = 0;
    Pt3D point;
    char typeCode = 0;
    char spare1 = 0;
    short spare2 = 0, spare3 = 0, spare4 = 0;
    Pt3D direction;
    qozList children;  // DCMGEIClass*, owned
};

void InitStruct(DCMGEIStruct* node);

class DCMGEIClass {
public:
    DCMGEIClass();
    explicit DCMGEIClass(short kind);
    explicit DCMGEIClass(Pt3D p);
    explicit DCMGEIClass(EntData* e);
    // Deletes every child node.
    ~DCMGEIClass();
    DCMGEIClass(const DCMGEIClass&) = delete;
    DCMGEIClass& operator=(const DCMGEIClass&) = delete;

    short PtFromList(long index, Pt3D& out) const;
    long NodeFromList(long index, EntData* e) const;
    void UpdateDependents(Matrix4& m);
    void UpdateSpline(EntData* e);

    void AddLine(EntData*, short) {}
    void AddPoint(EntData*, short) {}
    void AddCircle(EntData*, short) {}
    void AddEllipse(EntData*, short) {}
    void AddVectorSpline(EntData*, short) {}
    void AddFitSpline(EntData*, short) {}
    void AddPtSpline(EntData*, short) {}
    void AddConic(EntData*, short) {}
    void AddDefPts(EntData*, short) {}
    void AddCoinNode(EntData*, short, Pt3D, short, double) {}
    void AddTanNode(EntData*, short, Pt3D, short, double) {}
    void AddGNode(EntData*, short, Pt3D, short, double) {}
    void AddConNode(EntData*, short, Pt3D, short) {}

    DCMGEIStruct node;

private:
    DCMGEIClass* child(long index) const;
};

// An entity's node, made on first request with `entity` pointing back.
DCMGEIClass* DCM_GetDCMClass(EntData* e);
// Frees a node an entity carries (the entity slot freeConstraintNode).
void DCM_FreeConstraintNode(void* node);

// Registers the constraint kind with the document reader.
void DCM_RegisterConstraintKind();
