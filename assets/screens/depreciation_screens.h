// The choosers and entry-field checks of a card's depreciation fields
// (accounting method, tax method, asset kind, depreciation increase), and
// the asset menu's data processing of the period (command 195).
#pragma once
#include <cstdint>
#include <string>

#include "ui/entry/entry_screen.h"

namespace orb::assets {

// The pick list " Výběr " of the values with their texts, the value given
// preselected; the chosen value comes back and the answer is true, Esc
// answers false. The increase is its choice 0..3 ("00", "10", "15", "20").
bool PickAccountingMethod(uint8_t& value);
bool PickTaxMethod(uint8_t& value);
bool PickAssetKind(uint8_t& value);
bool PickDepreciationIncrease(uint8_t& choice);

// The field's text without blanks read as a number: a method 0..4, a kind
// 0..3 or an increase 0, 10, 15, 20 stands as typed. Anything else opens
// the pick list: a choice is written into the field (the increase as "00",
// "10", "15" or "20") and accepted, Esc refuses the field.
bool ValidateAccountingMethod(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateTaxMethod(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateAssetKind(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateDepreciationIncrease(ui::TEntryField& field, uint8_t& code, std::string& message);

// A byte field of the values 0 .. count - 1: the field's text without its
// blanks as typed when it is one of them, else the value chosen by pick
// written into the field and its variable; false when pick was left (the
// error code 10 then: the pick list was the word, the screen adds no box).
bool ValidateByPickList(ui::TEntryField& field, uint8_t& code, uint8_t count, bool (*pick)(uint8_t&));

// Command 195: the depreciation of every card for the current period (an
// open period only) and then the postings of the period.
void AssetDataProcessingCommand();

}  // namespace orb::assets
