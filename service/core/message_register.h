// The message register: reports about the programs (errors, suggestions,
// questions, plans, requests) with the program and version concerned, a
// priority, an order of solution and the authors' answer. A small text file
// names the registers; each is a record file. Messages travel as ZPRAVY.DBF:
// the export writes them, the import of the authors' answers changes only
// the answer fields of messages present. Here: the record, its keys and
// normalisation, the definition file, the dBASE exchange, the renumbering
// of the order and the print lines; the menu and the browse are in
// service/screens/message_register_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"
#include "service/core/service_files.h"

namespace orb::service {

#pragma pack(push, 1)
struct TMessageRecord {
  uint8_t Link[4];      // 0
  uint8_t Reserved;     // 4
  TStr<6> Cislo;        // 5: right-aligned
  TStr<6> Poradi;       // 12: right-aligned, "999999" none or solved
  uint8_t Priorita;     // 19: 1 .. 5
  uint8_t Modul;        // 20: program code 0 .. 9
  TReal48 Verze;        // 21: "##.##"
  uint8_t Sit;          // 27: installed on a network
  int32_t DatPorizeni;  // 28
  int32_t DatExportu;   // 32
  int32_t DatHotovo;    // 36: 0 = open
  uint8_t TypZpravy;    // 40: 0 .. 4
  TStr<6> CisDealer;    // 41: right-aligned
  TStr<25> NazDealer;   // 48
  TStr<61> Nazev;       // 74
  char Text[1000];      // 136: lines ended by CR LF, the block by 26
  TStr<76> Vyjadreni;   // 1136
  TStr<25> NZpracoval;  // 1213
  TStr<6> CZpracoval;   // 1239
  TStr<64> Klic;        // 1246
  char Doplneni[1000];  // 1311
};
#pragma pack(pop)
static_assert(sizeof(TMessageRecord) == 2311);
static_assert(offsetof(TMessageRecord, Priorita) == 19);
static_assert(offsetof(TMessageRecord, Verze) == 21);
static_assert(offsetof(TMessageRecord, DatPorizeni) == 28);
static_assert(offsetof(TMessageRecord, TypZpravy) == 40);
static_assert(offsetof(TMessageRecord, CisDealer) == 41);
static_assert(offsetof(TMessageRecord, Nazev) == 74);
static_assert(offsetof(TMessageRecord, Text) == 136);
static_assert(offsetof(TMessageRecord, Vyjadreni) == 1136);
static_assert(offsetof(TMessageRecord, Klic) == 1246);
static_assert(offsetof(TMessageRecord, Doplneni) == 1311);

inline constexpr uint16_t kMessageRegisterCommand = 487;
inline constexpr int kMessageKeyCount = 12;
inline constexpr int kMessageRegistersMax = 9;
inline constexpr int kMessageTextLines = 12;
inline constexpr char kTextBlockEnd = 26;

// One register of the definition file.
struct TMessageRegisterName {
  std::string name;
  std::string path;  // expanded to a full path
};

// The definition file (the working folder's "_ZPRAVY.MNU"): written with
// the four default registers when it cannot be opened, then read: comment
// lines skipped, "name ; path ;" lines taken (at most nine, empty name or
// path skipped).
std::string MessageDefinitionFileName();
void WriteDefaultMessageDefinitions(const std::string& fileName);
std::vector<TMessageRegisterName> ReadMessageDefinitions(const std::string& fileName);

struct TMessageRegisterState : TServiceFileState<TMessageRecord> {
  std::string Name, Path;
};
TMessageRegisterState& MessageRegister();

void NormaliseMessageRecord(TMessageRecord& r);
void BuildMessageKey(std::string& result, const uint8_t* record, int keyNumber);
bool ConvertMessageRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The register's folder made (the warning "Adresář nelze vytvořit." and
// 503 when it cannot be), the file set up and opened (503 on failure).
void OpenMessageRegister(const std::string& path, const std::string& name);
void CloseMessageRegister();
bool IsMessageRegisterOpen();

// The text block's lines (at most 12) and the block made of lines.
std::vector<std::string> TextBlockLines(const char* block);
void SetTextBlockLines(char* block, const std::vector<std::string>& lines);
// The bytes behind the block's first 26 cleared.
void ClearBehindBlockEnd(char* block);

std::string MessageTypeName(uint8_t type);  // "Námět " ...
std::string MessageTypeMark(uint8_t type);  // "[*]" ...
std::string ProgramCodeName(uint8_t code);  // 15 characters

// A new message: the next free number, the working date, priority 3, the
// program's version; the template file (register path + ".INS") gives its
// defaults when present.
void NewMessageRecord();
std::string MessageTemplateFileName();
void WriteMessageTemplate(const TMessageRecord& r);

// Why a message cannot be saved: the field's caption, or empty.
std::string MessageSaveRefusal(const TMessageRecord& r);

// The print of one message in style 0 (change documentation) or 1.
std::vector<std::string> MessagePrintLines(const TMessageRecord& r, int style);

// The exchange with ZPRAVY.DBF (dbfName a full path). The export takes the
// given record numbers when some are given, else every message in the
// current order whose dealer number lies in [low, high]; each exported
// message gets the working date as its export date and the lines of style 0
// go into the text file beside (extension TXT). The import adds a message
// whose number is new (its order the next free of key 3) and of one
// present takes only the statement, its writer, the supplement and the
// date done. Both answer the count of messages and false on a DBF error
// (errorNumber set).
bool ExportMessagesToDbf(const std::string& dbfName, std::string_view low, std::string_view high,
                         const std::vector<int32_t>& records, int32_t& count, int32_t& errorNumber);
bool ImportMessagesFromDbf(const std::string& dbfName, std::string_view low, std::string_view high, int32_t& count,
                           int32_t& errorNumber);

// The order renumbered 1, 2, 3 ... in the order of date done + order; a
// message with a date done gets "999999".
bool RenumberMessageOrder();

}  // namespace orb::service
