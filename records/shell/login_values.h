// The values of the logged-in user: the user's code and name, the
// administrator flag and the warehouses the user may work with. Set by the
// login and read wherever a record carries who wrote it.
#pragma once
#include <cstdint>
#include <string>

namespace orb::shell {

struct TLoginValues {
  uint32_t CurrentUserCode = 0;
  std::string CurrentUserName;
  bool IsAdministrator = false;
  std::string AllowedWarehouses = "0..99999";
};
TLoginValues& LoginValues();

// After a login: a user who is not the system administrator and has a name
// becomes the issuer ("Vystavil", at most 20 characters) of what is written
// from now on.
void TakeIssuerFromLogin();

}  // namespace orb::shell
