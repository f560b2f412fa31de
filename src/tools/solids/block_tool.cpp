// The block tool: a block from the centre of its base, from the centres of
// its bottom and top faces, or filling a box of three clicks; typed sizes;
// and the length, width and height of a selected block.
#include <cmath>

#include "commands/quickbar.h"
#include "entities/solids/block_solid.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/solid.h"
#include "base/math/geometry_utils.h"
#include "tools/solids/feature_commit.h"
#include "tools/solids/pick_vectors.h"
#include "tools/solids/primitive_tool_engine.h"
#include "tools/solids/primitive_tools.h"
#include "ui/dialog.h"

using namespace primtools;

EntData* qBarModifyEnt = nullptr;

namespace {

constexpr unsigned kWrongSize = 4652;
constexpr unsigned kUndoName = 1067, kPrefix = 1068;
constexpr unsigned kInstructions[3] = {3353, 3354, 3355};
// Typed values: the modify and create names of each method.
constexpr unsigned kModifyNames[3] = {1061, 1063, 1065}, kCreateNames[3] = {1062, 1064, 1066};
constexpr BarField kLength{303, QBAR_Length}, kWidth{647, QBAR_Length}, kHeight{648, QBAR_Length};

const BarLayout kOnePoint{6, {kPointX, kPointY, kPointZ, kLength, kWidth, kHeight}, 3};
const BarLayout kTwoPoints{8, {kPointX, kPointY, kPointZ, kVectorX, kVectorY, kVectorZ, kLength, kWidth}, 6};
const BarLayout kSizes{3, {kLength, kWidth, kHeight}, 0};
const BarLayout* const kLayouts[3] = {&kOnePoint, &kTwoPoints, &kOnePoint};

BlockToolValues& V() { return PRIMTOOLS_Values().block; }

const QBarCallback kCallbacks[3] = {blockuio_QBCreate1PtBlock, blockuio_QBCreate2PtBlock, blockuio_QBCreateDiagBlock};

void enter(uint8_t method)
{
    double values[kQBarFields] = {};
    putPoint(values, planeLoc());
    if (method == 1) {
        values[6] = V().gLength;
        values[7] = V().gWidth;
    } else {
        values[3] = V().gLength;
        values[4] = V().gWidth;
        values[5] = V().gHeight;
    }
    loadBar(*kLayouts[method], values, true);
    QBAR_Activate(kCallbacks[method], 1);
}

// The bar after a pick: the block's point and sizes, which become the
// remembered ones.
void showBlock(uint8_t method, SolidClass& block)
{
    V().gLength = block.data.values[0];
    V().gWidth = block.data.values[1];
    V().gHeight = block.data.values[2];
    double values[kQBarFields] = {};
    putPoint(values, block.GetPts(0));
    if (method == 1) {
        putPoint(values + 3, block.GetPts(1) - block.GetPts(0));
        values[6] = V().gLength;
        values[7] = V().gWidth;
    } else {
        values[3] = V().gLength;
        values[4] = V().gWidth;
        values[5] = V().gHeight;
    }
    loadBar(*kLayouts[method], values, false);
}

// The box's corners ordered into the low and high corners of the work
// plane's box (the third corner above the high one); a box in its base
// plane takes its extent along model X (else Y) as height.
SolidClass* diagonalBlock(Pt3D* p, const Pt3D* axes)
{
    if (V().gHeight < kTiny) V().gHeight = 0;
    const Pt3D l0 = toLocal(p[0]), l1 = toLocal(p[1]), l2 = toLocal(p[2]);
    const Pt3D low(std::fmin(l0.x, l1.x), std::fmin(l0.y, l1.y), std::fmin(l0.z, l1.z));
    const Pt3D high(std::fmax(l0.x, l1.x), std::fmax(l0.y, l1.y), std::fmax(l0.z, l1.z));
    Pt3D third = high;
    if (l0.x == l1.x)
        third.x = l2.x;
    else if (l0.y == l1.y)
        third.y = l2.y;
    else if (l0.z == l1.z)
        third.z = l2.z;
    if (V().gHeight == 0) {
        V().gHeight = std::fabs(p[0].x - p[1].x);
        if (V().gHeight == 0) V().gHeight = std::fabs(p[0].y - p[1].y);
    }
    p[0] = toModel(low);
    p[1] = toModel(high);
    p[2] = toModel(third);
    return new BlockClass(p[0], p[1], V().gHeight, axes[0], axes[1]);
}

void pick(uint8_t method)
{
    instruct(kInstructions[method]);
    SolidClass* block = nullptr;
    if (method == 2) {
        Pt3D p[3], axes[3];
        // A base without width stands the box on its side (below).
        if (!getBox(kPrefix, p, &V().gHeight, axes, true)) return;
        block = diagonalBlock(p, axes);
    } else {
        const long wanted = method == 0 ? 1 : 2;
        Pt3D p[3];
        const long given = getPoints(wanted, p);
        if (NewOption != 0) return;
        if (given == 0) {
            NewOption = 1;
            return;
        }
        // An input ended early builds nothing: the tool asks again.
        if (given < wanted) return;
        if (method == 0) {
            block = new BlockClass(p[0], V().gLength, V().gWidth, V().gHeight);
            orientOnFace(block);
        } else {
            // From the first click to the second, whatever their order in
            // the work plane.
            block = new BlockClass(p[0], p[1], V().gLength, V().gWidth);
        }
    }
    commitPicked(block, kUndoName, [method](SolidClass& b) { showBlock(method, b); }, true);
}

SolidClass* newBlock(unsigned char subType) { return new BlockClass(subType); }
SolidClass* newOnePoint() { return newBlock(120); }
SolidClass* newTwoPoints() { return newBlock(121); }
SolidClass* newDiagonal() { return newBlock(122); }

// Sizes below 1e-6, negative ones among them, are reported once and
// replaced by the remembered ones.
void replaceTiny(double* sizes, std::initializer_list<double BlockToolValues::*> remembered)
{
    bool reported = false;
    int i = 0;
    for (double BlockToolValues::*value : remembered) {
        if (!(sizes[i] >= kTiny)) {
            if (!reported) alert(kWrongSize);
            reported = true;
            sizes[i] = V().*value;
        }
        ++i;
    }
}

// The point (when the sizes follow it) and the length, width and height
// from `at` on; the sizes, replaced where tiny, become the remembered ones.
// False when the values were only taken on going back to the drawing.
bool readSizes(char (*texts)[255], double* f, int at, short mode)
{
    readFields(texts, static_cast<unsigned char>(at + 3), f);
    replaceTiny(f + at, {&BlockToolValues::gLength, &BlockToolValues::gWidth, &BlockToolValues::gHeight});
    V().gLength = f[at];
    V().gWidth = f[at + 1];
    V().gHeight = f[at + 2];
    return mode != 1;
}

} // namespace

void BLOCKUIO_uio()
{
    BlockToolValues& v = V();
    firstUse(v.first, {&v.gLength, &v.gWidth, &v.gHeight});
    runTool({{5020, 5021, 5022}, {1069, 1070, 1071}, &LastBlockSelect, 2, enter, pick});
}

void blockuio_QBCreate1PtBlock(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    if (!readSizes(texts, f, 3, mode)) return;
    applyTyped(kModifyNames[0], kCreateNames[0], newOnePoint, [&](SolidClass& s) {
        const Pt3D p = pointAt(f);
        s.AssignPts(&p, 1);
        s.data.values[0] = f[3];
        s.data.values[1] = f[4];
        s.data.values[2] = f[5];
    });
    loadBar(kOnePoint, f, false);
}

void blockuio_QBCreate2PtBlock(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    readFields(texts, 8, f);
    const Pt3D p0 = pointAt(f), vector = pointAt(f + 3);
    if (std::fabs(vector.x) < kTiny && std::fabs(vector.y) < kTiny && std::fabs(vector.z) < kTiny) {
        alert(kWrongSize);
        return;
    }
    replaceTiny(f + 6, {&BlockToolValues::gLength, &BlockToolValues::gWidth});
    const Pt3D p1 = p0 + vector;
    V().gLength = f[6];
    V().gWidth = f[7];
    V().gHeight = vector.length();
    if (mode == 1) return;
    applyTyped(kModifyNames[1], kCreateNames[1], newTwoPoints, [&](SolidClass& s) {
        Pt3D axes[2];
        GEOMU_AxisFromNormal(vector.normal(), &axes[0], &axes[1]);
        s.SetAxis(axes);
        s.data.values[0] = f[6];
        s.data.values[1] = f[7];
        s.data.values[2] = vector.length();
        const Pt3D pts[2] = {p0, p1};
        s.AssignPts(pts, 2);
    });
    loadBar(kTwoPoints, f, false);
}

void blockuio_QBCreateDiagBlock(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    if (!readSizes(texts, f, 3, mode)) return;
    SolidClass* block = applyTyped(kModifyNames[2], kCreateNames[2], newDiagonal, [&](SolidClass& s) {
        const Pt3D shift = pointAt(f) - s.GetPts(0);
        Pt3D pts[3];
        const long n = s.GetNumDefPts() < 3 ? s.GetNumDefPts() : 3;
        for (long i = 0; i < n; ++i) pts[i] = s.GetPts(i) + shift;
        if (n > 0) s.AssignPts(pts, n);
        double sizes[3] = {f[3], f[4], f[5]};
        SOLIDU_EditBlock(&s, sizes);
    });
    if (block != nullptr) {
        V().gLength = f[3] = block->data.values[0];
        V().gWidth = f[4] = block->data.values[1];
        V().gHeight = f[5] = block->data.values[2];
    }
    loadBar(kOnePoint, f, false);
}

void SOLIDUIO_BlockUIOQuickbar(EntData* entity)
{
    auto* solid = dynamic_cast<SolidClass*>(entity);
    const unsigned char subType = solid != nullptr ? solid->SubType() : 0;
    if (subType < 120 || subType > 122) {
        qBarModifyEnt = nullptr;
        return;
    }
    qBarModifyEnt = solid;
    double sizes[kQBarFields] = {solid->data.values[0], solid->data.values[1], solid->data.values[2]};
    loadBar(kSizes, sizes, false);
    QBAR_Activate(QBModifyBlock, 1);
    QBAR_SetCurrentEdit(0);
}

void QBModifyBlock(char (*texts)[255], unsigned char const*, unsigned char, short mode)
{
    double f[kQBarFields] = {};
    if (!readSizes(texts, f, 0, mode)) return;
    if (auto* block = dynamic_cast<SolidClass*>(qBarModifyEnt))
        SOLIDU_QuickBarEditOf(block, kModifyNames[0], [&](SolidClass& s) {
            double set[3] = {0, 0, 0};
            Pt3D centre;
            SOLIDU_GetBlockData(&s, set, &centre);
            for (int i = 0; i < 3; ++i) set[i] = s.data.values[i] = f[i];
            SOLIDU_EditBlock(&s, set);
        });
    loadBar(kSizes, f, false);
}
