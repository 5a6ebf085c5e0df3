// Row 1 of the main screen: the date, period and time (a busy macro's line
// instead), the memory line, and the computer's and user's names at the login.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/system_info.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/macros.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/periods.h"
#include "ui/entry/small_helpers.h"
#include "shell/main/main_loop.h"
#include "shell/main/main_loop_internal.h"

namespace orb::shell {

using namespace main_loop;

void ShowStatusLine() {
  const int cols = platform::ScreenColumns();
  S().lastStatusMs = platform::ConsoleMillis();
  S().statusDrawn = true;
  if (MacroBusy()) {
    std::string row = MacroStatusText();
    row.resize(size_t(cols), ' ');
    platform::FastWrite(1, 1, common::ScreenCodePage(row), 11);
    platform::ChangeAttribute(12, 1, 1, 14);
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[40], clock[40];
  // The working date (the system's date until one is set).
  int16_t day = int16_t(tm.tm_mday), month = int16_t(tm.tm_mon + 1), year = int16_t(tm.tm_year + 1900);
  if (common::WorkingDate() != 0) common::DateToDMY(common::WorkingDate(), day, month, year);
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", day, month, year);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string row(size_t(cols), ' ');
  auto put = [&](int col, const std::string& s) {
    for (size_t i = 0; i < s.size() && col - 1 + int(i) < cols; ++i)
      if (col - 1 + int(i) >= 0) row[size_t(col - 1) + i] = s[i];
  };
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  std::string period = p;
  if (p.size() == 5 && std::isdigit(uint8_t(p[3])) && std::isdigit(uint8_t(p[4])))
    period = p.substr(0, 3) + ((p[3] - '0') * 10 + (p[4] - '0') < 50 ? "20" : "19") + p.substr(3, 2);
  put(1, std::string("Datum [") + date + "]");
  int pc = cols / 2 - 8;
  put(pc, std::string("Období ["_kam) + period + "]");
  int tc = cols - 13;
  put(tc, std::string("Čas ["_kam) + clock + "]");
  platform::FastWrite(1, 1, common::ScreenCodePage(row), 0x03);
  platform::ChangeAttribute(10, 8, 1, 0x0F);
  platform::ChangeAttribute(7, pc + 8, 1, 0x0F);
  platform::ChangeAttribute(8, tc + 5, 1, 0x0F);
}

std::string HostNamesText() {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string host = env("USERDOMAIN");
  if (host.empty()) host = platform::GetComputerNameText();
  std::string user = env("USERNAME");
  if (user.empty()) user = env("USER");
  if (user.empty()) user = env("LOGNAME");
  if (host.empty() && user.empty()) return std::string();
  return std::string("Název počítače : ["_kam) + Utf8ToKamenicky(host) + "]  " + std::string("Uživatel ["_kam) +
         Utf8ToKamenicky(user) + "].";
}

void ShowHostNames() {
  std::string t = HostNamesText();
  if (t.empty()) return;
  t.resize(size_t(platform::ScreenColumns()), ' ');
  platform::FastWrite(1, 1, common::ScreenCodePage(t), 0x03);
  S().statusDrawn = true;
  S().lastStatusMs = platform::ConsoleMillis();
}

void StatusLineIdleStep() {
  if (S().fullScreenReads > 0) {
    // Row 1 belongs to the screen in front; the status line comes back
    // once that screen is gone.
    S().statusDrawn = false;
  } else if (MacroBusy()) {
    std::string text = MacroStatusText();
    text.resize(size_t(platform::ScreenColumns()), ' ');
    platform::FastWrite(1, 1, common::ScreenCodePage(text), 0xF4);
    S().statusDrawn = false;  // the status line comes back when the macro ends
  } else if (InstallationRecord().VypisVolnouPamet) {
    ui::ShowMemoryLine();
  } else if (!S().statusDrawn ||
             platform::ConsoleMillis() - S().lastStatusMs >= GlobalSettings().System_PeriodaProcesu) {
    // The clock of the status line goes on from here, once a period of the
    // global register's background processes; nothing else draws it.
    ShowStatusLine();
  }
}

}  // namespace orb::shell
