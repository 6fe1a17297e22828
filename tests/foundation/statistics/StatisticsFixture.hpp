// A StatisticsId factory over a small word list, and a store with its manager.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"

struct WordList final : Tolvar::Identifier::IIdDatabase {
    // A word's position is its number in an id, so the order matters: the byte tests expect Stone
    // at 3, and the constants test expects the first appended word at 6.
    std::vector<std::string> Words{"None", "Wood", "Delivered", "Stone", "Premium", "Crystal"};
    const std::vector<std::string>& IdParts() const override { return Words; }
};

class StatisticsFixture : public ::testing::Test {
protected:
    // Members are built in this order: the factory needs the words, and the manager needs both the
    // event handler and the store.
    WordList Words;
    Tolvar::Statistics::StatisticsIdFactory Factory{Words};
    std::shared_ptr<Tolvar::Statistics::StatisticsDictionary> Store =
        std::make_shared<Tolvar::Statistics::StatisticsDictionary>();
    std::shared_ptr<Tolvar::Statistics::StatisticsEventEventHandler> Events =
        std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>();
    Tolvar::Statistics::StatisticsManager Manager{Events, Store};

    static Tolvar::Statistics::StatisticsId Id(std::string_view text) {
        return Tolvar::Statistics::StatisticsId::Parse(text);
    }
};
