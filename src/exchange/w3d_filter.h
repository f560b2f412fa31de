// The W3D export filter's options (geometry quality and a log file) and
// settings, and its export: the document's faceted objects written into an
// intermediate scene file beside the chosen one, whose path goes to the W3D
// converter through the hand-over file "shocktemp" in the private temporary
// folder; the converter is started and waited for only when the
// intermediate file was written whole. The filter is listed only where the
// converter is installed.
#pragma once

#include <cstdio>
#include <string>

#include "exchange/file_filter.h"

class EntData;

class qozCtlPage;
class qozCheckBtnControl;
class qozSliderControl;
class qozTextControl;

class qozW3DFilterC : public qozFileFilterC {
public:
    static constexpr unsigned kQualityLabel = 4700;
    static constexpr unsigned kQualitySlider = 4701;
    static constexpr unsigned kQualityValue = 4702;
    static constexpr unsigned kLogFile = 4703;

    qozW3DFilterC(qozIOFilesDlgC* owner, int layout, qozCtlPage* page);

    void RestoreSettings() override;
    void SaveSettings() override;
    // Shows the options for export with the log box set from the flag.
    short Activate(short import) override;
    // Hides the options; 0 when they were never made.
    short Deactivate() override;
    // OK takes the log box; the slider sets the quality and its text.
    void DispatchEvent(unsigned id, qozEvent& event) override;
    bool WriterExists() const override;
    // True when the intermediate file was written through its end tag.
    short Export(FileNameSpec& file) override;
    short Import(FileNameSpec*) override { return 0; }

    // Whether an entity gives a mesh record (its current facets) or a light
    // record in this export.
    bool _IsExportMesh(EntData* entity) const;
    bool _IsExportLight(EntData* entity) const;
    // The intermediate scene file of the whole export, written to `path`;
    // true through the end tag.
    bool WriteScene(const std::string& path);

    bool logFile = false;
    float quality = 0.9f;

    qozSliderControl* Slider() const { return slider; }
    qozCheckBtnControl* LogBox() const { return logBox; }

private:
    qozCtlPage* page;
    int layout;
    qozCheckBtnControl* logBox = nullptr;
    qozTextControl* label = nullptr;
    qozSliderControl* slider = nullptr;
    qozTextControl* valueText = nullptr;
};

// The intermediate file's items: a string and its zero byte, a point as three
// 64-bit floats, a colour as three 32-bit integers; whether written.
bool _WriteStr(const char* text, std::FILE* file);
bool _WritePt(const struct Pt3D& point, std::FILE* file);
bool _WriteRGB8(const struct RGB8& colour, std::FILE* file);
// The path of the intermediate file of a chosen W3D file: its full name with
// "tmp" appended.
std::string W3D_IntermediatePath(const FileNameSpec& file);
