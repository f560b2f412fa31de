// The store of named values that expressions read by name: parameters,
// constants and macros (an expression evaluated each time its name is read).
// The user's definitions are kept from one run to the next in the user's
// macros file, "UserMacros.ini" (sections "Macros", "Consts", "Params"); the
// values there are lengths in inches.
#pragma once

class _Param {
public:
    _Param() = default;
    ~_Param();
    _Param(const _Param&) = delete;
    _Param& operator=(const _Param&) = delete;

    void Set(char const* name, double value);
    void SetVal(char const* text);
    void Set(char const* name, char const* text);
    void Clear();

    char name[33] = {};
    double value = 0;
    char* macro = nullptr;
    bool constant = false;
    // Set for lengths: the value is held in inches and read in the document
    // unit. Values that program code stores (pi, screen and dialog sizes in
    // pixels) carry no unit and are read as they are.
    bool length = false;
};

class _ParamMgr {
public:
    static constexpr int kSlots = 200;

    _ParamMgr();
    ~_ParamMgr();
    _ParamMgr(const _ParamMgr&) = delete;
    _ParamMgr& operator=(const _ParamMgr&) = delete;

    short AddParam(char const* name, double value, short update);
    short AddParam(char const* name, char const* text, short update);
    short AddConst(char const* name, double value);
    short UpdateParam(char const* name, double value, short add);
    short DeleteParam(char const* name);
    double* operator[](char const* name);
    // The named value in the document unit: a macro is evaluated, a length
    // converted from inches. 0 for an empty or unknown name or a macro that
    // cannot be evaluated.
    short GetParamVal(char const* name, double& value) const;
    // Marks a stored value as a length in inches (see _Param::length).
    void SetLength(char const* name, bool length);

    // Adds the definitions of a file (the user's macros file when null or
    // empty): macros, then constants, then parameters; a null section name
    // means the standard one, an empty one skips that kind.
    void ReadUserMacros(char const* file, char const* paramsSection, char const* macrosSection,
                        char const* constsSection);
    // Replaces the three sections of the user's macros file (or of the file
    // given) by the store's definitions; names starting with "$" are set by
    // program code and never saved.
    void WriteUserMacros() const;
    void WriteUserMacros(char const* file) const;

    const _Param* Find(char const* name) const;

private:
    _Param* find(char const* name);
    _Param* freeSlot();
    _Param m_slots[kSlots];
};

extern _ParamMgr EXPEVAL_PMgr;

short EXPEVAL_AddParam(char const* name, double value);
short EXPEVAL_AddConst(char const* name, double value);
short EXPEVAL_AddMacro(char const* name, char const* text);
// Reads a file of definitions (0 for a null file); the dialog layout code
// reads its own sections with EXPEVAL_RM_IgnoreSect for the constants.
short EXPEVAL_ReadMacros(char const* file, char const* paramsSection, char const* macrosSection,
                         char const* constsSection);
inline constexpr char const* EXPEVAL_RM_IgnoreSect = "";
