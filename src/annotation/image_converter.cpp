// kestro_image_converter: converts one image file into another for the
// pictures. Its one argument (after an optional "--") is the hand-over file:
// the source path, the destination path, the wait file's path and the
// format name, one a line. It writes the destination in that format, then
// creates the wait file; the exit status is 0 when the destination was
// written.
#include <FreeImage.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

FREE_IMAGE_FORMAT formatOf(const std::string& name)
{
    FREE_IMAGE_FORMAT f = FreeImage_GetFIFFromFormat(name.c_str());
    if (f == FIF_UNKNOWN) f = FreeImage_GetFIFFromFilename(("x." + name).c_str());
    return f;
}

bool convert(const std::string& src, const std::string& dst, const std::string& format)
{
    FREE_IMAGE_FORMAT in = FreeImage_GetFileType(src.c_str(), 0);
    if (in == FIF_UNKNOWN) in = FreeImage_GetFIFFromFilename(src.c_str());
    const FREE_IMAGE_FORMAT out = formatOf(format);
    if (in == FIF_UNKNOWN || out == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(in)) return false;
    FIBITMAP* b = FreeImage_Load(in, src.c_str(), 0);
    if (b == nullptr) return false;
    FIBITMAP* use = b;
    if (!FreeImage_FIFSupportsExportBPP(out, FreeImage_GetBPP(b))) use = FreeImage_ConvertTo24Bits(b);
    const bool saved = use != nullptr && FreeImage_Save(out, use, dst.c_str(), 0) != 0;
    if (use != nullptr && use != b) FreeImage_Unload(use);
    FreeImage_Unload(b);
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestro_image_converter HAND-OVER-FILE\n");
        return 2;
    }
    std::ifstream in(argv[argc - 1]);
    std::string src, dst, wait, format;
    std::getline(in, src);
    std::getline(in, dst);
    std::getline(in, wait);
    std::getline(in, format);
    if (src.empty() || dst.empty() || wait.empty()) return 2;
    const bool done = convert(src, dst, format);
    // The wait file is new, never one that was there before.
    const int fd = ::open(wait.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return done ? 0 : 1;
}
