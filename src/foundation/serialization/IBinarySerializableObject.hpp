// A record kept in the save data that writes and reads itself with the binary writer and reader.
// Deserialize fails (throws) on data it cannot take; implementations leave themselves unchanged then.
#pragma once

namespace Tolvar::Serialization {

class NetDataWriter;
class NetDataReader;

class IBinarySerializableObject {
public:
    virtual ~IBinarySerializableObject() = default;
    virtual void Serialize(NetDataWriter& writer) = 0;
    virtual void Deserialize(NetDataReader& reader) = 0;
};

}  // namespace Tolvar::Serialization
