// The export flavour: the format version the next document write targets,
// 10 for the current format (lower values are older formats). The native
// export filters set it for one export and put 10 back afterwards.
#pragma once

inline constexpr short kCurrentFlavour = 10;

void FILE_SetExportFlavor(short flavour);
short FILE_GetExportFlavor();
// The modelling version a flavour writes into the header (ten times the
// header's text), and the master version that gates the optional sections.
double FILE_ModelingVersionForFlavour(short flavour);
short FILE_MasterVersionForFlavour(short flavour);
