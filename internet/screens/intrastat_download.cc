#include "internet/screens/intrastat_download.h"

#include <cctype>
#include <set>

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

std::string MissingIntrastatListFile(const std::string& archive) {
  // The text file of every list the update replaces, as the archive names
  // them.
  static constexpr std::string_view kListFiles[] = {"CIS_KN8.TXT",   "CIS_ZEME.TXT",      "CIS_NUTS.TXT",
                                                    "CIS_TRANS.TXT", "CIS_KODPOHYBU.TXT", "CIS_STATZNAK.TXT",
                                                    "CIS_MERJ.TXT",  "CIS_DRUDO.TXT",     "CIS_DODP.TXT"};
  auto upper = [](std::string_view t) {
    std::string u(t);
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
  };
  std::set<std::string> names;
  TZipSearch search;
  for (int32_t r = FindFirstZipEntry(search, archive); r == 0; r = FindNextZipEntry(search))
    names.insert(upper(search.entry.name));
  EndZipSearch(search);
  for (std::string_view f : kListFiles)
    if (!names.count(std::string(f))) return std::string(f);
  return {};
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
  // An archive without the file of every list would leave a list erased
  // and empty: it ends the action before any list is touched.
  if (const std::string missing = MissingIntrastatListFile(archive); !missing.empty()) {
    WarningHook(BoxedLineHook(title) + std::string("Stažený archiv \x01INTRAS.ZIP\x01 neobsahuje soubor \x01"_kam) +
                missing + std::string("\x01.~Číselníky zůstaly beze změny."_kam));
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
