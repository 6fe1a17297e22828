#pragma once
// A game-database word list for identifier tests: "Manufacture" is word 3, "House" word 700.

#include <string>
#include <vector>

#include "foundation/identifier/IIdDatabase.hpp"

namespace TestWords {

class Database final : public Tolvar::Identifier::IIdDatabase {
public:
    // More than 256 words by default, so the part-0 limit can be reached.
    explicit Database(int size = 800) {
        for (int i = 0; i < size; ++i) _words.push_back("w" + std::to_string(i));
        _words[0] = "A";
        _words[1] = "B";
        _words[2] = "C";
        _words[3] = "Manufacture";
        _words[4] = "Item";
        if (size > 700) _words[700] = "House";
    }
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words;
};

}  // namespace TestWords
