// Inside the kernel bridge: the STEP and IGES translations as jobs of the
// helper process kestro-xlate. A job names the file and the translator's
// settings (and, to write, carries the shapes in their colours); its answer
// carries the read file's root shapes in their colours, the transfer's
// messages and the read's statistics, or the failure. Shapes travel in
// OCCT's binary BRep form. The helper runs the job with xlateRun; so do the
// fuzz targets and the benchmarks, in their own process.
#pragma once

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kernel/step_translator.h"

namespace kernel {

enum XlateFormat : int32_t { kXlateIges = 0, kXlateStep = 1 };
enum XlateOperation : int32_t { kXlateRead = 'R', kXlateWrite = 'W' };

// A root shape read, or a shape to write, with its colour (linear RGB as
// OCCT's colours hold it, so that it comes back exactly).
struct XlateShape {
    TopoDS_Shape shape;
    int32_t coloured = 0;
    float rgb[3] = {0, 0, 0};
    // Writing STEP: the name of the product the shape becomes (empty: the
    // translator's own).
    std::string name;
};

struct XlateRequest {
    int32_t operation = kXlateRead;
    int32_t format = kXlateIges;
    std::string path;
    // Reading IGES: the unit the shapes come in, the surface curve mode.
    std::string unit = "INCH";
    int32_t curveMode = 0;
    // Writing: the shapes (inches); for IGES the file's unit, the solids
    // as manifold solids, the faces as NURBS, the trimming curves' spaces
    // (-1 as the translator has it) and the header's names.
    std::vector<XlateShape> shapes;
    int32_t msbo = 1, splines = 0, trimCurvePref = -1;
    std::string author, company, application;
    // Writing IGES: the file's name in the global section (empty: the
    // path's).
    std::string fileName;
    // Writing STEP: the header.
    StepHeader header;
    // A test's fault, set by the helper and never sent: every conversion
    // to NURBS fails.
    bool failConversions = false;
};

struct XlateAnswer {
    // 0, or the kernel's error code with its message.
    int32_t err = 0;
    std::string message;
    // The transfer's messages, a line each.
    std::string messages;
    // Reading: the file's roots in their order, and the IGES statistics
    // (api_xiges_get_conv_statistics).
    std::vector<XlateShape> shapes;
    int64_t statistics[11] = {};
    // Writing: the shapes given to the writer, and whether the file was
    // written.
    int32_t written = 0;
    int32_t wrote = 0;
};

// The transfer's progress from 0 to 1; true asks it to stop.
using XlateProgress = std::function<bool(double fraction)>;

// Runs the job where it stands; every failure, OCCT's exceptions included,
// becomes the answer's error.
void xlateRun(const XlateRequest& request, XlateAnswer& answer, const XlateProgress& progress);
// Waits until the STEP translator's tables of the last job are freed (on a
// thread of their own once the shapes are handed over).
void xlateSettle();

// The byte streams of jobs and answers and back; false for a damaged stream.
std::string xlateWriteRequest(const XlateRequest& request);
bool xlateReadRequest(const std::string& bytes, XlateRequest& out);
std::string xlateWriteAnswer(const XlateAnswer& answer);
bool xlateReadAnswer(const std::string& bytes, XlateAnswer& out);

}  // namespace kernel
