// The movement kinds "Druhy pohybu" (command 277): the code list in code or
// name order, the kind form under it with the movement-type picker, the
// reset of the marked kinds' access flags (F11), and the check of a kind
// field in other forms.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::smallassets {

std::string SmallAssetMovementKindRow(const uint8_t* record, int order);
std::string SmallAssetMovementKindHeading(int order);
// The type picked from " Typ pohybu DKP " (the given one after Esc).
uint8_t SmallAssetMovementTypePicker(uint8_t current);
// After the type field: a type 0 or above 8 opens the picker; a changed
// type takes its default access flags.
void CompleteKindType(uint8_t typeBefore);
// The access flags of the kind in the buffer, one switch per document
// field, edited until Esc.
void SmallAssetKindAccessScreen();
bool SmallAssetMovementKindList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditSmallAssetMovementKind(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool LookupSmallAssetMovementKind(ui::TEntryField& field, uint8_t& code, std::string& message);
// F11: the access flags of the marked kinds (or the current one) set to
// their types' defaults.
void ResetSelectedKindAccess(recfile::TRecordFile* file);
void MovementKindsCommand();

}  // namespace orb::smallassets
