// The GD&T callout tool's frame sub-tool: two points of a leader, then the
// GD&T dialog; a confirmed dialog puts a frame on the leader as one
// undoable command.
#pragma once

// The dimension palette's tool. Its only item so far is the frame callout,
// which it runs until another tool is chosen.
void DIMEN_uio();

// Each turn: the instruction, the leader's arrow point and elbow in the
// work plane, the GD&T dialog run modally on the current settings; on OK a
// new frame with the work plane's axes on the dimension layer, regenerated,
// inserted, drawn and recorded for undo. Ends when another tool is chosen.
void GDT_CalloutFrameTool();
