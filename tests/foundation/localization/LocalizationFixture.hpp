// A fresh localization word list and factory, and a resource folder the writers and readers share.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationDataManipulator.hpp"
#include "support/TempFolder.hpp"

class LocalizationFixture : public ::testing::Test {
protected:
    LocalizationFixture() { Tolvar::Localization::LocalizationIds::ClearList(); }
    ~LocalizationFixture() override { Tolvar::Localization::LocalizationIds::ClearList(); }

    TempFolder Temp;
    std::unique_ptr<Tolvar::Localization::LocalizationIdFactory> Factory =
        std::make_unique<Tolvar::Localization::LocalizationIdFactory>();
    std::shared_ptr<Tolvar::Localization::LocalizationDataManipulator> Data =
        std::make_shared<Tolvar::Localization::LocalizationDataManipulator>(Platform::Files::ResourceStore({Temp.Path}),
                                                                            Temp.Path / "Localization");

    std::filesystem::path File(const std::string& name) const { return Temp.Path / "Localization" / name; }

    // Starts over as a fresh process would: an empty word list and a new factory.
    void Restart() {
        Factory.reset();
        Tolvar::Localization::LocalizationIds::ClearList();
        Factory = std::make_unique<Tolvar::Localization::LocalizationIdFactory>();
    }
};
