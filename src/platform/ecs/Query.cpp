/*
 * Turns the four type sets into one canonical text key, under which a world files its cached
 * matches, and renders type lists for messages. The seal check includes that key in its error.
 */
#include "platform/ecs/Query.hpp"

#include <algorithm>
#include <stdexcept>

namespace Platform::Ecs {

namespace {
void AppendSet(std::string& key, const ComponentTypes& types, char label) {
    std::vector<int> ids;
    for (ComponentType t : types) ids.push_back(t.Id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The label is written even for an empty set, so equal ids in different sets give different
    // keys: all {5, 2, 5} with none {7} becomes "A2,5,YN7,X".
    key += label;
    for (int id : ids) {
        key += std::to_string(id);
        key += ',';
    }
}
}  // namespace

std::string QueryDescription::Key() const {
    std::string key;
    AppendSet(key, _all, 'A');
    AppendSet(key, _any, 'Y');
    AppendSet(key, _none, 'N');
    AppendSet(key, _exclusive, 'X');
    return key;
}

void QueryDescription::Unsealed() const {
    if (_sealed) throw std::logic_error("A query description cannot change once it has been used: " + Key());
}

std::string TypeListText(const ComponentTypes& types) {
    std::string out = "[";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) out += ", ";
        out += types[i].Name();
    }
    return out + "]";
}

}  // namespace Platform::Ecs
