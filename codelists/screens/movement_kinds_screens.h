// The screens of the movement kinds: the browse, the entry form with the
// type's pick list and the access table, the type check of a kind and the
// check of a kind-number field.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/movement_kinds.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// A new kind: zero-filled, the next free number, update mode 0.
void ClearMovementKindRecord();
// The pick list " Typ pohybu " of the four types (the type unchanged after
// Esc or when the last entry command was 64 or 66).
uint8_t PickMovementType(uint8_t type);
// The warning when the kind is not of the required type or is a transfer
// kind; nothing for a kind that is missing.
void CheckMovementKindType(std::string_view number, uint8_t requiredType, std::string_view title);
// The access table of the kind in the list's buffer, edited until F2 or
// Esc (the flags keep their values in both cases).
void EditFieldAccessTable();
bool BrowseMovementKinds(recfile::TRecordFile* file, bool selectMode);
uint8_t EditMovementKindRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateMovementKindCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 159 (the shared code lists and the kinds are open).
void RunMovementKindListCommand();

}  // namespace orb::codelists
