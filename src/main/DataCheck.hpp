#pragma once
// `village --check-data`: every problem of the shipped data, one line each, without starting a game.

#include <iosfwd>

namespace Tolvar::Composition {

struct Options;

// Lists the problems on `out` and a count on `err`; 0 when there is none, else 2. Each stage reads
// against what the stages before it found sound, so only the first broken stage is listed.
int CheckData(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace Tolvar::Composition
