#pragma once
// The daily-reward calendar of the running game and its "DailyReward" record: which calendar runs, the
// local date it started, which regular and patron rewards were claimed, and which days are open. Day d
// opens d days after the start, on the local date; after the calendar's last day the player has its
// extra time to claim what is left, then a new round starts. A new game, a save without the record and
// a calendar the catalogue no longer has start the first calendar today with day 0 open.
// The calendar reads the device clock clamped to the years the record holds: with a clock far off (a
// dead clock battery gives 1970) it stands on the range's first or last day, so what was claimed is
// saved and kept, and no day opens again at every start. A start ahead of the clock keeps only day 1
// open until the clock passes it (said once in the log).
//
// The daily-reward window reads the masks and sets the claimed bits; Refresh opens the days that have
// come since. Bit d of each mask is day d (days past 32 share bits). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/game/ITime.hpp"
#include "foundation/serialization/IBinarySerializableObject.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/core/DateTime.hpp"
#include "trade/TradeDatabase.hpp"

namespace Ecs::Game::Save {

class DailyRewardSave final : public ISaveHandler, public ILoadHandler, public IFreshHandler {
public:
    static constexpr const char* Key = "DailyReward";
    static constexpr std::uint8_t Version = 0;
    // The year byte holds the start's year from this one on (up to FirstYear + 255).
    static constexpr int FirstYear = 2024;

    class Data final : public Tolvar::Serialization::IBinarySerializableObject {
    public:
        std::string Id;
        // Local midnight; only the date is stored.
        Platform::DateTime Start;
        std::uint32_t Days = 0;
        std::uint32_t Vips = 0;

        // A year the byte cannot hold, or an id of more than 255 bytes, fails before anything is written.
        void Serialize(Tolvar::Serialization::NetDataWriter& writer) override;
        // A foreign version, a date no calendar has or a short record fails; the record stays as it was.
        void Deserialize(Tolvar::Serialization::NetDataReader& reader) override;
    };

    DailyRewardSave(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                    std::shared_ptr<const Tolvar::ITime> time);

    // The record; skipped (with a log line) while the start's year does not fit its byte, so that an
    // odd start never stops the game from saving.
    void Save(IData& data) override;
    Platform::Task<> Load(IData& data) override;
    // A new game: the first calendar from today, day 0 open.
    void Start() override { Reset(1); }

    // The first calendar from today with nothing claimed and `available` open.
    void Reset(std::uint32_t available);
    // Opens the days that have come since the start; past the last day and its extra time, or when the
    // calendar is gone from the catalogue, starts a new round.
    void Refresh();

    void SaveImplementation(IData& data);
    void LoadImplementation(IData& data);

    // Whole seconds until the next local day opens (0 to 86399).
    int SecondsToNextDay();

    // The days of the running calendar (its rewards are pairs: regular, patron), at most 32.
    int DayCount() const;

    std::string Id;
    // Local midnight of the day the calendar started (a member named Start would hide the fresh start).
    Platform::DateTime StartDate{};
    std::uint32_t Days = 0;
    std::uint32_t Vips = 0;
    std::uint32_t Available = 0;

private:
    const Tolvar::Trade::DailyReward* Calendar() const;
    // The local time clamped to the record's years (logged once when it had to be).
    Platform::DateTime Now();

    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<const Tolvar::ITime> _time;
    // The start year last refused, so a save with an odd clock is logged once.
    int _unsavedYear = 0;
    bool _clockLogged = false;
    bool _aheadLogged = false;
};

}  // namespace Ecs::Game::Save
