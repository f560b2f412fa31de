// The materials database: the part materials a solid can be given, grouped
// by category, read from "Materials.ini"; the add material dialog and the
// two edits of the user's copy of the file (adding and removing a material).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

class EntData;
class IniFile;

// "No material" as a material id.
inline constexpr unsigned short MAT_NoMaterial = 0xFFFF;
// The largest category or material number a material id can hold.
inline constexpr unsigned MAT_MaxNumber = 255;

class qozMaterialProps {
public:
    qozMaterialProps(const char* category, const char* name, double density, unsigned short id);

    // The name; with the category, the display form "[category] name" of the
    // drop-downs. Copied into dst (at most len - 1 characters) when given.
    const char* Name(short withCategory, char* dst = nullptr, unsigned short len = 0) const;
    const char* Category(char* dst = nullptr, unsigned short len = 0) const;
    double Density(double* out = nullptr) const;
    unsigned short Id(unsigned short* out = nullptr) const;

private:
    unsigned short id;
    char category[32];
    char name[64];
    double density;
};

// The database; it owns its entries, in reading order with additions last.
class qozMaterialDB {
public:
    // Reads the user's copy of "Materials.ini".
    qozMaterialDB();
    // Reads the file at `path` (tests, and the user's copy above).
    explicit qozMaterialDB(const std::string& path);
    virtual ~qozMaterialDB();

    // By name, from the last entry to the first, without regard to case; the
    // display form finds the material by its name alone.
    const qozMaterialProps* FindMaterial(const char* name, unsigned* index = nullptr) const;
    const qozMaterialProps* FindMaterial(unsigned short id, unsigned* index = nullptr) const;
    const qozMaterialProps* FindFirst(unsigned* cursor = nullptr);
    const qozMaterialProps* FindNext(unsigned* cursor = nullptr);
    const qozMaterialProps* FindPrev(unsigned* cursor = nullptr);
    // Takes the entry over; 0 for a null entry.
    short Add(qozMaterialProps* entry);
    // Takes the entry out and deletes it; 0 when it is not in the database.
    short Remove(const qozMaterialProps* entry);
    long Count() const { return long(entries.size()); }

private:
    void read(const std::string& path);
    void readCategory(IniFile& file, const std::string& category);

    std::vector<std::unique_ptr<qozMaterialProps>> entries;
    unsigned cursor = 0;
};

// The process-wide database of the bill of materials: made at the first call
// of MassPropGetName, never read again.
extern qozMaterialDB* gMatDB;
// The density label of the add material dialog ("Density (lb/in3)"), set by
// the mass properties dialog whenever it relabels its fields.
extern char TXTDensity[32];

// The material name (up to 63 characters) and category (up to 31) of a
// solid's part material; both empty for anything else.
void MassPropGetName(EntData* entity, char* name, char* category);

// The two edits of the user's copy of the file.
enum class MaterialAddResult {
    Added,      // a new material, or a new category with it
    Replaced,   // the density of a material the user added before, confirmed
    BuiltIn,    // a material of the application's copy: nothing changes
    Declined,   // the replacement was declined
    Refused,    // a name or category the file cannot hold, or a number above 255
};
struct MaterialAddOutcome {
    MaterialAddResult result = MaterialAddResult::Refused;
    unsigned short id = MAT_NoMaterial;
};
// Adds `name` in `category` with `density` (pounds per cubic inch) to the
// user's copy; `confirmReplace` is asked before a user material's density is
// replaced. The application's copy tells built-in materials.
MaterialAddOutcome MAT_AddToFile(IniFile& user, const IniFile& application, const std::string& category,
                                 const std::string& name, double density, bool (*confirmReplace)());
// Takes a material out of the user's copy; the other materials keep their
// numbers. False when the file does not list it.
bool MAT_RemoveFromFile(IniFile& user, const std::string& category, const std::string& name);
// Whether the text can be a category (`category`) or a material name of
// "Materials.ini" and be read back as it was typed.
bool MAT_NameFits(const std::string& text, bool category);
// Whether the application's copy defines the material (a built-in one).
bool MAT_IsBuiltIn(const IniFile& application, const std::string& category, const std::string& name);

// The add material dialog: a category (typed or chosen), a name and a
// density; OK only when both texts are given and the density is not negative.
class qozAddMaterialDlgC : public qozDialog {
public:
    qozAddMaterialDlgC(qozDialog* parent, const qozMaterialProps* material, const std::vector<std::string>& categories);
    ~qozAddMaterialDlgC() override;
    void DispatchEvent(unsigned id, qozEvent& event) override;

    std::string category;
    std::string name;
    double density = 0;

private:
    void updateOk();
};
