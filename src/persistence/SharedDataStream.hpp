#pragma once
// The one binary writer and reader that the file service and the key-value store share (one per
// process, in the project scope). Every user leaves the writer reset and the reader cleared, so the two
// must never be used by two operations at once: a record's Serialize or Deserialize must not use them.

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

namespace Tolvar::DataService {

class SharedDataStream {
public:
    static constexpr int InitialSize = 65536;

    Serialization::NetDataReader Reader;
    Serialization::NetDataWriter Writer{true, InitialSize};
};

}  // namespace Tolvar::DataService
