// The fifteen standard view orientations: six axis views, eight corner views
// and one oblique view. Each aims a frame from an offset towards the origin
// with an up hint; the second table swaps the roles of X and Y for the side
// views and differs in the corner views.
#pragma once

#include "base/math/coordinate_frame.h"

class Orient {
public:
    // Named after where the camera sits (x+ right, y- front, z+ top).
    enum ViewEnum : int {
        Front = 0,
        Back = 1,
        Left = 2,
        Right = 3,
        Top = 4,
        Bottom = 5,
        RightFrontTop = 6,
        RightBackTop = 7,
        LeftBackTop = 8,
        LeftFrontTop = 9,
        RightFrontBottom = 10,
        RightBackBottom = 11,
        LeftFrontBottom = 12,
        LeftBackBottom = 13,
        Oblique = 14,
    };
    static constexpr int kViewCount = 15;

    // f.LookAt(-offset, up) from the standard table. A view number outside
    // the table is a failed check and leaves the frame.
    static void SetView(CoordinateFrame& f, ViewEnum v);
    // The same from the second table.
    static void SetViewFyrn(CoordinateFrame& f, ViewEnum v);
};
