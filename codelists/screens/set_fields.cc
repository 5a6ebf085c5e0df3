/*
 * Checks the text of a code-set field with CheckSetText for a given number of digits per code, and
 * reports a refusal to the entry screen as code 4.
 */
#include "codelists/screens/set_fields.h"

#include "records/codelists/account_set_expr.h"

namespace orb::codelists {

namespace {

bool CheckSetField(ui::TEntryField& field, int digits, uint8_t& code, std::string& message) {
  if (CheckSetText(field.text, digits, message)) return true;
  code = 4;
  return false;
}

}  // namespace

bool ValidateCodeSetField(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return CheckSetField(field, field.width != 0 ? field.width : 6, code, message);
}

ui::TFieldValidateProc ValidateSetExpressionField(int digits) {
  // digits is captured by value, so the check can outlive this call.
  return [digits](ui::TEntryField& field, uint8_t& code, std::string& message) {
    return CheckSetField(field, digits, code, message);
  };
}

}  // namespace orb::codelists
