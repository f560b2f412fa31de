// Reads arbitrary bytes as what the render service hands back: its reply
// file, and each kind of result record (the shader catalogue, a material, a
// background and a foreground shader), each behind the binary stream's
// header as the service writes them. Input: a byte that picks the file,
// then the file. What is read is written back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/app_folders.h"
#include "document/document_stream.h"
#include "fuzz_render.h"
#include "fuzz_support.h"
#include "render/render_material.h"
#include "render/render_service.h"
#include "render/role_shaders.h"
#include "render/shader_catalogue.h"

namespace {

// The input's file, in a folder of the run's own.
std::string inputPath()
{
    static const std::string path = [] {
        fuzz_support::ownSettingsHome();
        return FILE_BuildTempFile("fuzz-render-reply");
    }();
    return path;
}

template <class Read>
void readResult(const std::string& path, Read read)
{
    FileStream file = RENAPP_OpenResult(path);
    if (file == nullptr) return;
    read(file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        DOC_InstallDocumentStreams();
        fuzz_render::startShaders(true);
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::string path = inputPath();
    if (path.empty()) return 0;
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) return 0;
        if (size > 1) std::fwrite(data + 1, 1, size - 1, out);
        std::fclose(out);
    }
    fuzz_render::inBothModes([&] {
        switch (data[0] % 5) {
        case 0: {
            qozRenderApp::Reply reply;
            if (qozRenderApp::ReadReply(path.c_str(), reply))
                FILEIO_write_nstring(fuzz_support::sink(), 2, reply.result.c_str());
            break;
        }
        case 1:
            readResult(path, [](FileStream file) {
                qozShaderMgr catalogue;
                if (catalogue.Read(file, 2)) catalogue.Write(fuzz_support::sink(), 2);
            });
            break;
        case 2:
            readResult(path, [](FileStream file) {
                qozRenderMaterial material(nullptr);
                if (material.Read(file, 2)) material.Write(fuzz_support::sink(), 2, 10);
            });
            break;
        case 3:
            readResult(path, [](FileStream file) {
                qozShaderBGround background;
                if (background.Read(file, 2)) background.Write(fuzz_support::sink(), 2);
            });
            break;
        default:
            readResult(path, [](FileStream file) {
                qozShaderFGround foreground;
                if (foreground.Read(file, 2)) foreground.Write(fuzz_support::sink(), 2);
            });
            break;
        }
    });
    return 0;
}
