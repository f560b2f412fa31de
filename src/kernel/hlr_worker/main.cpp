// kestro-hlr: the helper process that computes exact hidden lines for the
// modeller. It reads jobs from its standard input ("J length fault", then
// the job's bytes: view, options and the bodies, each as its binary stream or,
// when an earlier job brought it, as the hash of that stream) and answers
// each on its standard output with progress lines ("P phase done")
// and the result ("R length" and its bytes) or a failure ("F reason"). It
// stays up until its input ends.
#include <unistd.h>

#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/helper_process.h"
#include "kernel/hidden_line_scene.h"

using kernel::HELPER_Write;

int main()
{
    std::string job;
    // The shapes of earlier jobs, which later jobs may name by their hash.
    kernel::HlrKeptShapes kept;
    int fault = 0;
    for (int got; (got = kernel::HELPER_ReadJob(job, fault)) != 0;) {
        if (got < 0)
            return 1;
        HiddenLineView view;
        HiddenLineOptions options;
        std::vector<TopoDS_Shape> shapes;
        std::string answer;
        try {
            if (!kernel::hlrReadJob(job, view, options, shapes, kept)) {
                HELPER_Write("F the job could not be read\n");
                continue;
            }
            if (fault == 3)
                throw Standard_ConstructionError();  // the kernel error a test asks for
            kernel::HlrIndexResult result;
            kernel::hlrExact(shapes, view, options, result, [](int phase, double done) {
                char progress[64];
                std::snprintf(progress, sizeof progress, "P %d %.3f\n", phase, done);
                HELPER_Write(progress);
            });
            answer = kernel::hlrWriteResult(result);
        } catch (const Standard_Failure& e) {
            // The kind of failure when it carries no text of its own.
            std::string reason = e.GetMessageString() != nullptr ? e.GetMessageString() : "";
            if (reason.empty())
                reason = e.DynamicType()->Name();
            for (char& c : reason)
                if (c == '\n')
                    c = ' ';
            HELPER_Write("F " + reason + "\n");
            continue;
        } catch (const std::exception& e) {
            HELPER_Write(std::string("F ") + e.what() + "\n");
            continue;
        }
        if (!HELPER_Write("R " + std::to_string(answer.size()) + "\n") || !HELPER_Write(answer))
            return 1;
    }
    return 0;
}
