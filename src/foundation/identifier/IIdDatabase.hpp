#pragma once
// The ordered word list from which the identifier factories start; saved ids depend on its order.

#include <string>
#include <vector>

namespace Tolvar::Identifier {

class IIdDatabase {
public:
    virtual ~IIdDatabase() = default;
    // The ordered words; the factories copy it, so the list only has to live during their construction.
    virtual const std::vector<std::string>& IdParts() const = 0;
};

}  // namespace Tolvar::Identifier
