// Drawing doubles: they take the place of the display's calls and record
// each call in model coordinates, as the oracle of what an object draws.
// DrawingRecorder stands in for the dimension kinds' line, arrowhead and
// pen-width calls; EntityLineRecorder for the line and marker calls every
// other entity draws through.
#pragma once

#include <optional>
#include <vector>

#include "base/math/pt3d.h"
#include "dimensions/dimension_drawing.h"
#include "entities/core/entity_hooks.h"
#include "entities/core/pen.h"

struct RecordedArrow {
    Pt3D tip;
    Pt3D ref;
    Pt3D normal;
    double length;
    double width;
    short style;
    short mode;
};

struct RecordedMarker {
    Pt3D point;
    short mode;
};

struct DrawingRecord {
    std::vector<std::vector<Pt3D>> lines;
    // EntityLineRecorder: the pen each line was drawn with, none for the
    // default pen; and the markers.
    std::vector<std::optional<kxLineFont>> linePens;
    std::vector<RecordedMarker> markers;
    std::vector<RecordedArrow> arrows;
    std::vector<short> penWidths;
    // The pen width in force at each line.
    std::vector<short> lineWidths;

    void clear()
    {
        lines.clear();
        linePens.clear();
        markers.clear();
        arrows.clear();
        penWidths.clear();
        lineWidths.clear();
    }
    // The two-point lines alone.
    long segments() const
    {
        long n = 0;
        for (const auto& l : lines) n += l.size() == 2 ? 1 : 0;
        return n;
    }
};

// Installs itself for its lifetime and puts the calls back after.
class DrawingRecorder {
public:
    DrawingRecorder() : m_saved(DIMEN_DrawCalls())
    {
        current() = &record;
        DIMEN_DrawCalls() = DimenDrawCalls{
            [](long n, Pt3D* pts, kxLineFont*, short) {
                current()->lines.emplace_back(pts, pts + n);
                current()->lineWidths.push_back(current()->width);
            },
            [](const Pt3D& tip, const Pt3D& ref, const Pt3D& normal, double length, double width, short style,
               short mode) { current()->arrows.push_back({tip, ref, normal, length, width, style, mode}); },
            [](short width) -> short {
                const short old = current()->width;
                current()->penWidths.push_back(width);
                current()->width = width;
                return old;
            }};
    }
    ~DrawingRecorder()
    {
        DIMEN_DrawCalls() = m_saved;
        current() = nullptr;
    }
    DrawingRecorder(const DrawingRecorder&) = delete;
    DrawingRecorder& operator=(const DrawingRecorder&) = delete;

    // The calls found at construction back in place, while the recorder
    // lives: what a kind draws reaches the display.
    void passThrough() { DIMEN_DrawCalls() = m_saved; }

    struct Live : DrawingRecord {
        short width = 1;
    };
    Live record;

private:
    static Live*& current()
    {
        static Live* live = nullptr;
        return live;
    }
    DimenDrawCalls m_saved;
};

// Records the lines and markers entities draw through the entity layer's
// line and marker calls, for its lifetime, and puts the calls back after.
class EntityLineRecorder {
public:
    EntityLineRecorder() : m_saved(ENT_Hooks().drawLine), m_savedMarker(ENT_Hooks().drawMarker)
    {
        current() = &record;
        ENT_Hooks().drawLine = [](long n, Pt3D* pts, kxLineFont* pen, short) {
            current()->lines.emplace_back(pts, pts + n);
            current()->linePens.push_back(pen != nullptr ? std::optional<kxLineFont>(*pen) : std::nullopt);
        };
        ENT_Hooks().drawMarker = [](Pt3D* p, short mode) { current()->markers.push_back({*p, mode}); };
    }
    ~EntityLineRecorder()
    {
        ENT_Hooks().drawLine = m_saved;
        ENT_Hooks().drawMarker = m_savedMarker;
        current() = nullptr;
    }
    EntityLineRecorder(const EntityLineRecorder&) = delete;
    EntityLineRecorder& operator=(const EntityLineRecorder&) = delete;

    DrawingRecord record;

private:
    static DrawingRecord*& current()
    {
        static DrawingRecord* live = nullptr;
        return live;
    }
    decltype(EntHooks::drawLine) m_saved;
    decltype(EntHooks::drawMarker) m_savedMarker;
};
