// Code lookup in entry fields: a field holding a code of a code list (an
// account, a partner, a stock item) is checked against that list; a code
// that is not there offers the list to pick from or a new record, and the
// chosen code is written back into the field.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {

// (text, record): the field text as code into the record, ready for its key.
using TCodeToRecordProc = std::function<void(std::string_view text, uint8_t* record)>;
// (text, record): the field text of a record of the code list.
using TRecordToCodeProc = std::function<void(std::string& text, const uint8_t* record)>;
// (code list, select) -> true when nothing was picked (the chosen record is
// read into the lookup's record buffer).
using TCodePickProc = std::function<bool(recfile::TRecordFile* list, bool select)>;
// (code list, dialog, existing) -> 0 when the new record was saved.
using TCodeNewRecordProc = std::function<uint8_t(recfile::TRecordFile* list, bool dialog, bool existing)>;

struct TCodeLookupState {
  uint16_t LookupKeyNumber = 1;  // the index of the code list searched
  bool AcceptAllNines = false;   // a code of nines only is accepted without a lookup
};
extern TCodeLookupState CodeLookup;
// The list-or-new question box (3 list, 4 new record, 2 back). Default: the
// message unit's box.
extern THook<uint8_t(std::string_view text)> ListOrNewCodeHook;
void ResetCodeLookup();

bool IsAllNines(std::string_view text);
bool AskCodeNotFound(std::string_view caption, std::string_view value);
uint8_t AskListOrNewCode(std::string_view caption, std::string_view value);

// True when the field's value is accepted. The error code is set to 10 (the
// screen's error procedure shows nothing for it); the message is left as
// it is.
bool LookupCodeValue(recfile::TRecordFile* list, uint8_t* record, const TCodeToRecordProc& textToRecord,
                     const TRecordToCodeProc& recordToText, const TCodePickProc& pick,
                     const TCodeNewRecordProc& newRecord, TEntryField& field, uint8_t& errorCode, std::string& message);

// The lookup for a value reached through a field procedure (var text,
// operation, item): operation 0 gives a non-empty text when the value is
// empty, 1 a non-empty text when it needs no lookup (blank, zero or
// unchanged), 2 the value's text, 3 the caption for messages. The chosen
// record is written into the item by recordToItem. Esc and leave (64, 66)
// accept at once. record is a buffer for one record of the code list.
using TCodeFieldProc = std::function<void(std::string& text, int operation, void* item)>;
using TRecordToItemProc = std::function<void(void* item, void* itemData, const uint8_t* record)>;
bool LookupCodeValueAlt(void* item, void* itemData, recfile::TRecordFile* list, const TCodeToRecordProc& textToRecord,
                        const TRecordToItemProc& recordToItem, const TCodePickProc& pick, int keyNumber,
                        const TCodeNewRecordProc& newRecord, const TCodeFieldProc& fieldProc, uint8_t* record);

}  // namespace orb::ui
