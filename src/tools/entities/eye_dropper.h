// The eye dropper: picks one object, then gives its pen, colour, render
// properties and layer (each by its switch) to the objects picked next, one
// undoable command per pick; between two dimensions the pen switch also
// carries every dimension setting, between two texts their font, style and
// height always travel. Its filters dialog edits the four switches.
#pragma once

#include <cstdint>

#include "ui/dialog.h"

class EntData;

struct qozEyeDropFlags {
    int16_t copyPen = 1;
    int16_t copyColor = 1;
    int16_t copyRender = 1;
    int16_t copyLayer = 1;
};

// The switches, all on at start-up and kept until the program ends.
extern qozEyeDropFlags entlist_EDFlags;
// Set when a document window closes: the tool picks a new source.
extern short gResetDropper;

// The tool loop; returns when a new tool is chosen.
void ENTLIST_EyeDrop();
// The tool's Option-key hook: with 0 opens the filters dialog. Always 1.
short EyeDropOptionsCallback(short state);
void ENTLIST_ResetDropper();
// One drop of the source onto every object of the selection table, as one
// undo command (the tool's step after a target pick).
void ENTLIST_EyeDropApply(EntData* source);

// The filters dialog: a check box per switch (101 pen, 102 colour, 103
// render, 104 layer), written on every click and read when it opens.
class qozEyeDropperFiltersDlgC : public qozDialog {
public:
    qozEyeDropperFiltersDlgC(qozEyeDropFlags& flags, unsigned userData, unsigned dialogFlags);
    ~qozEyeDropperFiltersDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

private:
    void evtDLG_EyeDropperFilters(qozEvent& event);
    void evtCHK_EyeDropperFilter(unsigned id, qozEvent& event);
    int16_t* switchOf(unsigned id) const;

    qozEyeDropFlags& m_flags;
};

// The dialog, owned by the tool (null until Option is first pressed while
// the tool runs, and again once the tool ends).
extern qozEyeDropperFiltersDlgC* entlist_pEyeDropDlg;
// Hides and deletes the dialog (the tool's end).
void EYEDROP_CloseDialog();

// What the eye dropper and the context menus ask of the text and dimension
// kinds, which live above this folder; the kinds install them. An empty slot
// answers "not that kind's data": nothing travels.
struct TextDimensionHooks {
    // Texts: font type, height, style byte (bit 0 bold, bit 1 italic, bit 2
    // underline), set each; the whole set (font, font type, style, height)
    // copied from one text to another.
    short (*textFont)(const EntData* text) = nullptr;
    void (*setTextFont)(EntData* text, short fontType) = nullptr;
    double (*textHeight)(const EntData* text) = nullptr;
    void (*setTextHeight)(EntData* text, double height) = nullptr;
    unsigned char (*textStyle)(const EntData* text) = nullptr;
    void (*setTextStyle)(EntData* text, unsigned char style) = nullptr;
    void (*copyTextSettings)(const EntData* from, EntData* to) = nullptr;
    // The text's angle in degrees.
    double (*textAngle)(const EntData* text) = nullptr;
    // Dimensions: every dimension setting and the flag word copied across.
    void (*copyDimensionSettings)(const EntData* from, EntData* to) = nullptr;
    // Render properties copied (RENU_CopyRenderProps(from, to, 1)).
    void (*copyRenderProps)(const EntData* from, EntData* to) = nullptr;
};
TextDimensionHooks& TEXTDIM_Hooks();
