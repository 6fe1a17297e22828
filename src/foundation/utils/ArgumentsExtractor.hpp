// Command-line arguments as "-name value" pairs. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Tolvar::Utils {

class ArgumentsExtractor {
public:
    // The process's own arguments (program name first), empty when the platform gives none.
    ArgumentsExtractor();
    // Replaces the arguments with `arguments` split at blanks, empty pieces dropped.
    void SetArguments(const std::string& arguments);

    // The argument after the first one equal to `argument`; `defaultValue` when there is none, or when
    // the match is the last argument (no value follows it).
    std::string String(const std::string& argument, const std::string& defaultValue = "") const;
    // As String, converted; text that is not a number fails with a format error.
    int Int(const std::string& argument, int defaultValue = -1) const;
    float Float(const std::string& argument, int defaultValue = -1) const;
    bool IsProvided(const std::string& argument) const;
    const std::vector<std::string>& Arguments() const { return _arguments; }

private:
    std::vector<std::string> _arguments;
};

}  // namespace Tolvar::Utils
