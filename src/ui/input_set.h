// The least of an input set that the dialog base needs: a set of controls
// with which a modal dialog picks in the drawing. The sets themselves (their
// pick loops, prompts and kinds) derive from this.
#pragma once

class qozControl;

class qozInputSet {
public:
    virtual ~qozInputSet() = default;

    // Turned on (1) or off (0) as the dialog's active set.
    virtual void Activate(short on) { active = on; }
    // Picks in the drawing; true when an input was taken.
    virtual bool GetInputData() { return false; }
    // Whether the control belongs to this set.
    virtual bool UsesControl(const qozControl*) const { return false; }
    // A click on one of the set's controls.
    virtual void ActivateControl(unsigned) {}

    short enabled = 1;
    short advanceAfterInput = 0;
    unsigned type = 0;
    short active = 0;
};
