// The authoring source of the localization resources: a tab-separated table (data/Tables/Localization.tsv).
//
// Line 1 after comments: "Key", then one column per language, named as the Language member. Every
// further line: a dotted key, then its text in each language. Blank lines and lines starting with '#'
// are skipped; in texts "\n" is a line break, "\t" a tab and "\\" a backslash. A wrong column count,
// an unknown language, an empty or repeated key, or an unknown escape fails with
// LocalizationFormatException naming the line.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "foundation/localization/LocalizationDataManipulator.hpp"

namespace Tolvar::Localization {

struct LocalizationTable {
    std::vector<Language> Languages;
    std::vector<LocalizationTableEntry> Entries;

    static LocalizationTable ParseTsv(std::string_view text, std::string_view sourceName = "table");

    // Converts the table and writes keys, words and one values file per language. The word list is
    // emptied and seeded with every key's first word first, so that first words stay below 256.
    void WriteResources(ILocalizationDataManipulator& data) const;
};

}  // namespace Tolvar::Localization
