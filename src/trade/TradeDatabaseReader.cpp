/*
 * Turns the trade catalogue's JSON text into a TradeDatabaseAsset and gathers the problems found
 * on the way, so one run can report many. The lists are read first; each reader notes the ids it
 * defines and the ids it mentions, and only then are the mentions compared with the definitions.
 * ReadTradeDatabase throws if there is any problem, while CheckTradeDatabase returns the problems
 * and drops the asset. The functions at the end fetch the document through the asset catalogue and
 * check it against the game data, which supplies the known items, icons and identifier words.
 */
#include "trade/TradeDatabaseReader.hpp"

#include <map>
#include <optional>
#include <set>

#include "game/world/GameData.hpp"
#include "game/world/JsonFields.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"
#include "trade/TradeEnumNames.hpp"

namespace Tolvar::Trade {

using namespace Ecs::Game::Detail;

namespace {

// Makes the one-line text of the exception: three problems give the first one followed by "(and 2
// more)", and an empty list still gives a readable sentence.
std::string JoinFirst(const std::vector<std::string>& problems) {
    if (problems.empty()) return "the trade catalogue could not be read";
    if (problems.size() == 1) return problems.front();
    return fmt::format("{} (and {} more)", problems.front(), problems.size() - 1);
}

// Names a record in problem texts by its id where that is a string, as in ShopShelves "X", and
// otherwise by its zero-based position, as in ShopShelves[3]. It works on the raw JSON because it
// runs before the record is read, when even the id may be missing or of the wrong type.
std::string Label(std::string_view list, std::size_t index, const Json& record, std::string_view key) {
    if (record.is_object()) {
        const auto id = record.find(key);
        if (id != record.end() && id->is_string()) return fmt::format("{} \"{}\"", list, id->get<std::string>());
    }
    return fmt::format("{}[{}]", list, index);
}

// A reference to a record of the catalogue, checked once every list is read.
struct Reference {
    // Both members are copies, because the check runs after the record and its Fields are gone.
    std::string Text;
    Place Where;
};

// Holds the state of one reading. The id sets and reference lists only grow and are never cleared,
// so a reader serves a single call of Read.
class CatalogueReader {
public:
    CatalogueReader(ProblemList& problems, const TradeDataContext& context, bool makeLocalizationIds)
        : _problems(problems),
          _words(context.Game.Identifiers.begin(), context.Game.Identifiers.end()),
          _reader(problems, _words),
          _context(context),
          _makeLocalizationIds(makeLocalizationIds) {}

    // A document that is not JSON, not an object, or of another format or version ends the reading
    // with that one problem, since the lists could not be trusted to have the expected shape. Past
    // these checks, problems are collected and reading goes on, so the asset may be partly filled
    // when problems exist.
    void Read(std::string_view text, TradeDatabaseAsset& asset) {
        const std::string_view document = TradeDataNames::Address;
        Json json;
        try {
            json = Json::parse(text);
        } catch (const Json::exception& error) {
            return _problems.Add(document, "", "", fmt::format("not a JSON document ({})", error.what()));
        }
        if (!json.is_object()) return _problems.Add(document, "", "", "expected an object at the top");
        const auto format = json.find("format");
        if (format == json.end() || !format->is_string() || *format != TradeDataNames::Format)
            return _problems.Add(document, "", "format", fmt::format("expected \"{}\"", TradeDataNames::Format));
        // The version must be stored as an integer: 1 passes, while 1.0 and "1" are refused.
        const auto version = json.find("version");
        if (version == json.end() || !version->is_number_integer() || *version != 1)
            return _problems.Add(document, "", "version", "expected 1");

        Fields top(_reader, {document, "", ""}, json);
        // Both values were checked above on the raw JSON, so the results of these two lookups are
        // dropped.
        top.Find("format");
        top.Find("version");
        top.Read("DatabaseName", asset.DatabaseName);
        top.Read("Version", asset.Version);
        ReadProducts(top, asset);
        ReadAdvertiseOffers(top, asset);
        ReadQueues(top, asset);
        ReadBundles(top, asset);
        ReadShelves(top, asset);
        ReadRows(top, asset);
        ReadDailyRewards(top, asset);
        top.Finish();
        // Runs after all lists, because a record may name one that comes later; a bundle's Next,
        // for example, can point further down its own list.
        CheckReferences();
        CheckRequired(asset);
    }

private:
    // The shared loop of the top-level lists. The callback fills one record and returns its id, or
    // nothing if the id could not be read or the list does not need unique ids. Entries that are
    // not valid records are skipped, but labels keep counting authored positions, so the entry
    // after a skipped first one is still number 1.
    template <class T, class ReadOne>
    void ListOf(Fields& top, std::string_view list, std::string_view key, std::vector<T>& out, ReadOne&& read) {
        const Json* value = top.Find(list);
        if (value == nullptr) return;
        if (!value->is_array())
            return _reader.Expected({TradeDataNames::Address, "", std::string(list)}, "a list", *value);
        // Ids must be unique within one list only; a product and a bundle offer may share one.
        std::set<std::string> seen;
        for (std::size_t i = 0; i < value->size(); ++i) {
            const Json& entry = (*value)[i];
            Fields f(_reader, {TradeDataNames::Address, Label(list, i, entry, key), ""}, entry);
            if (!f.Valid()) continue;
            T record{};
            const std::optional<std::string> id = read(f, record);
            // Lookups return the first match, so a second record with the same id could never be
            // found; that is why it counts as a problem. The record is still appended, which does
            // no harm since a catalogue with problems is not handed out.
            if (id && !seen.insert(*id).second) _reader.Problem(f.GetPlace().In(key), "a second record with this id");
            out.push_back(std::move(record));
        }
    }

    // An id of a catalogue record; the empty text is refused where `blank` is false.
    template <class Id>
    bool TextId(Fields& f, std::string_view name, Id& out, bool blank = false) {
        // The result is true only when out was set, so callers use it to decide whether to note
        // the id as defined or mentioned. With blank allowed, an empty text also gives true and an
        // empty id.
        std::string text;
        if (!f.Read(name, text)) return false;
        if (text.empty() && !blank) return _reader.Problem(f.GetPlace().In(name), "the id is empty"), false;
        out = Id(std::move(text));
        return true;
    }

    // Notes an id for the later check. Empty ids are left out because the optional fields, such as
    // PriceWithOutDiscount and Next, use them to mean that nothing is named.
    template <class Id>
    void Refer(std::vector<Reference>& list, Fields& f, std::string_view name, const Id& id) {
        if (!id.Text().empty()) list.push_back({std::string(id.Text()), f.GetPlace().In(name)});
    }

    // The id must also belong to an item of the game database, which is searched from the front.
    // An unknown item is reported but stays in out.
    void Item(Fields& f, std::string_view name, ItemId& out) {
        if (!f.Read(name, out)) return;
        for (const auto& item : _context.Game.Items)
            if (item.Id == out) return;
        _reader.Problem(f.GetPlace().In(name), fmt::format("no item '{}' in the game database", out.ToString()));
    }

    void Icon(Fields& f, std::string_view name, IconId& out) {
        if (!f.Read(name, out)) return;
        // Only whether the icon exists matters here; the record found is not used.
        const Ecs::Game::Icon* icon = nullptr;
        if (!_context.Icons.TryGetIcon(out, icon))
            _reader.Problem(f.GetPlace().In(name), fmt::format("no icon '{}' in the icons database", out.ToString()));
    }

    // Dotted words; the empty text is the empty id.
    void Localization(Fields& f, std::string_view name, LocalizationId& out) {
        // An empty text leaves out at its default, which is the empty id.
        std::string text;
        if (!f.Read(name, text) || text.empty()) return;
        std::vector<std::string> words;
        // Splits at the dots. For "Shop.Pack.Name", 14 characters long, the words start at 0, 5
        // and 10, and the next start, 15, ends the loop. The comparison includes the size itself
        // so that a trailing dot yields a last empty word: "Shop." has size 5 and a second start
        // at 5, and is refused below.
        for (std::size_t start = 0; start <= text.size();) {
            const auto end = std::min(text.find('.', start), text.size());
            words.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
        for (const auto& word : words)
            if (word.empty())
                return _reader.Problem(f.GetPlace().In(name), fmt::format("'{}' has an empty word", text));
        if (words.size() > 4)
            return _reader.Problem(f.GetPlace().In(name), fmt::format("'{}' has more than four words", text));
        // A plain check stops once the shape is known to be right and leaves the id empty.
        // Whatever LocalizationId::Create itself refuses is therefore reported only when the
        // catalogue is really read.
        if (!_makeLocalizationIds) return;
        try {
            out = LocalizationId::Create(std::span<const std::string>(words));
        } catch (const std::exception& error) {
            _reader.Problem(f.GetPlace().In(name), fmt::format("'{}': {}", text, error.what()));
        }
    }

    // The minimum itself is allowed. Callers ask only after the field was read, so a default is
    // not judged: an item's Quantity starts at 0 and would otherwise be reported as below 1 when
    // it was simply not read.
    void NotBelow(Fields& f, std::string_view name, double value, double minimum) {
        if (value < minimum) _reader.Problem(f.GetPlace().In(name), fmt::format("must be {} or more", minimum));
    }

    void ReadProducts(Fields& top, TradeDatabaseAsset& asset) {
        ListOf(top, "ProductEntries", "Id", asset.ProductEntries, [&](Fields& f, ProductEntry& r) {
            std::optional<std::string> id;
            if (TextId(f, "Id", r.Id)) id = std::string(r.Id.Text());
            if (const Json* price = f.Find("Price")) {
                Fields p(_reader, f.GetPlace().In("Price"), *price);
                if (p.Valid()) {
                    // The type has to be read before the currency, because only a free price may
                    // have a blank one. If the type cannot be read it stays Currency, and a blank
                    // currency is then not excused.
                    p.Read("Type", r.Price.Type);
                    // A free price may leave its currency blank.
                    std::string currency;
                    // Looked at as raw JSON first, so that the blank text of a free price does not
                    // reach Item, which would look for it among the game's items. A free price
                    // that does name a currency is checked like the others.
                    const Json* item = p.Find("Currency", true);
                    if (item && item->is_string() && item->get<std::string>().empty() &&
                        r.Price.Type == ECurrencyType::Free)
                        r.Price.Currency = {};
                    else if (item)
                        Item(p, "Currency", r.Price.Currency);
                    if (p.Read("Quantity", r.Price.Quantity)) NotBelow(p, "Quantity", r.Price.Quantity, 0);
                    if (r.Price.Type == ECurrencyType::Ads)
                        _reader.Problem(p.GetPlace().In("Type"),
                                        "advertisement prices are never sold from the catalogue");
                }
            }
            // The callback answers false only for an entry that is not a valid record. Bad fields
            // inside a valid one are reported, and the entry still counts.
            f.ReadList("Items", r.Items, [&](const Place& place, const Json& value, ProductRecord& record) {
                Fields i(_reader, place, value);
                if (!i.Valid()) return false;
                Item(i, "Item", record.Item);
                if (i.Read("Quantity", record.Quantity)) NotBelow(i, "Quantity", record.Quantity, 1);
                return true;
            });
            // The id is noted even if other fields of the product were wrong, so references to it
            // do not add misleading problems about a missing product.
            if (id) _products.insert(*id);
            return id;
        });
    }

    void ReadAdvertiseOffers(Fields& top, TradeDatabaseAsset& asset) {
        // ListOf fills plain records, while the asset holds shared pointers to constant ones, so
        // the offers are gathered here and moved over afterwards in the same order.
        std::vector<AdvertiseOffer> offers;
        ListOf(top, "AdvertiseOffers", "Id", offers, [&](Fields& f, AdvertiseOffer& r) {
            std::optional<std::string> id;
            if (TextId(f, "Id", r.Id)) id = std::string(r.Id.Text());
            Localization(f, "LocalizationId", r.LocalizationId);
            f.Read("Prefab", r.Prefab);
            f.Read("Type", r.Type);
            Item(f, "ItemId", r.ItemId);
            if (f.Read("Quantity", r.Quantity)) NotBelow(f, "Quantity", r.Quantity, 0);
            f.Read("Loop", r.Loop);
            if (f.Read("Maximum", r.Maximum)) NotBelow(f, "Maximum", r.Maximum, 0);
            if (f.Read("Cooldown", r.Cooldown)) NotBelow(f, "Cooldown", r.Cooldown, 0);
            f.Read("SkipCooldown", r.SkipCooldown);
            if (id) _advertiseOffers.insert(*id);
            return id;
        });
        for (auto& offer : offers) asset.AdvertiseOffers.push_back(std::make_shared<AdvertiseOffer>(std::move(offer)));
    }

    void ReadQueues(Fields& top, TradeDatabaseAsset& asset) {
        std::vector<AdvertiseOfferQueue> queues;
        ListOf(top, "AdvertiseOffersQueues", "QueueId", queues, [&](Fields& f, AdvertiseOfferQueue& r) {
            std::optional<std::string> id;
            if (TextId(f, "QueueId", r.QueueId)) id = std::string(r.QueueId.Text());
            f.ReadList("Cycle", r.Cycle, [&](const Place& place, const Json& value, AdvertiseOfferQueue::Value& step) {
                Fields s(_reader, place, value);
                if (!s.Valid()) return false;
                if (s.Read("Duration", step.Duration)) NotBelow(s, "Duration", step.Duration, 0);
                if (s.Read("Pause", step.Pause)) NotBelow(s, "Pause", step.Pause, 0);
                if (s.Read("PauseAfterWatch", step.PauseAfterWatch))
                    NotBelow(s, "PauseAfterWatch", step.PauseAfterWatch, 0);
                s.Read("Type", step.Type);
                std::vector<std::string> offers;
                if (s.ReadValues("Offers", offers)) {
                    if (offers.empty()) _reader.Problem(place.In("Offers"), "a step offers at least one offer");
                    for (std::size_t i = 0; i < offers.size(); ++i) {
                        // The reference copies the text before the next line moves it away, so
                        // this order matters. A blank id is noted as well and will be reported,
                        // since no offer is ever registered under one. The place includes the
                        // position: the third offer is at index 2.
                        _offerReferences.push_back({offers[i], place.In("Offers").At(i)});
                        step.Offers.emplace_back(std::move(offers[i]));
                    }
                }
                return true;
            });
            if (r.Cycle.empty() && id) _reader.Problem(f.GetPlace().In("Cycle"), "a queue has at least one step");
            return id;
        });
        for (auto& queue : queues)
            asset.AdvertiseOffersQueues.push_back(std::make_shared<AdvertiseOfferQueue>(std::move(queue)));
    }

    void ReadBundles(Fields& top, TradeDatabaseAsset& asset) {
        std::vector<BundleOffer> bundles;
        ListOf(top, "BundleOffers", "Id", bundles, [&](Fields& f, BundleOffer& r) {
            std::optional<std::string> id;
            if (TextId(f, "Id", r.Id)) id = std::string(r.Id.Text());
            f.Read("Flag", r.Flag);
            Icon(f, "Icon", r.Icon);
            Localization(f, "Name", r.Name);
            Localization(f, "Description", r.Description);
            Localization(f, "NotificationHeader", r.NotificationHeader);
            Localization(f, "NotificationBody", r.NotificationBody);
            if (f.Read("Duration", r.Duration)) NotBelow(f, "Duration", r.Duration, 0);
            f.Read("TimeLimited", r.TimeLimited);
            if (TextId(f, "Product", r.Product)) Refer(_productReferences, f, "Product", r.Product);
            // Blank is accepted here and for Next below, while a name that is given must exist in
            // the catalogue.
            if (TextId(f, "PriceWithOutDiscount", r.PriceWithOutDiscount, true))
                Refer(_productReferences, f, "PriceWithOutDiscount", r.PriceWithOutDiscount);
            f.Read("Discount", r.Discount);
            if (TextId(f, "Next", r.Next, true)) Refer(_bundleReferences, f, "Next", r.Next);
            if (id) _bundles.insert(*id);
            return id;
        });
        // Covers just the list that is present but empty, which ListOf passes without a word.
        // GetFirstBundleOffer would throw on such a catalogue, so it is refused while reading.
        if (const Json* list = top.Find("BundleOffers", false); list && list->is_array() && list->empty())
            _reader.Problem({TradeDataNames::Address, "", "BundleOffers"},
                            "at least one bundle offer starts the chain");
        for (auto& bundle : bundles) asset.BundleOffers.push_back(std::make_shared<BundleOffer>(std::move(bundle)));
    }

    void ReadShelves(Fields& top, TradeDatabaseAsset& asset) {
        ListOf(top, "ShopShelves", "Id", asset.ShopShelves, [&](Fields& f, ShopShelf& r) {
            std::optional<std::string> id;
            if (TextId(f, "Id", r.Id)) id = std::string(r.Id.Text());
            f.ReadList("Entries", r.Entries, [&](const Place& place, const Json& value, ShopShelfRecord& entry) {
                Fields e(_reader, place, value);
                if (!e.Valid()) return false;
                Icon(e, "Icon", entry.Icon);
                Localization(e, "LocalizationId", entry.LocalizationId);
                e.Read("Flag", entry.Flag);
                // Products are referred to by id and not copied into the shelf, so both product
                // fields join the references compared with the product list at the end.
                if (TextId(e, "Product", entry.Product)) Refer(_productReferences, e, "Product", entry.Product);
                if (TextId(e, "PriceWithOutDiscount", entry.PriceWithOutDiscount, true))
                    Refer(_productReferences, e, "PriceWithOutDiscount", entry.PriceWithOutDiscount);
                e.Read("Discount", entry.Discount);
                return true;
            });
            if (id) _shelves.insert(*id);
            return id;
        });
    }

    void ReadRows(Fields& top, TradeDatabaseAsset& asset) {
        std::size_t index = 0;
        ListOf(top, "ShopRowsArray", "", asset.ShopRowsArray, [&](Fields& f, ShopRow& r) -> std::optional<std::string> {
            ++index;
            // Whether the type was read is kept, because it decides what the id refers to. Without
            // it the row would count as a Header by default and its id must not be judged.
            const bool typed = f.Read("Type", r.Type);
            if (TextId(f, "Id", r.Id, true) && typed) {
                // The id goes into the list directly and not through Refer, so a blank one is
                // reported for rows that need a shelf or bundle. Blank ids pass only for headers,
                // whose ids are not compared with anything.
                if (r.Type == EShopRowType::Row)
                    _rowReferences.push_back({std::string(r.Id.Text()), f.GetPlace().In("Id")});
                if (r.Type == EShopRowType::OfferBundle || r.Type == EShopRowType::PremiumBundle)
                    _bundleReferences.push_back({std::string(r.Id.Text()), f.GetPlace().In("Id")});
            }
            Localization(f, "Header", r.Header);
            // Rows are labelled by position and may repeat an id (the headers are blank).
            return std::nullopt;
        });
    }

    void ReadDailyRewards(Fields& top, TradeDatabaseAsset& asset) {
        std::vector<DailyReward> rewards;
        ListOf(top, "DailyRewards", "Id", rewards, [&](Fields& f, DailyReward& r) {
            // This id is used for the duplicate check alone; no other record of the catalogue
            // refers to a daily reward, so there is no set of known ids for it.
            std::optional<std::string> id;
            if (f.Read("Id", r.Id)) {
                if (r.Id.empty())
                    _reader.Problem(f.GetPlace().In("Id"), "the id is empty");
                else
                    id = r.Id;
            }
            if (f.Read("ExtraTime", r.ExtraTime)) NotBelow(f, "ExtraTime", r.ExtraTime, 0);
            // The days are counted after reading: 14 pass, 7 are refused as odd, and 66 are
            // refused as too many.
            f.ReadList("Days", r.Days, [&](const Place& place, const Json& value, DailyReward::Day& day) {
                Fields d(_reader, place, value);
                if (!d.Valid()) return false;
                Icon(d, "IconId", day.IconId);
                Item(d, "ItemId", day.ItemId);
                if (d.Read("Quantity", day.Quantity)) NotBelow(d, "Quantity", day.Quantity, 0);
                return true;
            });
            // Regular and VIP rewards come in pairs, one bit per day in the saved masks.
            if (r.Days.size() % 2 != 0 || r.Days.size() > 64)
                _reader.Problem(f.GetPlace().In("Days"), "an even number of days, at most 64");
            return id;
        });
        for (auto& reward : rewards) asset.DailyRewards.push_back(std::make_shared<DailyReward>(std::move(reward)));
    }

    // Compares the exact text, so case matters. Each mention is reported at its own place: a
    // missing product named by two shelf entries gives two problems.
    void Check(const std::vector<Reference>& references, const std::set<std::string>& known, std::string_view what) {
        for (const Reference& reference : references)
            if (!known.contains(reference.Text))
                _reader.Problem(reference.Where, fmt::format("no {} '{}' in the catalogue", what, reference.Text));
    }

    void CheckReferences() {
        Check(_productReferences, _products, "product");
        Check(_offerReferences, _advertiseOffers, "advertise offer");
        // These references come from both the Next field of bundles and the shop rows of the two
        // bundle kinds.
        Check(_bundleReferences, _bundles, "bundle offer");
        Check(_rowReferences, _shelves, "shop shelf");
    }

    // Checks the products that code asks for by constant, which no reference inside the catalogue
    // would necessarily reveal as missing.
    void CheckRequired(const TradeDatabaseAsset& asset) {
        for (const ProductId* id : {&ProductIdConstants::Premium(), &ProductIdConstants::PremiumCrystals()})
            if (!_products.contains(std::string(id->Text())))
                _reader.Problem({TradeDataNames::Address, "", "ProductEntries"},
                                fmt::format("the product '{}' is missing", *id));
        for (const ProductEntry& entry : asset.ProductEntries)
            if (entry.Id == ProductIdConstants::Premium() && entry.Price.Type != ECurrencyType::Currency)
                _reader.Problem({TradeDataNames::Address, fmt::format("ProductEntries \"{}\"", entry.Id), "Price.Type"},
                                "the premium pack is sold for currency");
    }

    ProblemList& _problems;
    // Must stay declared before the reader below, which is constructed from it; members are
    // initialised in the order of declaration, not in the order of the constructor's list.
    WordSet _words;
    Reader _reader;
    // Held by reference, so the caller's context has to outlive the reading.
    const TradeDataContext& _context;
    bool _makeLocalizationIds;
    std::set<std::string> _products, _advertiseOffers, _bundles, _shelves;
    std::vector<Reference> _productReferences, _offerReferences, _bundleReferences, _rowReferences;
};

// Runs one reading with its own problem list. The asset is filled as far as the reading got, so
// callers must look at the returned lines before using it; no lines means success.
std::vector<std::string> Problems(std::string_view text, const TradeDataContext& context, bool makeIds,
                                  TradeDatabaseAsset& asset) {
    ProblemList problems;
    CatalogueReader(problems, context, makeIds).Read(text, asset);
    return problems.Lines();
}

}  // namespace

// The base class is initialised before the member, so the summary is made while the list is still
// whole and only then is the list moved.
TradeDataError::TradeDataError(std::vector<std::string> problems)
    : std::runtime_error(JoinFirst(problems)), _problems(std::move(problems)) {}

TradeDatabaseAsset ReadTradeDatabase(std::string_view text, const TradeDataContext& context) {
    TradeDatabaseAsset asset;
    auto problems = Problems(text, context, true, asset);
    // All problems travel with the exception, and the partly filled asset is dropped with it.
    if (!problems.empty()) throw TradeDataError(std::move(problems));
    return asset;
}

// Checks the same rules as the real reading without creating localization ids; the asset serves
// only as a place to read into.
std::vector<std::string> CheckTradeDatabase(std::string_view text, const TradeDataContext& context) {
    TradeDatabaseAsset asset;
    return Problems(text, context, false, asset);
}

// Appends to problems instead of throwing when the document is not listed, its file is missing or
// loading fails. The text is then empty, but an empty file gives an empty text too, so callers
// must judge by the problems.
std::string LoadTradeDocument(const Platform::Files::ResourceStore& store,
                              const Platform::Assets::AssetCatalog& catalog, std::vector<std::string>& problems) {
    const std::string address(TradeDataNames::Address);
    const auto entry = catalog.Find(address);
    if (!entry) {
        problems.push_back(fmt::format("{}: not in the asset catalogue", address));
        return {};
    }
    try {
        const auto bytes = store.Load(entry->path);
        if (!bytes) {
            problems.push_back(fmt::format("{}: the file '{}' is missing", address, entry->path));
            return {};
        }
        return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception& error) {
        problems.push_back(fmt::format("{}: {}", address, error.what()));
    }
    return {};
}

std::vector<std::string> CheckShippedTradeData(const Platform::Files::ResourceStore& store,
                                               const Platform::Assets::AssetCatalog& catalog) {
    std::vector<std::string> problems;
    const std::string text = LoadTradeDocument(store, catalog, problems);
    if (!problems.empty()) return problems;
    // Kept apart from the trade problems, because without readable game data there are no items or
    // icons to compare with. The function then returns its still empty list, so an empty result
    // can also mean that the catalogue's content was not checked.
    std::vector<std::string> gameProblems;
    const auto documents = Ecs::Game::LoadGameDataDocuments(store, catalog, gameProblems);
    if (!gameProblems.empty()) return problems;
    try {
        // Stays alive for the whole check, since the context is built from the database and icons
        // it owns.
        const Ecs::Game::GameData game = Ecs::Game::ReadGameData(documents);
        return CheckTradeDatabase(text, {*game.Database, *game.Icons});
    } catch (const Ecs::Game::GameDataError&) {
        return problems;  // the game data's own check lists these
    }
}

// Uses the default resource store. Besides a catalogue that fails to load, an exception escaping
// the check itself is also turned into a single line with this prefix, while one from opening the
// store reaches the caller.
std::vector<std::string> CheckShippedTradeData() {
    const auto store = Platform::Files::ResourceStore::Default();
    try {
        return CheckShippedTradeData(store, Platform::Assets::AssetCatalog::Load(store));
    } catch (const std::exception& error) {
        return {fmt::format("catalog: {}", error.what())};
    }
}

}  // namespace Tolvar::Trade
