// kestro-xlate: the helper process that reads and writes STEP and IGES files
// for the modeller, so that a file that crashes or hangs OCCT's translators
// ends this process and never the modeller. It reads jobs from its standard
// input ("J length fault", then the job's bytes) and answers each on its
// standard output with progress lines ("P fraction") and the answer
// ("R length" and its bytes: the shapes read, in OCCT's binary BRep form, or
// the failure). It stays up until its input ends.
#include <unistd.h>

#include <Standard_Failure.hxx>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "kernel/helper_process.h"
#include "kernel/leak_checks.h"
#include "kernel/xlate_jobs.h"

#if defined(KESTRO_LEAK_CHECKS)
// What OCCT's translators keep to the end of this process, by the frames
// that make it: the IGES parser's work pages of a file that ends before its
// entities, the STEP writer's AP203 context (records that hold each other),
// the exchange settings, the STEP controller's editors and the document
// application's driver table, made once a process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:iges_initfile\n"
           "leak:STEPControl_ActorWrite\n"
           "leak:GeomToStep_MakeDirection\n"
           "leak:Interface_Static::Init\n"
           "leak:STEPControl_Controller::STEPControl_Controller\n"
           "leak:TPrsStd_DriverTable::Get\n";
}
// OCCT keeps no frame pointers: stacks are unwound in full, or the named
// frames would be cut off.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

using kernel::HELPER_Write;

int main()
{
    // OCCT's translators print their reports on the standard output.
    kernel::HELPER_KeepOutput();
    std::string bytes;
    int fault = 0;
    for (int got; (got = kernel::HELPER_ReadJob(bytes, fault)) != 0;) {
        if (got < 0)
            return 1;
        kernel::XlateRequest request;
        kernel::XlateAnswer answer;
        if (!kernel::xlateReadRequest(bytes, request)) {
            answer.err = KERR_EXCEPTION;
            answer.message = "The translator's job could not be read.";
        } else if (fault == 3) {
            // The exception a test asks for, where the translators run.
            kernel::XlateRequest failing = request;
            failing.format = -1;
            kernel::xlateRun(failing, answer, nullptr);
        } else {
            // The failed conversions to NURBS a test asks for.
            request.failConversions = fault == 4;
            kernel::xlateRun(request, answer, [](double fraction) {
                char progress[48];
                std::snprintf(progress, sizeof progress, "P %.4f\n", fraction);
                HELPER_Write(progress);
                return false;
            });
        }
        bytes.clear();
        std::string reply;
        try {
            reply = kernel::xlateWriteAnswer(answer);
        } catch (const Standard_Failure&) {
            kernel::XlateAnswer failed;
            failed.err = KERR_EXCEPTION;
            failed.message = "The shapes read could not be handed over.";
            reply = kernel::xlateWriteAnswer(failed);
        }
        if (!HELPER_Write("R " + std::to_string(reply.size()) + "\n") || !HELPER_Write(reply))
            return 1;
        // The STEP translator's tables of this job are freed before the next.
        kernel::xlateSettle();
    }
    return 0;
}
