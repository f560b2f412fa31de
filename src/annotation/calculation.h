// CalculationClass: the calculation entity, type 38. Two texts and a name
// kept with the document and drawn as a dot at its point; nothing else
// reads its texts. Calc, the one-number question of the same module, lives
// beside the input dialogs (ui/input_dialogs.h).
#pragma once

#include "entities/core/entity.h"

class CalculationClass : public EntData {
public:
    CalculationClass();
    // Copies of both texts (null stays none), the name when given, one
    // defining point at the origin.
    CalculationClass(const char* first, const char* second, const char* name);
    ~CalculationClass() override;

    bool Is3D() const override { return false; }
    short WriteOther(FileStream file, char kind, short level) override;
    // 100 for stream kind 4 and for a version of 0 or less, 102 for a
    // damaged record, else 101; any positive version reads as version 1.
    short ReadOther(FileStream file, char kind) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    void Draw(short mode) override;

    const char* First() const { return m_first; }
    const char* Second() const { return m_second; }
    // Replaces a text with a copy of s (null: none).
    void SetFirst(const char* s);
    void SetSecond(const char* s);
    // Takes ownership of both texts, releasing the old ones.
    void Adopt(char* first, char* second);

private:
    char* m_first = nullptr;
    char* m_second = nullptr;
};

// The undo record's callbacks: the block holds two text pointers.
short RestoreCalculationData(EntData* entity, long* block, long size);
void calcFreePtrs(long* block);
// Registers the kind with the document reader.
void CALC_InstallKind();
