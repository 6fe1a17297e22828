// The two advertising wrappers tick every frame from the start of the run, mostly idle: one frame's
// ticks against a plain reference doing the least such a tick must (count a timer down, test a result).
#include <memory>

#include <benchmark/benchmark.h>

#include "foundation/analytics/AnalyticsController.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "trade/AdServiceAdvertise.hpp"

namespace {

using namespace Tolvar::Advertising;
using namespace Tolvar::Advertising::AdService;

class SilentAudio final : public IAdAudio {
public:
    void StopAll() override {}
    void Resume() override {}
};

class NoAnalytics final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    void Log(const std::string&) override {}
    void Log(const std::string&, const Tolvar::Analytics::AnalyticsMap&) override {}
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};

void AdWrapperTicks(benchmark::State& state) {
    Platform::PlayerLoop loop(1.0f / 60.0f);
    loop.RunFrame();
    auto service = std::make_shared<Platform::Services::SimulatedAdService>();
    auto audio = std::make_shared<SilentAudio>();
    auto analytics = std::make_shared<Tolvar::Analytics::AnalyticsController>(std::make_shared<NoAnalytics>());
    AdServiceInterstitial interstitial(audio, analytics, service, {});
    AdServiceRewarded rewarded(audio, {}, service, {});
    interstitial.SubscribeEvents();
    rewarded.SubscribeEvents();
    // The first loads are asked for; from then on the ticks count the pauses down and wait.
    interstitial.Tick();
    rewarded.Tick();
    for (auto _ : state) {
        interstitial.Tick();
        rewarded.Tick();
        benchmark::ClobberMemory();
    }
    interstitial.Dispose();
    rewarded.Dispose();
}
BENCHMARK(AdWrapperTicks);

void PlainReference(benchmark::State& state) {
    float pause[2] = {-1.0f, -1.0f};
    int result[2] = {0, 0};
    const float delta = 1.0f / 60.0f;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            benchmark::DoNotOptimize(pause[i]);
            if (pause[i] >= 0.0f) pause[i] -= delta;
            benchmark::DoNotOptimize(result[i]);
            if (result[i] != 0) result[i] = 0;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainReference);

}  // namespace
