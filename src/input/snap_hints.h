// The texts of the drafting assistant's hints: which numbered string names a
// snap kind, and whether it is drawn bold.
#pragma once

#include <string>

struct SnapHintText {
    std::string text;      // empty for a kind without text (or a missing string)
    bool bold = false;
    unsigned stringId = 0; // 0: no string (no text, or an angle written out)
};

// The hint text of a snap kind; for an alignment at an angle (kind 126) the
// angle chooses the text, and an angle without its own text is written out
// as "align" and the angle.
SnapHintText SNAP_HintText(short kind, double angle);
