// HotButtonClass: the hot button, entity type 28. A labelled push button
// drawn at its one defining point (its centre) in window pixels; a click on
// it in a drawing window steps or isolates the work layer, changes to a
// standard view and zooms to the extents, as its action bits say.
#pragma once

#include <cstdint>
#include <type_traits>

#include "base/draw_records.h"
#include "entities/core/entity.h"

// Action bits: 0x01, 0x02 and 0x08 exclude each other in that order; 0x10
// acts after them and 0x04 last.
enum : uint32_t {
    HOTBTN_NextLayer = 0x01,
    HOTBTN_PreviousLayer = 0x02,
    HOTBTN_ZoomExtents = 0x04,
    HOTBTN_IsolateLayer = 0x08,
    HOTBTN_ChangeView = 0x10,
};

inline constexpr int HOTBTN_TextSize = 32;

// The button data, copied, stored and saved for undo as one block.
struct HotButtonData {
    char label[HOTBTN_TextSize] = "HOT";
    // The text width in pixels; 0 measures the label.
    int16_t width = 0;
    uint32_t actions = 0;
    // The standard view of action 0x10: 1 to 4.
    int16_t view = 0;
    // The user layer that action 0x08 isolates.
    char layer[HOTBTN_TextSize] = "main";
};
static_assert(std::is_trivially_copyable_v<HotButtonData>);

// A button's rectangle in window pixels.
struct HotButtonRect {
    short left, top, right, bottom, centreY;
};

class HotButtonClass : public EntData {
public:
    HotButtonClass();
    // One defining point, then Regen.
    explicit HotButtonClass(const Pt3D* centre);
    ~HotButtonClass() override = default;

    bool Is3D() const override { return false; }
    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for a version other than 1 (passed over whole), 102 for a damaged
    // record (the button then unchanged), else 101.
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    EntData* Copy(const Matrix4& m) override;
    using EntData::Copy;
    short Regen() override;
    void Draw(short mode) override;

    // Carries out the actions when the window point (x, y) lies strictly
    // inside the button: 1, else 0 and nothing changes.
    short Action(short x, short y);
    // The rectangle in the current view; false without one. `forDrawing`
    // gives an unmeasured empty label 10 pixels a character, as drawn.
    bool Rect(HotButtonRect* r, bool forDrawing) const;

    HotButtonData& Data() { return m_data; }
    const HotButtonData& Data() const { return m_data; }
    void CopyData(const HotButtonClass* from);
    void CopyData(const HotButtonData& from);
    void SetLabel(const char* label);
    void SetLayerName(const char* layer);

private:
    void drawButton(short mode);
    HotButtonData m_data;
};

HotButtonData* SaveHotBtnData(HotButtonClass* button);
short RestoreHotBtnData(EntData* entity, long* block, long size);

// The button's font: the prompt line's, size 10, plain.
TextData HOTBTN_Font();
// Registers the hot button kind with the document reader.
void HOTBTN_InstallKind();
