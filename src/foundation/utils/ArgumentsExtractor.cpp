/*
 * Keeps the command line as a flat list of strings and looks values up by exact name. The list
 * comes from the process or from SetArguments; Int and Float convert what String finds. Names and
 * values are not told apart: with "-a -b 3", String("-a") gives "-b".
 */
#include "foundation/utils/ArgumentsExtractor.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "foundation/extensions/StringExtensions.hpp"

namespace Tolvar::Utils {

ArgumentsExtractor::ArgumentsExtractor() {
    // Linux hands every process its argv here, NUL-separated.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in) return;
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    // For "app\0-x\0" start reaches 7, the size, after "-x", so the closing NUL adds no empty
    // argument.
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        _arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
}

void ArgumentsExtractor::SetArguments(const std::string& arguments) {
    _arguments.clear();
    size_t start = 0;
    while (start <= arguments.size()) {
        size_t end = arguments.find(' ', start);
        if (end == std::string::npos) end = arguments.size();
        // For "a  b" the second blank gives an empty piece at 2, which is dropped; quotes do not
        // group words.
        if (end > start) _arguments.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
}

std::string ArgumentsExtractor::String(const std::string& argument, const std::string& defaultValue) const {
    auto it = std::find(_arguments.begin(), _arguments.end(), argument);
    if (it == _arguments.end() || std::next(it) == _arguments.end()) return defaultValue;
    return *std::next(it);
}

int ArgumentsExtractor::Int(const std::string& argument, int defaultValue) const {
    // The default goes through text and back, so -1 becomes "-1" and then -1.
    return Extensions::StringExtensions::ToInt(String(argument, std::to_string(defaultValue)));
}

float ArgumentsExtractor::Float(const std::string& argument, int defaultValue) const {
    return Extensions::StringExtensions::ToFloat(String(argument, std::to_string(defaultValue)));
}

bool ArgumentsExtractor::IsProvided(const std::string& argument) const {
    return std::find(_arguments.begin(), _arguments.end(), argument) != _arguments.end();
}

}  // namespace Tolvar::Utils
