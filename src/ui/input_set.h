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
    // Picks in the drawing; true when an input was taken. A plain set picks
    // nothing: it waits for the next event, which the platform routes to the
    // dialog, so that the dialog's input-set loop keeps answering the user.
    virtual bool GetInputData();
    // Whether the control belongs to this set.
    virtual bool UsesControl(const qozControl*) const { return false; }
    // A click on one of the set's controls.
    virtual void ActivateControl(unsigned) {}

    short enabled = 1;
    short advanceAfterInput = 0;
    unsigned type = 0;
    short active = 0;
};

// A point typed into three label and field pairs with consecutive ids from
// `firstId` (label x, field x, label y, field y, label z, field z).
class qozInputSetXYZ : public qozInputSet {
public:
    explicit qozInputSetXYZ(unsigned firstId) : firstId(firstId) {}

    bool UsesControl(const qozControl* control) const override;
    unsigned FirstId() const { return firstId; }

private:
    unsigned firstId;
};

// A direction typed into the same six controls as a point.
class qozInputSetVector : public qozInputSetXYZ {
public:
    using qozInputSetXYZ::qozInputSetXYZ;
};
