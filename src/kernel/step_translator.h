// STEP files through OCCT's STEP translator, on the life cycle counter of the
// exchange translator (a STEP start is a start of the facade): reading into
// kernel entities classed as IGES reading classes them, writing of bodies,
// edges and free points as AP203 with the program's header. The translator
// itself is a module (libkestro-step.so beside the program) loaded at the
// first read or write, so that start-up maps none of the STEP toolkits.
#pragma once

#include <string>
#include <vector>

#include "kernel/kernel.h"

// The header of a written STEP file. Empty fields keep OCCT's text.
struct StepHeader {
    std::string fileName, author, organisation;
    std::string description, implementationLevel;
    std::string preprocessor, originatingSystem, authorisation;
};

outcome api_initialize_xstep();
outcome api_terminate_xstep();
// Reads the STEP file at `path` into kernel entities appended to `list`:
// solids and closed shells as closed bodies, open shells as sheets, faces,
// edges, wires as bodies without faces, vertices as free points, each in its
// colour, in inches. The transfer's messages go to a new file at `logPath`
// (none when null), made exclusively. A file that cannot be read or holds
// nothing fails with a message naming it; the list is then unchanged. A
// read that left out a part or a body the file holds succeeds with a
// message that says so (else without one); the loader's flags on entities
// the transfer passes over (styles, properties, annotations) go only to the
// log.
outcome api_xstep_read(std::vector<ENTITY*>& list, const char* path, const char* logPath,
                       XlateProgressFn progress = nullptr);
// Writes bodies, edges and free points (inches) to an AP203 file in inches
// with the header, in their colours, each a product named by the entry of
// `names` at its place in the list (the translator's own name where there is
// none); messages to `logPath` as for reading. Nothing is changed in the
// entities; an empty list fails with KERR_XLATE_NOTHING and writes no file.
outcome api_xstep_write(const std::vector<ENTITY*>& list, const char* path, const char* logPath,
                        const StepHeader& header, XlateProgressFn progress = nullptr,
                        const std::vector<std::string>& names = {});
// The translator's own tables of a read or write are freed on a thread of
// their own once the shapes are handed over; the next read or write waits
// for that by itself. This waits for it now.
void XSTEP_SettleRelease();
// A block of the sizes with a corner at the origin, as a new body.
outcome api_make_cuboid(double x, double y, double z, BODY*& body);

// The healer's options for a STEP body that fails the check: stitched
// within 0.2 without rebuilding, split into single faces on the second try.
inline StitchOptions STEP_RepairOptions(bool secondTry)
{
    StitchOptions options;
    options.simplifyToAnalytics = 0;
    options.singleSidedSheets = 0;
    options.maxStitchGapSize = 0.2;
    options.maxHealGapSize = 0;
    options.useTolerantEdges = 1;
    options.healFacesSeparately = secondTry ? 1 : 0;
    options.volumeCheck = 1;
    return options;
}
