// The descriptions of the drawing layer's error codes.
#include "dxf/errors.h"

namespace dxf {

namespace {

// Pairs each error code with a fixed sentence and turns a Result into one line of text.
// Result::description() takes its opening from getErrorDescription(), which searches the table by
// code, and then adds whatever line number and detail the Result carries.
struct Description {
    ErrorCode code;
    const char* text;
};

constexpr Description descriptions[] = {
    {ErrorCode::Ok, "No error"},
    {ErrorCode::CannotOpen, "The file cannot be opened"},
    {ErrorCode::NotRegularFile, "Only regular files can be read as drawings"},
    {ErrorCode::DwgNotSupported, "DWG files are not supported: save the drawing as DXF"},
    {ErrorCode::BinaryNotSupported, "Binary DXF files are not supported: save the drawing as text DXF"},
    {ErrorCode::EmptyFile, "The file is empty"},
    {ErrorCode::BadGroupCode, "The file holds a group code that is out of range or not a number"},
    {ErrorCode::BadValue, "The file holds a value that does not fit its group code"},
    {ErrorCode::UnexpectedEnd, "The file ends inside a section or record"},
    {ErrorCode::BadCount, "A count in the file disagrees with what follows it"},
    {ErrorCode::BadStructure, "The file's sections or records are out of order"},
    {ErrorCode::UnsupportedVersion, "This drawing version cannot be written"},
    {ErrorCode::CannotWrite, "The file cannot be written"},
    {ErrorCode::BadId, "The object does not exist in the drawing"},
    {ErrorCode::WrongKind, "The object is not of the kind asked for"},
};

} // namespace

const char* getErrorDescription(ErrorCode code)
{
    for (const Description& d : descriptions)
        if (d.code == code)
            return d.text;
    // Reached when no row holds the code, so an ErrorCode added without a row still gives a valid
    // string.
    return "Unknown error";
}

std::string Result::description() const
{
    std::string text = getErrorDescription(code);
    if (line > 0 || !detail.empty()) {
        text += " (";
        if (line > 0)
            text += "line " + std::to_string(line);
        if (line > 0 && !detail.empty())
            text += ": ";
        text += detail;
        text += ")";
    }
    return text;
}

} // namespace dxf
