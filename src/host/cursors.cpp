// The cursor files of the program's resources.
#include "host/cursors.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>

#include "base/msglog.h"

namespace host {

namespace {

// Turns the text of cursor files into 16-row bitmaps and gathers a folder of them into one list.
// readCursorFolder collects the matching names, sorts them, loads each file whole and passes its
// text to parseCursorFile, which checks it line by line. Failures travel back as strings: the
// parser puts the line number in front, and the folder reader logs the message and goes on with
// the next file.
constexpr int kSide = 16;
// A cursor file is a few hundred bytes; anything much larger is not one.
constexpr std::streamoff kMaxFileBytes = 16384;

// Succeeds only when exactly count integers are left on the line. A leftover word fails too, so
// "hotspot 3 4 5" and "cursor 12x" are both refused.
bool readNumbers(std::istringstream& in, int* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!(in >> values[i]))
            return false;
    std::string rest;
    return !(in >> rest);
}

} // namespace

bool CursorPicture::empty() const
{
    // Both arrays count: a "~" pixel sets only its image bit and an "o" pixel only its mask bit.
    // The hot spot plays no part.
    for (int i = 0; i < kSide; ++i)
        if (image[i] || mask[i])
            return false;
    return true;
}

bool CursorPicture::operator==(const CursorPicture& other) const
{
    return std::equal(image, image + kSide, other.image) && std::equal(mask, mask + kSide, other.mask) &&
           hotSpot == other.hotSpot;
}

bool parseCursorFile(const std::string& text, int& number, CursorPicture& out, std::string& error)
{
    // The picture is built here and copied to out only after the last check, so a failed parse
    // leaves out untouched. The number is stored as soon as its line is read, so it means
    // something only when the result is true.
    CursorPicture picture;
    bool haveNumber = false, haveHotSpot = false;
    int rows = 0, lineNumber = 0;
    std::istringstream lines(text);
    std::string line;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // getline removes only the line feed; a carriage return left in place would make a row 17
        // characters long.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string key;
        words >> key;
        if (key == "cursor") {
            int value = 0;
            if (haveNumber || !readNumbers(words, &value, 1) || value < 0 || value > 32767)
                return fail("\"cursor\" takes one number from 0 to 32767, once");
            number = value;
            haveNumber = true;
            continue;
        }
        if (key == "hotspot") {
            int xy[2];
            if (haveHotSpot || !readNumbers(words, xy, 2) || xy[0] < 0 || xy[0] >= kSide || xy[1] < 0 ||
                xy[1] >= kSide)
                return fail("\"hotspot\" takes two numbers from 0 to 15, once");
            picture.hotSpot = {xy[0], xy[1]};
            haveHotSpot = true;
            continue;
        }
        // Any line that starts with neither keyword is taken as a row, so a misspelled keyword is
        // reported as a bad row.
        if (rows == kSide)
            return fail("more than 16 rows");
        if (line.size() != size_t(kSide))
            return fail("a row has 16 characters");
        for (int x = 0; x < kSide; ++x) {
            // Column 0 is 0x8000 and column 15 is 0x0001. A row starting "Xo.~" and otherwise
            // transparent gives image 0x9000 and mask 0xC000.
            const uint16_t bit = uint16_t(0x8000u >> x);
            switch (line[size_t(x)]) {
            case 'X': picture.image[rows] |= bit; picture.mask[rows] |= bit; break;
            case 'o': picture.mask[rows] |= bit; break;
            case '~': picture.image[rows] |= bit; break;
            case '.': break;
            default: return fail(std::string("unknown picture character '") + line[size_t(x)] + "'");
            }
        }
        ++rows;
    }
    if (!haveNumber || !haveHotSpot || rows != kSide) {
        lineNumber = std::max(lineNumber, 1);
        return fail("a cursor needs \"cursor\", \"hotspot\" and 16 rows");
    }
    out = picture;
    return true;
}

std::vector<std::pair<int, CursorPicture>> readCursorFolder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cur") == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes the result the same on every run. Two files with
    // the same number both stay in the list.
    std::sort(names.begin(), names.end());
    std::vector<std::pair<int, CursorPicture>> cursors;
    for (const std::string& name : names) {
        const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
        std::ifstream in(path, std::ios::binary);
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        std::string text;
        // A file that did not open, is empty or is over the limit leaves text empty, which keeps
        // the error at "cannot be read".
        if (in && size > 0 && size <= kMaxFileBytes) {
            text.resize(size_t(size));
            in.read(text.data(), size);
        }
        int number = 0;
        CursorPicture picture;
        std::string error = "cannot be read";
        // The stream is tested again because a short read sets its fail state after text has
        // already been sized.
        if (!text.empty() && in && parseCursorFile(text, number, picture, error))
            cursors.emplace_back(number, picture);
        else
            MSGLOG_AddErrorMsg(("host: the cursor file " + path + " is left out, " + error).c_str(), __FILE__,
                               __LINE__);
    }
    return cursors;
}

} // namespace host
