#include "internet/screens/intrastat_download.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/date_text.h"
#include "internet/core/http_client.h"
#include "internet/core/web_services.h"
#include "internet/core/zip_reader.h"
#include "recfile/open_close.h"
#include "records/shell/folders.h"
#include "vat/screens/intrastat_menu.h"

namespace orb::internet {

std::string IntrastatQuery(common::TDayNumber date) {
  return "ws_intras.php?DATUM=" + EncodeFormValue(common::DateToText("RRRRmmdd", date));
}

void UpdateIntrastatCodeListsOnline() {
  const std::string title("Aktualizace číselníků: Internet"_kam);
  LoadWebSettings();
  const std::string host = WebSettings().WebServiceHost;
  if (!RequireInternetConnection(title, host)) return;
  if (!RequireServerSetting(title, host, "WebServiceHost")) return;
  if (!QuestionHook("Program provede import všech číselníků pro zpracovaní Intrastatu ze serveru Českého "
                    "statistického úřadu.~\x01Pokračovat v akci?\x01"_kam))
    return;
  const std::string archive = shell::GetTempFolder() + "INTRAS.ZIP";
  WaitBoxHook(title + std::string(" - vytváření číselníků na serveru ... "_kam));
  bool progressOpen = false;
  auto progress = [&](int32_t received, int32_t total) {
    if (received == 0 && total == 0) {
      if (progressOpen) return;
      CloseWindowHook();
      progress::Open(title);
      progress::SetLine3("Stahování dat ze serveru do počítače"_kam);
      progressOpen = true;
      return;
    }
    if (progressOpen) progress::Show(uint32_t(received), uint32_t(total));
  };
  bool ok = false;
  const std::string message = DownloadFromService(host, IntrastatQuery(common::WorkingDate()), archive, progress, ok);
  if (progressOpen) progress::Close();
  else CloseWindowHook();
  if (!ok) {
    WarningHook(BoxedLineHook(title) + message + "~\x01" + host);
    return;
  }
  // A damaged or hostile archive ends the action before any list is touched,
  // and says so.
  if (const int32_t code = ExtractZipArchive(archive, shell::GetTempFolder()); code != zipOk) {
    WarningHook(BoxedLineHook(title) + std::string("Stažený archiv \x01INTRAS.ZIP\x01 nelze rozbalit (chyba "_kam) +
                std::to_string(code) + std::string(").~Číselníky zůstaly beze změny."_kam));
    return;
  }
  WaitBoxHook(title + " - import v TXT tvaru ... ");
  // Every list but the countries starts empty and then holds what its file
  // holds; the countries' import decides about the entries there.
  for (const char* stem :
       {"CIS_KN8", "CIS_NUTS", "CIS_TR~1", "CIS_KO~1", "CIS_ST~1", "CIS_MERJ", "CIS_DR~1", "CIS_DODP"})
    recfile::EraseRecordFileSet(shell::CopyWorkingFolder() + stem);
  vat::ImportIntrastatCodeListsUnattended();
  CloseWindowHook();
  ReportHook(BoxedLineHook(title) + std::string("Hotovo - \x01OK\x01."));
}

}  // namespace orb::internet
