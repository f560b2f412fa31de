// A stand-in for the render service: started on a job's folder, it reads the
// job file and the document snapshot, writes a result and then its reply
// (under another name, renamed over the reply file once whole). It renders
// nothing: a window render's picture is one flat colour.
//
// What it does is set by the environment, so that each test picks its case:
//   KESTRO_FAKE_SERVICE   "ok" (the default), "fail" (status 1 and a result
//                         name), "silent" (no reply, it waits to be stopped),
//                         "outside" (names KESTRO_FAKE_OUTSIDE as its
//                         result), "garbage" (a reply without a header),
//                         "badresult" (a result without a header), "exit"
//                         (ends without a reply)
//   KESTRO_FAKE_COPY      a folder that receives copies of the job file and
//                         the snapshot it read
//   KESTRO_FAKE_REGISTRY, KESTRO_FAKE_FIXFILE  the shader registry and
//                         fix-up file of the catalogue it sends
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "document/document_stream.h"
#include "render/render_material.h"
#include "render/role_shaders.h"
#include "render/shader.h"
#include "render/shader_catalogue.h"
#include "render/shader_ranges.h"
#include "render/shader_storage.h"
#include "render_engine/render_engine.h"

namespace fs = std::filesystem;

namespace {

std::string env(const char* name, const char* otherwise = "")
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : otherwise;
}

struct JobHeader {
    int type = -1;
    int mode = 0;
    std::string image;
    int width = 0;
    int height = 0;
};

std::string readText(FileStream file)
{
    const short length = FILEIO_read_short(file, 2);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    if (std::fread(text.data(), 1, text.size(), file) != text.size()) return {};
    std::fgetc(file);
    return text;
}

// Reads the fields every job has; the stream stands at the job's own data.
bool readHeader(FileStream file, JobHeader& job)
{
    job.type = FILEIO_read_int(file, 2);
    job.mode = FILEIO_read_int(file, 2);
    FILEIO_read_int(file, 2);
    FILEIO_read_short(file, 2);
    job.image = readText(file);
    job.width = FILEIO_read_int(file, 2);
    job.height = FILEIO_read_int(file, 2);
    readText(file);
    readText(file);
    FILEIO_read_short(file, 2);
    for (int i = 0; i < 3; ++i) FILEIO_read_double(file, 2);
    FILEIO_read_short(file, 2);
    for (int i = 0; i < 3; ++i) FILEIO_read_double(file, 2);
    FILEIO_read_short(file, 2);
    FILEIO_read_double(file, 2);
    for (int i = 0; i < 9; ++i) FILEIO_read_float(file, 2);
    FILEIO_read_char(file, 2);
    FILEIO_read_char(file, 2);
    return std::ferror(file) == 0 && !std::feof(file);
}

void put16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, unsigned v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A 24-bit BMP of one colour.
bool writePicture(const std::string& path, int width, int height)
{
    width = width > 0 && width <= 256 ? width : 16;
    height = height > 0 && height <= 256 ? height : 16;
    const unsigned row = static_cast<unsigned>((width * 3 + 3) / 4 * 4);
    std::string out = "BM";
    put32(out, 54 + row * static_cast<unsigned>(height));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<unsigned>(width));
    put32(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, row * static_cast<unsigned>(height));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < height; ++y) {
        std::string line;
        for (int x = 0; x < width; ++x) line += std::string{'\x40', '\x80', '\xC0'};
        line.resize(row, '\0');
        out += line;
    }
    std::ofstream file(path, std::ios::binary);
    file << out;
    return static_cast<bool>(file);
}

// Writes a record through `body` into a result file with the header.
template <class Body>
bool writeResult(const std::string& path, Body&& body)
{
    FileStream file = FILEIO_open_file(2, 21, path.c_str(), nullptr, true);
    if (file == nullptr) return false;
    body(file);
    return std::fclose(file) == 0;
}

void writeReply(const std::string& folder, int status, const std::string& result, bool garbage)
{
    const std::string part = folder + "quorvanefile.tmp.part";
    if (garbage) {
        std::ofstream(part, std::ios::binary) << "not a reply at all";
    } else {
        FileStream file = FILEIO_open_file(2, 21, part.c_str(), nullptr, true);
        if (file == nullptr) return;
        FILEIO_write_int(file, 2, status);
        FILEIO_write_nstring(file, 2, result.c_str());
        std::fclose(file);
    }
    std::rename(part.c_str(), (folder + "quorvanefile.tmp").c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") != 0) folder = argv[i];
    if (folder.empty()) return 2;
    if (folder.back() != '/') folder += '/';
    DOC_InstallDocumentStreams();
    // Records of shaders it does not know are read without a note: nobody
    // would answer one.
    SHADER_StorageHooks().note = [](const char*, const char*) {};
    engine::setRegistryPath(env("KESTRO_FAKE_REGISTRY"));
    SHADER_SetFixFilePath(env("KESTRO_FAKE_FIXFILE"));

    const std::string how = env("KESTRO_FAKE_SERVICE", "ok");
    const std::string jobPath = folder + "kestrofile.tmp";
    const std::string snapshot = folder + "renderit.ke";
    const std::string copies = env("KESTRO_FAKE_COPY");
    if (!copies.empty()) {
        std::error_code error;
        fs::copy_file(jobPath, copies + "/job", fs::copy_options::overwrite_existing, error);
        if (fs::exists(snapshot)) fs::copy_file(snapshot, copies + "/snapshot", fs::copy_options::overwrite_existing, error);
    }
    if (how == "silent") {
        for (;;) ::pause();
    }
    if (how == "exit") return 0;

    double version = 0;
    FileStream job = FILEIO_open_file(2, 20, jobPath.c_str(), &version, true);
    if (job == nullptr) return 3;
    JobHeader header;
    if (!readHeader(job, header)) return 4;

    std::string result;
    bool written = true;
    switch (header.type) {
    case 0:
    case 3:
    case 4:
        result = header.image;
        written = writePicture(result, header.width, header.height);
        break;
    case 1:
        result = header.image;
        written = writePicture(result, header.width, header.height);
        break;
    case 5: {
        ShaderMgr.LoadShaders();
        result = folder + "catalogue.bin";
        written = writeResult(result, [](FileStream file) { ShaderMgr.Write(file, 2); });
        break;
    }
    case 7: {
        qozRenderMaterial material(nullptr);
        material.Read(job, 2);
        result = folder + "material.bin";
        written = writeResult(result, [&](FileStream file) { material.Write(file, 2, 10); });
        break;
    }
    case 10: {
        qozShaderBGround background;
        background.Read(job, 2);
        result = folder + "background.bin";
        written = writeResult(result, [&](FileStream file) { background.Write(file, 2); });
        break;
    }
    case 11: {
        qozShaderFGround foreground;
        foreground.Read(job, 2);
        result = folder + "foreground.bin";
        written = writeResult(result, [&](FileStream file) { foreground.Write(file, 2); });
        break;
    }
    default:
        break;
    }
    std::fclose(job);
    if (how == "outside") result = env("KESTRO_FAKE_OUTSIDE");
    if (how == "badresult" && !result.empty()) std::ofstream(result, std::ios::binary) << "no header here";
    writeReply(folder, how == "fail" || !written ? 1 : 0, result, how == "garbage");
    return 0;
}
