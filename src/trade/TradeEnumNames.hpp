/*
 * Compile-time tables pair trade enumerators with their texts, one EnumNames specialization per
 * enumeration, so generic code can find the names from the enum type alone. Each specialization
 * offers the same three members, E, TypeName and Entries, and must be visible before anything uses
 * EnumNames for its enumeration. The texts belong to the document format, so changing one changes
 * which documents match.
 */
#pragma once
// The catalogue's enumerations written as text, as the catalogue document spells them.

#include <array>

#include "foundation/extensions/EnumNames.hpp"
#include "trade/TradeDatabase.hpp"

namespace Tolvar::Extensions {

template <>
struct EnumNames<Tolvar::Trade::ECurrencyType> {
    using E = Tolvar::Trade::ECurrencyType;
    static constexpr std::string_view TypeName = "ECurrencyType";
    // The size is written by hand and has to follow the list: a fourth pair would not compile,
    // while removing one and leaving the 3 would keep a value-initialized entry at the end.
    static constexpr std::array<EnumName<E>, 3> Entries{
        {{"Ads", E::Ads}, {"Currency", E::Currency}, {"Free", E::Free}}};
};

template <>
struct EnumNames<Tolvar::Trade::ERewardQuantityType> {
    using E = Tolvar::Trade::ERewardQuantityType;
    static constexpr std::string_view TypeName = "ERewardQuantityType";
    static constexpr std::array<EnumName<E>, 2> Entries{{{"Flat", E::Flat}, {"Percentage", E::Percentage}}};
};

template <>
struct EnumNames<Tolvar::Trade::EAdsOfferLoopType> {
    using E = Tolvar::Trade::EAdsOfferLoopType;
    static constexpr std::string_view TypeName = "EAdsOfferLoopType";
    static constexpr std::array<EnumName<E>, 3> Entries{
        {{"None", E::None}, {"Time", E::Time}, {"DayCycle", E::DayCycle}}};
};

template <>
struct EnumNames<Tolvar::Trade::EAdsOfferQueueType> {
    using E = Tolvar::Trade::EAdsOfferQueueType;
    static constexpr std::string_view TypeName = "EAdsOfferQueueType";
    static constexpr std::array<EnumName<E>, 2> Entries{{{"Single", E::Single}, {"Loop", E::Loop}}};
};

template <>
struct EnumNames<Tolvar::Trade::EOfferFlag> {
    using E = Tolvar::Trade::EOfferFlag;
    static constexpr std::string_view TypeName = "EOfferFlag";
    static constexpr std::array<EnumName<E>, 2> Entries{{{"None", E::None}, {"Sale", E::Sale}}};
};

template <>
struct EnumNames<Tolvar::Trade::EShopRowType> {
    using E = Tolvar::Trade::EShopRowType;
    static constexpr std::string_view TypeName = "EShopRowType";
    static constexpr std::array<EnumName<E>, 4> Entries{
        {{"Header", E::Header}, {"OfferBundle", E::OfferBundle}, {"Row", E::Row}, {"PremiumBundle", E::PremiumBundle}}};
};

}  // namespace Tolvar::Extensions
