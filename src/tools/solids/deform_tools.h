// The parting-line, deform and stretch tools (items 6 to 8 of the
// face-options palette).
#pragma once

// Each loops until a new tool is chosen; for now the not-implemented prompt.
void SolidPartingUIO();
void SolidDeformFaceUIO();
void SOLID_StretchUIO();
