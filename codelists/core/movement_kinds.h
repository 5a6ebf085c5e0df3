// The stock movement kinds ("Druhy pohybu", SK_DRPOH): a two-digit number
// with a name, a movement type, one access flag per field of a stock
// movement document and, for transfer kinds, the mirror kind, the export
// switch and the permitted warehouses; stored, looked up and exchanged as
// SK_DRPOH.DBF through the code-list family's services.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/movement_kinds.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TMovementKindListState {
  recfile::PRecordFile File = nullptr;
  TMovementKindRecord Record{};
  TMovementKindRecord Saved{};
  int32_t MarkCount = 0;
};
TMovementKindListState& MovementKindList();

// R_NSKLAD or R_NSKLPOL allowed: the mirror kind and the warehouses apply.
bool IsTransferKind(const TMovementKindRecord& r);
// The access flags of a new kind of the type (types 0 and 4 set only the
// flags every type shares and leave the rest).
void SetDefaultFieldAccess(TMovementKindRecord& r, uint8_t type);
void SetupMovementKindFile(recfile::PRecordFile& file);

// Opens the list (run-time error 501 when it cannot).
void OpenMovementKinds();
void CloseMovementKinds();
bool IsMovementKindListOpen();
// The kind of the number into the caller's buffer (zero-filled first).
bool FindMovementKind(std::string_view number, TMovementKindRecord& buffer);
// The name (30 characters; blanks when missing or the list is closed); the
// lookup leaves the kind, or zeros and the number, in the list's buffer.
std::string GetMovementKindName(std::string_view number);
// The name through a buffer of its own; empty when not found.
std::string LookupMovementKindName(std::string_view number);
// "Příjem", "Výdej", "Změna ceny ", "Zákaz změny stavu" padded to 30.
std::string MovementTypeText(uint8_t type);

std::string FormatMovementKindListLine(const TMovementKindRecord& r, int order);
std::string MovementKindListHeaderText(int order);

void PrintMovementKindListHeader();
bool PrintMovementKindListLine(recfile::TRecordFile* file, const uint8_t* record);
bool MovementKindMatchesFilter(const uint8_t* record);

// SK_DRPOH.DBF. The field names by number 0..35 (the order the stock
// exchange reads them in; the file itself is written in its own order).
std::string MovementKindDbfFieldName(int n);
void DefineMovementKindDbfFields(exchange::TDbfFile& dbf);
void ReadMovementKindFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteMovementKindToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportMovementKindDbf(recfile::TRecordFile* file);
void ExportMovementKindDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
