#pragma once
// The store of save records by key. Records are IBinarySerializableObject types with a constructor
// without arguments; the store keeps only their bytes and builds a fresh object on every read. A read
// is bounded by the record's own bytes: a record shorter than its format fails in the reader.

#include <string>
#include <string_view>

#include "foundation/serialization/IBinarySerializableObject.hpp"

namespace Tolvar::DataService {

using Serialization::IBinarySerializableObject;

class IData {
public:
    virtual ~IData() = default;

    virtual bool Has(std::string_view key) const = 0;
    // Releases the record's bytes and forgets the key; nothing when it is not stored.
    virtual void Delete(std::string_view key) = 0;
    // Serializes the object and stores its bytes under the key, replacing an earlier record. A failure
    // (the record does not fit, the key is too long, the record's own writer fails) leaves the store
    // as it was, the earlier record of the key included.
    virtual void Set(std::string_view key, IBinarySerializableObject& binaryObject) = 0;
    // Deserializes the stored record into `existsValue`; false (and nothing touched) when not stored.
    virtual bool Fill(std::string_view key, IBinarySerializableObject& existsValue) = 0;

    // A new T read from the record and true; otherwise `result` is a default T and false. A failing
    // read leaves `result` as it was.
    template <class T>
    bool TryGet(std::string_view key, T& result) {
        if (!Has(key)) {
            result = T();
            return false;
        }
        T made;
        Fill(key, made);
        result = std::move(made);
        return true;
    }
    // A new T read from the record, else `defaultValue`.
    template <class T>
    T Get(std::string_view key, T defaultValue) {
        if (!Has(key)) return defaultValue;
        T made;
        Fill(key, made);
        return made;
    }
};

}  // namespace Tolvar::DataService
