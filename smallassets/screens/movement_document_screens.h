// The small-asset movement documents (command 249): the list "Doklady pohybu
// drobného majetku" in six orders with its print and dBASE exchange, the
// entry screen " Doklad pohybu drobného majetku " whose save checks the
// document and applies it to the cards, the bulk generation for the cards
// marked with F6, and the question "Aktualizace" when the list is left.
// Also the posting-rule code list (command 278).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/smallassets/small_asset_movements.h"
#include "ui/entry/entry_screen.h"

namespace orb::smallassets {

// The list's heading and row in an order (1 .. 6).
std::string SmallAssetMovementHeading(int order);
std::string SmallAssetMovementRow(const TSmallAssetMovement& m, int order);
// The frame text of the marking counter; empty for no marks.
std::string SmallAssetMovementMarkText(int32_t count);
// The field check of the inventory number of a document.
bool CheckSmallAssetCardInvNumber(ui::TEntryField& field, uint8_t& code, std::string& message);
// The question of the save check when no posting rule fits.
void AskForMissingSmallAssetRule(std::string_view dp, std::string_view kind);
// Before a correction (F4) of the document in the movement buffer: finds its
// target card into the card buffer, or tells "Pohyb dr.majetku" that the
// inventory number has no card and answers false.
bool SmallAssetMovementCardForCorrection();
// The document list over the open files; 1 after Esc.
int SmallAssetMovementList();
// The entry screen " Doklad pohybu drobného majetku " over the open
// movement table, below the list's rows (the list's form).
void OpenSmallAssetMovementForm(recfile::TRecordFile* table, bool pane);
// Commands 249 and 278.
void SmallAssetMovementsCommand();
void SmallAssetPostingRulesCommand();
// The posting-rule list limited to the rules of one movement kind.
void SmallAssetPostingRulesOfKind(std::string_view dp);
// The entry screen " Předpis " over the open posting-rule table, below the
// list's rows (the list's form).
void OpenSmallAssetPostingRuleForm(recfile::TRecordFile* table);
// The document list's own command menu " MENU " (F10): the browse command of
// the chosen entry, 0 after Esc.
uint8_t SmallAssetMovementMenuCommand();

}  // namespace orb::smallassets
