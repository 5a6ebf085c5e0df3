// The entry fields of variable values, by the variable's type: the fields
// of the form variables in a statement's window and of the columns in the
// row editor of a table. A choice field steps through the choices of POPIS,
// ANO_NE is a check box, DATUM, CISLO, RCISLO and CAS are date, whole-number,
// real and time fields, the text types text fields; MEMO and TABULKA get a
// button (in a statement's window) or no field (in a table row).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "print/core/variables_definition.h"
#include "ui/entry/entry_screen.h"

namespace orb::print {

// Sets the value of a variable's record from its text: the choice, the
// yes/no, the day number, the numbers, the time or the text.
void SetValueFromText(TFormVariable& v, std::string_view text);
// Adds the field of the variable's value: the prompt at promptColumn, the
// field at fieldColumn of the row, `width` characters of value. With
// buttons a MEMO or TABULKA variable gets its button (the caption after ":"
// in POPIS, else captionDefault). The field's tag is `tag`.
void AddVariableValueField(ui::TEntryScreen& s, TFormVariable& v, TVariableFieldValues& values, std::string_view prompt,
                           int row, int promptColumn, int fieldColumn, int width, bool buttons, uint16_t tag);
// The edited values back into the variables' records, in the order their
// fields were added.
void TakeVariableFieldValues(std::vector<TFormVariable>& variables, const TVariableFieldValues& values);

// The field of the form variable "@&" + name found at a column of a body
// line of the statement's window (AddFormVariableField): the next form
// variable is made and found (with the user import sequence) and its field
// added at the line and the column of the "@", its prompt blanks as long as
// the word, its width DELKA (50 when 0), its value from HODNOTA; the field's
// tag is the variable's number. False when it is the 201st or stays
// unknown (then reported).
bool AddFormVariableField(ui::TEntryScreen& s, std::string_view name, int line, int column);
// The form variables' edited values into their HODNOTA and into the user
// variables file (the statement's save).
void StoreFormVariableValues();

}  // namespace orb::print
