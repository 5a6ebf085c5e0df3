// Attached text lines ("textové řádky") beyond their file
// (records/codelists/text_lines.h): the reads of one line, the moves to and
// from a plain text work file for editing, the document history (one line
// per recorded event) and the text lines' dBASE form.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/text_lines.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

std::string GetTextLine(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t n);
// Lines 1 .. count into the type's text work file; count 0 deletes it.
void ExportTextLinesToWorkFile(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t count);
// Replaces the stored lines of key and type by the work file's lines; 0
// when done, else the error number of the work file's opening (the stored
// lines are then kept).
int32_t LoadTextLines(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t& count);
// Deletes every text line (any type) of the key; its history stays.
bool DeleteTextLines(recfile::TRecordFile* file, std::string_view key);
void WriteHistoryEntry(recfile::TRecordFile* file, THistoryEntry& entry, std::string_view key);
// The text of a history line: date, time, number, the three small numbers
// and the text, without separators.
std::string FormatHistoryEntry(const THistoryEntry& entry);

// History switches of the document kinds 0 .. 6.
using THistoryFlags = std::array<bool, 14>;
void ParseHistoryFlags(std::string_view text, THistoryFlags& flags);
void SelectHistoryFlags(int documentKind);
bool HistoryFlag(int n);

// The text-lines DBF: the key field of the current kind, PORADI N4, TEXT
// C150, TYP N2 (and TXTKLIC, DRUH where the file has them).
std::string TextLineDbfFieldName(int n);
void DefineTextLineDbfFields(exchange::TDbfFile& dbf);
void ReadTextLineFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteTextLineToDbf(exchange::TDbfFile& dbf, const uint8_t* record);

// What the dBASE exchange asks of the text lines of a document: the
// index-1 key of line `number` of kind `kind` of an owner, whether a line
// belongs to an owner, giving it another owner; InstallTextLineExchange
// stores these and the DBF routines in the exchange's hooks.
void TextLineKeyOf(std::string& key, std::string_view owner, int kind, int number);
bool TextLineBelongsTo(const uint8_t* record, std::string_view owner);
void SetTextLineOwner(uint8_t* record, std::string_view owner);
void InstallTextLineExchange();

}  // namespace orb::codelists
