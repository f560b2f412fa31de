// The GD&T callout tool of the dimension palette: datum features, datum
// targets and GD&T frames, chosen on the prompt line, and the QuickBar
// handlers of the datum texts.
#pragma once

// The tool: the prompt line's three sub-tools, the remembered one first,
// until another tool is chosen.
void GDT_CalloutUIO();
// Sub-tool 0: a datum feature (balloon kind 85) on two points.
void GDT_DatumFeatureTool();
// Sub-tool 1: a datum target (balloon kind 90) on two points.
void GDT_DatumTargetTool();
// Sub-tool 2: each turn the leader's arrow point and elbow, then the GD&T
// dialog; a confirmed dialog puts its frame on the leader as one undoable
// command, a cancelled one makes nothing.
void GDT_CalloutFrameTool();

void QBModifyDatumFeature(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);
void QBModifyDatumTarget(char (*fields)[255], const unsigned char* types, unsigned char lastEdited, short noEntity);
