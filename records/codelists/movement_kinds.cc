#include "records/codelists/movement_kinds.h"

namespace orb::codelists {

uint8_t& MovementKindFlag(TMovementKindRecord& r, TMovementKindFlag flag) {
  return reinterpret_cast<uint8_t*>(&r)[flag];
}
uint8_t MovementKindFlag(const TMovementKindRecord& r, TMovementKindFlag flag) {
  return reinterpret_cast<const uint8_t*>(&r)[flag];
}

}  // namespace orb::codelists
