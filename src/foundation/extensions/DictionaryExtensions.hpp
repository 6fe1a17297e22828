#pragma once
// Two conveniences over maps.

namespace Tolvar::Extensions {

struct DictionaryExtensions {
    // Splits a key and value pair.
    template <class Pair, class K, class V>
    static void Deconstruct(const Pair& kvp, K& k, V& v) {
        k = kvp.first;
        v = kvp.second;
    }

    // Removes `key` when the map holds it; otherwise does nothing.
    template <class Map, class K>
    static void RemoveIfContains(Map& dictionary, const K& key) {
        if (const auto it = dictionary.find(key); it != dictionary.end()) dictionary.erase(it);
    }
};

}  // namespace Tolvar::Extensions
