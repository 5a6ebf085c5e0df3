#include "service/core/message_register.h"

#include <cmath>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_file.h"
#include "platform/file.h"
#include "print/core/variables_text_io.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"

namespace orb::service {

namespace {

using codelists::Cut;
using codelists::Pad;

constexpr const char* kNoOrder = "999999";

std::string RightAligned(std::string_view text, size_t width) {
  const std::string t = common::TrimText(Cut(text, width));
  return std::string(width - t.size(), ' ') + t;
}

TMessageRecord& Rec(uint8_t* p) { return *reinterpret_cast<TMessageRecord*>(p); }

void DescribeMessageKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 0, 0};
  keys[2] = {12, 1, 0, 0};
  keys[3] = {6, 1, 0, 0};
  keys[4] = {16, 1, 0, 0};
  keys[5] = {32, 1, 0, 0};
  keys[6] = {13, 1, 0, 0};
  keys[7] = {33, 1, 0, 0};
  keys[8] = {57, 1, 0, 0};
  keys[9] = {36, 1, 0, 0};
  keys[10] = {36, 1, 0, 0};
  keys[11] = {64, 1, 0, 0};
  keys[12] = {30, 1, 0, 0};
}

std::string NameKey(const TMessageRecord& r) { return common::MakeSortKey(Cut(r.Nazev.view(), 32)); }

// "RRRRmmdd", blanks for no date.
std::string DbfDate(int32_t day) {
  if (day == 0) return std::string(8, ' ');
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(day, d, m, y);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", int(y), int(m), int(d));
  return buf;
}

int32_t DbfDateValue(std::string_view text) {
  const std::string t = common::TrimText(text);
  if (t.size() != 8) return 0;
  const int y = std::atoi(t.substr(0, 4).c_str()), m = std::atoi(t.substr(4, 2).c_str()),
            d = std::atoi(t.substr(6, 2).c_str());
  if (!common::ValidDate(int16_t(d), int16_t(m), int16_t(y))) return 0;
  return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y));
}

std::string FieldName(std::string_view stem, int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*s%02d", int(stem.size()), stem.data(), n);
  return buf;
}

void DefineFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CIS_ZPRAVY", 'N', 6, 0);
  dbf.DbfAddField("CISZPRAVYX", 'N', 6, 0);
  dbf.DbfAddField("PRIORITAZP", 'N', 1, 0);
  dbf.DbfAddField("TYP_MODULU", 'N', 1, 0);
  dbf.DbfAddField("CISLOVERZE", 'N', 5, 2);
  dbf.DbfAddField("SITOVVERZE", 'L', 1, 0);
  dbf.DbfAddField("DATPORIZEN", 'D', 8, 0);
  dbf.DbfAddField("DATODESLAN", 'D', 8, 0);
  dbf.DbfAddField("DAT_HOTOVO", 'D', 8, 0);
  dbf.DbfAddField("TYP_ZPRAVY", 'N', 3, 0);
  dbf.DbfAddField("CIS_DEALER", 'N', 6, 0);
  dbf.DbfAddField("NAZ_DEALER", 'C', 25, 0);
  dbf.DbfAddField("NAZ_ZPRAVY", 'C', 61, 0);
  dbf.DbfAddField("VYJADRENI", 'C', 76, 0);
  dbf.DbfAddField("NZPRACOVAL", 'C', 25, 0);
  dbf.DbfAddField("CZPRACOVAL", 'C', 6, 0);
  for (int i = 1; i <= kMessageTextLines; ++i) dbf.DbfAddField(FieldName("TEXTZPRA", i), 'C', 80, 0);
  for (int i = 1; i <= kMessageTextLines; ++i) dbf.DbfAddField(FieldName("POZNAMKA", i), 'C', 80, 0);
  dbf.DbfAddField("KLIC", 'C', 64, 0);
}

std::string Number(int value, int width) { return RightAligned(std::to_string(value), size_t(width)); }

void FillDbf(exchange::TDbfFile& dbf, const TMessageRecord& r) {
  dbf.DbfSetFieldText("CIS_ZPRAVY", r.Cislo.view());
  dbf.DbfSetFieldText("CISZPRAVYX", r.Poradi.view());
  dbf.DbfSetFieldText("PRIORITAZP", Number(r.Priorita, 1));
  dbf.DbfSetFieldText("TYP_MODULU", Number(r.Modul, 1));
  char version[16];
  std::snprintf(version, sizeof version, "%5.2f", r.Verze.ToDouble());
  dbf.DbfSetFieldText("CISLOVERZE", version);
  dbf.DbfSetFieldText("SITOVVERZE", r.Sit ? "T" : "F");
  dbf.DbfSetFieldText("DATPORIZEN", DbfDate(r.DatPorizeni));
  dbf.DbfSetFieldText("DATODESLAN", DbfDate(r.DatExportu));
  dbf.DbfSetFieldText("DAT_HOTOVO", DbfDate(r.DatHotovo));
  dbf.DbfSetFieldText("TYP_ZPRAVY", Number(r.TypZpravy, 3));
  dbf.DbfSetFieldText("CIS_DEALER", r.CisDealer.view());
  dbf.DbfSetFieldText("NAZ_DEALER", r.NazDealer.view());
  dbf.DbfSetFieldText("NAZ_ZPRAVY", r.Nazev.view());
  dbf.DbfSetFieldText("VYJADRENI", r.Vyjadreni.view());
  dbf.DbfSetFieldText("NZPRACOVAL", r.NZpracoval.view());
  dbf.DbfSetFieldText("CZPRACOVAL", r.CZpracoval.view());
  const std::vector<std::string> text = TextBlockLines(r.Text), extra = TextBlockLines(r.Doplneni);
  for (size_t i = 0; i < text.size(); ++i) dbf.DbfSetFieldText(FieldName("TEXTZPRA", int(i + 1)), text[i]);
  for (size_t i = 0; i < extra.size(); ++i) dbf.DbfSetFieldText(FieldName("POZNAMKA", int(i + 1)), extra[i]);
  dbf.DbfSetFieldText("KLIC", r.Klic.view());
}

// A text block of the DBF's numbered fields: each line trimmed, trailing
// empty lines dropped.
void ReadBlock(const exchange::TDbfFile& dbf, std::string_view stem, char* block) {
  std::vector<std::string> lines;
  for (int i = 1; i <= kMessageTextLines; ++i)
    lines.push_back(common::TrimText(dbf.DbfGetFieldText(FieldName(stem, i))));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  SetTextBlockLines(block, lines);
}

void ReadDbf(const exchange::TDbfFile& dbf, TMessageRecord& r) {
  r = TMessageRecord{};
  r.Cislo = common::TrimText(dbf.DbfGetFieldText("CIS_ZPRAVY"));
  r.Poradi = common::TrimText(dbf.DbfGetFieldText("CISZPRAVYX"));
  r.Priorita = uint8_t(std::atoi(common::TrimText(dbf.DbfGetFieldText("PRIORITAZP")).c_str()));
  r.Modul = uint8_t(std::atoi(common::TrimText(dbf.DbfGetFieldText("TYP_MODULU")).c_str()));
  r.Verze = std::atof(common::TrimText(dbf.DbfGetFieldText("CISLOVERZE")).c_str());
  const std::string net = common::TrimText(dbf.DbfGetFieldText("SITOVVERZE"));
  r.Sit = !net.empty() && (net[0] == 'T' || net[0] == 't' || net[0] == 'Y' || net[0] == 'y');
  r.DatPorizeni = DbfDateValue(dbf.DbfGetFieldText("DATPORIZEN"));
  r.DatExportu = DbfDateValue(dbf.DbfGetFieldText("DATODESLAN"));
  r.DatHotovo = DbfDateValue(dbf.DbfGetFieldText("DAT_HOTOVO"));
  r.TypZpravy = uint8_t(std::atoi(common::TrimText(dbf.DbfGetFieldText("TYP_ZPRAVY")).c_str()));
  r.CisDealer = common::TrimText(dbf.DbfGetFieldText("CIS_DEALER"));
  r.NazDealer = Cut(common::TrimText(dbf.DbfGetFieldText("NAZ_DEALER")), 25);
  r.Nazev = Cut(common::TrimText(dbf.DbfGetFieldText("NAZ_ZPRAVY")), 61);
  r.Vyjadreni = Cut(common::TrimText(dbf.DbfGetFieldText("VYJADRENI")), 76);
  r.NZpracoval = Cut(common::TrimText(dbf.DbfGetFieldText("NZPRACOVAL")), 25);
  r.CZpracoval = Cut(common::TrimText(dbf.DbfGetFieldText("CZPRACOVAL")), 6);
  r.Klic = Cut(common::TrimText(dbf.DbfGetFieldText("KLIC")), 64);
  ReadBlock(dbf, "TEXTZPRA", r.Text);
  ReadBlock(dbf, "POZNAMKA", r.Doplneni);
  NormaliseMessageRecord(r);
}

bool DealerInRange(const TMessageRecord& r, std::string_view low, std::string_view high) {
  const double v = common::NumberTextValue(r.CisDealer.view());
  const std::string l = common::TrimText(low), h = common::TrimText(high);
  if (!l.empty() && v < common::NumberTextValue(l)) return false;
  if (!h.empty() && v > common::NumberTextValue(h)) return false;
  return true;
}

std::string ShortDate(int32_t day) {
  if (day == 0) return "  .  .  ";
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(day, d, m, y);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", int(d), int(m), int(y % 100));
  return buf;
}

// The next order of key 3 (the orders below "999999"), right-aligned to 6.
std::string NextOpenOrder(recfile::TRecordFile* f) {
  std::string key;
  int32_t number = 0;
  if (!common::LastIndexKey(f, 3, key, number)) return Number(1, 6);
  return Number(int(common::NumberTextValue(key)) + 1, 6);
}

}  // namespace

std::string MessageDefinitionFileName() { return shell::GetFileName(5); }

void WriteDefaultMessageDefinitions(const std::string& fileName) {
  const std::string rule = ";" + std::string(41, char(196));
  print::WriteTextFileLines(
      fileName, {rule, std::string("; Definice názvů souborů - evidence zpráv"_kam), rule,
                 std::string("   Programy <DAXO> ; _ZPRAVY;"), std::string("   Poznámky        ; \\MSG\\_ZPRAVY1;"_kam),
                 std::string("   Metodika        ; \\MSG\\_ZPRAVY2;"),
                 std::string("   Nápady          ; \\MSG\\_ZPRAVY3;"_kam), rule});
}

std::vector<TMessageRegisterName> ReadMessageDefinitions(const std::string& fileName) {
  std::vector<std::string> lines;
  if (print::ReadTextFileLines(fileName, lines) != 0) {
    WriteDefaultMessageDefinitions(fileName);
    lines.clear();
    if (print::ReadTextFileLines(fileName, lines) != 0) return {};
  }
  std::vector<TMessageRegisterName> registers;
  for (const std::string& line : lines) {
    if (registers.size() >= size_t(kMessageRegistersMax)) break;
    if (!line.empty() && line[0] == ';') continue;
    const size_t first = line.find(';');
    if (first == std::string::npos) continue;
    const size_t second = line.find(';', first + 1);
    const std::string name = common::TrimText(line.substr(0, first));
    const std::string path =
        common::TrimText(line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (name.empty() || path.empty()) continue;
    registers.push_back({name, shell::ExpandPath(path)});
  }
  return registers;
}

TMessageRegisterState& MessageRegister() {
  static TMessageRegisterState s;
  return s;
}

void NormaliseMessageRecord(TMessageRecord& r) {
  if (common::IsBlankOrZero(r.Poradi.view())) r.Poradi = r.Cislo;
  r.Cislo = RightAligned(r.Cislo.view(), 6);
  r.Poradi = RightAligned(r.Poradi.view(), 6);
  r.CisDealer = RightAligned(r.CisDealer.view(), 6);
  r.CZpracoval = RightAligned(r.CZpracoval.view(), 6);
  r.Nazev = Pad(r.Nazev.view(), 61);
  r.NazDealer = Pad(r.NazDealer.view(), 25);
  r.NZpracoval = Pad(r.NZpracoval.view(), 25);
  r.Klic = Pad(r.Klic.view(), 64);
  r.Vyjadreni = Pad(r.Vyjadreni.view(), 76);
}

void BuildMessageKey(std::string& result, const uint8_t* record, int keyNumber) {
  TMessageRecord r;
  std::memcpy(&r, record, sizeof r);
  NormaliseMessageRecord(r);
  const std::string order = r.Poradi.str(), priority(1, char('0' + r.Priorita % 10));
  result.clear();
  switch (keyNumber) {
    case 1: result = r.Cislo.str(); break;
    case 2: result = order + r.Cislo.str(); break;
    case 3:
      if (order < kNoOrder) result = order;
      break;
    case 4: result = recfile::LongKey(r.DatHotovo) + order; break;
    case 5: result = NameKey(r); break;
    case 6: result = priority + order; break;
    case 7: result = priority + NameKey(r); break;
    case 8: result = common::MakeSortKey(r.NazDealer.view()) + NameKey(r); break;
    case 9: result = recfile::LongKey(r.DatPorizeni) + NameKey(r); break;
    case 10: result = recfile::LongKey(r.DatHotovo) + NameKey(r); break;
    case 11: result = Cut(r.Klic.view(), 32) + NameKey(r); break;
    default: break;
  }
}

bool ConvertMessageRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  const uint16_t oldLength = length;
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TMessageRecord))) return false;
  TMessageRecord& r = Rec(newImage);
  if (oldLength <= offsetof(TMessageRecord, Text) || r.Text[0] == 0) r.Text[0] = kTextBlockEnd;
  if (oldLength <= offsetof(TMessageRecord, Doplneni) || r.Doplneni[0] == 0) r.Doplneni[0] = kTextBlockEnd;
  r.Klic = Pad(r.Klic.view(), 64);
  NormaliseMessageRecord(r);
  return true;
}

void OpenMessageRegister(const std::string& path, const std::string& name) {
  TMessageRegisterState& s = MessageRegister();
  CloseMessageRegister();
  s.Path = shell::ExpandPath(path);
  s.Name = name;
  const size_t slash = s.Path.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = s.Path.substr(0, slash);
    if (!shell::CreateDirectoryPath(folder)) {
      WarningHook(BoxedLineHook(folder) + std::string("Adresář nelze vytvořit."_kam));
      Halt(503);
    }
  }
  codelists::TCodeListSetup c;
  c.title = name;
  c.fileName = s.Path;
  c.keyCount = kMessageKeyCount;
  c.recordLength = sizeof(TMessageRecord);
  c.keyBuilder = BuildMessageKey;
  c.describeKeys = DescribeMessageKeys;
  c.markCounter = [](bool marked) {
    TMessageRegisterState& m = MessageRegister();
    m.MarkCount += marked ? 1 : -1;
    codelists::ShowMarkCount(m.File, m.MarkCount);
  };
  c.markCounterReset = [] { MessageRegister().MarkCount = 0; };
  c.convert = ConvertMessageRecord;
  // The text filter looks for its text anywhere in the message's image.
  c.rowFilter = [](const uint8_t* r) { return codelists::RecordImageHasBrowseText(r, sizeof(TMessageRecord)); };
  c.accessCommand = kMessageRegisterCommand;
  OpenServiceFile<TMessageRecord>(s, c, 503);
}

void CloseMessageRegister() { CloseServiceFile<TMessageRecord>(MessageRegister()); }
bool IsMessageRegisterOpen() { return IsServiceFileOpen<TMessageRecord>(MessageRegister()); }

std::vector<std::string> TextBlockLines(const char* block) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  for (; i < 1000 && block[i] != kTextBlockEnd && block[i] != 0; ++i) {
    if (block[i] == '\r') continue;
    if (block[i] == '\n') {
      lines.push_back(line);
      line.clear();
      continue;
    }
    line += block[i];
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > size_t(kMessageTextLines)) lines.resize(kMessageTextLines);
  return lines;
}

void SetTextBlockLines(char* block, const std::vector<std::string>& lines) {
  std::memset(block, 0, 1000);
  std::string text;
  for (size_t i = 0; i < lines.size() && i < size_t(kMessageTextLines); ++i) text += lines[i] + "\r\n";
  if (text.size() > 999) text.resize(999);
  std::memcpy(block, text.data(), text.size());
  block[text.size()] = kTextBlockEnd;
}

void ClearBehindBlockEnd(char* block) {
  const void* end = std::memchr(block, kTextBlockEnd, 1000);
  if (end == nullptr) {
    block[999] = kTextBlockEnd;
    return;
  }
  const size_t at = size_t(static_cast<const char*>(end) - block);
  std::memset(block + at + 1, 0, 1000 - at - 1);
}

std::string MessageTypeName(uint8_t type) {
  switch (type) {
    case 0: return std::string("Námět "_kam);
    case 1: return "Chyba ";
    case 2: return "Dotaz ";
    case 3: return std::string("Plán  "_kam);
    case 4: return std::string("Žádost"_kam);
    default: return "????? ";
  }
}

std::string MessageTypeMark(uint8_t type) {
  static const char* const marks[] = {"[*]", "[!]", "[?]", "[+]", "[Z]"};
  return type < 5 ? marks[type] : "[X]";
}

std::string ProgramCodeName(uint8_t code) {
  // Code 0 is this program; the others name the family's other programs.
  static const char* const names[] = {"Orbanex",         "Orbanex Mzdy",   "Orbanex Sklad",  "Orbanex Kasa",
                                      "Orbanex Majetek", "Orbanex Servis", "Orbanex Obchod", "Orbanex Banka",
                                      "Orbanex Doprava", "Orbanex Agro"};
  if (code > 9) return Pad("Neznámý kód ..."_kam, 15);
  return Pad(names[code], 15);
}

std::string MessageTemplateFileName() { return MessageRegister().Path + ".INS"; }

void WriteMessageTemplate(const TMessageRecord& r) {
  platform::ReplaceFileContents(MessageTemplateFileName(),
                                std::string_view(reinterpret_cast<const char*>(&r), sizeof r));
}

void NewMessageRecord() {
  TMessageRegisterState& s = MessageRegister();
  TMessageRecord& r = s.Record;
  r = TMessageRecord{};
  std::string number = "1";
  if (IsMessageRegisterOpen()) {
    common::NextFreeNumberText(number, s.File);
    s.File->UpdateMode = 0;
  }
  r.Cislo = Cut(number, 6);
  r.DatPorizeni = common::WorkingDate();
  r.Priorita = 3;
  r.Text[0] = kTextBlockEnd;
  r.Doplneni[0] = kTextBlockEnd;
  r.Verze = common::ProgramVersionNumber() / 1000.0;  // 17000 for "17.00"
  TMessageRecord t{};
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (!s.Path.empty() && platform::OpenFile(MessageTemplateFileName(), true, true, h) == platform::deNone) {
    size_t done = 0;
    const bool read = platform::ReadAt(h, 0, &t, sizeof t, done) == platform::deNone && done == sizeof t;
    platform::CloseFile(h);
    if (read) {
      r.Priorita = t.Priorita;
      r.Modul = t.Modul;
      r.Verze = t.Verze;
      r.Sit = t.Sit;
      r.TypZpravy = t.TypZpravy;
      r.CisDealer = t.CisDealer;
      r.NazDealer = t.NazDealer;
      r.Cislo = Cut(common::IncrementedNumberText(common::TrimText(t.Cislo.view())), 6);
      if (IsMessageRegisterOpen()) r.Poradi = NextOpenOrder(s.File);
    }
  }
  NormaliseMessageRecord(r);
}

std::string MessageSaveRefusal(const TMessageRecord& r) {
  if (r.Verze.ToDouble() == 0) return std::string("Číslo verze programu"_kam);
  if (r.DatPorizeni == 0) return std::string("Datum pořízení zprávy"_kam);
  if (common::TrimText(r.NazDealer.view()).empty()) return std::string("Jméno odesílatele zprávy"_kam);
  if (common::TrimText(r.Nazev.view()).empty()) return std::string("Název zprávy"_kam);
  return std::string();
}

std::vector<std::string> MessagePrintLines(const TMessageRecord& r, int style) {
  std::vector<std::string> out;
  const std::vector<std::string> text = TextBlockLines(r.Text), extra = TextBlockLines(r.Doplneni);
  if (style == 0) {
    char version[16];
    std::snprintf(version, sizeof version, "%5.2f", r.Verze.ToDouble());
    out.push_back(MessageTypeMark(r.TypZpravy) + " " + common::TrimText(ProgramCodeName(r.Modul)) + " " + version +
                  " - " + common::TrimText(r.Nazev.view()) + "...");
    for (const std::string& l : text) out.push_back("    " + l);
    out.push_back("   {" + common::TrimText(r.NazDealer.view()) + ", " + ShortDate(r.DatPorizeni) + "} ");
    if (!common::TrimText(r.Vyjadreni.view()).empty())
      out.push_back(std::string("    Vyjádření : "_kam) + common::TrimText(r.Vyjadreni.view()));
    for (size_t i = 0; i < extra.size(); ++i)
      out.push_back((i == 0 ? std::string("    Poznámka  : "_kam) : std::string(16, ' ')) + extra[i]);
    if (r.DatHotovo != 0) out.push_back("    [Hotovo : " + ShortDate(r.DatHotovo) + "]");
  } else {
    out.push_back(common::TrimText(r.Klic.view()) + "  " + common::TrimText(r.Nazev.view()));
    for (const std::string& l : text) out.push_back(l);
    for (const std::string& l : extra) out.push_back(l);
  }
  out.push_back("");
  return out;
}

bool ExportMessagesToDbf(const std::string& dbfName, std::string_view low, std::string_view high,
                         const std::vector<int32_t>& records, int32_t& count, int32_t& errorNumber) {
  count = 0;
  errorNumber = 0;
  TMessageRegisterState& s = MessageRegister();
  if (!IsMessageRegisterOpen()) return false;
  recfile::TRecordFile* f = s.File;
  exchange::TDbfFile dbf(dbfName);
  DefineFields(dbf);
  dbf.DbfCreate();
  if ((errorNumber = dbf.DbfTakeError()) != 0) return false;
  std::vector<std::string> report;
  auto exportOne = [&](int32_t number) {
    TMessageRecord r{};
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), number)) return true;
    FillDbf(dbf, r);
    dbf.DbfAppendRecord();
    if ((errorNumber = dbf.DbfTakeError()) != 0) return false;
    for (std::string& l : MessagePrintLines(r, 0)) report.push_back(std::move(l));
    TMessageRecord changed = r;
    changed.DatExportu = common::WorkingDate();
    recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&changed), number);
    ++count;
    return true;
  };
  bool ok = true;
  if (!records.empty()) {
    for (int32_t n : records)
      if (!(ok = exportOne(n))) break;
  } else {
    // The numbers first: the rewrite of each message moves its keys.
    std::vector<int32_t> numbers;
    const int index = f->CurrentKey >= 1 && f->CurrentKey <= kMessageKeyCount - 1 ? f->CurrentKey : 1;
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(f, index);
    TMessageRecord r{};
    while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), index, number, key))
      if (DealerInRange(r, low, high)) numbers.push_back(number);
    recfile::ResetEngineStatus();
    for (int32_t n : numbers)
      if (!(ok = exportOne(n))) break;
  }
  dbf.DbfDone();
  if (ok && (errorNumber = dbf.DbfTakeError()) != 0) ok = false;
  std::string txt = dbfName;
  const size_t dot = txt.find_last_of('.');
  const size_t slash = txt.find_last_of("\\/");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) txt.resize(dot);
  print::WriteTextFileLines(txt + ".TXT", report);
  recfile::FlushRecordFile(f);
  return ok;
}

bool ImportMessagesFromDbf(const std::string& dbfName, std::string_view low, std::string_view high, int32_t& count,
                           int32_t& errorNumber) {
  count = 0;
  errorNumber = 0;
  TMessageRegisterState& s = MessageRegister();
  if (!IsMessageRegisterOpen()) return false;
  recfile::TRecordFile* f = s.File;
  exchange::TDbfFile dbf(dbfName);
  dbf.DbfOpen();
  if ((errorNumber = dbf.DbfTakeError()) != 0) return false;
  bool ok = true;
  for (uint32_t i = 0; i < dbf.DbfRecordCount(); ++i) {
    dbf.DbfSeek(int32_t(i));
    dbf.DbfReadNext();
    if ((errorNumber = dbf.DbfTakeError()) != 0) {
      ok = false;
      break;
    }
    TMessageRecord in{};
    ReadDbf(dbf, in);
    if (!DealerInRange(in, low, high)) continue;
    TMessageRecord stored{};
    stored.Cislo = in.Cislo;
    int32_t number = 0;
    if (recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&stored), number)) {
      TMessageRecord changed = stored;
      changed.Vyjadreni = in.Vyjadreni;
      changed.NZpracoval = in.NZpracoval;
      changed.CZpracoval = in.CZpracoval;
      std::memcpy(changed.Doplneni, in.Doplneni, sizeof changed.Doplneni);
      changed.DatHotovo = in.DatHotovo;
      if (!recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&stored),
                                 reinterpret_cast<const uint8_t*>(&changed), number))
        continue;
    } else {
      recfile::ResetEngineStatus();
      in.Poradi = NextOpenOrder(f);
      if (!recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&in))) continue;
    }
    ++count;
  }
  dbf.DbfDone();
  recfile::FlushRecordFile(f);
  return ok;
}

bool RenumberMessageOrder() {
  TMessageRegisterState& s = MessageRegister();
  if (!IsMessageRegisterOpen()) return false;
  recfile::TRecordFile* f = s.File;
  // The spare index 12 holds the order of index 4 while the orders change.
  recfile::ClearIndex(f, 12);
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(f, 4);
  while (recfile::NextKeyEntry(f, key, number, 4)) recfile::AddKeyEntry(f, key, number, 12);
  recfile::ResetEngineStatus();
  std::vector<int32_t> order;
  recfile::ClearKeyPosition(f, 12);
  while (recfile::NextKeyEntry(f, key, number, 12)) order.push_back(number);
  recfile::ResetEngineStatus();
  bool ok = true;
  int running = 0;
  for (int32_t n : order) {
    TMessageRecord r{};
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n)) continue;
    TMessageRecord changed = r;
    changed.Poradi = r.DatHotovo != 0 ? std::string(kNoOrder) : Number(++running, 6);
    if (!recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&changed), n))
      ok = false;
  }
  recfile::ClearIndex(f, 12);
  recfile::FlushRecordFile(f);
  return ok;
}

}  // namespace orb::service
