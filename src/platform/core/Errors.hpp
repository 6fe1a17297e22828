// The shared error vocabulary for failures every layer reports the same way (an argument outside its
// values, a missing key, an index outside a list, a value of the wrong kind). Libraries catch these by
// type; their own error types derive from them or from std::runtime_error, never duplicate them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Platform {

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    ArgumentOutOfRangeException(std::string paramName, std::string actualValue)
        : ArgumentOutOfRangeException(paramName, actualValue,
                                      "Specified argument was out of the range of valid values. (Parameter '" +
                                          paramName + "')\nActual value was " + actualValue + ".") {}

    const std::string& ParamName() const noexcept { return _paramName; }
    const std::string& ActualValue() const noexcept { return _actualValue; }

protected:
    // For libraries whose stored logs or callers rely on a message of their own.
    ArgumentOutOfRangeException(std::string paramName, std::string actualValue, const std::string& message)
        : std::out_of_range(message), _paramName(std::move(paramName)), _actualValue(std::move(actualValue)) {}

private:
    std::string _paramName;
    std::string _actualValue;
};

class KeyNotFoundException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class IndexOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A failure that its owner has put where whoever runs the game reports it (the saved game that could
// not be loaded: its session says why). Steps that log what stops them pass over it, so one failure
// shows as one line.
class ReportedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value, usually authored data, that is not of the kind its user needs.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Platform
