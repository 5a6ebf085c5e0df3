// The variables files: named text values of statement and print forms, and
// the report texts of a foreign language.
//
// Two record files of one record type: the distribution variables (file code
// 112, DEFINFRM; the variables that come with the forms) and the user's own
// variables and corrections (file code 111, DEFINUSR). In the foreign-
// language mode the names of the file-name table give the per-language text
// files instead. Both files are open for the time of one command
// (OpenVariablesFiles ... CloseVariablesFiles).
//
// Keys: 1 the key KLIC in upper case padded to 20 (unique), 2 and 3 the
// Czech sort keys of the first 30 characters of POPIS and of HODNOTA.
//
// The INI exchange: one section per variable named by its key, the lines
// TYP, DELKA, POPIS and HODNOTA in any order, ";" comments and empty lines
// allowed; what the export writes the import reads. The DBF exchange: three
// character fields KLIC (20), POPIS (80) and TEXT (250).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "common/codepage.h"

namespace orb::print {

inline constexpr uint16_t kVariableRecordLength = 373;
inline constexpr size_t kVariableKeyLength = 20;
inline constexpr int kUserVariablesFileCode = 111;
inline constexpr int kDistributionVariablesFileCode = 112;

#pragma pack(push, 1)
struct TVariableRecord {
  uint8_t Status[4];  // 0: the record layer's status word, 0 in a live record
  TStr<10> ShortKey;  // 4: the first 10 characters of KLIC
  TStr<80> POPIS;     // 15: description (and the choices of the choice types)
  TStr<250> HODNOTA;  // 96: the value
  uint8_t DELKA[4];   // 347: width of the value, 32-bit signed; 0 = the type's default
  uint8_t TYP;        // 351: TVariableType
  TStr<20> KLIC;      // 352: the name
};
#pragma pack(pop)
static_assert(sizeof(TVariableRecord) == kVariableRecordLength);
static_assert(offsetof(TVariableRecord, ShortKey) == 4 && offsetof(TVariableRecord, POPIS) == 15 &&
              offsetof(TVariableRecord, HODNOTA) == 96 && offsetof(TVariableRecord, DELKA) == 347 &&
              offsetof(TVariableRecord, TYP) == 351 && offsetof(TVariableRecord, KLIC) == 352);

int32_t VariableWidth(const TVariableRecord& r);
void SetVariableWidth(TVariableRecord& r, int32_t width);

enum TVariableType : uint8_t {
  vtSLOVO = 0,
  vtTEXT = 1,
  vtMEMO = 2,
  vtVYBER_TEXT = 3,
  vtVYBER_PORADI = 4,
  vtANO_NE = 5,
  vtDATUM = 6,
  vtCISLO = 7,
  vtRCISLO = 8,
  vtCAS = 9,
  vtTABULKA = 10,
};
inline constexpr uint8_t kLastVariableType = vtTABULKA;

// "SLOVO" ... "TABULKA", "UNDEF" for another number.
std::string VariableTypeName(int number);
// The number of a type name, compared exactly; -1 for anything else.
int VariableTypeFromName(std::string_view text);
// "Slovo" ... "Tabulka hodnot", "Nedefinováno" for another number.
std::string VariableTypeCaption(int number);

// An empty KLIC takes the short key; KLIC is padded to 20, the short key is
// its first 10 characters, POPIS is padded to 80 and HODNOTA to 250.
void NormaliseVariableRecord(TVariableRecord& r);
// A cleared record with the key (normalised).
TVariableRecord MakeVariableRecord(std::string_view key);
// Key 1: KLIC in upper case padded to 20; keys 2 and 3: the sort keys of the
// first 30 characters of POPIS and HODNOTA.
void VariableKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
// The key-1 text of a name.
std::string VariableKeyText(std::string_view name);
// Removes one leading "@" and then one leading "&".
std::string StripVariablePrefix(std::string_view name);

// The two files and the work buffers while they are open.
struct TVariablesFilesState {
  recfile::PRecordFile UserVariablesFile = nullptr;
  recfile::PRecordFile DistributionVariablesFile = nullptr;
  TVariableRecord* Edited = nullptr;        // the record being edited
  TVariableRecord* UpperBound = nullptr;    // the filter's upper bound
  recfile::TRecordFile* Browsed = nullptr;  // the file a browse or an editor runs on
  int32_t SelectionCount = 0;
};
TVariablesFilesState& VariablesFiles();
bool VariablesFilesOpen();

// What the variables files read of other units.
struct TVariablesSources {
  // The search text of the browse's text filter (the files' mark test
  // looks for it anywhere in a record). The browse screens store theirs;
  // default: no text, every record matches.
  THook<std::string()> FilterSearchText{[] { return std::string(); }};
};
TVariablesSources& VariablesSources();

// Sets up one file before it is opened: which 0 the distribution file, 1 the
// user file (other values leave the title unset).
void VariablesFileMenu(recfile::PRecordFile& table, int which);
// Opens both files (user first); a file that cannot be opened ends the
// program with 503. Already open: nothing more.
bool OpenVariablesFiles();
void CloseVariablesFiles();
// The files and the state back at their start (tests).
void ResetVariablesFiles();
// The record conversion of a file stored with another record length: a
// record whose status word is not 0 is dropped, the first 373 bytes of a live
// one are taken and normalised.
bool ConvertVariableRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// Reads the record of a name (after StripVariablePrefix) from one file.
bool ReadVariable(recfile::TRecordFile* file, std::string_view name, TVariableRecord& r);
// Stores a record: replaces the one with its key or adds it.
bool StoreVariable(recfile::TRecordFile* file, TVariableRecord r);
// The value of a name: HODNOTA without trailing blanks, from the user file,
// else from the distribution file; empty when neither has it.
std::string LookupVariableValue(std::string_view name);

// The text definition of a report text in the foreign-language mode: a
// missing name is added to the distribution file (POPIS the default text,
// HODNOTA "???" or the default text); the result is HODNOTA without its
// enclosing quotes.
std::string TranslateText(std::string_view name, std::string_view defaultText);
// The text of a named report text (translated in the foreign-language mode,
// else the default), trimmed, and with a width other than 0 cut to it and
// aligned: 0 right, 1 centred, 2 left, 3 trimmed only.
void SetVariableValue(std::string& out, std::string_view name, std::string_view defaultText, uint8_t width,
                      uint8_t alignment);
// The report text of a level (0..15) of the cost-centre hierarchy.
std::string PjVariableName(int level);

// The "@&" fields of print forms: the text of a variable of the user file.
// Mode 0 the value before its first "=" (trimmed), another mode POPIS.
// Default: DefaultVariableText.
extern THook<void(std::string& out, std::string_view name, int mode)> VariableLookupHook;
void DefaultVariableText(std::string& out, std::string_view name, int mode);
// Puts VariableLookupHook at DefaultVariableText.
void InitVariablesUnit();

// Imports an INI file of variables into a file (see the header comment):
// with ask the exchange window asks for the folder, the name and the code
// page; keepValues keeps the HODNOTA of a variable already stored; a first
// line above 0 and a last line above it limit the lines read. True when no
// error occurred.
bool ImportVariablesIni(bool keepValues, recfile::TRecordFile* file, bool ask, std::string_view fileName,
                        std::string_view folder, int firstLine, int lastLine);
// The lines the export writes for one record (in the code page).
std::vector<std::string> VariableIniLines(const TVariableRecord& r, common::TCodePage codePage);
// The browse menu's "Export do INI souboru": the marked records in the
// order of marking, else every record within the key range, by key 1.
void ExportVariablesIni(recfile::TRecordFile* file);
// The same without the window: into a file name (DOS form), the key range
// given as names (empty: no bound). False after a reported write error.
bool WriteVariablesIni(recfile::TRecordFile* file, std::string_view path, std::string_view from, std::string_view to,
                       common::TCodePage codePage);

// The browse menu's DBF export and import (default file: the base name +
// ".DBF").
void ExportVariablesDbf(recfile::TRecordFile* file);
void ImportVariablesDbf(recfile::TRecordFile* file);

// The file's base name (without folder and extension).
std::string VariablesFileBaseName(const recfile::TRecordFile* file);

}  // namespace orb::print
