/*
 * Keeps one set of login values for the whole process, created on first use, and copies its user
 * name into the installation record.
 */
#include "records/shell/login_values.h"

#include "common/number_text.h"
#include "records/shell/install_record.h"

namespace orb::shell {

TLoginValues& LoginValues() {
  static TLoginValues v;
  return v;
}

void TakeIssuerFromLogin() {
  const TLoginValues& v = LoginValues();
  if (!v.IsAdministrator && !common::TrimText(v.CurrentUserName).empty())
    InstallationRecord().Vystavil = v.CurrentUserName.substr(0, 20);
}

}  // namespace orb::shell
