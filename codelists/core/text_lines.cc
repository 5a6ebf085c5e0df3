/*
 * Stores, finds and replaces the text lines attached to a document or list entry, and moves them
 * through a text work file and DBF. Probe builds a normalised record for an owner, type and line
 * number, and the index-1 key made from it drives reading and deleting. Editing is a round trip:
 * ExportTextLinesToWorkFile writes the lines and LoadTextLines replaces the stored ones and
 * removes the file. History entries go into the same table under another Druh, while the switches
 * for them are held in a static state that SelectHistoryFlags must fill before HistoryFlag is
 * asked.
 */
#include "codelists/core/text_lines.h"

#include <cstring>
#include <fstream>

#include "codelists/core/code_list.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

// flagsSelected tells a document kind whose switches are all off from no valid kind chosen;
// HistoryFlag answers false in both cases.
struct TTextLineState {
  THistoryFlags flags{};
  bool flagsSelected = false;
};
TTextLineState& S() {
  static TTextLineState s;
  return s;
}

uint8_t* Bytes(TTextLineRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TTextLineRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TTextLineRecord*>(p); }
// Kinds 0 and 2 have a character key, the others a numeric one; this sets the type of the key
// column in the DBF.
bool TextKey() { return TextLineKind() == 2 || TextLineKind() == 0; }

TTextLineRecord Probe(uint8_t type, std::string_view key, uint16_t line) {
  TTextLineRecord r;
  ClearTextLineRecord(r);
  r.Typ = type;
  r.Klic = Cut(key, 20);
  r.Poradi = line;
  // Stored lines pass through the same normalisation, so without it a key built from the probe
  // could miss them.
  NormalizeTextLineKey(r);
  return r;
}

// Deletes the text lines whose index-1 key agrees with the probe's in its
// first `compared` characters; false when none was found or a step failed.
bool DeleteMatchingLines(recfile::TRecordFile* file, const TTextLineRecord& probe, size_t compared) {
  std::string start;
  BuildTextLineKey(start, reinterpret_cast<const uint8_t*>(&probe), 1);
  // Only the head decides what is deleted; the full key merely sets where the search starts.
  const std::string head = start.substr(0, compared);
  std::string key = start;
  int32_t number = 0;
  bool any = false, ok = false;
  if (!recfile::SearchKeyAtLeast(file, key, number, 1)) {
    recfile::ResetEngineStatus();
    return false;
  }
  TTextLineRecord r{};
  while (key.compare(0, compared, head) == 0 && recfile::ReadRecordAt(file, Bytes(r), number)) {
    const int32_t current = number;
    // The next entry is fetched before the deletion, because the current entry, from which the
    // index is followed, is gone afterwards.
    const bool more = recfile::NextKeyEntry(file, key, number, 1);
    any = true;
    ok = recfile::DeleteRecordWithKeys(file, Bytes(r), current);
    // A failed deletion ends the loop with ok false, so the caller gets false even if earlier
    // lines were already deleted.
    if (!ok || !more) break;
  }
  recfile::ResetEngineStatus();
  return any && ok;
}

}  // namespace

// A missing line and a failed read both give an empty string, so the caller cannot tell them from
// a stored empty line.
std::string GetTextLine(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t n) {
  TTextLineRecord r = Probe(type, key, n);
  std::string k;
  BuildTextLineKey(k, Bytes(r), 1);
  int32_t number = 0;
  if (!recfile::FindKeyExact(file, k, number, 1) || !recfile::ReadRecordAt(file, Bytes(r), number)) {
    recfile::ResetEngineStatus();
    return {};
  }
  return r.Text.str();
}

void ExportTextLinesToWorkFile(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t count) {
  const std::string name = shell::GetTextsWorkFileName(type);
  if (count == 0) {
    platform::DeleteFile(name);
    return;
  }
  platform::TFileOutStream out(name);
  // A number without a stored line is written as an empty line, which keeps the later lines at
  // their positions.
  for (uint16_t i = 1; i <= count; ++i) out << GetTextLine(file, type, key, i) << "\r\n";
}

int32_t LoadTextLines(recfile::TRecordFile* file, uint8_t type, std::string_view key, uint16_t& count) {
  count = 0;
  const std::string name = shell::GetTextsWorkFileName(type);
  // The work file is opened before anything is deleted: a missing or
  // unreadable one keeps the stored lines.
  platform::TFileHandle handle = -1;
  const platform::TDosError error = platform::OpenFile(name, true, true, handle);
  if (error != platform::deNone) return error;
  // Closed again at once: this opening only tests access and yields the error number, and the
  // stream below does the reading.
  platform::CloseFile(handle);
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  if (!in) return platform::deFileNotFound;
  const TTextLineRecord probe = Probe(type, key, 0);
  // The two characters after the key limit the deletion to this type; DeleteTextLines compares
  // without them and so reaches all types.
  DeleteMatchingLines(file, probe, size_t(TextLineKeyWidth()) + 2);
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so the carriage return of each CR LF pair is still at the end of the
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 255) line.resize(255);
    ++count;
    TTextLineRecord r = Probe(type, key, count);
    // Only 150 characters fit the record: a line of 200 loses its last 50.
    r.Text = Cut(line, 150);
    NormalizeTextLineKey(r);
    recfile::SaveRecord(file, Bytes(r));
  }
  in.close();
  // The work file is used up by a successful load; loading again needs a new export first.
  platform::DeleteFile(name);
  return 0;
}

bool DeleteTextLines(recfile::TRecordFile* file, std::string_view key) {
  return DeleteMatchingLines(file, Probe(0, key, 0), size_t(TextLineKeyWidth()));
}

// The widths 8, 6, 6, 1, 3, 2 and 124 add up to the 150 characters of a text line. Numbers are
// right-aligned and keep their last digits when too long: in width 6, 42 becomes four blanks and
// "42", and 1234567 becomes "234567".
std::string FormatHistoryEntry(const THistoryEntry& e) {
  auto number = [](int32_t v, size_t width) {
    std::string t = std::to_string(v);
    if (t.size() < width) t.insert(0, width - t.size(), ' ');
    return t.substr(t.size() - width);
  };
  std::string text = common::DateToText("rrrrmmdd", e.Date) + common::TimeToText("hhmmss", e.Time) +
                     number(e.Number, 6) + number(e.Small1, 1) + number(e.Small2, 3) + number(e.Small3, 2) +
                     Pad(e.Text.view(), 124);
  return Cut(text, 150);
}

// Stamps the caller's entry with the current date and time, so values set there beforehand are
// overwritten.
void WriteHistoryEntry(recfile::TRecordFile* file, THistoryEntry& entry, std::string_view key) {
  entry.Date = common::TodayDate();
  entry.Time = common::CurrentTime();
  TTextLineRecord r;
  ClearTextLineRecord(r);
  // Druh 1 marks the line as history and keeps it apart from the ordinary text lines of the same
  // key.
  r.Druh = 1;
  r.Klic = Cut(key, 10);
  r.Text = FormatHistoryEntry(entry);
  NormalizeTextLineKey(r);
  recfile::AddRecordWithKeys(file, Bytes(r));
  recfile::ResetEngineStatus();
}

void ParseHistoryFlags(std::string_view text, THistoryFlags& flags) {
  // Positions beyond the end of the text are off, and so is any character but '1': "101" switches
  // on flags 0 and 2 only.
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = i < text.size() && text[i] == '1';
}

void SelectHistoryFlags(int documentKind) {
  // The register's order of the kinds (global settings) differs from the
  // document kinds' numbers.
  static constexpr int kSlot[7] = {0, 3, 4, 1, 2, 5, 6};
  TTextLineState& s = S();
  s.flagsSelected = documentKind >= 0 && documentKind <= 6;
  s.flags.fill(false);
  // The slot table translates the kind: kind 1 reads Historie[3] and kind 3 reads Historie[1].
  // Kinds outside 0 to 6 never reach it and leave all flags off.
  if (s.flagsSelected) ParseHistoryFlags(shell::GlobalSettings().Historie[kSlot[documentKind]], s.flags);
}

bool HistoryFlag(int n) { return S().flagsSelected && n >= 0 && n < 14 && S().flags[size_t(n)]; }

namespace {
// The name follows the current text line kind, which must therefore stay the same from defining a
// DBF to reading or writing its records.
std::string KeyFieldName() {
  switch (TextLineKind()) {
    case 1: return "CISLOFA";
    case 2: return "SKLDSKLPOL";
    case 3: return "CISODBER";
    default: return "KLIC";
  }
}
}  // namespace

std::string TextLineDbfFieldName(int n) {
  switch (n) {
    case 0: return "TXTKLIC";
    case 1: return "DRUH";
    case 2: return "TYP";
    case 3: return KeyFieldName();
    case 4: return "PORADI";
    case 5: return "TEXT";
    default: return {};
  }
}

void DefineTextLineDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField(KeyFieldName(), TextKey() ? 'C' : 'N', uint8_t(TextLineKeyWidth()), 0);
  dbf.DbfAddField("PORADI", 'N', 4, 0);
  dbf.DbfAddField("TEXT", 'C', 150, 0);
  dbf.DbfAddField("TYP", 'N', 2, 0);
}

void WriteTextLineToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TTextLineRecord& r = Rec(record);
  dbf.DbfSetFieldText(KeyFieldName(), r.Klic.view());
  dbf.DbfSetFieldText("PORADI", common::RightAlignNumber(std::to_string(r.Poradi), 4));
  dbf.DbfSetFieldText("TEXT", r.Text.view());
  dbf.DbfSetFieldText("TYP", common::RightAlignNumber(std::to_string(r.Typ), 2));
  // DefineTextLineDbfFields does not create this column or DRUH, so both are written only to a DBF
  // that already has them.
  if (dbf.FindField("TXTKLIC") != nullptr) dbf.DbfSetFieldText("TXTKLIC", r.TxtKlic == 1 ? "T" : "F");
  if (dbf.FindField("DRUH") != nullptr)
    dbf.DbfSetFieldText("DRUH", common::RightAlignNumber(std::to_string(r.Druh), 2));
}

void ReadTextLineFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TTextLineRecord*>(record);
  if (dbf.FindField("TXTKLIC") != nullptr) r.TxtKlic = common::TrimText(dbf.DbfGetFieldText("TXTKLIC")) == "T" ? 1 : 0;
  r.Druh = uint8_t(common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText("DRUH"))));
  r.Typ = uint8_t(common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText("TYP"))));
  r.Poradi = uint16_t(common::TextToLongInt(common::TrimText(dbf.DbfGetFieldText("PORADI"))));
  r.Klic = Cut(dbf.DbfGetFieldText(KeyFieldName()), 20);
  std::string text = dbf.DbfGetFieldText("TEXT");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Only trailing blanks, the padding of the DBF column, have been removed; leading ones stay, as
  // they may be indentation.
  r.Text = text;
  NormalizeTextLineKey(r);
}

void TextLineKeyOf(std::string& key, std::string_view owner, int kind, int number) {
  TTextLineRecord r = Probe(uint8_t(kind), owner, uint16_t(number));
  BuildTextLineKey(key, Bytes(r), 1);
}

// Puts the owner into a copy and normalises it before comparing, so an unpadded owner still
// matches a stored key; the record itself is not changed.
bool TextLineBelongsTo(const uint8_t* record, std::string_view owner) {
  TTextLineRecord probe = Rec(record);
  const std::string stored = probe.Klic.str();
  probe.Klic = Cut(owner, 20);
  NormalizeTextLineKey(probe);
  return probe.Klic.str() == stored;
}

void SetTextLineOwner(uint8_t* record, std::string_view owner) {
  auto& r = *reinterpret_cast<TTextLineRecord*>(record);
  r.Klic = Cut(owner, 20);
  NormalizeTextLineKey(r);
}

void InstallTextLineExchange() {
  exchange::TTextLineDbfHooks& h = exchange::TextLineDbfHooks;
  h.Available.Set([] { return true; });
  h.DefineFields.Set(DefineTextLineDbfFields);
  h.Write.Set(WriteTextLineToDbf);
  h.Read.Set([](exchange::TDbfFile& dbf, uint8_t* line) {
    // Cleared first, because ReadTextLineFromDbf leaves TxtKlic alone when its column is missing
    // and a value from the previous line would remain.
    ClearTextLineRecord(*reinterpret_cast<TTextLineRecord*>(line));
    ReadTextLineFromDbf(dbf, line);
  });
  h.LineKey.Set(TextLineKeyOf);
  h.Belongs.Set(TextLineBelongsTo);
  h.SetOwner.Set(SetTextLineOwner);
}

}  // namespace orb::codelists
