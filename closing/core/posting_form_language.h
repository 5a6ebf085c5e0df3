// The language of posting forms: how a line of the form text becomes an
// identifier and a value, the tables of the variables a form may assign
// (with the kind of value each takes and where it is kept), and the checks
// of a value by its kind with the messages of a refused value.
//
// Pure text work; storing a checked value and the sections belong to the
// loader (posting_form_loader.h). Every text is Kamenický.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::closing {

// Section keywords, numbered as the current section of the loader.
enum : uint8_t { fsNone = 0, fsZacatek = 1, fsVstup = 2, fsVystup = 3, fsKonec = 4 };

// Identifier classes in the order they are tested.
enum TFormClass : uint8_t { fcNone, fcSection, fcGlobal, fcInput, fcOutput };

// Value kinds.
enum TFormValueKind : uint8_t {
  vkSection,
  vkSwitch,
  vkFormMode,
  vkInputMode,
  vkSide,
  vkDocument,
  vkAccount,
  vkCoefficient,
  vkSet,
  vkText,
  vkType,
  vkDetail,
  vkMethod,
  vkMethodNumber,
  vkCondition,
};

// Where a value is kept: the global block, the load-time globals of the
// loader, the open input or output definition.
enum TFormTarget : uint8_t { ftNone, ftGlobals, ftLoad, ftInput, ftOutput };

struct TFormVariable {
  std::string name;  // upper case
  TFormClass cls = fcNone;
  bool tableG1 = false;  // a variable of table G1 (may be named by a reference)
  TFormValueKind kind = vkText;
  TFormTarget target = ftNone;
  uint16_t offset = 0;   // of the field in its record
  uint8_t capacity = 0;  // of a text field
  uint8_t section = 0;   // the section keyword's number (fcSection)
};

// Splits one line of a form text: false for a line that holds no
// statement (blank, free text, a "[" without "]", an "@" name without a
// blank after it); otherwise the identifier (trimmed, at most 30
// characters) and the value (empty for a bracket statement).
bool SplitFormLine(std::string_view line, std::string& identifier, std::string& value);

// The variable of an identifier (compared without regard to case);
// nullptr when it is in no table.
const TFormVariable* FindFormVariable(std::string_view identifier);

// A switch word: 1 on, 0 off, -1 no switch word.
int ParseSwitchWord(std::string_view value);
// A whole number of decimal digits (blanks around allowed); false otherwise.
bool ParseWholeNumber(std::string_view value, long& number);
// A real with "," or "." as the decimal mark.
bool ParseFormReal(std::string_view value, double& number);

// The checks of the value kinds that need no state: an empty message when
// the value is accepted. Each gives the stored form of the value in out
// (a byte kind as its number text) where that differs.
std::string CheckAccountValue(std::string_view value);
std::string CheckCoefficientValue(std::string_view value, double& coefficient);
std::string CheckDocumentValue(std::string_view value, std::string& out);
std::string CheckSetValue(std::string_view value);
std::string CheckTextValue(std::string_view value);
std::string CheckTypeValue(std::string_view value);
std::string CheckDetailValue(std::string_view value, uint8_t& detail);
std::string CheckMethodValue(std::string_view value);
// The word kinds: the stored byte in code.
std::string CheckWordValue(TFormValueKind kind, std::string_view value, uint8_t& code);

// The posting type after type letters: one letter replaces the third
// character, two put their first in the third and their second in the first
// place; the middle character stays.
std::string MergePostingType(std::string_view type, std::string_view letters);

// The message of a value of 129 characters or more; empty when shorter.
std::string CheckValueLength(std::string_view value, size_t maximum = 128);

}  // namespace orb::closing
