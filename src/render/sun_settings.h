// Sunlight of a document: where the model stands on the earth (latitude,
// longitude, time zone, north and up), the date and time, an optional time
// line from a start to an end date for sun studies, and how the sun's colour
// and intensity are found (from its position and an optional sky model, or
// as the user gave them). The document render settings keep one; before a
// render it becomes a "sun" light shader.
#pragma once

#include <cstdint>
#include <string>

#include "base/draw_records.h"
#include "base/fileio.h"
#include "base/math/pt3d.h"

class IniFile;
class qozShaderLight;
class qozShaderTone;

class SunLightRenderProperties {
public:
    SunLightRenderProperties();

    // The ini form: every member with a key, each missing key read as its
    // ini default; Load sets the Render menu's sunlight check mark.
    void Load(IniFile& ini, const char* section);
    void Save(IniFile& ini, const char* section) const;
    // The document record (version 3); Read answers 0 for a record it cannot
    // read and sets the Render menu's sunlight check mark.
    short Write(FileStream file, char kind) const;
    short Read(FileStream file, char kind);

    // The start date and time kept aside for a sun study, and back.
    void Backup();
    void RestoreBackup();
    // The time step of a study in `frames` frames (at least 1) from the
    // start to the end; it backs the start up first.
    void GenerateIncreaseTime(long frames);
    // The start moved on by one step.
    void IncreaseTime();
    void SetCustomSunColor(const RGB8& colour) { customColour = colour; }
    // The colour of the sun at the start date and place (with the sky when
    // one is used), as the sun model gives it: black below the horizon.
    RGB8 AutomaticSunColour() const;

    // A new "sun" light shader for the settings, in `sun`; `tone` is not
    // set. The shader holds its date.
    void CreateSunAndToneShader(qozShaderLight*& sun, qozShaderTone*& tone) const;

    short on = 0;
    uint32_t city = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    short drawCompass = 1;
    Pt3D north{0.0, 1.0, 0.0};
    Pt3D up{0.0, 0.0, 1.0};
    int32_t year = 0, month = 1, day = 1, hour = 12, minute = 0, second = 0;
    int32_t timeZone = 0;
    char useSceneLights = 1;
    int32_t saved[6] = {2000, 1, 1, 0, 0, 0};
    char useTimeLine = 0;
    int32_t end[6] = {2000, 1, 1, 0, 0, 0};
    int32_t timeStep = 0;
    char automaticColour = 1;
    RGB8 customColour{255, 255, 255};
    char byColour = 1;
    short colourTemperature = 1700;
    std::string preset;
    char automaticIntensity = 1;
    double intensity = 100.0;
    short intensityUnits = 5;
    char useSkyType = 0;
    double cloudiness = 0.0;
    double pressure = 1013.0;
    double alpha = 1.14;
    double aod = 0.0;
};
