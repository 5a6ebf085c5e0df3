#include "service/core/diary.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/table_passes.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"

namespace orb::service {

namespace {

using codelists::Cut;
using codelists::Pad;

template <class R>
const R& Rec(const uint8_t* p) {
  return *reinterpret_cast<const R*>(p);
}

std::string RightAligned(std::string_view text, size_t width) {
  const std::string t = common::TrimText(Cut(text, width));
  return std::string(width - t.size(), ' ') + t;
}

std::string MomentKey(int32_t date, int32_t time) { return recfile::LongKey(date) + recfile::LongKey(time); }

template <class R>
bool IsOpen(const TServiceFileState<R>& s) {
  return IsServiceFileOpen(s);
}

template <class R>
void CountMark(TServiceFileState<R>& s, bool marked) {
  s.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(s.File, DiarySelectionText(s.MarkCount), s.MarkCount > 0);
}

void DescribeActionKindKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {3, 0, 1, 0};
  keys[2] = {10, 1, 1, 0};
}

void DescribeDiaryKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {8, 1, 1, 0};
  keys[2] = {10, 1, 0, 0};
  keys[3] = {8, 1, 0, 0};
  keys[4] = {8, 1, 0, 0};
  keys[5] = {8, 1, 0, 0};
  keys[6] = {10, 1, 0, 0};
}

}  // namespace

std::string DiarySelectionText(int32_t count) {
  return std::string(" Vybráno : "_kam) + std::to_string(count) + std::string(" vět"_kam);
}

TServiceFileState<TDiaryRecord>& Diary() {
  static TServiceFileState<TDiaryRecord> s;
  return s;
}
TServiceFileState<TActionKindRecord>& ActionKinds() {
  static TServiceFileState<TActionKindRecord> s;
  return s;
}

void NormaliseActionKindRecord(TActionKindRecord& r) {
  r.Kod = RightAligned(r.Kod.view(), 3);
  r.Nazev = Pad(r.Nazev.view(), 40);
  r.Pracovnik = RightAligned(r.Pracovnik.view(), 6);
}

void NormaliseDiaryRecord(TDiaryRecord& r) {
  r.DruhAkce = RightAligned(r.DruhAkce.view(), 3);
  if (common::TrimText(r.Doklad.view()).empty()) r.Doklad = "0";
  r.Doklad = RightAligned(r.Doklad.view(), 10);
  r.Pracovnik = RightAligned(r.Pracovnik.view(), 6);
  r.Popis = Pad(r.Popis.view(), 40);
  r.Poznamka = Pad(r.Poznamka.view(), 40);
}

void BuildActionKindKey(std::string& result, const uint8_t* record, int keyNumber) {
  TActionKindRecord r = Rec<TActionKindRecord>(record);
  NormaliseActionKindRecord(r);
  result.clear();
  if (keyNumber == 1) result = common::KamUpCaseText(r.Kod.view());
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.Nazev.view(), 10));
}

bool IsOpenAction(const TDiaryRecord& r) { return r.SplnenoDatum == 0 && r.Uzavreno == 0; }

void BuildDiaryKey(std::string& result, const uint8_t* record, int keyNumber) {
  TDiaryRecord r = Rec<TDiaryRecord>(record);
  NormaliseDiaryRecord(r);
  result.clear();
  switch (keyNumber) {
    case 1: result = MomentKey(r.TerminDatum, r.TerminCas); break;
    case 2:
      if (!common::TrimText(r.Popis.view()).empty()) result = common::MakeSortKey(Cut(r.Popis.view(), 10));
      break;
    case 3:
      if (r.NovyDatum != 0 || r.NovyCas != 0) result = MomentKey(r.NovyDatum, r.NovyCas);
      break;
    case 4:
      if (r.AvizoOdDatum != 0 || r.AvizoOdCas != 0) result = MomentKey(r.AvizoOdDatum, r.AvizoOdCas);
      break;
    case 5:
      if ((r.AvizoOdDatum != 0 || r.AvizoOdCas != 0) && IsOpenAction(r))
        result = MomentKey(r.AvizoOdDatum, r.AvizoOdCas);
      break;
    case 6:
      if (!common::IsBlankOrZero(r.Doklad.view())) result = r.Doklad.str();
      break;
    default: break;
  }
}

bool ConvertDiaryRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TDiaryRecord))) return false;
  NormaliseDiaryRecord(*reinterpret_cast<TDiaryRecord*>(newImage));
  return true;
}

bool ConvertActionKindRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TActionKindRecord))) return false;
  NormaliseActionKindRecord(*reinterpret_cast<TActionKindRecord*>(newImage));
  return true;
}

void OpenDiaryFile() {
  codelists::TCodeListSetup c;
  c.title = std::string("Seznam akcí"_kam);
  c.fileName = shell::GetDiaryFileName();
  c.keyCount = kDiaryKeyCount;
  c.recordLength = sizeof(TDiaryRecord);
  c.keyBuilder = BuildDiaryKey;
  c.describeKeys = DescribeDiaryKeys;
  c.markCounter = [](bool marked) { CountMark(Diary(), marked); };
  c.markCounterReset = [] { Diary().MarkCount = 0; };
  c.convert = ConvertDiaryRecord;
  c.accessCommand = kDiaryAccessCommand;
  OpenServiceFile(Diary(), c, 501);
}
void CloseDiaryFile() { CloseServiceFile(Diary()); }
bool IsDiaryFileOpen() { return IsOpen(Diary()); }

void OpenActionKindsFile() {
  codelists::TCodeListSetup c;
  c.title = std::string("Druhy akcí"_kam);
  c.fileName = shell::GetWorkingFolderBackslash() + "CIS_DRAK";
  c.keyCount = 2;
  c.recordLength = sizeof(TActionKindRecord);
  c.keyBuilder = BuildActionKindKey;
  c.describeKeys = DescribeActionKindKeys;
  c.markCounter = [](bool marked) { CountMark(ActionKinds(), marked); };
  c.markCounterReset = [] { ActionKinds().MarkCount = 0; };
  c.convert = ConvertActionKindRecord;
  c.accessCommand = kActionKindsAccessCommand;
  OpenServiceFile(ActionKinds(), c, 501);
}
void CloseActionKindsFile() { CloseServiceFile(ActionKinds()); }
bool IsActionKindsFileOpen() { return IsOpen(ActionKinds()); }

void NewDiaryRecord() {
  TServiceFileState<TDiaryRecord>& s = Diary();
  s.Record = TDiaryRecord{};
  TDiaryRecord& r = s.Record;
  r.Pracovnik = "0";
  r.AvizoDny = 7;
  r.EvidDatum = common::WorkingDate();
  r.EvidCas = common::CurrentTime();
  std::string number = "0";
  if (IsOpen(s)) {
    common::NextFreeNumber(s.File, 6, number);
    s.File->UpdateMode = 0;
  }
  r.Doklad = Cut(number, 10);
  NormaliseDiaryRecord(r);
}

void NewActionKindRecord() {
  TServiceFileState<TActionKindRecord>& s = ActionKinds();
  s.Record = TActionKindRecord{};
  s.Record.Pracovnik = "0";
  s.Record.AvizoDny = 7;
  NormaliseActionKindRecord(s.Record);
  if (IsOpen(s)) s.File->UpdateMode = 0;
}

std::string GetActionKindName(std::string_view code) {
  TServiceFileState<TActionKindRecord>& s = ActionKinds();
  if (!IsOpen(s)) return std::string(40, ' ');
  TActionKindRecord r{};
  r.Kod = Cut(code, 3);
  NormaliseActionKindRecord(r);
  if (!recfile::ReadRecordByKey(s.File, reinterpret_cast<uint8_t*>(&r), 1)) {
    recfile::ResetEngineStatus();
    return std::string(40, ' ');
  }
  return Pad(r.Nazev.view(), 40);
}

common::TDateTimeRec AddDayTime(common::TDateTimeRec moment, int32_t days, int32_t seconds) {
  common::TDateTimeRec result;
  common::IncDateTime(moment, result, int16_t(days), seconds);
  return result;
}

void ComputeDiaryDates(TDiaryRecord& r, bool keepNewDeadline) {
  if (!keepNewDeadline) {
    if (r.TerminDatum == 0) {
      r.NovyDatum = r.NovyCas = 0;
    } else {
      const common::TDateTimeRec d = AddDayTime({r.TerminDatum, r.TerminCas}, r.OdlozitDny, r.OdlozitCas);
      r.NovyDatum = d.date;
      r.NovyCas = d.time;
    }
  }
  if (keepNewDeadline) return;
  if (r.NovyDatum == 0) {
    r.AvizoOdDatum = r.AvizoOdCas = 0;
    return;
  }
  const common::TDateTimeRec n = AddDayTime({r.NovyDatum, r.NovyCas}, -r.AvizoDny, -r.AvizoCas);
  r.AvizoOdDatum = n.date;
  r.AvizoOdCas = n.time;
}

void ApplyActionKind(TDiaryRecord& r, const TActionKindRecord& kind) {
  r.Pracovnik = kind.Pracovnik;
  r.AvizoDny = kind.AvizoDny;
  r.AvizoCas = kind.AvizoCas;
  r.Popis = Pad(kind.Nazev.view(), 40);
  ComputeDiaryDates(r);
}

char DiaryStateMark(const TDiaryRecord& r) {
  if (r.SplnenoDatum != 0) return char(251);
  if (r.Uzavreno != 0) return 'x';
  return ' ';
}

std::vector<int32_t> FindCurrentActions(common::TDayNumber day, int mode, common::TTimeOfDay now) {
  std::vector<int32_t> found;
  TServiceFileState<TDiaryRecord>& s = Diary();
  if (!IsOpen(s)) return found;
  recfile::TRecordFile* f = s.File;
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(f, kDiaryOpenActionsKey);
  TDiaryRecord r{};
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), kDiaryOpenActionsKey, number, key)) {
    if (r.AvizoOdDatum > day) break;
    if (mode != 2) {
      found.push_back(number);
      continue;
    }
    if (r.AvizoOdDatum < day || r.AvizoOdCas <= now) {
      found.push_back(number);
      break;
    }
  }
  recfile::ResetEngineStatus();
  return found;
}

std::vector<TDiaryRecord> CollectDayActions(common::TDayNumber day) {
  std::vector<TDiaryRecord> actions;
  TServiceFileState<TDiaryRecord>& s = Diary();
  if (!IsOpen(s)) return actions;
  recfile::TRecordFile* f = s.File;
  std::string key = MomentKey(day, 0);
  int32_t number = 0;
  if (!recfile::SearchKeyAtLeast(f, key, number, 1)) {
    recfile::ResetEngineStatus();
    return actions;
  }
  TDiaryRecord r{};
  while (actions.size() < kDayActionsMax) {
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), number)) break;
    if (r.TerminDatum != day) break;
    actions.push_back(r);
    if (!recfile::NextKeyEntry(f, key, number, 1)) break;
  }
  recfile::ResetEngineStatus();
  return actions;
}

std::vector<std::string> DiaryNoteLines(const TDiaryRecord& r, size_t width, size_t maxLines) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  std::vector<std::string> raw(1);
  for (size_t i = 0; i < sizeof r.Poznamky && r.Poznamky[i] != 0 && r.Poznamky[i] != 26; ++i) {
    if (r.Poznamky[i] == '\n') raw.emplace_back();
    else if (r.Poznamky[i] != '\r') raw.back() += r.Poznamky[i];
  }
  while (!raw.empty() && common::TrimText(raw.back()).empty()) raw.pop_back();
  for (std::string text : raw) {
    do {
      if (lines.size() >= maxLines) return lines;
      size_t cut = text.size();
      if (cut > width) {
        const size_t blank = text.rfind(' ', width);
        cut = blank != std::string::npos && blank > 0 ? blank : width;
      }
      std::string line = text.substr(0, cut);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      text.erase(0, cut);
      const size_t next = text.find_first_not_of(' ');
      text.erase(0, next == std::string::npos ? text.size() : next);
    } while (!text.empty());
  }
  return lines;
}

}  // namespace orb::service
