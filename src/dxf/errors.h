// Results of the drawing layer: a code, the line of the file it concerns
// and a description. No exception leaves the layer; the parser throws its
// own inside and the entry points turn it into one of these.
#pragma once

#include <string>

namespace dxf {

enum class ErrorCode {
    Ok = 0,
    CannotOpen,
    NotRegularFile,
    DwgNotSupported,
    BinaryNotSupported,
    EmptyFile,
    BadGroupCode,
    BadValue,
    UnexpectedEnd,
    BadCount,
    BadStructure,
    UnsupportedVersion,
    CannotWrite,
    BadId,
    WrongKind,
};

// The description of a code, as the user reads it.
const char* getErrorDescription(ErrorCode code);

struct Result {
    ErrorCode code = ErrorCode::Ok;
    long line = 0;       // the file's line (from 1), 0 when none applies
    std::string detail;  // what was found, for the log

    bool ok() const { return code == ErrorCode::Ok; }
    explicit operator bool() const { return ok(); }
    // "description (line N: detail)".
    std::string description() const;

    static Result failure(ErrorCode code, long line = 0, std::string detail = std::string())
    {
        Result r;
        r.code = code;
        r.line = line;
        r.detail = std::move(detail);
        return r;
    }
};

} // namespace dxf
