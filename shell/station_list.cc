/*
 * Builds the texts of the station list, filters its records and waits for the list to change. The
 * key order decides whether a row starts with the station number or with the name, and the header
 * follows the same choice. The wait looks at the station file once per polling interval and gives
 * way to a waiting key. It returns false at once when the station file is not open.
 */
#include "shell/station_list.h"

#include "base/kamenicky.h"
#include "platform/clock.h"
#include "shell/command_line.h"
#include "shell/services.h"
#include "ui/number_text.h"

namespace orb::shell {
namespace {
std::string K(std::string_view kam) { return std::string(kam); }

std::string NameColumn(const TStationRecord& r) {
  std::string t = PaddedText(ui::TrimText(r.Workplace.view()) + ": " + ui::TrimText(r.Operator.view()), 30);
  return t.substr(0, 29);
}

// A pending message outranks the login state, so a logged-out station with a message still shows
// '!'.
char StateChar(const TStationRecord& r) {
  if (r.MessagePending) return '!';
  return r.LoggedIn ? ' ' : '\xFF';
}
}  // namespace

std::string StationRowText(const TStationRecord& r, int key) {
  const char state = StateChar(r);
  const bool own = r.Station.view() == StationSuffix();
  std::string first;
  if (key == 2)
    first = std::string(1, state) + NameColumn(r) + " " + r.Station.str() + state;
  else
    first = std::string(1, state) + r.Station.str() + " " + NameColumn(r) + state;
  // The own-station mark replaces the leading state character; the trailing one stays. A fixed
  // text stands where other rows show Activity.
  if (own) return K("■"_kam) + first.substr(1) + K(" Tento počítač ... "_kam);
  return first + PaddedText(r.Activity.view(), 40);
}

std::string StationListHeader(int key) {
  if (key == 2) return K(" NÁZEV STANICE                 ST AKTUÁLNÍ STAV                           "_kam);
  return K(" ST NÁZEV STANICE                 AKTUÁLNÍ STAV                           "_kam);
}

std::string MarkedStationsText(int32_t count) {
  std::string n = std::to_string(count);
  if (n.size() < 4) n.resize(4, ' ');
  const char* end = count == 1 ? "a" : (count >= 2 && count <= 4) ? "y" : " ";
  return K(" Vybráno : "_kam) + n + K(" vět"_kam) + end;
}

bool StationRowsFilter(const TStationRecord& r, std::string_view filter, bool ignoreCase) {
  // The search runs over the raw record, so a match may cross a field border or hit bytes that are
  // not text. An empty filter matches any record.
  std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
  std::string f(filter);
  if (ignoreCase) {
    bytes = ui::KamUpCaseText(bytes);
    f = ui::KamUpCaseText(f);
  }
  return bytes.find(f) != std::string::npos;
}

bool WaitForStationListChange() {
  if (!StationFileOpen()) return false;
  platform::TClock& clock = platform::Clock();
  for (int rounds = 0; rounds < 1000000; ++rounds) {
    const uint64_t start = clock.MonotonicMs();
    // The key check comes before each 50 ms sleep, so a key ends the wait long before a longer
    // interval is over.
    while (clock.MonotonicMs() - start < NetworkPollingIntervalHook()) {
      if (KeyWaitingHook()) return false;
      clock.SleepMs(50);
    }
    if (StationListChangedSinceLastLook()) return true;
  }
  return false;
}

void BrowseStations() {
  if (!StationFileOpen()) return;
  LogStandIn(K("Seznam stanic"_kam));
}

}  // namespace orb::shell
