// The station file AAA__NET of the working folder: one 390-byte record per
// station that ever worked in a network (who works there, the program
// version, the current activity, a mailbox for one message), and the
// free-standing indexes of the change markers and of the records in use.
// Through it a station logs in and out, refuses to start beside a station
// with another program version or one that runs a command needing every
// other station out, asks the others to quit, and sends messages.
//
// Outside a network (station file not open) every service returns at once,
// with false where it has a result.
//
// The file is opened for each service and closed after it (TStationSession),
// so the stations meet only under the record layer's open and lock rules and
// never work from a stale copy of another station's pages. The station list
// holds one session for its whole life; the services it calls meanwhile
// work in that open. A station counts
// as alive while it holds its run marker (the working-folder guard), not by
// the date of its login.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"
#include "recfile/file_extensions.h"
#include "recfile/record_file.h"

namespace orb::shell {

inline constexpr uint16_t kStationRecordLength = 390;
inline constexpr int kStationFileHalt = 503;

#pragma pack(push, 1)
struct TStationRecord {
  le32 Link;               // 0   record-file link word
  uint8_t Reserved4;       // 4
  TStr<2> Station;         // 5   "01".."50", "00" without number
  TStr<30> Workplace;      // 8   workplace name (user record)
  TStr<25> Operator;       // 39  logged-in user, "Anonym" when nobody
  le16 Version;            // 65  program version (1700 = "17.00")
  le16 InstallOrder;       // 67  installation order number
  le16 ActivityCommand;    // 69  0 idle or logged out
  TStr<40> Activity;       // 71  padded with blanks to 40
  TStr<255> Message;       // 112 the pending message
  uint8_t MessagePending;  // 368
  TStr<2> Sender;          // 369 station number of the sender
  uint8_t LoggedIn;        // 372
  lei32 Date;              // 373 day number of the last login or logout
  lei32 Time;              // 377 seconds since midnight of it
  TStr<8> Ico;             // 381 the firm's identification number
};
#pragma pack(pop)
static_assert(sizeof(TStationRecord) == kStationRecordLength);
static_assert(offsetof(TStationRecord, Station) == 5 && offsetof(TStationRecord, Workplace) == 8 &&
              offsetof(TStationRecord, Operator) == 39 && offsetof(TStationRecord, Version) == 65 &&
              offsetof(TStationRecord, ActivityCommand) == 69 && offsetof(TStationRecord, Activity) == 71 &&
              offsetof(TStationRecord, Message) == 112 && offsetof(TStationRecord, MessagePending) == 368 &&
              offsetof(TStationRecord, Sender) == 369 && offsetof(TStationRecord, LoggedIn) == 372 &&
              offsetof(TStationRecord, Date) == 373 && offsetof(TStationRecord, Time) == 377 &&
              offsetof(TStationRecord, Ico) == 381);

// Keys of the station file.
inline constexpr int kStationKeyLoggedIn = 1;     // station number, logged-in records
inline constexpr int kStationKeyName = 2;         // workplace sort key + activity
inline constexpr int kStationKeyListMarker = 3;   // the station-list change marker
inline constexpr int kStationKeyInUseMarker = 4;  // the in-use change marker
inline constexpr int kStationKeyInUse = 5;        // the in-use marks
inline constexpr int kStationKeyAll = 6;          // station number, every record
inline constexpr int kInUseKeyLength = 12;

// What this station writes into its record.
struct TStationIdentity {
  std::string Ico;        // 8
  std::string Station;    // StationSuffix
  std::string Workplace;  // 30
  std::string Operator;   // 25
  uint16_t InstallOrder = 0;
  uint16_t Version = 0;
};
// Default: the user record, the operator name, the program's version.
extern THook<TStationIdentity()> StationIdentityHook;
// Whether the station with the two-digit number holds its run marker.
// Default: the marker of the working-folder guard cannot be opened.
extern THook<bool(std::string_view station)> StationAliveHook;
// The network polling interval in milliseconds (the settings store theirs).
extern THook<uint32_t()> NetworkPollingIntervalHook;
// A key is waiting (the wait loops stop on it).
extern THook<bool()> KeyWaitingHook;
// An entry form is open (an end request then never ends on its time-out).
extern THook<bool()> EntryFormOpenHook;
// The user level (0 beginner .. 3).
extern THook<int()> UserLevelHook;
// The station list of the second mode (stations still working).
extern THook<void(int mode)> StationBrowserHook;
// The station-message procedure polled by the idle loop (HandleStationMessage
// once the start-up is complete).
extern THook<bool()> StationMessageHook;

struct TStationState {
  recfile::PRecordFile File = nullptr;
  bool FileOpen = false;      // the station-file-open flag: a network is in use
  int SessionDepth = 0;       // nested TStationSession
  TStationRecord Current{};   // the current record
  TStationRecord Previous{};  // the image read, for rewrites
  int32_t MarkedCount = 0;    // stations marked in the station list
  bool LastRefreshOk = false;
  bool EndRequested = false;     // an end command was accepted
  std::string EndSender;         // "nn workplace" of it
  bool ListMarkerSeen = false;   // the list marker as this station last saw it
  bool InUseMarkerSeen = false;  // the in-use marker as this station last saw or made it
};
TStationState& StationState();
void ResetStationFile();  // forgets the state and hooks (tests); closes nothing

// Opens the station file for one service when it is not open already
// (bounded retry while another station holds it); closes it at the end.
class TStationSession {
 public:
  TStationSession();
  ~TStationSession();
  TStationSession(const TStationSession&) = delete;
  TStationSession& operator=(const TStationSession&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool opened_ = false;
};

std::string StationFileName();  // ProgramDirectory + "\AAA__NET"
// The station file's own extensions in place of the record layer's DAT, IX
// and DIA: 00D (data), 00I (index) and 00A (change marks). Every open of the
// file names its files with them (recfile::TFileExtensionsScope).
recfile::TFileExtensions StationFileExtensions();
void SetupStationFile(recfile::PRecordFile& table);
bool StationRecordConvert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void NormaliseStationRecord(TStationRecord& r);
void StationKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);

// Creates a missing file (503 when it cannot be opened) and sets the flag;
// only with a network kind other than 0.
void InitStationFile();
void CloseStationFile();
bool StationFileOpen();

int32_t UpdateOwnStationRecord(bool login);
bool LoginStation();
void LogoutStation();
void StationIdle();
bool AskStationsToQuit(uint16_t command, std::string_view title);
void WaitForOtherStations();
bool IsOnlyStation();
void NotifyStations(std::string_view text);
// To the stations whose numbers are given (the marked ones of the station
// list), or to `current` when none is marked.
void SendStationMessage(std::string_view text, const std::vector<std::string>& marked, std::string_view current);
bool HandleStationMessage();
bool CheckEndCommandRight(std::string_view text);
bool IsEndCommand(std::string_view text);
// The end request may end the program on its time-out now.
bool EndRequestMayTimeOut();
void MarkStationListChanged();
void MarkInUseTableChanged();
// Another station changed the station-list marker since this station last
// looked (the list then redraws). While the file is held open (the list
// runs) its change marks answer, so no change between two looks is missed;
// otherwise the marker's presence is compared with what was seen last.
bool StationListChangedSinceLastLook();
// Another station changed the in-use marker since this station last looked
// (a station marked a record in use or released one); this station's own
// changes do not count. Looked at in the idle loop, which opens the file for
// each look: the marker's presence is compared, so two changes between two
// looks cancel out (the marks are then as they were).
bool InUseTableChangedSinceLastLook();

// The records of the file, as stored (live records only), for the list.
std::vector<TStationRecord> ReadStationRecords();
// The records of the other stations logged in now whose run is there
// (StationAliveHook), in the order of the file.
std::vector<TStationRecord> OtherStationsAtWork();
// A station's record by key 1 (logged-in) or 6 (every record).
bool ReadStationRecord(std::string_view station, int key, TStationRecord& r);

// "17.00" for 1700.
std::string VersionText(uint16_t version);
std::string PaddedText(std::string_view s, size_t width);

// Stores the real station services into the shell's hooks.
void InstallStationServices();

}  // namespace orb::shell
