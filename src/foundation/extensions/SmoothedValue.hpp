#pragma once
// Moving average over a fixed ring of samples; slots not yet written count as 0.
//
// Allocates the ring once, at construction. A ring of length 0 reads as 0 and ignores Add.

#include <vector>

namespace Tolvar::Extensions {

class SmoothedValue {
public:
    explicit SmoothedValue(int length);

    // Overwrites the oldest sample.
    void Add(float value);
    // Fills every slot and restarts the ring.
    void Set(float value = 0.0f);
    // The mean of all slots.
    operator float() const;
    float Value() const { return static_cast<float>(*this); }

private:
    int _index = 0;
    std::vector<float> _values;
};

}  // namespace Tolvar::Extensions
