// Developer download of one table from the spreadsheet web service: a URL-encoded form post
// ("action" = "GetTableMapped", "type", "ssid", "pass") whose reply is "<type text>_ENDTYPE\n<rows>".
//
// The request is polled once per frame on the main thread. A time-out or an HTTP/transfer error fails
// the task with SpreadsheetDownloadException (the request is cancelled at the time-out); no partial
// text is ever handed on as a result. The password is a setting read from an untracked local file or
// the environment, never from committed data, and is never logged. Developer tools only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Task.hpp"
#include "platform/services/HttpClient.hpp"

namespace Tolvar::Spreadsheets {

class SpreadsheetDownloadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DownloadSettings {
    std::string Url;
    std::string Spreadsheet;
    std::string Password;
    float Timeout = 20.0f;

    // Defaults, then the members of the JSON file `localFile` when it exists ("Url", "Spreadsheet",
    // "Password", "Timeout"), then $VV_SPREADSHEET_URL, $VV_SPREADSHEET_ID and $VV_SPREADSHEET_PASSWORD.
    static DownloadSettings Load(const std::optional<std::filesystem::path>& localFile);
};

class SpreadsheetConnection {
public:
    SpreadsheetConnection(DownloadSettings settings, std::shared_ptr<Platform::Services::IHttpClient> client);

    // Posts `form` plus "ssid" and "pass", waits frame by frame, then calls `callback` with the reply.
    Platform::Task<> Create(Platform::Services::HttpForm form, std::function<void(const std::string&)> callback);

    const DownloadSettings& Settings() const { return _settings; }

private:
    DownloadSettings _settings;
    std::shared_ptr<Platform::Services::IHttpClient> _client;
    std::unique_ptr<Platform::Services::IHttpRequest> _request;
};

class Spreadsheet {
public:
    static constexpr const char* TypeEnd = "_ENDTYPE\n";

    explicit Spreadsheet(std::shared_ptr<SpreadsheetConnection> connection);

    // Downloads table `name` and hands its rows text to `onComplete`.
    Platform::Task<> GetTable(std::string name, std::function<void(const std::string&)> onComplete);

    // Hands on the text after the first "_ENDTYPE\n" and writes the whole reply to "log.json" in the
    // application data folder. A reply without the marker, or a failing `onComplete`, is logged
    // ("Response: " and the reply, then the failure); "log.json" is written either way.
    static void UnpackTable(const std::string& response, const std::function<void(const std::string&)>& onComplete);

private:
    std::shared_ptr<SpreadsheetConnection> _connection;
};

// The shape in which a downloaded table's rows are read from JSON: {"List": [...]}.
template <class T>
struct JsonItems {
    std::vector<T> List;
};

// Generic over the JSON type so that only its readers need the full JSON header.
template <class Json, class T>
void from_json(const Json& json, JsonItems<T>& items) {
    items.List = json.at("List").template get<std::vector<T>>();
}

}  // namespace Tolvar::Spreadsheets
