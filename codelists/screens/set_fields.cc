#include "codelists/screens/set_fields.h"

#include "codelists/core/account_set_expr.h"

namespace orb::codelists {

bool ValidateCodeSetField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (CheckSetText(field.text, field.width != 0 ? field.width : 6, message)) return true;
  code = 4;
  return false;
}

}  // namespace orb::codelists
