#pragma once
// The error of an argument outside its allowed values: names the parameter and carries the value.

#include <stdexcept>
#include <string>

namespace Tolvar::Extensions {

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, std::string actualValue)
        : std::out_of_range("Specified argument was out of the range of valid values. (Parameter '" + paramName +
                            "')\nActual value was " + actualValue + "."),
          _paramName(std::move(paramName)),
          _actualValue(std::move(actualValue)) {}

    const std::string& ParamName() const noexcept { return _paramName; }
    const std::string& ActualValue() const noexcept { return _actualValue; }

private:
    std::string _paramName;
    std::string _actualValue;
};

}  // namespace Tolvar::Extensions
