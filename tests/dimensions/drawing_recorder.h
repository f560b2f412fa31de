// The drawing double of the dimension kinds' tests: it stands in for the
// display's polyline and arrowhead while it lives, and keeps every call,
// in model coordinates, as the oracle of the kinds' drawing.
#pragma once

#include <vector>

#include "base/math/pt3d.h"
#include "dimensions/dimension_layout.h"

struct RecordedArrow {
    Pt3D tip, tail, normal;
    double length, width;
    short style, mode;
};

class DrawingRecorder {
public:
    DrawingRecorder()
    {
        s_current = this;
        DIMEN_Drawing().line = [](long n, Pt3D* pts, kxLineFont*, short) {
            s_current->lines.emplace_back(pts, pts + n);
        };
        DIMEN_Drawing().arrow = [](const Pt3D& tip, const Pt3D& tail, const Pt3D& normal, double length,
                                   double width, short style, short mode) {
            s_current->arrows.push_back({tip, tail, normal, length, width, style, mode});
        };
    }
    ~DrawingRecorder()
    {
        DIMEN_ResetDrawing();
        s_current = nullptr;
    }
    DrawingRecorder(const DrawingRecorder&) = delete;
    DrawingRecorder& operator=(const DrawingRecorder&) = delete;

    void clear()
    {
        lines.clear();
        arrows.clear();
    }
    // Two-point lines only.
    long segments() const
    {
        long n = 0;
        for (const auto& l : lines) n += l.size() == 2 ? 1 : 0;
        return n;
    }

    std::vector<std::vector<Pt3D>> lines;
    std::vector<RecordedArrow> arrows;

private:
    static inline DrawingRecorder* s_current = nullptr;
};
