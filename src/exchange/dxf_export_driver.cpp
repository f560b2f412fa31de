// The DXF export driver: a new drawing database, stamped with the summary
// comment, filled by the database filler at the chosen version and units,
// and written beside the target and renamed over it, so that a failed
// export leaves no file of its own. Problems go to the export log.
#include <fcntl.h>
#include <unistd.h>

#include <iterator>
#include <memory>
#include <string>

#include "base/app_folders.h"
#include "base/file_name_spec.h"
#include "base/international_strings.h"
#include "base/msglog.h"
#include "base/private_files.h"
#include "dxf/writer.h"
#include "exchange/dxf_export.h"

namespace {

constexpr unsigned kLogTitleText = 6035;
constexpr unsigned kLogQuestionText = 6036;
constexpr const char* kLogName = "Export.txt";
constexpr const char* kSummaryComment = "File was created by Tovrel Sarnix";
constexpr const char* kErrorHead = "An error occurred during export. Reason: ";
constexpr const char* kSupportRequest =
    " Please send your file and this log to Customer support and we will fix this as soon as possible.";

// The file versions by choice, and the drawing's units by unit code.
constexpr dxf::Version kVersions[] = {dxf::Version::AC1009, dxf::Version::AC1012, dxf::Version::AC1014,
                                      dxf::Version::AC1015, dxf::Version::AC1018, dxf::Version::AC1021};

constexpr struct {
    short units;
    double factor;
    int insUnits; // $INSUNITS: 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres
} kUnits[] = {{2, 1.0 / 12.0, 2}, {3, 1.0 / 12.0, 2}, {4, 25.4, 4}, {5, 2.54, 5}, {6, 0.0254, 6}};

int insUnitsOf(short units)
{
    for (const auto& u : kUnits)
        if (u.units == units)
            return u.insUnits;
    return 1;
}

// The log made anew in the private temporary folder: whatever is at the
// name (a planted link included) is removed and the file created exclusively.
void freshLog()
{
    const int fd = PrivateTempFile::openFresh(FILE_BuildTempFile(kLogName));
    if (fd >= 0)
        ::close(fd);
}

} // namespace

double DXF_ExportFactor(short units)
{
    for (const auto& u : kUnits)
        if (u.units == units)
            return u.factor;
    return 1.0;
}

dxf::Version DXF_ExportVersion(short choice)
{
    return choice >= 0 && choice < short(std::size(kVersions)) ? kVersions[choice] : dxf::Version::AC1021;
}

bool DxfWriter::StartExport(const FileNameSpec* file, short which, bool asDxf, short units, short version)
{
    freshLog();
    LogHelper log(kLogName, ISTR_Text(kLogQuestionText), ISTR_Text(kLogTitleText));
    if (file == nullptr || file->FullName().empty()) {
        LOGGER_AddMessage(std::string(kErrorHead) + "no file was named." + kSupportRequest + "\r");
        return false;
    }
    if (!asDxf) {
        LOGGER_AddMessage(std::string(kErrorHead) + "DWG files cannot be written\r");
        return false;
    }
    const dxf::Version target = DXF_ExportVersion(version);
    std::unique_ptr<dxf::Database> db = dxf::Database::createDatabase(
        units >= 4 && units <= 6 ? dxf::Measurement::Metric : dxf::Measurement::English);
    db->comments = kSummaryComment;
    db->setINSUNITS(insUnitsOf(units));
    {
        DbFiller filler;
        filler.scaleFactor = DXF_ExportFactor(units);
        filler.version = target;
        filler.showProgress = showProgress;
        filler.fillDatabase(db.get(), which, false);
    }
    const dxf::Result written = dxf::writeFile(*db, file->FullName(), dxf::SaveType::Dxf, target);
    if (!written.ok()) {
        LOGGER_AddMessage(std::string(kErrorHead) + written.description() + kSupportRequest + "\r");
        return false;
    }
    return true;
}
