/*
 * Passes each counter change to the subscribed listeners that accept its name, in subscription
 * order. Disposal is final: afterwards Subscribe throws, Unsubscribe returns quietly and changes
 * reach nobody.
 */
#include "foundation/statistics/StatisticsEventEventHandler.hpp"

#include <algorithm>

#include "foundation/extensions/TypeExtensions.hpp"

namespace Tolvar::Statistics {
namespace {
// The listener's text form: its type's full name.
std::string TextOf(const std::shared_ptr<IStatisticsChangedListener>& listener) {
    // Null can arrive here, because Subscribe tests for disposal before it tests the pointer.
    if (!listener) return "null";
    const IStatisticsChangedListener& object = *listener;
    return Extensions::TypeExtensions::Demangle(typeid(object));
}
}  // namespace

StatisticsEventEventHandler::StatisticsEventEventHandler(
    std::vector<std::shared_ptr<IStatisticsChangedListener>> listeners) {
    // Goes through Subscribe, so a null or repeated listener makes the construction throw.
    for (auto& listener : listeners) Subscribe(std::move(listener));
}

void StatisticsEventEventHandler::Subscribe(std::shared_ptr<IStatisticsChangedListener> listener) {
    if (_disposed) throw StatisticsException("StatisticsEventHandler already disposed! " + TextOf(listener));
    if (!listener) throw std::invalid_argument("listener");
    // Compares pointers, so two separate listeners of the same type may both subscribe.
    if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
        throw StatisticsException("Already have that listener! " + TextOf(listener));
    _listeners.push_back(std::move(listener));
}

void StatisticsEventEventHandler::Unsubscribe(const std::shared_ptr<IStatisticsChangedListener>& listener) {
    if (_disposed) return;
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) throw StatisticsException("Did not have that listener! " + TextOf(listener));
    _listeners.erase(it);
}

void StatisticsEventEventHandler::OnStatisticsChanged(const StatisticsId& parameter, const StatisticsEntry& entry) {
    // A copy: a listener may unsubscribe itself while being told.
    auto listeners = _listeners;
    // The copied pointers also keep the listeners alive for the round. One unsubscribed midway is
    // still asked and told; one added midway waits for the next change.
    for (const auto& listener : listeners) {
        if (listener->Accepts(parameter)) listener->OnStatisticsChanged(parameter, entry);
    }
}

void StatisticsEventEventHandler::Dispose() {
    _disposed = true;
    _listeners.clear();
}

}  // namespace Tolvar::Statistics
