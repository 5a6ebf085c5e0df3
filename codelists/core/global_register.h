// The global register F_GLOBAL: the installation's settings store in the
// program folder, shared by every accounting unit and station of one
// installation. Entries are addressed by section and key (letter case does
// not matter), each with a value of up to 100 characters, a description
// and a type byte. A reader asks for an entry with its default and its
// description (WriteGlobalRegisterEntry): a missing entry is created on the
// spot, so the register documents itself and can be browsed like a code
// list. An empty register fills itself once from F_GLOBAL.INI beside it.
// Its browse is in codelists/screens/global_register_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/global_register.h"

namespace orb::codelists {

// The register's one control record and its two buffers (allocated by the
// open, freed by the close).
struct TGlobalRegisterState {
  recfile::PRecordFile File = nullptr;
  TGlobalRegisterRecord Record{};  // the current record of the browse and the form
  TGlobalRegisterRecord Saved{};   // its image before editing

  int32_t MarkCount = 0;
};
TGlobalRegisterState& GlobalRegister();

// "Globální registr programu Orbanex".
std::string GlobalRegisterDescription();
// The program folder + "\F_GLOBAL".
std::string GetGlobalRegisterFileName();

void NormalizeGlobalRegisterRecord(TGlobalRegisterRecord& r);
void BuildGlobalRegisterKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeGlobalRegisterKeys(recfile::TKeyDescriptors& keys);
bool ConvertGlobalRegisterRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

void SetupGlobalRegisterFile(recfile::PRecordFile& file, std::string_view name);
// Opens the register (ends the program with 503 when it cannot); an empty
// register imports the INI file of its name beside it.
void OpenGlobalRegister(recfile::PRecordFile& file, std::string_view name);
void CloseGlobalRegister(recfile::PRecordFile& file);
// The register's own variable: opens GlobalRegister().File (nothing when it
// is open already) and closes it.
void OpenGlobalRegister();
void CloseGlobalRegister();

// The stored value (trimmed) of section/key; a missing entry is created
// with the default; an existing one keeps its value and gets the type and
// the description given.
std::string WriteGlobalRegisterEntry(recfile::PRecordFile& file, uint8_t type, std::string_view section,
                                     std::string_view key, std::string_view defaultValue, std::string_view description);
// Replaces the value of an entry (type and description kept), or adds it
// with type 0 and an empty description.
void WriteGlobalRegisterValue(recfile::PRecordFile& file, std::string_view section, std::string_view key,
                              std::string_view value);

// The INI file's sections From..To (blank-padded to 30) into the register;
// the file is then moved into the archive folder. The result of the move
// (false also when the file could not be read).
bool ImportGlobalRegisterIni(recfile::PRecordFile& file, std::string_view iniName, std::string_view from,
                             std::string_view to);
// The section name an INI section is stored under ([Stroj] -> "ATxt6_Stroj").
std::string MapIniSection(std::string_view section);

// F_GLOBAL.DBF: TYP C1, SEKCE C30, HODNOTA C35 (the key), KLIC C100 (the
// value), POPIS C100.
void ImportGlobalRegisterDbf(recfile::TRecordFile* file);
void ExportGlobalRegisterDbf(recfile::TRecordFile* file);
// The F11 procedure: the INI import through the exchange dialog.
void ImportGlobalRegisterIniDialog(recfile::TRecordFile* file);

// The browse line and the column heading of an index.
std::string GlobalRegisterListLine(const TGlobalRegisterRecord& r, int index);
std::string GlobalRegisterColumnHeader(int index);
// The row filter: the filter text in key, value, description or section.
// The text comes through BrowseSearchTextHook (codelists/core/code_list.h).
bool GlobalRegisterMatchesFilter(const uint8_t* record);

// A value into its field: trimmed, its unused characters blanks.
void PutGlobalRegisterValue(TStr<100>& field, std::string_view value);

// What the installation leaves in a new unit's program folder: a register
// stamped with the program's version (so the first start is no structure
// change) and the default print-control forms. False when the register
// could not be written.
bool PrepareInstalledRegister();

}  // namespace orb::codelists
