/*
 * Fetches one table over an HTTP form post and hands its rows to a callback. Loaded settings go
 * into a connection, which a Spreadsheet shares; GetTable builds the form, and Create completes
 * it, waits for the reply across frames and passes the whole text on for unpacking. Failures up to
 * the reply leave through the awaited task, while failures in unpacking end in the log, so a task
 * that completes does not prove that the rows were accepted.
 */
#include "foundation/spreadsheets/Spreadsheet.hpp"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"

namespace Tolvar::Spreadsheets {
namespace {

double Realtime() {
    auto* loop = Platform::PlayerLoop::Current();
    if (loop == nullptr) throw std::logic_error("The spreadsheet download needs a running PlayerLoop");
    return loop->Time().RealtimeSinceStartup;
}

// An unset or empty variable leaves `target` alone, so the environment can replace a setting but
// not blank it.
void Override(std::string& target, const char* variable) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') target = value;
}

void WriteLog(const std::string& response) {
    Platform::Files::WriteFileAtomic(Platform::Files::DataFolders::Application() / "log.json", response);
}

}  // namespace

DownloadSettings DownloadSettings::Load(const std::optional<std::filesystem::path>& localFile) {
    DownloadSettings settings;
    if (localFile && std::filesystem::exists(*localFile)) {
        auto json = nlohmann::json::parse(Platform::Files::ReadWholeText(*localFile, 64 * 1024));
        if (!json.is_object()) throw SpreadsheetDownloadException(localFile->string() + " is not a JSON object");
        // An absent member keeps the value already set; one of the wrong type throws nlohmann's
        // own exception, not SpreadsheetDownloadException.
        settings.Url = json.value("Url", settings.Url);
        settings.Spreadsheet = json.value("Spreadsheet", settings.Spreadsheet);
        settings.Password = json.value("Password", settings.Password);
        settings.Timeout = json.value("Timeout", settings.Timeout);
    }
    Override(settings.Url, "VV_SPREADSHEET_URL");
    Override(settings.Spreadsheet, "VV_SPREADSHEET_ID");
    Override(settings.Password, "VV_SPREADSHEET_PASSWORD");
    return settings;
}

SpreadsheetConnection::SpreadsheetConnection(DownloadSettings settings,
                                             std::shared_ptr<Platform::Services::IHttpClient> client)
    : _settings(std::move(settings)), _client(std::move(client)) {
    if (!_client) throw std::invalid_argument("SpreadsheetConnection needs an HTTP client");
}

Platform::Task<> SpreadsheetConnection::Create(Platform::Services::HttpForm form,
                                               std::function<void(const std::string&)> callback) {
    if (_settings.Url.empty()) throw SpreadsheetDownloadException("The spreadsheet service address is not set");
    form.emplace_back("ssid", _settings.Spreadsheet);
    form.emplace_back("pass", _settings.Password);
    // The member owns the request across the suspensions, and the loop holds a raw pointer that
    // lasts until the next Create replaces it, so calls on one connection must run one after
    // another.
    _request = _client->PostForm(_settings.Url, form);
    auto* request = _request.get();
    double started = Realtime();
    // Polling comes before the clock check, so a finished reply is taken even when its frame is
    // late: with a 20 s limit, a reply found at 20.1 s is accepted, and one still pending then is
    // cancelled.
    while (!request->Poll()) {
        if (Realtime() - started >= _settings.Timeout) {
            request->Cancel();
            throw SpreadsheetDownloadException(
                fmt::format("The spreadsheet service did not answer within {0} s", _settings.Timeout));
        }
        co_await Platform::NextFrame();
    }
    if (!request->Error().empty())
        throw SpreadsheetDownloadException("The spreadsheet request failed: " + request->Error());
    std::string text = request->Text();
    if (callback) callback(text);
}

Spreadsheet::Spreadsheet(std::shared_ptr<SpreadsheetConnection> connection) : _connection(std::move(connection)) {
    if (!_connection) throw std::invalid_argument("Spreadsheet needs a connection");
}

Platform::Task<> Spreadsheet::GetTable(std::string name, std::function<void(const std::string&)> onComplete) {
    Platform::Services::HttpForm form{{"action", "GetTableMapped"}, {"type", name}};
    auto unpack = [onComplete = std::move(onComplete)](const std::string& response) {
        UnpackTable(response, onComplete);
    };
    co_await _connection->Create(std::move(form), std::move(unpack));
}

void Spreadsheet::UnpackTable(const std::string& response, const std::function<void(const std::string&)>& onComplete) {
    try {
        auto at = response.find(TypeEnd);
        if (at == std::string::npos) throw SpreadsheetDownloadException("The reply holds no \"_ENDTYPE\" marker");
        // For "Items_ENDTYPE\n{}" the marker is at 5 and 9 long, so the rows start at 14. A later
        // marker stays in the rows.
        if (onComplete) onComplete(response.substr(at + std::char_traits<char>::length(TypeEnd)));
        WriteLog(response);
    } catch (const std::exception& error) {
        Platform::Log::Error("Response: " + response);
        Platform::Log::Error(error.what());
        // A second failing write is caught here, so that it does not leave the handler and fail
        // the awaiting task.
        try {
            WriteLog(response);
        } catch (const std::exception& logError) {
            Platform::Log::Error(logError.what());
        }
    }
}

}  // namespace Tolvar::Spreadsheets
