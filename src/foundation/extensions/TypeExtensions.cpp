/*
 * Turns a runtime type into short readable text in two stages: Demangle asks the C++ ABI for the
 * full spelling, then Nice rewrites it recursively, peeling off array brackets, shortening the
 * base name and sending template arguments through itself again. Name stops at the base name,
 * while CreateNiceName and NiceNameOfText keep the arguments. The helpers pass string_views into
 * the caller's text, so that text must outlive the call.
 */
#include "foundation/extensions/TypeExtensions.hpp"

#include <cstdlib>
#include <memory>
#include <vector>

#include <cxxabi.h>

namespace Tolvar::Extensions {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Splits "a, b<c, d>, e" at the commas outside angle brackets.
std::vector<std::string_view> SplitArguments(std::string_view text) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' || text[i] == '(')
            ++depth;
        else if (text[i] == '>' || text[i] == ')')
            --depth;
        else if (text[i] == ',' && depth == 0) {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

bool IsDefaultArgument(std::string_view argument) {
    for (std::string_view prefix : {"std::allocator<", "std::char_traits<", "std::less<", "std::hash<",
                                    "std::equal_to<", "std::default_delete<"}) {
        if (argument.starts_with(prefix)) return true;
    }
    return false;
}

std::string ShortName(std::string_view name) {
    int depth = 0;
    std::size_t cut = 0;
    // Only a :: outside angle brackets moves the cut, so a::B<c::D>::E gives E; the i + 1 bound
    // keeps the look-ahead inside the text.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            cut = i + 2;
    }
    std::string_view shortName = name.substr(cut);
    if (shortName == "unsigned char") return "byte";
    if (shortName == "long" || shortName == "long long") return "long";
    return std::string(shortName);
}

std::string Nice(std::string_view text, bool withArguments) {
    text = Trim(text);
    // The extent is dropped and the rest goes round again: int [2][3] becomes int[][].
    if (text.ends_with(']')) {
        if (auto open = text.rfind('['); open != std::string_view::npos)
            return Nice(text.substr(0, open), withArguments) + "[]";
    }
    std::size_t open = text.find('<');
    if (open == std::string_view::npos || !text.ends_with('>')) return ShortName(text);
    std::string base = ShortName(text.substr(0, open));
    // Tested before withArguments, so Name answers "string" too; a wchar_t string falls through
    // and, with arguments, reads basic_string<wchar_t>.
    if (base == "basic_string" && text.substr(open + 1).starts_with("char,")) return "string";
    if (!withArguments) return base;
    std::vector<std::string> arguments;
    for (auto argument : SplitArguments(text.substr(open + 1, text.size() - open - 2))) {
        if (!IsDefaultArgument(argument)) arguments.push_back(Nice(argument, true));
    }
    std::string result = base + "<";
    // Counted after the defaults are dropped: a map of int to int loses std::less and
    // std::allocator and shows both arguments left, while a tuple of five ints reads tuple<int,
    // int, ... >.
    std::size_t shown = arguments.size() >= 4 ? 2 : arguments.size();
    for (std::size_t i = 0; i < shown; ++i) result += (i > 0 ? ", " : "") + arguments[i];
    result += arguments.size() >= 4 ? ", ... >" : ">";
    return result;
}

}  // namespace

std::string TypeExtensions::Demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; when it fails, the
    // raw type.name() is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string TypeExtensions::NiceNameOfText(std::string_view demangled) { return Nice(demangled, true); }

std::string TypeExtensions::CreateNiceName(const std::type_info& componentType) {
    return Nice(Demangle(componentType), true);
}

std::string TypeExtensions::Name(const std::type_info& type) { return Nice(Demangle(type), false); }

}  // namespace Tolvar::Extensions
