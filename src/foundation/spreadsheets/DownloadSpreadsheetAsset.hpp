// Base of the data assets filled from spreadsheets (game database, trade catalogue, combat database,
// localization database): the source's name and a version text, for the developer tools.
#pragma once

#include <string>

namespace Tolvar::Spreadsheets {

class DownloadSpreadsheetAsset {
public:
    std::string DatabaseName;
    std::string Version;

protected:
    DownloadSpreadsheetAsset() = default;
    DownloadSpreadsheetAsset(std::string databaseName, std::string version)
        : DatabaseName(std::move(databaseName)), Version(std::move(version)) {}
    ~DownloadSpreadsheetAsset() = default;
};

}  // namespace Tolvar::Spreadsheets
