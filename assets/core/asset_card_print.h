// The print of asset cards on the user form MA_KARTY: the record procedure
// that loads a card and tells how many item lines (its applied movement
// documents) it has, and the field procedure that turns a form field such as
// @INVCIS into its text, through five fixed lists of names (card data, the
// movement of an item line, names looked up in code lists, accounting
// depreciation, the note). It works on the open state and movement tables
// and their record buffers; it opens nothing itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "print/core/form_interp.h"

namespace orb::assets {

// The note of an inventory number as the notes keep it (at most 2000 bytes,
// the end mark 26 after its last character). Stored by the module's
// screens, which keep the notes; default: no note.
extern THook<std::string(std::string_view inventoryNumber)> AssetCardNoteTextHook;
// The worker's name of a number (the workers' list of the partners'
// screens). Default: empty.
extern THook<std::string(std::string_view number)> AssetWorkerNameHook;

// The note's characters before the first end mark, at most 254.
inline constexpr size_t kMaxPrintedNote = 254;
std::string PrintedNoteText(std::string_view note);

// Reads the card of the record number into the card buffer; lines: its
// applied movement documents (0 when it cannot be read).
bool ReadAssetCardForPrint(int32_t record, int32_t& lines);
// The text of a field (its first 20 characters matter) for the item line
// (0 and -1: no item line). False only when the movement of an item line
// cannot be read (the value is then empty).
bool AssetCardFieldValue(std::string_view name, int32_t line, std::string_view picture, std::string& value);

// The form printer's partner over the state table's selection.
class TAssetCardPrint : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  std::vector<print::TMarkedRecord> MarkedRecords() override;
};

}  // namespace orb::assets
