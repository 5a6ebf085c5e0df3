#include "records/shell/login_values.h"

namespace orb::shell {

TLoginValues& LoginValues() {
  static TLoginValues v;
  return v;
}

}  // namespace orb::shell
