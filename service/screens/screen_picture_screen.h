// The hot key's picture of the screen (/G1 to /G3): the slot chosen in the
// list " Obrazovky " of BITMAP.INF, the screen's first 25 rows and 80
// columns drawn with the screen font into folder\ORB_<slot>.TIF.
#pragma once
#include <cstdint>
#include <string_view>

namespace orb::service {

void SaveScreenAsPicture(std::string_view baseName, uint8_t mode);

}  // namespace orb::service
