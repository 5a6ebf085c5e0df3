/*
 * Writes the shop's SQL script, uploads it and reports the outcome in a small window, with a clock
 * running during the upload. The checks, the question and the writing of the script come before
 * the window opens, so each can end the export with no window left to close. The start, stop and
 * tick functions share one clock state, and the tick is hooked to the requests just for the
 * upload.
 */
#include "internet/screens/web_shop_export.h"

#include <algorithm>
#include <string>

#include "base/hooks.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "internet/core/http_client.h"
#include "internet/core/web_services.h"
#include "internet/core/web_shop.h"
#include "internet/screens/internet_menu.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::internet {
namespace {

TElapsedDisplay& TransferClock() {
  static TElapsedDisplay c;
  return c;
}

// Text written at a cursor of the current window, as a terminal writes it.
struct TWindowText {
  // The position is 1-based and kept here because each write names its own column and row. Nothing
  // wraps, and a byte counts as one column.
  int column = 1, row = 1;
  void Write(std::string_view text) {
    ui::WriteInWindow(column, row, text, ui::TextAttr());
    column += int(text.size());
  }
  void LineEnd() {
    column = 1;
    ++row;
  }
};

}  // namespace

void StartTransferClock() {
  // The clock on the window's last row, the marks from the cursor on.
  const ui::TWindowArea w = ui::CurrentWindow();
  // An area with top 5 and bottom 10 has 6 rows, so the clock goes to row 6. The window must be
  // open and its cursor placed before this call.
  StartElapsed(TransferClock(), w.bottom - w.top + 1, ui::WhereX(), ui::WhereY());
}

void StopTransferClock() { TransferClock().running = false; }

void TransferClockTick() { TickElapsed(TransferClock()); }

void ExportToWebShop() {
  const std::string title = "WEB obchod";
  const std::string address = ShopAddress();
  std::string host, path;
  SplitShopAddress(address, kShopScriptName, host, path);
  if (!RequireInternetConnection(title, host)) return;
  if (!RequireServerSetting(title, address, "Web.Pripojeni.Nazev_Serveru", "WebShop")) return;
  if (!RequireValidShopDatabaseName()) return;
  if (!QuestionHook(BoxedLineHook(title) + std::string("Pokračovat v exportu ?"_kam))) return;
  // Nothing is posted unless the whole script was written: a script cut
  // short would leave the shop's tables emptied.
  if (!WriteShopSqlFile()) return;
  const std::string sqlFile = ShopSqlFilePath(), logFile = ShopLogFilePath();

  int left = 0, top = 0, right = 0, bottom = 0;
  ui::CenterBox(60, 8, left, top, right, bottom);
  ui::TWindow* window = nullptr;
  ui::OpenTitledWindow(window, ui::ColorSets().DialogColors, left, top, right, bottom, " " + title + " ", false);
  TWindowText text;
  text.Write(" " + address);
  text.LineEnd();
  text.Write(" ");
  // StartTransferClock takes the mark position from the window's cursor, so the cursor is set to
  // the tracked position, column 2 of row 2, below the address.
  ui::GotoXY(text.column, text.row);
  bool ok = false;
  uint64_t elapsedMs = 0;
  {
    // The inner block limits the hook to the upload, so that later requests do not tick into this
    // window.
    const THookScope<void()> tick(RequestTickHook, TransferClockTick);
    StartTransferClock();
    const uint64_t started = platform::Clock().MonotonicMs();
    ok = PostShopSqlScript(address, kShopScriptName, sqlFile, logFile);
    elapsedMs = platform::Clock().MonotonicMs() - started;
    StopTransferClock();
  }
  text.LineEnd();
  text.LineEnd();
  // Whole seconds, cut rather than rounded: 12999 ms shows 12.
  if (ok) text.Write(std::string(" Doba přenosu dat na server : "_kam) + std::to_string(elapsedMs / 1000) + " sekund.");
  else text.Write(" Služba serveru není dostupná nebo chyba přenosu dat."_kam);
  text.LineEnd();
  text.LineEnd();
  text.Write(" Stiskni cokoliv ...");
  platform::UpdateConsole();
  platform::ReadKeyWord();
  if (!ok) print::ViewReport(logFile);
  ui::CloseTopWindow();
}

}  // namespace orb::internet
