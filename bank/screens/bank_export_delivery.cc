#include "bank/screens/bank_export_delivery.h"

#include <filesystem>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "print/screens/form_chooser.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "ui/kit/programs.h"

namespace orb::bank {

namespace {

std::string Title() { return std::string("Export bankovních transakcí"_kam); }

void Warn(std::string_view text) { WarningHook(BoxedLineHook(Title()) + std::string(text)); }

}  // namespace

bool DeliverBankExportFile(std::string_view fileName, bool hardDisk, std::string_view program) {
  const std::string native = shell::NativePath(fileName);
  if (hardDisk) {
    if (!program.empty()) {
      WaitBoxHook("Volám externí program ..."_kam);
      const uint16_t error = ui::RunProgram({std::string(program), native});
      CloseWindowHook();
      if (error != 0) {
        Warn(std::string("Program nelze spustit: "_kam) + std::string(program));
        return false;
      }
    }
    return true;
  }
  const std::string target = BankTransferFolder();
  if (target.empty() || !shell::FolderExists(target)) {
    Warn(std::string("Soubor nebyl předán: není nastaven adresář pro přenos. Zůstává v "_kam) + std::string(fileName));
    return true;
  }
  const std::string targetNative = shell::NativePath(target);
  std::vector<std::filesystem::path> present;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(targetNative, ec))
    if (e.is_regular_file(ec)) present.push_back(e.path());
  if (!present.empty()) {
    if (!QuestionHook(BoxedLineHook(Title()) + std::string("Na disketě byly nalezeny soubory. "_kam) +
                      std::string("~Disketa pro export musí být prázdná."_kam) +
                      std::string("~Mohu soubory na disketě smazat?"_kam))) {
      ReportHook(BoxedLineHook(Title()) + std::string("Soubor nebyl předán, zůstává v "_kam) + std::string(fileName));
      return true;
    }
    WaitBoxHook("Výmaz souborů ..."_kam);
    for (const auto& p : present) platform::DeleteFile(p.string());
    CloseWindowHook();
  }
  const std::filesystem::path to = std::filesystem::path(targetNative) / std::filesystem::path(native).filename();
  if (platform::CopyFile(native, to.string(), false) != platform::deNone) {
    ReportBankExportFileError(Title(), to.string());
    return false;
  }
  if (!program.empty()) {
    WaitBoxHook("Kontrola souboru na disketě ..."_kam);
    ui::RunProgram({std::string(program), to.string()});
    CloseWindowHook();
  }
  return true;
}

bool ExportPaymentOrderRows(const std::vector<TExportRow>& rows, const TPaymentOrderRecord& current, int32_t issueDate,
                            std::string& fileName) {
  fileName.clear();
  if (rows.empty()) {
    Warn("U žádného z účtů položek příkazu není povolen export do banky"_kam);
    return false;
  }
  // The check pass: one payer bank for every row.
  const std::string firstCode = rows.front().Row.KODBANKYV.str();
  std::string otherCode;
  progress::Open("Kontrola řádků příkazu"_kam);
  uint32_t checked = 0;
  for (const TExportRow& r : rows) {
    progress::Step(checked, uint32_t(rows.size()));
    if (otherCode.empty() && r.Row.KODBANKYV.str() != firstCode) otherCode = r.Row.KODBANKYV.str();
  }
  progress::Close();
  const TPaymentOrderRecord& last = rows.back().Row;
  TBankAccountRecord account{};
  if (!FindBankAccount(last.KODBANKYV.view(), last.CISUCTUV.view(), account)) {
    Warn("Záznam nebyl nalezen !"_kam);
    return false;
  }
  if (!otherCode.empty()) {
    Warn(std::string("Řádky příkazu k úhradě musí být určeny pouze pro jednu banku."_kam) + "\n\n" +
         std::string("V řádcích příkazu byly nalezeny různé kódy peněžních ústavů."_kam) + " -> " + firstCode + ", " +
         otherCode);
    return false;
  }
  std::vector<std::string> lines;
  TBankExportParameters parameters;
  WaitBoxHook("Načítání parametrů pro export ..."_kam);
  const bool read = ReadDefinitionFile(account.Formular.view(), lines, Title());
  CloseWindowHook();
  if (!read) {
    print::ShowMissingFormMessage();
    return false;
  }
  ReadBankExportParameters(lines, parameters);
  struct TSeparatorReset {
    ~TSeparatorReset() { DefinitionSeparator() = ','; }
  } separatorReset;
  const std::string accountText = std::string("Účet banky "_kam) + " : " + common::TrimText(account.CisloUctu.view()) +
                                  "/" + common::TrimText(account.KodBanky.view());
  if (account.Prenos == 0) {
    Warn(accountText + "\n\n" + HighlightedLineHook("Tento bankovní účet nemá v číselníku povolen export dat !"_kam));
    return false;
  }
  const std::string program =
      common::TrimText(account.ProgramZpracovani.view()).empty()
          ? std::string()
          : shell::NativePath(shell::ExpandPath(common::TrimText(account.ProgramZpracovani.view())));
  if (common::TrimText(account.ExportSoubor.view()).empty()) {
    Warn(std::string("Chybí jméno souboru"_kam) + "\n" + accountText + "\n" +
         common::TrimText(account.NazevUctu.view()) + "\n" + common::TrimText(account.NazevBanky.view()));
    return false;
  }
  TBankExportRun run;
  run.Account = &account;
  run.Parameters = &parameters;
  run.IssueDate = issueDate;
  std::string name;
  if (!BuildExportFileName(account, issueDate, name, run.FileNumber)) return false;
  std::string out;
  WriteExportSection(out, lines, "[EXP_HLAVICKA]", last, rows.back().Number, run);
  WriteExportSection(out, lines, "[EXP_HLAVICKASOUBORU]", current, rows.back().Number, run);
  const int maximum = account.MaxVetSkupiny.Get();
  // The payment pass.
  progress::Open("Vytváření příkazu"_kam);
  for (size_t i = 0; i < rows.size();) {
    progress::Show(uint32_t(i), uint32_t(rows.size()));
    const int count = CountGroupRows(rows, i, maximum, run.GroupSum);
    WriteExportSection(out, lines, "[EXP_HLAVICKASKUPINY]", rows[i].Row, rows[i].Number, run);
    for (int k = 0; k < count; ++k, ++i) {
      WriteExportSection(out, lines, "[EXP_POLOZKA]", rows[i].Row, run.FileNumber * 1000 + run.Written + 1, run);
      run.FileSum += double(rows[i].Row.CASTKA);
      ++run.Written;
    }
    WriteExportSection(out, lines, "[EXP_KONECSKUPINY]", rows[i - 1].Row, count, run);
  }
  progress::Close();
  WriteExportSection(out, lines, "[EXP_KONECSOUBORU]", current, run.Written, run);
  // Written under a temporary name and renamed when complete, so the bank's
  // software never sees half a file (and never through a link at the name).
  if (platform::ReplaceFileContents(name, out) != platform::deNone) {
    ReportBankExportFileError(Title(), name);
    return false;
  }
  if (!DeliverBankExportFile(name, account.VystupDisk != 0, program)) {
    platform::DeleteFile(name);
    return false;
  }
  fileName = name;
  const std::string address = common::TrimText(account.InternetAdresa.view());
  if (!address.empty() && account.SpustitProhlizec != 0 &&
      QuestionHook(BoxedLineHook(Title()) + std::string("Spustit internet?"_kam))) {
    const std::string browser = common::TrimText(account.Prohlizec.view());
    if (ui::RunProgram({browser.empty() ? std::string(kDefaultBrowser) : browser, address}) != 0)
      Warn(std::string("Program nelze spustit: "_kam) + browser);
  }
  return true;
}

bool ExportPaymentOrders(recfile::TRecordFile* workFile, const TPaymentOrderRecord& current, int32_t issueDate,
                         std::string& fileName) {
  std::vector<TExportRow> rows;
  if (workFile != nullptr) {
    recfile::ClearKeyPosition(workFile, 1);
    TExportRow r;
    std::string key;
    while (recfile::ReadNextByKey(workFile, reinterpret_cast<uint8_t*>(&r.Row), 1, r.Number, key)) rows.push_back(r);
  }
  return ExportPaymentOrderRows(rows, current, issueDate, fileName);
}

}  // namespace orb::bank
