/*
 * Reads the tab-separated table into languages and entries, then converts those into the resource
 * files. ParseTsv goes line by line: the first line that is neither blank nor a comment fixes the
 * columns, and each later one must match them. WriteResources rebuilds the process-wide word list
 * from the table before ids are made, because the written keys refer to words by their position in
 * that list.
 */
#include "foundation/localization/LocalizationTable.hpp"

#include <set>

#include <fmt/format.h>

namespace Tolvar::Localization {
namespace {

// Empty cells are kept: "a", two tabs and "b" give "a", "" and "b", and a trailing tab gives an
// empty last cell. There is always at least one cell, so callers may use front(). The views point
// into the line's own storage.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

std::string Unescape(std::string_view cell, const std::string& where) {
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            text += cell[i];
            continue;
        }
        // A backslash that ends the cell yields a zero character here, which matches no escape and
        // so fails like an unknown one.
        char next = i + 1 < cell.size() ? cell[i + 1] : '\0';
        if (next == 'n')
            text += '\n';
        else if (next == 't')
            text += '\t';
        else if (next == '\\')
            text += '\\';
        else
            throw LocalizationFormatException(fmt::format("{0}: unknown escape in \"{1}\"", where, cell));
        // Skips the escaped character too, so an escaped backslash followed by "n" stays a
        // backslash and an "n" instead of becoming a line break.
        ++i;
    }
    return text;
}

}  // namespace

LocalizationTable LocalizationTable::ParseTsv(std::string_view text, std::string_view sourceName) {
    LocalizationTable table;
    bool haveHeader = false;
    std::set<std::string> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        // Skipped lines count as well, so error messages give the line's real place in the source.
        ++lineNumber;
        // Must come before the empty test, or a blank line with a Windows line ending would be
        // read as a row with an empty key.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string where = fmt::format("{0}:{1}", sourceName, lineNumber);
        auto cells = SplitTabs(line);
        if (!haveHeader) {
            if (cells.front() != "Key" || cells.size() < 2)
                throw LocalizationFormatException(where + ": the header must be \"Key\" and the language names");
            for (std::size_t i = 1; i < cells.size(); ++i) {
                auto language = Platform::LanguageFromName(cells[i]);
                if (!language || *language == Language::Unknown)
                    throw LocalizationFormatException(fmt::format("{0}: \"{1}\" is not a language", where, cells[i]));
                table.Languages.push_back(*language);
            }
            haveHeader = true;
            continue;
        }
        // Two languages need exactly three cells; a text left empty still needs its tab.
        if (cells.size() != table.Languages.size() + 1)
            throw LocalizationFormatException(
                fmt::format("{0}: {1} columns, expected {2}", where, cells.size(), table.Languages.size() + 1));
        std::string key(cells.front());
        if (key.empty()) throw LocalizationFormatException(where + ": the key is empty");
        if (!seen.insert(key).second)
            throw LocalizationFormatException(fmt::format("{0}: key \"{1}\" repeats", where, key));
        LocalizationTableEntry entry{key, {}};
        // Unescaping after the split lets a text contain a tab without starting a new column. The
        // key is taken as written.
        for (std::size_t i = 1; i < cells.size(); ++i) entry.Languages.push_back(Unescape(cells[i], where));
        table.Entries.push_back(std::move(entry));
    }
    if (!haveHeader) throw LocalizationFormatException(std::string(sourceName) + ": no header line");
    return table;
}

void LocalizationTable::WriteResources(ILocalizationDataManipulator& data) const {
    // Ids made before this call keep their word numbers, which from here on stand for the new
    // table's words.
    LocalizationIds::ClearList();
    // Keys "ui.ok", "ui.no" and "shop.buy" put "ui" at 0 and "shop" at 1, ahead of any later key
    // part.
    for (const auto& entry : Entries) LocalizationIds::Add(LocalizationDataManipulator::SplitKey(entry.Key).front());
    std::vector<LocalizationId> keys;
    std::map<Language, std::vector<std::string>> values;
    data.Parse(Entries, Languages, keys, values, false);
    data.WriteKeys(keys);
    // Building ids appends missing words, so the list is written only after Parse has made them.
    data.WriteWords(LocalizationIds::List());
    for (Language language : Languages) data.WriteLanguage(language, values[language]);
}

}  // namespace Tolvar::Localization
