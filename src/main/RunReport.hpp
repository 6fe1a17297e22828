#pragma once
// The run's report (`village --report FILE`, docs/formats/run-report.md): what a player could observe at
// the end of a run, as one JSON document. Keys and entries are sorted and numbers have a fixed
// precision, so two identical runs give byte-identical files.
//
// `RunRecorder` hears, from the start of the run, what the end state no longer holds: the messages the
// HUD showed (in order) and the analytics events reported. `BuildRunReport` reads everything else from
// the scopes of the running game when it is called (after the last frame). Main thread only.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/World.hpp"

namespace Platform::Services {
class IAnalyticsService;
}

namespace Tolvar::Composition {

class Application;

class RunRecorder {
public:
    RunRecorder();
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // The analytics service the run reports to, counting each event name that `inner` accepts.
    std::shared_ptr<Platform::Services::IAnalyticsService> CountEvents(
        std::shared_ptr<Platform::Services::IAnalyticsService> inner);
    // Hears the HUD's message widgets ("Hud.Message.Label", "Hud.Message.SpecialItem") in the
    // user-interface world, which lives as long as the run.
    void WatchMessages(Platform::Ecs::World& ui);

    // Texts shown on the HUD's message widgets, in order.
    const std::vector<std::string>& HudMessages() const { return _messages; }
    const std::map<std::string, std::size_t>& AnalyticsEvents() const { return *_events; }
    // The same events by their name and sub-event names joined by '/' ("progress/player/upgrade").
    const std::map<std::string, std::size_t>& AnalyticsPaths() const { return *_paths; }

private:
    void OnText(Platform::Ecs::Entity entity);

    std::vector<std::string> _messages;
    std::shared_ptr<std::map<std::string, std::size_t>> _events;
    std::shared_ptr<std::map<std::string, std::size_t>> _paths;
    Platform::Ecs::World* _ui = nullptr;
    Platform::Ecs::SubscriptionId _textSet = 0;
};

// The report of the run so far, `frames` frames long.
std::string BuildRunReport(const Application& app, const RunRecorder& recorder, int frames);

// Writes the report next to where it goes and renames it over `file` (over the file a link names, the
// link kept), removing temporaries a killed run left there; a FIFO or a character device is written
// through instead. std::runtime_error on failure.
void WriteRunReport(const std::filesystem::path& file, const std::string& text);

}  // namespace Tolvar::Composition
