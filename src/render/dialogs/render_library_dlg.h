// The render library browser: the libraries of materials, decals,
// backgrounds, foregrounds and environment maps that the program offers.
#pragma once

class qozRenderMaterial;

// Adds a copy of the material's library entry to the user materials of the
// browser's material library; false when it was not added. The browser is
// still to come: until then there is no library to add to, and the entry
// is found in the materials folder when the library is first read.
bool RENLIBDLG_AddUserMaterial(qozRenderMaterial& material);
