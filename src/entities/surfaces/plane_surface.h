// SurfClass: the plane surface (entity type 2), a plane with an origin
// (defining point 0) and a frame, used as work, clip and section plane. This
// holds what the solids' section display needs of it: its frame, its
// section colour and the slice square drawn over a cut.
#pragma once

#include <cstdint>

#include "base/math/pt3d.h"
#include "entities/core/entity.h"

// The plane's parameter block (the unit that undo saves and a copy takes).
struct SurfStruct {
    Pt3D planeNormal{0, 0, 0};
    Pt3D planeXAxis{0, 0, 0};
    Pt3D planeYAxis{0, 0, 0};
    Pt3D homeNormal{0, 0, 0};
    Pt3D homeXAxis{0, 0, 0};
    Pt3D homeYAxis{0, 0, 0};
    double angleAboutX = 0;
    double angleAboutY = 0;
    int16_t facetCount = 0;
    double revolveStart = 0;
    double revolveEnd = 0;
    double fitTolerance = 0.001;
    unsigned char clipOn = 0;
    int32_t clipSlot = -1;
    void* facets = nullptr;
    int32_t sizeMode = 0;
    int32_t hotHandle = -1;
    // 0 no fill, 1 the solid's own colour, 2 the plane's pen colour, 3 and
    // above sectionColor.
    int32_t sectionColorMode = 2;
    RGB8 sectionColor{0, 0, 0};
    bool clipSelectedOnly = false;
};

class SurfClass : public EntData {
public:
    SurfClass();
    ~SurfClass() override;

    // The plane's four corners at the size factor (and the first again),
    // around its origin in its frame; the frame is completed from the
    // normal when its axes are still zero.
    void SurfGetPlaneCornerPts(Pt3D corners[5], double factor);
    // The slice square over a cut: a filled square about the plane's
    // centre whose corners lie `radius` from it, in the section colour
    // (mode 1 keeps the colour set by the caller), drawn with culling off.
    void _Draw(double radius);

    SurfStruct& Plane() { return m_plane; }
    // Transforms the plane; the sketch on it then follows its new place.
    void Modify(short kind, Matrix4 m, Pt3D* points) override;

private:
    void* m_kernelGeom = nullptr;
    SurfStruct m_plane;
};
