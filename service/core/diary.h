// The diary of the logged-in user: planned actions with a deadline, an
// optional postponement, an advance notice and a completion mark, and the
// code list of action kinds that gives them default texts, a responsible
// worker and a notice period. Here: the stored records, their keys and
// normalisation, the files' set-up, the moments an action computes (new
// deadline, notice from), and the walks that find the actions to remind of
// and the actions of one day. The lists, forms, reminders and the planning
// calendar are in service/screens/diary_screens.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "common/dates.h"
#include "recfile/record_file.h"
#include "service/core/service_files.h"

namespace orb::service {

#pragma pack(push, 1)
struct TActionKindRecord {
  uint8_t Link[4];    // 0
  uint8_t Reserved;   // 4
  TStr<3> Kod;        // 5: right-aligned
  TStr<40> Nazev;     // 9: padded with blanks
  TStr<6> Pracovnik;  // 50: right-aligned, "0" by default
  int32_t AvizoDny;   // 57: notice days, 7 by default
  int32_t AvizoCas;   // 61: notice time in seconds
  uint8_t Rest[240];  // 65
};
struct TDiaryRecord {
  uint8_t Link[4];       // 0
  uint8_t Reserved;      // 4
  int32_t EvidDatum;     // 5: entered on
  int32_t EvidCas;       // 9
  TStr<3> DruhAkce;      // 13: right-aligned
  TStr<40> Popis;        // 17: padded
  TStr<40> Poznamka;     // 58: padded
  TStr<6> Pracovnik;     // 99: right-aligned, "0" by default
  int32_t AvizoDny;      // 106
  int32_t AvizoCas;      // 110
  int32_t TerminDatum;   // 114: required date
  int32_t TerminCas;     // 118
  int32_t OdlozitDny;    // 122: postponement
  int32_t OdlozitCas;    // 126
  int32_t NovyDatum;     // 130: new deadline
  int32_t NovyCas;       // 134
  int32_t SplnenoDatum;  // 138: 0 = not done
  int32_t SplnenoCas;    // 142
  uint8_t Uzavreno;      // 146: closed without completion (nothing sets it)
  int32_t AvizoOdDatum;  // 147: notice from
  int32_t AvizoOdCas;    // 151
  char Poznamky[512];    // 155: notes, lines of the text editor
  TStr<10> Doklad;       // 667: right-aligned digits, "0" when empty
};
#pragma pack(pop)
static_assert(sizeof(TActionKindRecord) == 305);
static_assert(offsetof(TActionKindRecord, Nazev) == 9);
static_assert(offsetof(TActionKindRecord, Pracovnik) == 50);
static_assert(offsetof(TActionKindRecord, AvizoDny) == 57);
static_assert(offsetof(TActionKindRecord, AvizoCas) == 61);
static_assert(sizeof(TDiaryRecord) == 678);
static_assert(offsetof(TDiaryRecord, DruhAkce) == 13);
static_assert(offsetof(TDiaryRecord, Pracovnik) == 99);
static_assert(offsetof(TDiaryRecord, TerminDatum) == 114);
static_assert(offsetof(TDiaryRecord, NovyDatum) == 130);
static_assert(offsetof(TDiaryRecord, SplnenoDatum) == 138);
static_assert(offsetof(TDiaryRecord, Uzavreno) == 146);
static_assert(offsetof(TDiaryRecord, AvizoOdDatum) == 147);
static_assert(offsetof(TDiaryRecord, Poznamky) == 155);
static_assert(offsetof(TDiaryRecord, Doklad) == 667);

inline constexpr uint16_t kDiaryAccessCommand = 810;
inline constexpr uint16_t kActionKindsAccessCommand = 813;
inline constexpr int kDiaryKeyCount = 6;
inline constexpr int kDiaryOpenActionsKey = 5;
// At most this many actions of one day are listed.
inline constexpr size_t kDayActionsMax = 50;

// The selection line on the frame of the diary and of the action kinds:
// " Vybráno : " + the count + " vět".
std::string DiarySelectionText(int32_t count);

TServiceFileState<TDiaryRecord>& Diary();
TServiceFileState<TActionKindRecord>& ActionKinds();

void NormaliseActionKindRecord(TActionKindRecord& r);
void NormaliseDiaryRecord(TDiaryRecord& r);
void BuildActionKindKey(std::string& result, const uint8_t* record, int keyNumber);
void BuildDiaryKey(std::string& result, const uint8_t* record, int keyNumber);
// A record of an older, shorter file read into a cleared record and
// normalised; a deleted one is not converted.
bool ConvertDiaryRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertActionKindRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The files: set up and opened (a failure ends the program with 501),
// closed. The diary is the working folder + the user's stem with "D" first.
void OpenDiaryFile();
void CloseDiaryFile();
bool IsDiaryFileOpen();
void OpenActionKindsFile();
void CloseActionKindsFile();
bool IsActionKindsFileOpen();

// A new action (workers "0", notice days 7, entered now on the working
// date, the next free document number of key 6) and a new kind.
void NewDiaryRecord();
void NewActionKindRecord();

// The kind's name (40 characters; blanks for an unknown code).
std::string GetActionKindName(std::string_view code);

// Days and seconds added to a moment; a negative seconds value borrows a
// day when the time is smaller.
common::TDateTimeRec AddDayTime(common::TDateTimeRec moment, int32_t days, int32_t seconds);
// The new deadline (required + postponement) and the notice-from moment
// (new deadline − notice); keepNewDeadline leaves a typed new deadline and
// the notice-from moment as they stand.
void ComputeDiaryDates(TDiaryRecord& r, bool keepNewDeadline = false);
// The kind's worker, notice days and time and name copied into the action,
// then the moments recalculated.
void ApplyActionKind(TDiaryRecord& r, const TActionKindRecord& kind);

// 251 done, "x" closed, a blank otherwise.
char DiaryStateMark(const TDiaryRecord& r);
bool IsOpenAction(const TDiaryRecord& r);

// The open actions whose notice-from date is not after the day, walked by
// key 5. Modes 0 and 1 take every one; mode 2 only the first whose notice
// comes before the day or on the day not after `now`. The record numbers.
std::vector<int32_t> FindCurrentActions(common::TDayNumber day, int mode, common::TTimeOfDay now);
// The actions whose required date is the day, in key 1 order, at most 50.
std::vector<TDiaryRecord> CollectDayActions(common::TDayNumber day);
// The first lines of the action's notes wrapped to the width: each line of
// the notes broken after its last blank within the width (a word longer
// than the width is cut), at most maxLines.
std::vector<std::string> DiaryNoteLines(const TDiaryRecord& r, size_t width, size_t maxLines);

}  // namespace orb::service
