/*
 * Runs the spreadsheet download against a scripted HTTP client, so each test fixes the reply, the
 * failure and the number of polls without a network. The fixture hands settings and client to a
 * SpreadsheetConnection, wraps it in a Spreadsheet and drives the task with a PlayerLoop; rows
 * come back through a callback and failures as an exception. The raw reply is also kept in
 * log.json inside a temporary data folder, which several tests read back. Further tests call
 * UnpackTable directly, load the settings and parse a list of rows.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/spreadsheets/Spreadsheet.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "support/TempFolder.hpp"

using namespace Tolvar::Spreadsheets;
using namespace Platform::Services;

namespace {
// What the last request saw; it outlives the request, which its connection owns.
struct RequestLog {
    int Polls = 0;
    bool Cancelled = false;
};

// A request that finishes after `PollsNeeded` polls with the scripted outcome.
class ScriptedRequest final : public IHttpRequest {
public:
    int PollsNeeded = 3;
    std::string Reply;
    std::string Failure;
    // Not owned. It must be set before Poll or Cancel, which both write through it, and its target
    // must outlive the request.
    RequestLog* Log = nullptr;

    bool Poll() override {
        // Polls after the end are not counted, so Polls tells exactly how many were needed.
        if (_done) return true;
        // Counts first and compares afterwards: with PollsNeeded = 3 the third call finishes.
        if (++Log->Polls >= PollsNeeded) {
            _text = Reply;
            _error = Failure;
            _done = true;
        } else {
            // Shows half of the reply while the request is still running, so code that takes the
            // text too early would pass on a cut result.
            _text = Reply.substr(0, Reply.size() / 2);
        }
        return _done;
    }
    bool IsDone() const override { return _done; }
    const std::string& Text() const override { return _text; }
    const std::string& Error() const override { return _error; }
    long Status() const override { return _error.empty() ? 200 : 500; }
    void Cancel() override {
        Log->Cancelled = true;
        _done = true;
        _error = "cancelled";
    }

private:
    bool _done = false;
    std::string _text, _error;
};

class ScriptedHttp final : public IHttpClient {
public:
    int PollsNeeded = 3;
    std::string Reply;
    std::string Failure;
    std::string Url;
    HttpForm Form;
    RequestLog Last;

    // The script is copied into each new request, so changing it between downloads affects only
    // the next one. The log is cleared as well and describes the latest request alone.
    std::unique_ptr<IHttpRequest> PostForm(const std::string& url, const HttpForm& form) override {
        Url = url;
        Form = form;
        auto request = std::make_unique<ScriptedRequest>();
        request->PollsNeeded = PollsNeeded;
        request->Reply = Reply;
        request->Failure = Failure;
        Last = RequestLog{};
        request->Log = &Last;
        return request;
    }
    HttpResponse Get(const std::string&, long) override { return {}; }
};

class SpreadsheetTest : public ::testing::Test {
protected:
    // The data folder setting is global. Temp is already built when this body runs and still
    // exists when the destructor body resets the setting, so the setting does not outlast the
    // folder.
    SpreadsheetTest() { Platform::Files::DataFolders::SetApplication(Temp.Path); }
    ~SpreadsheetTest() override { Platform::Files::DataFolders::Reset(); }

    TempFolder Temp;
    Platform::PlayerLoop Loop;
    std::shared_ptr<ScriptedHttp> Http = std::make_shared<ScriptedHttp>();
    DownloadSettings Settings{"https://sheets.invalid/exec", "sheet-1", "secret", 1.0f};

    std::string Download(const std::string& table, std::string& error) {
        auto connection = std::make_shared<SpreadsheetConnection>(Settings, Http);
        Spreadsheet spreadsheet(connection);
        // Stays in place when the callback is never called, which tells "no rows delivered" apart
        // from an empty table.
        std::string rows = "<none>";
        auto task = spreadsheet.GetTable(table, [&](const std::string& text) { rows = text; });
        try {
            // The callback refers to the local rows, so the task has to finish before this
            // function returns. Only the download exception is turned into text; any other one
            // fails the test.
            Loop.RunUntilComplete(task, 1000);
        } catch (const SpreadsheetDownloadException& failure) {
            error = failure.what();
        }
        return rows;
    }
};
}  // namespace

TEST_F(SpreadsheetTest, PostsTheFormAndHandsOnTheRowsAfterTheFirstMarker) {
    // The marker appears twice. Only the text up to the first one and its line break is cut off,
    // so the second stays in the rows.
    Http->Reply = "Items_ENDTYPE\n[{\"Id\":1}]_ENDTYPE\nrest";
    std::string error;
    EXPECT_EQ(Download("Items", error), "[{\"Id\":1}]_ENDTYPE\nrest");
    EXPECT_EQ(error, "");
    EXPECT_EQ(Http->Url, "https://sheets.invalid/exec");
    EXPECT_EQ(Http->Form,
              (HttpForm{{"action", "GetTableMapped"}, {"type", "Items"}, {"ssid", "sheet-1"}, {"pass", "secret"}}));
    EXPECT_EQ(Http->Last.Polls, 3);
    EXPECT_EQ(Platform::Files::ReadWholeText(Temp.Path / "log.json"), Http->Reply);
}

TEST_F(SpreadsheetTest, TimeOutAndHttpErrorsAreErrorsNotPartialResults) {
    Http->Reply = "Items_ENDTYPE\nrows";
    // Far more polls than the run will reach, so the 1 s timeout from the settings ends the
    // request.
    Http->PollsNeeded = 1000000;
    std::string error;
    EXPECT_EQ(Download("Items", error), "<none>");
    EXPECT_EQ(error, "The spreadsheet service did not answer within 1 s");
    EXPECT_TRUE(Http->Last.Cancelled);
    // A request that timed out must not leave its partial text behind as a log.
    EXPECT_FALSE(std::filesystem::exists(Temp.Path / "log.json"));

    Http->PollsNeeded = 2;
    Http->Failure = "HTTP 403";
    error.clear();
    EXPECT_EQ(Download("Items", error), "<none>");
    EXPECT_EQ(error, "The spreadsheet request failed: HTTP 403");
}

TEST_F(SpreadsheetTest, AReplyWithoutTheMarkerIsLoggedAndStillKept) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    bool called = false;
    // Without a marker the callback is skipped and the reply goes to the error log, yet log.json
    // is still written.
    Spreadsheet::UnpackTable("no marker here", [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "Response: no marker here"));
    EXPECT_EQ(Platform::Files::ReadWholeText(Temp.Path / "log.json"), "no marker here");

    // An exception from the callback is logged and does not reach the caller. The file now holds
    // this reply in place of the previous one.
    Spreadsheet::UnpackTable("T_ENDTYPE\nrows", [](const std::string&) { throw std::runtime_error("bad rows"); });
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "bad rows"));
    EXPECT_EQ(Platform::Files::ReadWholeText(Temp.Path / "log.json"), "T_ENDTYPE\nrows");
}

TEST_F(SpreadsheetTest, SettingsComeFromTheLocalFileThenTheEnvironment) {
    auto file = Temp.Path / "download-settings.local";
    Platform::Files::WriteFileAtomic(
        file, std::string_view(R"({"Url":"https://a.invalid","Password":"from-file","Timeout":5})"));
    // A value already set in the environment would win over the file and spoil the next checks.
    unsetenv("VV_SPREADSHEET_PASSWORD");
    auto settings = DownloadSettings::Load(file);
    EXPECT_EQ(settings.Url, "https://a.invalid");
    EXPECT_EQ(settings.Password, "from-file");
    EXPECT_EQ(settings.Timeout, 5.0f);
    setenv("VV_SPREADSHEET_PASSWORD", "from-env", 1);
    EXPECT_EQ(DownloadSettings::Load(file).Password, "from-env");
    // The environment belongs to the whole process, so the variable is removed before the defaults
    // are checked and before other tests run.
    unsetenv("VV_SPREADSHEET_PASSWORD");
    auto defaults = DownloadSettings::Load(std::nullopt);
    EXPECT_EQ(defaults.Password, "");
    EXPECT_EQ(defaults.Timeout, 20.0f);
}

namespace {
struct Row {
    int Id = 0;
};
// The JSON library finds this function through Row's namespace, so the two must stay together.
// at() throws when "Id" is missing instead of leaving 0.
void from_json(const nlohmann::json& json, Row& row) { row.Id = json.at("Id").get<int>(); }
}  // namespace

// The rows sit under a "List" key in an outer object, not in a bare array.
TEST(JsonItems, ReadsTheRowsList) {
    auto items = nlohmann::json::parse(R"({"List":[{"Id":1},{"Id":2}]})").get<JsonItems<Row>>();
    ASSERT_EQ(items.List.size(), 2u);
    EXPECT_EQ(items.List[1].Id, 2);
}
