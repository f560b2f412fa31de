// Shader storage: the shader record of the document streams and the ini
// section, in both modes, with texture file names kept bare.
#include "render/shader_storage.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <strings.h>

#include "base/edition.h"
#include "base/folder_listing.h"
#include "base/ini_file.h"
#include "base/international_strings.h"
#include "render/shader.h"
#include "render/texture_check.h"
#include "render_engine/render_engine.h"
#include "ui/message_box.h"

namespace {

// Saves shaders and loads them again, either as a record in a document stream or as a section of
// an ini file. A record is the marker 1, the class id, the prototype name, then entries of type,
// name and value, closed by a type of 0; the reading functions must take exactly what the writing
// ones put, in the same order. _Read makes the shader before _ReadArgs fills it, and nested
// shaders go through the same functions again. The emulated mode writes records from the parameter
// list, the library mode through the typed getters. File names are stored bare and looked up in
// the textures folder on loading.
constexpr unsigned kUnknownShaderText = 755, kOpenTitle = 813;
constexpr short kTexturesFolder = 12;

bool emulated() { return rtiMgr.IsPhotorenderEmulated() != 0; }

// Cuts to length - 1 characters and ends with a zero; a null text gives an empty string. The copy
// is a memmove, so the text may lie inside the buffer.
void copyCut(char* buffer, size_t length, const char* text)
{
    if (buffer == nullptr || length == 0) return;
    const char* from = text != nullptr ? text : "";
    const size_t n = strnlen(from, length - 1);
    std::memmove(buffer, from, n);
    buffer[n] = '\0';
}

// Path handling depends on the argument's name alone, compared without regard to case; other
// string arguments are stored as they are.
bool isFileName(const char* argument) { return argument != nullptr && strcasecmp(argument, "file name") == 0; }

// Builds "class.prototype.argument" for the log messages, with an empty part for a null class name
// or argument.
std::string names(const qozShader& s, const char* argument)
{
    char prototype[64] = {};
    const unsigned int classId = s.GetClassId(prototype, sizeof prototype);
    const char* cls = qozShader::GetClassIdName(classId, nullptr, 0);
    return std::string(cls != nullptr ? cls : "") + "." + prototype + "." + (argument != nullptr ? argument : "");
}

// The end of the file is reported once a read has tried to go past it, so this is asked after a
// read and not before one.
bool damaged(FileStream stream) { return std::feof(stream) || std::ferror(stream); }

// Bounds the recursion between _Read and _ReadArgs, whose depth is otherwise set by the contents
// of the stream.
constexpr int kMaxNesting = 16;
// The count is shared by all reads in the program and is not guarded, so records must not be read
// on several threads at once.
int readDepth = 0;

// A length-prefixed string; false when the stream cannot hold its length.
bool readNStr(char* buffer, short size, FileStream stream, char kind)
{
    // Emptied first, so the caller holds a terminated string even when the read fails.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    const short n = FILEIO_read_short(stream, kind);
    if (damaged(stream) || n < 0) return false;
    // A length of 0 has no text after it, just as _WriteNStr leaves it.
    if (n < 1) return true;
    const long left = FILEIO_BytesLeft(stream);
    // The text is followed by its terminator, so a length of 10 needs 11 more bytes. Testing this
    // before the read refuses a length the stream cannot hold. A negative count of bytes left is
    // taken as unknown and skips the test, as do the text kinds.
    if (!fileio_IsTextKind(kind) && left >= 0 && n + 1 > left) return false;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    FILEIO_read_string(stream, kind, text.data(), n + 1);
    // In a text kind, meeting the end of the stream together with the string is not counted as
    // damage.
    if (damaged(stream) && !fileio_IsTextKind(kind)) return false;
    // The whole string has been taken from the stream by now, whatever the size of the buffer. A
    // name of 100 characters read into 64 is cut to 63, and the next read still starts at the
    // right place.
    copyCut(buffer, static_cast<size_t>(size), text.c_str());
    return true;
}

// Type first, then name: the order in which _ReadArgs takes them. The type must not be 0, which
// would end the list.
void writeEntryStart(FileStream stream, char kind, unsigned int type, const char* name)
{
    FILEIO_write_long(stream, kind, static_cast<long>(type));
    qozShader::_WriteNStr(name, stream, kind);
}

void writePoint(FileStream stream, char kind, const Pt3D& p) { p.Write(stream, kind); }

// The warning for an argument of a type the settings file does not hold.
void warnUnknownArg(const char* name, unsigned int type)
{
    char text[128];
    // The warning drops one argument only; the callers go on with the next.
    std::snprintf(text, sizeof text, "%s UNKNOWN %lu", name, static_cast<unsigned long>(type));
    SHADER_LogWarning(text);
}

// Of the pointer arguments only the shaders are stored; any other is warned
// of and passed over.
bool notShaderPointer(const char* name, unsigned int type)
{
    // A pointer counts as a shader by its name, which must contain "shader" in lower case.
    // Arguments of other types return false at once, so a plain shader argument passes whatever it
    // is called.
    if (type != engine::kPointer || std::strstr(name, "shader") != nullptr) return false;
    warnUnknownArg(name, type);
    return true;
}

}  // namespace

// Returns a reference to one shared set, so a hook set here applies to later reads. _Read calls
// the note hook, when it is set, in place of the message box.
ShaderStorageHooks& SHADER_StorageHooks()
{
    static ShaderStorageHooks hooks;
    return hooks;
}

// --- Length-prefixed strings and file names ---------------------------------

void qozShader::_WriteNStr(const char* text, FileStream stream, char kind)
{
    // A null text writes nothing, not even a length, which would put the reader out of step.
    // Callers that write a record therefore pass a real string, if need be an empty one.
    if (text == nullptr) return;
    // The length is stored as a short, so 32767 is the most it can say; a text of 40000 characters
    // is stored as its first 32767.
    const size_t n = std::strlen(text) > 32767 ? 32767 : std::strlen(text);
    FILEIO_write_short(stream, kind, static_cast<short>(n));
    // The temporary string holds just the n characters and a terminator, and the terminator is
    // written too, hence the + 1. The reader counts on it.
    if (n > 0) FILEIO_write_string(stream, kind, std::string(text, n).c_str(), static_cast<long>(n) + 1);
}

void qozShader::_ReadNStr(char* buffer, short size, FileStream stream, char kind)
{
    // The result is dropped: a caller of this form sees a failed read as an empty buffer.
    readNStr(buffer, size, stream, kind);
}

void qozShader::_UnFixStringArg(const char* argument, char* value)
{
    if (!isFileName(argument) || value == nullptr) return;
    // Shortens the text in place: "/maps/wood/oak.png" becomes "oak.png". Source and target
    // overlap, so this has to be a memmove, and the + 1 brings the terminator along. A text
    // without a slash stays as it is.
    if (const char* slash = std::strrchr(value, '/')) std::memmove(value, slash + 1, std::strlen(slash + 1) + 1);
}

void qozShader::_FixStringArg(const char* argument, char* value, unsigned int size)
{
    if (!isFileName(argument) || value == nullptr || size == 0) return;
    // A name read from a document or a material file is looked up in the
    // textures folder only: a path it carries is cut to its last component.
    char name[64];
    copyCut(name, sizeof name, TEXTURE_BareName(value).c_str());
    // The bare name is stored before the search, so it is what remains when no full path can be
    // made below.
    copyCut(value, size, name);
    const char* start = name;
    while (*start != '\0' && std::isspace(static_cast<unsigned char>(*start))) ++start;
    // A name that is empty or all blanks is not looked up.
    if (*start == '\0') return;
    qozFolder textures(kTexturesFolder, "", "", 1, 31);
    std::string path;
    // GetFullName is tried first and BuildFullName only when it fails. When both fail, the bare
    // name stays as the value and no error is raised.
    if (!textures.GetFullName(start, path) && !textures.BuildFullName(start, path)) return;
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.pop_back();
    copyCut(value, size, path.c_str());
}

// --- The shader record -----------------------------------------------------------

short qozShader::_Write(FileStream stream, char kind) const
{
    char prototype[64] = {};
    const unsigned int classId = GetClassId(prototype, sizeof prototype);
    // _Read takes a record as present only when it starts with this 1.
    FILEIO_write_short(stream, kind, 1);
    FILEIO_write_long(stream, kind, static_cast<long>(classId));
    // An empty shader ends after its class id of 0, without a name, arguments or a closing 0.
    // _Read stops at the same point, so what follows the record stays in step.
    if (classId == 0) return SHADER_RecordEmpty;
    _WriteNStr(prototype, stream, kind);
    _WriteArgs(stream, kind);
    return SHADER_RecordFull;
}

short qozShader::_WriteArgs(FileStream stream, char kind) const
{
    if (emulated()) {
        for (const qozShaderParameter& p : m_params) {
            const void* v = p.GetValue();
            // A parameter without a value leaves no entry at all; on reading, the argument keeps
            // the default of its prototype.
            if (v == nullptr) continue;
            const unsigned int type = p.GetType();
            switch (type) {
            case engine::kInt32:
            case engine::kUInt32:
            case engine::kEnum:
            case engine::kBitField:
                writeEntryStart(stream, kind, type, p.GetArgName());
                // The four types share one signed 32-bit store. An unsigned 4294967295 goes out as
                // -1, and the casts in _ReadArgs turn it back.
                FILEIO_write_long(stream, kind, *static_cast<const int32_t*>(v));
                break;
            case engine::kSFloat:
                writeEntryStart(stream, kind, type, p.GetArgName());
                FILEIO_write_float(stream, kind, *static_cast<const float*>(v));
                break;
            case engine::kDFloat:
                writeEntryStart(stream, kind, type, p.GetArgName());
                FILEIO_write_double(stream, kind, *static_cast<const double*>(v));
                break;
            case engine::kBoolean:
                writeEntryStart(stream, kind, type, p.GetArgName());
                // Held as a short, stored as one character that is 0 or 1; the reader takes a
                // single character as well.
                FILEIO_write_char(stream, kind, *static_cast<const short*>(v) != 0 ? 1 : 0);
                break;
            case engine::kColor:
                writeEntryStart(stream, kind, type, p.GetArgName());
                RGB8_Write(*static_cast<const RGB8*>(v), stream, kind);
                break;
            case engine::kVector:
            case engine::kPoint:
                writeEntryStart(stream, kind, type, p.GetArgName());
                writePoint(stream, kind, *static_cast<const Pt3D*>(v));
                break;
            case engine::kBounds:
                // Bounds travel too: the record holds them in both modes.
                writeEntryStart(stream, kind, type, p.GetArgName());
                writePoint(stream, kind, static_cast<const Pt3D*>(v)[0]);
                writePoint(stream, kind, static_cast<const Pt3D*>(v)[1]);
                break;
            case engine::kString: {
                // Works on a copy, because _UnFixStringArg edits in place and the text belongs to
                // the parameter.
                char text[512];
                copyCut(text, sizeof text, static_cast<const char*>(v));
                _UnFixStringArg(p.GetArgName(), text);
                writeEntryStart(stream, kind, type, p.GetArgName());
                _WriteNStr(text, stream, kind);
                break;
            }
            case engine::kShader: {
                // A wrapper is filled from the catalogue entry, so the nested shader is written as
                // a complete record by the same _Write, down through all its levels.
                qozShader nested;
                nested = *static_cast<const qozShaderInfo*>(v);
                writeEntryStart(stream, kind, type, p.GetArgName());
                nested._Write(stream, kind);
                break;
            }
            // A type without a case writes nothing, not even its type and name, so the entries
            // around it can still be read.
            default: break;
            }
        }
        // The type 0 ends the list. In a nested record it ends just the inner list, and the outer
        // one goes on after it.
        FILEIO_write_long(stream, kind, 0);
        return 1;
    }
    // FirstArg and NextArg are not const, so the walk needs the cast; the loop itself sets no
    // argument.
    qozShader& self = const_cast<qozShader&>(*this);
    char name[64];
    for (short more = self.FirstArg(name, sizeof name); more; more = self.NextArg(name, sizeof name)) {
        unsigned int type = 0;
        GetArgType(name, type);
        switch (type) {
        case engine::kInt32:
        case engine::kUInt32:
        case engine::kEnum:
        case engine::kBitField: {
            unsigned int v = 0;
            int i = 0;
            bool read = false;
            // Each type has its own getter. All four results are brought into v, so a single write
            // below serves them.
            if (type == engine::kInt32) read = GetArg(name, i), v = static_cast<unsigned int>(i);
            if (type == engine::kUInt32) read = GetArg(name, v);
            if (type == engine::kEnum) read = GetEnum(name, v);
            if (type == engine::kBitField) read = GetBitField(name, v);
            // The value is fetched before the entry is started. Were the type and name written
            // first, a failed getter would leave an entry without its value and put the reader out
            // of step. The other cases keep to the same order.
            if (!read) break;
            writeEntryStart(stream, kind, type, name);
            FILEIO_write_long(stream, kind, static_cast<long>(static_cast<int32_t>(v)));
            break;
        }
        case engine::kSFloat: {
            float v = 0;
            if (!GetArg(name, v)) break;
            writeEntryStart(stream, kind, type, name);
            FILEIO_write_float(stream, kind, v);
            break;
        }
        case engine::kDFloat: {
            double v = 0;
            if (!GetArg(name, v)) break;
            writeEntryStart(stream, kind, type, name);
            FILEIO_write_double(stream, kind, v);
            break;
        }
        case engine::kBoolean: {
            short v = 0;
            if (!GetBool(name, v)) break;
            writeEntryStart(stream, kind, type, name);
            FILEIO_write_char(stream, kind, v != 0 ? 1 : 0);
            break;
        }
        case engine::kColor: {
            RGB8 v;
            if (!GetArg(name, v)) break;
            writeEntryStart(stream, kind, type, name);
            RGB8_Write(v, stream, kind);
            break;
        }
        case engine::kVector:
        case engine::kPoint: {
            Pt3D v;
            if (!(type == engine::kVector ? GetVector(name, v) : GetPt3D(name, v))) break;
            writeEntryStart(stream, kind, type, name);
            writePoint(stream, kind, v);
            break;
        }
        case engine::kString: {
            char text[512];
            // The text is cut to the 511 characters of this buffer, the same size that _ReadArgs
            // uses.
            if (!GetArg(name, text, sizeof text)) break;
            _UnFixStringArg(name, text);
            writeEntryStart(stream, kind, type, name);
            _WriteNStr(text, stream, kind);
            break;
        }
        case engine::kBounds: {
            Pt3D low, high;
            if (!GetArg(name, low, high)) break;
            writeEntryStart(stream, kind, type, name);
            writePoint(stream, kind, low);
            writePoint(stream, kind, high);
            break;
        }
        case engine::kShader: {
            qozShader nested;
            // An argument that has no shader set is left out, so after reading it stays as the
            // prototype made it.
            if (!GetArg(name, nested) || nested.GetShPtr() == nullptr) break;
            writeEntryStart(stream, kind, type, name);
            nested._Write(stream, kind);
            nested.SetShPtr(nullptr, 0);  // the parent's shader stays with the parent
            break;
        }
        default: {
            // Nothing of this argument has been written yet, so the record stays in step and the
            // loop goes on after the message.
            const std::string text = "Could Not Write Arg: " + names(*this, name);
            SHADER_LogError(text.c_str());
            break;
        }
        }
    }
    FILEIO_write_long(stream, kind, 0);
    return 1;
}

short qozShader::_Read(FileStream stream, char kind)
{
    if (stream == nullptr) return SHADER_RecordDamaged;
    // A marker other than 1 counts as an empty record, not as a damaged one, and nothing more is
    // taken from the stream.
    if (FILEIO_read_short(stream, kind) != 1) return SHADER_RecordEmpty;
    const long classId = FILEIO_read_long(stream, kind);
    // The record of an empty shader has no further parts, so reading a name here would eat into
    // what follows.
    if (classId == 0) return SHADER_RecordEmpty;
    char prototype[64];
    if (!readNStr(prototype, sizeof prototype, stream, kind)) {
        SHADER_LogError("damaged shader record: its prototype name");
        return SHADER_RecordDamaged;
    }
    // A prototype that cannot be made is reported to the user, but its arguments are still read,
    // so that the stream ends up behind the record. If they read through, the result is
    // SHADER_RecordFull all the same.
    if (!Create(static_cast<unsigned int>(classId), prototype)) {
        const std::string text = ISTR_Text(kUnknownShaderText), title = ISTR_Text(kOpenTitle);
        if (SHADER_StorageHooks().note != nullptr)
            SHADER_StorageHooks().note(text.c_str(), title.c_str());
        else
            SYS_AlertDialog(1, text.c_str(), title.c_str());
    }
    return _ReadArgs(stream, kind) ? SHADER_RecordFull : SHADER_RecordDamaged;
}

short qozShader::_ReadArgs(FileStream stream, char kind)
{
    const bool emulatedMode = emulated();
    for (;;) {
        const unsigned int type = static_cast<unsigned int>(FILEIO_read_long(stream, kind));
        // The closing 0 may be the stream's last value.
        if (type == 0 && !std::ferror(stream)) return 1;
        if (damaged(stream)) {
            SHADER_LogError("damaged shader record: it ends inside its arguments");
            return 0;
        }
        char name[64];
        // readNStr cuts a longer name to 63 characters, and the cut name is then the one looked
        // for.
        if (!readNStr(name, sizeof name, stream, kind)) {
            SHADER_LogError("damaged shader record: an argument name");
            return 0;
        }
        // The value goes to the parameter of that name in the emulated mode,
        // which takes the entry's type.
        qozShaderParameter* param = emulatedMode ? findParam(name) : nullptr;
        // An entry whose name matches no parameter is dropped here, after its value has been read,
        // so the stream stays in step. The null limits leave the parameter without a range.
        auto keep = [&](unsigned int t, const void* v) {
            if (param != nullptr) param->SetValue(v, t, nullptr, nullptr);
        };
        switch (type) {
        case engine::kInt32:
        case engine::kUInt32:
        case engine::kEnum:
        case engine::kBitField: {
            // The value is read before the mode is looked at, since both modes must take the same
            // bytes from the stream.
            const int32_t v = static_cast<int32_t>(FILEIO_read_long(stream, kind));
            if (emulatedMode) keep(type, &v);
            else if (type == engine::kInt32) SetArg(name, static_cast<int>(v));
            else if (type == engine::kUInt32) SetArg(name, static_cast<unsigned int>(v));
            else if (type == engine::kEnum) SetEnum(name, static_cast<unsigned int>(v));
            else SetBitField(name, static_cast<unsigned int>(v));
            break;
        }
        case engine::kSFloat: {
            const float v = FILEIO_read_float(stream, kind);
            if (emulatedMode) keep(type, &v);
            else SetArg(name, v);
            break;
        }
        case engine::kDFloat: {
            const double v = FILEIO_read_double(stream, kind);
            if (emulatedMode) keep(type, &v);
            else SetArg(name, v);
            break;
        }
        case engine::kBoolean: {
            // A non-zero character becomes 1, so the value is exactly 0 or 1.
            const short v = FILEIO_read_char(stream, kind) != 0 ? 1 : 0;
            if (emulatedMode) keep(type, &v);
            else SetBool(name, v);
            break;
        }
        case engine::kColor: {
            RGB8 v;
            RGB8_Read(v, stream, kind);
            if (emulatedMode) keep(type, &v);
            else SetArg(name, v);
            break;
        }
        case engine::kVector:
        case engine::kPoint: {
            Pt3D v;
            v.Read(stream, kind);
            if (emulatedMode) keep(type, &v);
            else if (type == engine::kVector) SetVector(name, v);
            else SetPt3D(name, v);
            break;
        }
        case engine::kString: {
            char text[512];
            if (!readNStr(text, sizeof text, stream, kind)) {
                SHADER_LogError("damaged shader record: a text argument");
                return 0;
            }
            // Both calls leave every argument but "file name" as it was read. For that one the
            // path is cut first and the file then looked up in the textures folder, which makes
            // the value fit the machine that reads it.
            _UnFixStringArg(name, text);
            _FixStringArg(name, text, sizeof text);
            if (emulatedMode) keep(type, text);
            else SetArg(name, static_cast<const char*>(text));
            break;
        }
        case engine::kBounds: {
            Pt3D low, high;
            low.Read(stream, kind);
            high.Read(stream, kind);
            SetArg(name, low, high);
            break;
        }
        case engine::kShader: {
            // Nested records nest no deeper than any prototype does; a
            // deeper one is a damaged or hostile record.
            if (readDepth >= kMaxNesting) {
                SHADER_LogError("damaged shader record: shaders nested too deep");
                return 0;
            }
            qozShader nested;
            // The outermost record is read at depth 0, so sixteen levels below it are accepted and
            // a seventeenth is refused. The count goes down again before the result is looked at,
            // so a damaged record leaves it right for the next one.
            ++readDepth;
            const short got = nested._Read(stream, kind);
            --readDepth;
            // Damage inside a nested record ends the outer one too, as the place where the next
            // entry starts is no longer known. An empty nested record is no damage and leaves the
            // argument alone.
            if (got == SHADER_RecordDamaged) return 0;
            // Once the parent has taken the nested shader, the wrapper must not destroy it when it
            // goes out of scope. If SetArg refuses it, the wrapper keeps its duty to clean up.
            if (got == SHADER_RecordFull && SetArg(name, nested)) nested.SetDestroyShOnDestruct(0);
            break;
        }
        default: {
            // Such a value has no known length: the rest of the record
            // cannot be read in step.
            const std::string text = "Could Not Read Arg: " + names(*this, name);
            SHADER_LogError(text.c_str());
            SHADER_LogError("damaged shader record: an argument of an unknown type");
            return 0;
        }
        }
        // Tested after the value has been handed on, so the last argument may hold data from a
        // broken read. After a return of 0 the shader may be partly filled.
        if (damaged(stream)) {
            SHADER_LogError("damaged shader record: it ends inside its arguments");
            return 0;
        }
    }
}

// --- The ini section ---------------------------------------------------------------

char* qozShader::_GetShaderArgSection(IniFile& ini, const char* argument, const char* section, char* buffer,
                                      unsigned int size)
{
    // Used when the caller brings no buffer; the next such call overwrites it. The recursive
    // callers here pass a buffer of their own, since nested calls would otherwise replace the name
    // in use.
    static char shared[128];
    if (buffer == nullptr || size == 0) {
        buffer = shared;
        size = sizeof shared;
    }
    char named[256] = {};
    // An entry named after the argument can point to any section. Without one the name is joined:
    // section "Mat" and argument "base shader" give "Mat.base shader".
    if (section != nullptr && argument != nullptr) ini.GetStr(section, argument, "", named, sizeof named);
    if (named[0] != '\0') {
        copyCut(buffer, size, named);
    } else {
        const std::string joined = std::string(section != nullptr ? section : "") + "." + (argument ? argument : "");
        copyCut(buffer, size, joined.c_str());
    }
    return buffer;
}

short qozShader::_StoreShaderArgsIni(IniFile& ini, const char* section) const
{
    if (section == nullptr) return 0;
    const bool emulatedMode = emulated();
    if (!emulatedMode && m_handle == nullptr) return 0;
    // Clears what an earlier prototype left, so that its arguments are not mixed with the new
    // ones. This happens before the class is tested, so a call that returns 0 below has purged the
    // section already.
    ini.PurgeSection(section);
    char prototype[64] = {};
    const unsigned int classId = GetClassId(prototype, sizeof prototype);
    const char* className = GetClassIdName(classId, nullptr, 0);
    // Without a library class or a class name the section could not say which shader to make, so
    // nothing is put.
    if (LibraryClass(classId) == 0 || className == nullptr) return 0;
    qozShader& self = const_cast<qozShader&>(*this);
    char name[64];
    // A prototype without arguments ("none") is stored by class and type
    // alone, so that the shader is made again when the section is read.
    short more = self.FirstArg(name, sizeof name);
    ini.PutStr(section, SHADER_EntryClass, className);
    ini.PutStr(section, SHADER_EntryType, prototype);
    for (; more; more = self.NextArg(name, sizeof name)) {
        unsigned int type = 0;
        GetArgType(name, type);
        switch (type) {
        case engine::kInt32: {
            int v = 0;
            // An argument that cannot be read gets no entry; _LoadShaderArgsIni then leaves it as
            // it is. The other cases do the same.
            if (GetArg(name, v)) ini.PutINT32(section, name, v);
            break;
        }
        case engine::kUInt32:
        case engine::kEnum:
        case engine::kBitField: {
            unsigned int v = 0;
            const bool read = type == engine::kUInt32 ? GetArg(name, v)
                              : type == engine::kEnum ? GetEnum(name, v)
                                                      : GetBitField(name, v);
            if (read) ini.PutUINT32(section, name, v);
            break;
        }
        case engine::kSFloat: {
            float v = 0;
            if (GetArg(name, v)) ini.PutSFLOAT(section, name, v);
            break;
        }
        case engine::kDFloat: {
            double v = 0;
            if (GetArg(name, v)) ini.PutDFLOAT(section, name, v);
            break;
        }
        case engine::kBoolean: {
            short v = 0;
            if (GetBool(name, v)) ini.PutBool(section, name, v != 0);
            break;
        }
        case engine::kColor: {
            RGB8 v;
            if (GetArg(name, v)) ini.PutRGB(section, name, v.red, v.green, v.blue);
            break;
        }
        case engine::kVector:
        case engine::kPoint: {
            Pt3D v;
            if (type == engine::kVector ? GetVector(name, v) : GetPt3D(name, v))
                ini.PutDFLOAT3(section, name, v.x, v.y, v.z);
            break;
        }
        case engine::kString: {
            char text[512];
            if (!GetArg(name, text, sizeof text)) break;
            // Stores the bare name, which _FixStringArg turns into a full path again on loading.
            _UnFixStringArg(name, text);
            ini.PutStr(section, name, text);
            break;
        }
        case engine::kShader:
        case engine::kPointer: {
            if (notShaderPointer(name, type)) break;
            qozShader nested;
            // Set before the argument is fetched, so that no way out of this case lets the wrapper
            // destroy a shader that belongs to the parent.
            nested.SetDestroyShOnDestruct(0);
            if (!GetArg(name, nested)) break;
            // The emulated mode has no library shader behind the wrapper, so there the class id
            // tells whether one is set.
            const bool exists = emulatedMode ? nested.m_classId != 0 : nested.GetShPtr() != nullptr;
            if (!exists) break;
            char nestedSection[128];
            _GetShaderArgSection(ini, name, section, nestedSection, sizeof nestedSection);
            // The nested shader gets a section of its own and may have nested ones in turn, whose
            // names grow by one part at a time: "Mat.a shader.b shader".
            nested._StoreShaderArgsIni(ini, nestedSection);
            nested.SetShPtr(nullptr, 0);
            break;
        }
        default: warnUnknownArg(name, type); break;
        }
    }
    return 1;
}

short qozShader::_LoadShaderArgsIni(IniFile& ini, const char* section)
{
    const char* own = GetClassIdName(nullptr, 0);
    // Without a section name the shader's class name serves as one.
    if (section == nullptr) section = own;
    const bool emulatedMode = emulated();
    if (section == nullptr || (!emulatedMode && m_handle == nullptr) || !ini.LookupSection(section)) return 0;
    char name[64];
    // The walk goes over the arguments of the shader, not the entries of the section. The shader
    // must therefore exist with its prototype already, and entries that match no argument are
    // ignored.
    for (short more = FirstArg(name, sizeof name); more; more = NextArg(name, sizeof name)) {
        unsigned int type = 0;
        GetArgType(name, type);
        // Starts as "not found", so an argument is set only when the reader reports an entry of
        // its own; otherwise it keeps its present value.
        bool got = false, usedDefault = true;
        switch (type) {
        case engine::kInt32: {
            const int v = ini.GetINT32(section, name, 0, &got, &usedDefault);
            // The default of 0 passed above must not reach the shader: it could not be told from a
            // stored 0 except by these two marks.
            if (got && !usedDefault) SetArg(name, v);
            break;
        }
        case engine::kUInt32:
        case engine::kEnum:
        case engine::kBitField: {
            const unsigned int v = ini.GetUINT32(section, name, 0, &got, &usedDefault);
            if (!got || usedDefault) break;
            if (type == engine::kUInt32) SetArg(name, v);
            else if (type == engine::kEnum) SetEnum(name, v);
            else SetBitField(name, v);
            break;
        }
        case engine::kSFloat: {
            const float v = ini.GetSFLOAT(section, name, 0.0f, &usedDefault);
            if (!usedDefault) SetArg(name, v);
            break;
        }
        case engine::kDFloat: {
            const double v = ini.GetDFLOAT(section, name, 0.0, &usedDefault);
            if (!usedDefault) SetArg(name, v);
            break;
        }
        case engine::kBoolean: {
            const bool v = ini.GetBool(section, name, false, &usedDefault);
            if (!usedDefault) SetBool(name, v ? 1 : 0);
            break;
        }
        case engine::kColor: {
            float r = 0, g = 0, b = 0;
            if (ini.GetRGB(section, name, &r, &g, &b)) {
                RGBFloat c;
                c.red = r;
                c.green = g;
                c.blue = b;
                SetArg(name, c);
            }
            break;
        }
        case engine::kVector:
        case engine::kPoint: {
            double x = 0, y = 0, z = 0;
            if (!ini.GetDFLOAT3(section, name, &x, &y, &z)) break;
            if (type == engine::kVector) SetVector(name, Pt3D(x, y, z));
            else SetPt3D(name, Pt3D(x, y, z));
            break;
        }
        case engine::kString: {
            char text[512];
            ini.GetStr(section, name, "", text, sizeof text);
            // An empty text is treated as a missing entry, so a section cannot be used to clear a
            // string argument.
            if (text[0] == '\0') break;
            _FixStringArg(name, text, sizeof text);
            SetArg(name, static_cast<const char*>(text));
            break;
        }
        case engine::kShader:
        case engine::kPointer: {
            if (notShaderPointer(name, type)) break;
            char nestedSection[128];
            _GetShaderArgSection(ini, name, section, nestedSection, sizeof nestedSection);
            // This constructor makes the nested shader from its section; its arguments are loaded
            // separately below.
            qozShader nested(ini, nestedSection);
            const bool exists = emulatedMode ? nested.m_classId != 0 && nested.m_prototype[0] != '\0'
                                             : nested.GetShPtr() != nullptr;
            // The order matters: the nested shader gets its arguments first, is then given to the
            // parent, and only if the parent took it does the wrapper give up destroying it. When
            // a step fails, the parent's argument is not replaced.
            if (exists && nested._LoadShaderArgsIni(ini, nestedSection) && SetArg(name, nested))
                nested.SetDestroyShOnDestruct(0);
            break;
        }
        // Entries are found by name here, so an unknown type costs just this argument. In a stream
        // record it ends the read, as the length of its value is not known.
        default: warnUnknownArg(name, type); break;
        }
    }
    return 1;
}
