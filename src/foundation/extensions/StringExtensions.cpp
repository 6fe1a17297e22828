/*
 * Implements text clean-up, case and word splitting, comma lists, number parsing, sequence
 * cutting, brace formatting and the hand-over of built text to a label. Small file-local helpers
 * supply the ASCII letter tests, trimming and shared exceptions that the public methods build on.
 * Most inputs are views, and results are returned as new strings, so callers keep ownership of
 * their text. Failed searches and malformed numbers or formats throw instead of returning a marker
 * value.
 */
#include "foundation/extensions/StringExtensions.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

#include <fmt/format.h>

#include "foundation/text/StringFast.hpp"
#include "platform/ui/Graphics.hpp"

namespace Tolvar::Extensions {
namespace {

// The fixed ranges ignore the locale and match no byte of a multi-byte UTF-8 character, so such
// characters pass through case changes intact.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a narrower view of the same characters without copying, so the result must not outlive
// the text behind it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
    return text;
}

// `from` must not be empty, because an empty pattern matches at every position. The search resumes
// after the inserted text, so a replacement is never scanned again.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

[[noreturn]] void NoSequence() { throw std::invalid_argument("No such sequence in string"); }

[[noreturn]] void BadNumber(std::string_view text) {
    throw std::invalid_argument("Input string '" + std::string(text) + "' was not in a correct format.");
}

}  // namespace

std::string StringExtensions::UppercaseFirst(std::string_view str) {
    std::string result(str);
    if (!result.empty()) result[0] = ToUpper(result[0]);
    return result;
}

std::string StringExtensions::LowercaseFirst(std::string_view str) {
    std::string result(str);
    if (!result.empty()) result[0] = ToLower(result[0]);
    return result;
}

std::string StringExtensions::ToUnixLineEndings(std::string_view str) {
    // The pair must go first; replacing lone "\r" beforehand would turn one "\r\n" into two line
    // breaks.
    return ReplaceAll(ReplaceAll(std::string(str), "\r\n", "\n"), "\r", "\n");
}

// Skips empty values and trims the others: "a", "" and " b " give "a, b". Nothing is quoted, so a
// value containing a comma is read back by ArrayFromCsv as separate entries.
std::string StringExtensions::ToCsv(const std::vector<std::string>& values) {
    std::string result;
    bool first = true;
    for (const auto& value : values) {
        // Emptiness is tested before trimming, so a value of blanks still takes a place in the
        // list.
        if (value.empty()) continue;
        if (!first) result += ", ";
        result += Trim(value);
        first = false;
    }
    return result;
}

std::vector<std::string> StringExtensions::ArrayFromCsv(std::string_view values) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= values.size()) {
        std::size_t end = values.find(',', start);
        if (end == std::string_view::npos) end = values.size();
        // Zero-length pieces are dropped, so "a,,b" gives two entries, while a piece holding only
        // blanks is kept as an empty string.
        if (end > start) result.emplace_back(Trim(values.substr(start, end - start)));
        start = end + 1;
    }
    return result;
}

// Puts a space before each later capital unless one is already there, so a run of capitals is
// split too: "playerHP" gives "Player H P".
std::string StringExtensions::ToSpacedCamelCase(std::string_view text) {
    if (text.empty()) throw std::invalid_argument("ToSpacedCamelCase needs a text that is not empty");
    std::string builder;
    builder.reserve(64);
    builder += ToUpper(text[0]);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (IsUpper(text[i]) && text[i - 1] != ' ') builder += ' ';
        builder += text[i];
    }
    return builder;
}

// Unlike ToSpacedCamelCase, keeps runs of capitals together and takes the separator from the
// caller. With a space, "HTTPServer2" gives "HTTP Server 2".
std::string StringExtensions::ToReadableCamelCase(std::string_view input, std::string_view whitespace) {
    std::string result;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (i > 0) {
            char before = input[i - 1], here = input[i];
            // The last capital of a run belongs to the next word when a lowercase letter follows,
            // which puts the break before the "S" in "HTTPServer".
            bool upperRun = IsUpper(before) && IsUpper(here) && i + 1 < input.size() && IsLower(input[i + 1]);
            bool intoUpper = !IsUpper(before) && IsUpper(here);
            bool leavesLetters = IsLetter(before) && !IsLetter(here);
            if (upperRun || intoUpper || leavesLetters) result += whitespace;
        }
        result += input[i];
    }
    return result;
}

std::string StringExtensions::AddDateTime(std::string_view arg) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's structure instead of the shared buffer that localtime uses.
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", &local);
    return "<" + std::string(stamp) + "> " + std::string(arg);
}

std::string StringExtensions::AddPath(std::string_view s, std::string_view path) {
    // The slash is added unconditionally: "a/" and "b" give "a//b".
    return fmt::format("{0}/{1}", s, path);
}

std::string StringExtensions::FileName(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0 && (s[end - 1] == '/' || s[end - 1] == '\\')) --end;
    // The search starts at the last kept character so that trailing separators are not found. For
    // "dir/file.txt/" the end is 12 and the slash is at 3, giving "file.txt".
    std::size_t start = s.find_last_of("/\\", end == 0 ? 0 : end - 1);
    // Text made only of separators leaves end at 0, and this fallback then yields an empty name.
    start = start == std::string_view::npos || start >= end ? 0 : start + 1;
    return std::string(s.substr(start, end - start));
}

namespace {
// The whole text, trimmed and with an optional '+', as a T; `typeName` ends the range message.
template <class T>
T ParseNumber(std::string_view self, const char* typeName) {
    std::string_view text = Trim(self);
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed beforehand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Range errors are tested first, to keep them apart from malformed text: "99999999999" read as
    // an int throws out_of_range, not invalid_argument.
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("Value '" + std::string(self) + "' was either too large or too small for " + typeName +
                                ".");
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a".
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) BadNumber(self);
    return value;
}
}  // namespace

int StringExtensions::ToInt(std::string_view self) { return ParseNumber<int>(self, "an Int32"); }

float StringExtensions::ToFloat(std::string_view self) { return ParseNumber<float>(self, "a Single"); }

// Cuts at the first match. Here includeSequence means the sequence is removed too: "a/b/c" with
// "/" gives "b/c" when true and "/b/c" when false.
std::string StringExtensions::TrimStartWithSequence(std::string_view str, std::string_view sequence,
                                                    bool includeSequence) {
    std::size_t at = str.find(sequence);
    if (at == std::string_view::npos) NoSequence();
    return std::string(str.substr(includeSequence ? at + sequence.size() : at));
}

// Cuts at the last match, with the flag again meaning removal: "a/b/c" with "/" gives "a/b" when
// true and "a/b/" when false.
std::string StringExtensions::TrimEndWithSequence(std::string_view str, std::string_view sequence,
                                                  bool includeSequence) {
    std::size_t at = str.rfind(sequence);
    if (at == std::string_view::npos) NoSequence();
    return std::string(str.substr(0, includeSequence ? at : at + sequence.size()));
}

// In the two Substring methods includeSequence means the sequence is kept. This one ends at the
// first match: "a/b/c" gives "a/" when true and "a" when false.
std::string StringExtensions::SubstringFromStartToSequence(std::string_view str, std::string_view sequence,
                                                           bool includeSequence) {
    std::size_t at = str.find(sequence);
    if (at == std::string_view::npos) NoSequence();
    return std::string(str.substr(0, includeSequence ? at + sequence.size() : at));
}

// Starts at the last match: "a/b/c" with "/" gives "/c" when true and "c" when false.
std::string StringExtensions::SubstringFromSequenceToEnd(std::string_view str, std::string_view sequence,
                                                         bool includeSequence) {
    std::size_t at = str.rfind(sequence);
    if (at == std::string_view::npos) NoSequence();
    return std::string(str.substr(includeSequence ? at : at + sequence.size()));
}

bool StringExtensions::Contains(std::string_view self, std::string_view value, StringComparison comparison) {
    bool ignoreCase = comparison == StringComparison::CurrentCultureIgnoreCase ||
                      comparison == StringComparison::InvariantCultureIgnoreCase ||
                      comparison == StringComparison::OrdinalIgnoreCase;
    // The three case-sensitive modes behave alike: a byte-by-byte search without culture rules.
    if (!ignoreCase) return self.find(value) != std::string_view::npos;
    if (value.size() > self.size()) return false;
    // The bound keeps every comparison inside self. An empty value matches at once, as it does
    // with find.
    for (std::size_t start = 0; start + value.size() <= self.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < value.size() && same; ++i) same = ToLower(self[start + i]) == ToLower(value[i]);
        if (same) return true;
    }
    return false;
}

std::string StringExtensions::TrimWhitespaces(std::string_view value) {
    // Only the front is trimmed, and a newline is outside the set, so it stops the trim.
    std::size_t first = value.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string(value);
    return std::string(value.substr(first));
}

std::string StringExtensions::FormatFrom(std::string_view self, const std::vector<std::string>& values) {
    std::string result;
    for (std::size_t i = 0; i < self.size(); ++i) {
        char c = self[i];
        // Doubled braces are handled before placeholders, so "{{0}}" comes out as the literal
        // "{0}".
        if ((c == '{' || c == '}') && i + 1 < self.size() && self[i + 1] == c) {
            result += c;
            ++i;
            continue;
        }
        if (c == '}') throw std::invalid_argument("Input string was not in a correct format.");
        if (c != '{') {
            result += c;
            continue;
        }
        std::size_t close = self.find('}', i);
        if (close == std::string_view::npos) throw std::invalid_argument("Input string was not in a correct format.");
        std::string_view inside = self.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        auto [end, error] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
        // The index must fill the braces completely; "{}", "{ 0}" and "{0:N2}" are rejected.
        if (error != std::errc() || end != inside.data() + inside.size())
            throw std::invalid_argument("Input string was not in a correct format.");
        if (index >= values.size())
            throw std::out_of_range(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                "list.");
        result += values[index];
        // The loop's increment then steps past the closing brace. Inserted values are not scanned,
        // so braces inside them stay literal.
        i = close;
    }
    return result;
}

void StringExtensions::SetAndClear(Platform::Ui::Label& text, Text::StringFast& builder) {
    int length = 0;
    // This call supplies both the characters and their count, so it must precede SetCharArray.
    std::span<char> chars = builder.ToCharArrayAndClear(length);
    text.SetCharArray(chars.data(), length);
}

}  // namespace Tolvar::Extensions
