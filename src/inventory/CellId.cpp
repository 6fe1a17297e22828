/*
 * Hands out cell ids from one process-wide counter without locking; after a reset the same values
 * come again.
 */
#include "inventory/CellId.hpp"

namespace Tolvar::Hoardwell {
namespace {

constexpr std::int32_t FirstId = 1000;
std::int32_t NextId = FirstId;

}  // namespace

CellId CellId::Create() { return CellId(NextId++); }

void CellId::ResetCounter() { NextId = FirstId; }

}  // namespace Tolvar::Hoardwell
