/*
 * Turns form variables into fields of an entry screen and writes the entered values back to the
 * user file. The stored text is first converted to the member that suits its type; choices, yes/no
 * and decimal numbers are then edited in the variable itself, while dates, whole numbers, times
 * and texts are edited in separate value lists. Those lists carry no names, so they are read back
 * by walking the variables in the order in which their fields were added.
 */
#include "print/screens/variables_fields.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/le.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "common/number_text.h"

namespace orb::print {
namespace {

void ChoiceText(TFormVariable* v, int step, std::string& text) {
  // A choice field without its variable has nothing to show.
  if (v == nullptr) {
    text = "?<Chyba>?";
    return;
  }
  const int count = int(VariableChoices(v->Variable).size());
  // The index is kept as little-endian bytes and is written back even at step 0, when only the
  // text is wanted.
  int32_t index = GetLEI32(v->Index);
  if (step != 0) index = StepChoice(index, count, step > 0);
  PutLE32(v->Index, uint32_t(index));
  text = ChoiceFieldText(v->Variable, index);
}

void CheckText(TFormVariable* v, int step, std::string& text) {
  int32_t value = GetLEI32(v->Index);
  // Any value but 0 counts as checked; a step in either direction switches between 0 and 1.
  if (step != 0) value = value != 0 ? 0 : 1;
  PutLE32(v->Index, uint32_t(value));
  text = ui::CheckBoxText(value != 0);
}

// Must name the types that reach the default branch of AddVariableValueField, and UsesWhole those
// that add to wholes. A type missing here would shift the values of all later variables. Choices,
// yes/no and decimal numbers are in neither, as their fields change the variable directly.
bool UsesText(uint8_t type) {
  return type != vtMEMO && type != vtTABULKA && type != vtVYBER_TEXT && type != vtVYBER_PORADI && type != vtANO_NE &&
         type != vtDATUM && type != vtCISLO && type != vtRCISLO && type != vtCAS;
}
bool UsesWhole(uint8_t type) { return type == vtDATUM || type == vtCISLO || type == vtCAS; }

}  // namespace

void SetValueFromText(TFormVariable& v, std::string_view text) {
  const TVariableRecord& r = v.Variable;
  const std::string t = common::TrimText(text);
  switch (r.TYP) {
    case vtVYBER_TEXT:
    case vtVYBER_PORADI: PutLE32(v.Index, uint32_t(InitialChoice(r, t))); break;
    // Any number other than 0 means yes: "5" is stored as 1.
    case vtANO_NE: PutLE32(v.Index, common::TextToLongInt(t) != 0 ? 1 : 0); break;
    case vtDATUM: PutLE32(v.Whole, uint32_t(common::TextToDateDefault(t))); break;
    case vtCISLO: PutLE32(v.Whole, uint32_t(common::TextToLongInt(t))); break;
    case vtRCISLO: v.Real = TReal48(common::DecimalTextToReal(t)); break;
    case vtCAS: {
      const common::TTimeOfDay time = common::TextToTime("hh:mm:ss", t);
      // A negative result is replaced by 0, which is midnight and also what
      // StoreFormVariableValues treats as an empty time.
      PutLE32(v.Whole, uint32_t(time < 0 ? 0 : time));
      break;
    }
    default: v.Text = t; break;
  }
}

void AddVariableValueField(ui::TEntryScreen& s, TFormVariable& v, TVariableFieldValues& values, std::string_view prompt,
                           int row, int promptColumn, int fieldColumn, int width, bool buttons, uint16_t tag) {
  width = std::max(1, width);
  const uint8_t type = v.Variable.TYP;
  // Remembered so that the tag at the end goes only to a field added here, not to an earlier one.
  ui::TEntryField* const before = s.last;
  switch (type) {
    case vtMEMO:
    case vtTABULKA: {
      // Without buttons these two types get no field at all.
      if (!buttons) return;
      std::string caption = PopisCaption(v.Variable);
      if (caption.empty()) caption = type == vtMEMO ? "Editovat text  " : "Upravit tabulku";
      ui::AddButtonField(s, caption, row, fieldColumn, 0, false);
      break;
    }
    case vtVYBER_TEXT:
    case vtVYBER_PORADI:
      ui::AddCustomField(
          s, prompt, row, promptColumn, std::string(size_t(width) + 2, 'X'), row, fieldColumn, 0, 4,
          [](void* p, int, int step, std::string& t) { ChoiceText(static_cast<TFormVariable*>(p), step, t); }, &v);
      break;
    case vtANO_NE:
      ui::AddCustomField(
          s, prompt, row, promptColumn, "XXX", row, fieldColumn, 0, 4,
          [](void* p, int, int step, std::string& t) { CheckText(static_cast<TFormVariable*>(p), step, t); }, &v);
      break;
    case vtDATUM:
      ui::AddDateField(s, prompt, row, promptColumn, common::LongDatePicture(), row, fieldColumn, 0, 0, 0x7FFFFFFF,
                       values.wholes.emplace_back(GetLEI32(v.Whole)));
      break;
    case vtCISLO:
      // Ten places are enough for the lowest value, -999999999 with its sign.
      ui::AddLongIntField(s, prompt, row, promptColumn, std::string(size_t(std::min(width, 10)), '9'), row, fieldColumn,
                          0, -999999999, 999999999, values.wholes.emplace_back(GetLEI32(v.Whole)));
      break;
    case vtRCISLO:
      // The decimals take three places of the width: 12 gives nine digits and ".##". At least one
      // digit is kept, so widths below 4 still give four characters.
      ui::AddRealField(s, prompt, row, promptColumn, std::string(size_t(std::max(1, width - 3)), '#') + ".##", row,
                       fieldColumn, 0, -1e15, 1e15, 2, v.Real);
      break;
    case vtCAS:
      // 86399 seconds is 23:59:59, the last second of a day.
      ui::AddTimeField(s, prompt, row, promptColumn, "hh:mm:ss", row, fieldColumn, 0, 0, 86399,
                       values.wholes.emplace_back(GetLEI32(v.Whole)));
      break;
    default:
      // Up to 250 characters can be entered and up to 60 are visible; a width of 100 gives 100
      // characters in 60 columns.
      ui::AddStringField(s, prompt, row, promptColumn, std::string(size_t(std::min(width, 250)), 'X'), row, fieldColumn,
                         std::min(width, 60), 0, nullptr, values.texts.emplace_back(v.Text.str()));
      break;
  }
  if (s.last != nullptr && s.last != before) s.last->tag = tag;
}

// Each list has its own counter: for a date, a text and a number the values are wholes[0],
// texts[0] and wholes[1]. The variables must be the same and in the same order as when the fields
// were added. Where a list is too short, the variable keeps its value.
void TakeVariableFieldValues(std::vector<TFormVariable>& variables, const TVariableFieldValues& values) {
  size_t text = 0, whole = 0;
  for (TFormVariable& v : variables) {
    const uint8_t type = v.Variable.TYP;
    if (UsesWhole(type) && whole < values.wholes.size()) PutLE32(v.Whole, uint32_t(values.wholes[whole++]));
    else if (UsesText(type) && text < values.texts.size()) v.Text = values.texts[text++];
  }
}

}  // namespace orb::print

namespace orb::print {

bool AddFormVariableField(ui::TEntryScreen& s, std::string_view name, int line, int column) {
  TDefinitionVariablesState& st = DefinitionVariables();
  // When the variable cannot be added the screen stays unchanged; otherwise the new one is the
  // last in the list.
  if (!AddFormVariable(name, column)) return false;
  TFormVariable& v = st.FormVariables.back();
  const std::string value = common::TrimText(v.Variable.HODNOTA.view());
  if (v.Variable.TYP == vtVYBER_TEXT || v.Variable.TYP == vtVYBER_PORADI || v.Variable.TYP == vtANO_NE ||
      v.Variable.TYP == vtDATUM || v.Variable.TYP == vtCISLO || v.Variable.TYP == vtRCISLO || v.Variable.TYP == vtCAS)
    SetValueFromText(v, value);
  else v.Text = value;
  int32_t width = VariableWidth(v.Variable);
  // A variable without a width gets 50 columns.
  if (width <= 0) width = 50;
  // The prompt is only blanks, two more than the name has characters, and begins at the field's
  // own column. The tag is the variable's position counted from 1, taken after it was added.
  AddVariableValueField(s, v, st.FieldValues, std::string(name.size() + 2, ' '), line, column, column, width, true,
                        uint16_t(st.FormVariables.size()));
  return true;
}

void StoreFormVariableValues() {
  TDefinitionVariablesState& st = DefinitionVariables();
  // The fields of dates, numbers and texts have changed only the value lists so far, so this must
  // come before the values are turned into text.
  TakeVariableFieldValues(st.FormVariables, st.FieldValues);
  for (TFormVariable& v : st.FormVariables) {
    if (v.Variable.TYP == vtMEMO || v.Variable.TYP == vtTABULKA) continue;  // their values name files
    // An empty date or time is stored as "0".
    const bool empty = (v.Variable.TYP == vtDATUM || v.Variable.TYP == vtCAS) && GetLEI32(v.Whole) == 0;
    v.Variable.HODNOTA = empty ? std::string("0") : ColumnValueText(v);
    NormaliseVariableRecord(v.Variable);
    // The value goes to the user file whichever file the variable was read from, so the
    // distribution file is not changed by filling in a form.
    StoreVariable(VariablesFiles().UserVariablesFile, v.Variable);
  }
}

}  // namespace orb::print
