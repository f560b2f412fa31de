// Spoken phrases matched to the commands of the shortcut store.
#include "commands/keyboard.h"

short KB_ReadSpeechPhrases(char (**)[80], short* count)
{
    if (count != nullptr)
        *count = 0;
    return 1;
}

short KB_PhraseToCommand(const char*) { return 0; }
