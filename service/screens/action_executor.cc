// The executor of the batch actions: the action of the current section, run
// when its "Akce" line has been read, with its part of the protocol. The
// operations of the module cores are called directly; those that live in
// screens or need their file sets open go through the dispatcher's entries
// (RunActionOperation, WithActionFiles of action_runs.cc).
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/conversion_bridge.h"
#include "closing/core/data_merge.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/dimension_texts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/document_exchange.h"
#include "platform/file_stream.h"
#include "invoices/core/foreign_currency_check.h"
#include "receivables/core/cash_flow.h"
#include "receivables/core/cash_flow_report.h"
#include "receivables/core/saldo_company_ids.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"
#include "records/shell/print_forms.h"
#include "records/shell/user_record.h"
#include "service/screens/action_files.h"
#include "service/core/archive_merge.h"
#include "shell/users/station_file.h"
#include "stock/core/stock_document_checks.h"
#include "trade/core/document_dbf.h"
#include "trade/books/invoice_sql.h"
#include "trade/core/small_services.h"

namespace orb::service {

namespace {

void Line(std::string_view text) { WriteProtocolLine(false, text); }
void ErrorLine(std::string_view text) { WriteProtocolLine(true, text); }
std::string Rule() { return ProtocolRule("─"_kam); }

// The lines an operation wrote into a text, each a protocol line.
void Lines(const std::string& text) {
  // Splits at line feeds and drops a carriage return before them, so both kinds of line end give
  // the same protocol. Blank lines inside the text are kept, a line feed at its very end adds no
  // further line, and an empty text writes nothing.
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    Line(l);
  }
}

// The text brings its own full stop: 3 and ". Rekonstrukce dat ===" make "3. Rekonstrukce dat
// ===".
void Heading(int n, std::string_view text) {
  Line("");
  Line(std::to_string(n) + std::string(text));
  Line(Rule());
}

// Has to come before EndStamp, which takes the duration from the start time kept here.
void StartStamp(TActionRun& r) {
  r.actionStart = common::CurrentTime();
  WriteProtocolStamp(std::string("Začátek akce    : "_kam));
}

void EndStamp(TActionRun& r, bool dbf) {
  WriteProtocolStamp(std::string("Konec akce      : "_kam));
  Line(std::string("Doba trvání     : <"_kam) + ProtocolDuration(common::CurrentTime() - r.actionStart) +
       (dbf ? ">" : "> ---"));
}

// Reports the refusal in the protocol and in a warning box and sets the error code, but does not
// end the action: the callers go on to their closing stamp, and the run is not stopped by their
// return.
void Refused(std::string_view what, std::string_view title) {
  Line("[!] Akce není povolena [!]"_kam);
  BatchActions().batchErrorCode = kBatchActionRefused;
  WarningHook(BoxedLineHook("Akce") + std::string(what) + " <" + std::string(title) + ">~\x01" +
              std::string("Akce není povolena."_kam) + "\x01");
}

// An operation of another module; a missing one is protocolled and the run
// goes on with the result code 9.
void Operation(const std::string& entry, const std::string& args, const std::string& files) {
  // Result 1 stands for an entry that is not there, 2 for files that did not open. With any other
  // result nothing is written here and the error code stays as it was.
  const int result = RunActionOperation(TActionOperation{entry, args, files});
  if (result == 1) {
    ErrorLine(std::string("Operace "_kam) + entry + std::string(" není v této verzi k dispozici."_kam));
    BatchActions().batchErrorCode = kBatchActionRefused;
  } else if (result == 2) {
    ErrorLine(std::string("Soubory operace "_kam) + entry + std::string(" nelze otevřít."_kam));
    BatchActions().batchErrorCode = kBatchActionRefused;
  }
}

// The work is handed over as a function because it has to run while the file set is open.
// References it captures need to live only until this call returns.
void WithFiles(const std::string& files, const std::function<void()>& work) {
  if (!WithActionFiles(files, work)) {
    ErrorLine(std::string("Soubory ["_kam) + files + std::string("] nelze otevřít."_kam));
    BatchActions().batchErrorCode = kBatchActionRefused;
  }
}

std::string CodePageText() { return common::CodePageName(exchange::ExchangeCodePage()); }

std::string PeriodText() { return common::PeriodWithCentury(shell::Naming().UcetniObdobi); }

// A name of the DBF exchange with the period and the entry place put in:
// the first "mm" the month, the first "rr" the year, the first "x" the
// entry-place code.
std::string SubstituteExchangeName(std::string_view name) {
  // Twelve characters are a full DOS name, 8 + 1 + 3. The period has the month in its characters 1
  // and 2 and the year in 4 and 5. With the period "05/24" and the entry place A, "FAmmrrx.DBF"
  // becomes "FA05rrx.DBF", then "FA0524x.DBF" and at last "FA0524A.DBF". The search is for small
  // letters, and a period that is too short leaves the placeholder standing.
  std::string n(name.substr(0, 12));
  const std::string& p = shell::Naming().UcetniObdobi;
  const size_t mm = n.find("mm");
  if (mm != std::string::npos && p.size() >= 2) n.replace(mm, 2, p.substr(0, 2));
  const size_t rr = n.find("rr");
  if (rr != std::string::npos && p.size() >= 5) n.replace(rr, 2, p.substr(3, 2));
  const size_t x = n.find('x');
  if (x != std::string::npos) n[x] = char(shell::InstallationRecord().PlaceOfEntryCode);
  return n;
}

// The dBASE operations of the file types: the entries and the file sets.
struct TDbfRoute {
  // A null entry means that there is no operation in that direction. The arguments are a text
  // handed on as it is, and files names the set to be opened, empty when the operation is given
  // none.
  const char* exportEntry;
  const char* exportArgs;
  const char* importEntry;
  const char* importArgs;
  const char* files;
};
// The file type is the index, so the order of the rows is fixed and a type without an exchange
// keeps its place. Rows 0 and 11 consist of null pointers and row 18 has null entries; DbfAction
// tests the entry before it makes strings of a row, because a std::string cannot be built from a
// null pointer.
const TDbfRoute kDbfRoutes[44] = {
    {},
    {"ExportReceivedInvoicesDbf", "", "ImportReceivedInvoicesDbf", "", "RI 85/86"},
    {"ExportDocumentsDbf", "0", "ImportDocumentsDbf", "0", "TD 69/70,CU"},
    {"ExportDocumentsDbf", "0", "ImportDocumentsDbf", "0", "TD 55/56,CU"},
    {"ExportBankDocumentsDbf", "", "ImportBankDocumentsDbf", "", "BD"},
    {"ExportDocumentsDbf", "4", "ImportDocumentsDbf", "4", "TD 75/76,CU"},
    {"ExportDocumentsDbf", "3", "ImportDocumentsDbf", "3", "TD 83/84,CU"},
    {"ExportDocumentsDbf", "1", "ImportDocumentsDbf", "1", "TD 71/72,CU,ST"},
    {"ExportDocumentsDbf", "2", "ImportDocumentsDbf", "2", "TD 73/74,CU,ST"},
    {"ExportStockItemsDbf", "", "ImportStockItemsDbf", "", "ST"},
    {"ExportStockDocumentsDbf", "", "ImportStockMovementsCommand", "", "WH,ST,ML,MH,MK"},
    {},
    {"ExportAnnualLedgerDbf", "", nullptr, nullptr, ""},
    {"ExportGeneralLedgerDbf", "", nullptr, nullptr, ""},
    {"ExportAnnualPlanDbf", "", "ImportAnnualPlanDbf", "", ""},
    {"ExportAccountsDbf", "", "ImportAccountsDbf", "", ""},
    {"ExportSyntheticAccountsDbf", "", "ImportSyntheticAccountsDbf", "", ""},
    {"ExportAccountSetDbf", "", "ImportAccountSetDbf", "", ""},
    {nullptr, nullptr, nullptr, nullptr, ""},
    {"ExportLinkFileDbf", "0", nullptr, nullptr, ""},
    {"ExportLinkFileDbf", "6", nullptr, nullptr, ""},
    {"ExportSaldoDbf", "", "ImportSaldoDbf", "", ""},
    {"ExportMicroSaldoDbf", "", "ImportMicroSaldoDbf", "", ""},
    {"ExportCustomersDbf", "", "ImportCustomersDbf", "", ""},
    {"ExportSuppliersDbf", "", "ImportSuppliersDbf", "", ""},
    {"ExportPlantsDbf", "", "ImportPlantsDbf", "", ""},
    {"ExportCostCentreDbf", "", "ImportCostCentreDbf", "", ""},
    {"ExportPerformanceDbf", "", "ImportPerformanceDbf", "", ""},
    {"ExportMachineDbf", "", "ImportMachineDbf", "", ""},
    {"ExportPlotDbf", "", "ImportPlotDbf", "", ""},
    {"ExportOrderDbf", "", "ImportOrderDbf", "", ""},
    {"ExportOj2Dbf", "", "ImportOj2Dbf", "", ""},
    {"ExportWorkersDbf", "", "ImportWorkersDbf", "", ""},
    {"ExportOrderFormBlocksDbf", "", "ImportOrderFormBlocksDbf", "", ""},
    {"ExportPriceListDbf", "", "ImportPriceListDbf", "", ""},
    {"ExportPostalCodesDbf", "", "ImportPostalCodesDbf", "", ""},
    {"ExportConstantSymbolsDbf", "", "ImportConstantSymbolsDbf", "", ""},
    {"ExportWarehouseDbf", "", "ImportWarehouseDbf", "", ""},
    {"ExportMaterialGroupDbf", "", "ImportMaterialGroupDbf", "", ""},
    {"ExportUnitDbf", "", "ImportUnitDbf", "", ""},
    {"ExportMovementKindDbf", "", "ImportMovementKindDbf", "", ""},
    {"ExportKindTreeDbf", "", "ImportKindTreeDbf", "", ""},
    {"ExportStockPostingRulesDbf", "", "ImportStockPostingRulesDbf", "", ""},
    {"ExportStockSalesPostingDbf", "", "ImportStockSalesPostingDbf", "", ""},
};

std::string BookTypeText(uint8_t fileType, uint8_t bookType) {
  std::string t;
  if (bookType == 1) t = std::string("Hlavní kniha, výsledovka za podnik"_kam);
  else if (bookType == 17) t = std::string("Kompletní kalkulační klíč"_kam);
  else if (bookType >= 2 && bookType <= 16) {
    // Book types 2 to 16 map to the dimension combinations 1 to 15 in order, except that two are
    // exchanged: type 5 takes index 3 and gets combination 5, type 6 takes index 4 and gets
    // combination 4. A type above 17, or 0, leaves the text empty, though file type 12 still adds
    // its suffix.
    static constexpr int kCombinations[15] = {1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    t = codelists::GetDimensionText(kCombinations[bookType - 2]);
  }
  if (fileType == 12) t += std::string("{roční}"_kam);
  return t;
}

bool DbfAction(TActionRun& r, int n, bool exporting) {
  // While the operation runs, the exchange gets its file names through the same substitution that
  // is applied below to the names given in the batch.
  exchange::DbfFileNameHook.Set(SubstituteExchangeName);
  exchange::TBatchDbfParams* p = exchange::DbfExchange().BatchDbfParams;
  Line("");
  Line(std::to_string(n) + (exporting ? std::string(". Export do DBF tvaru") : std::string(". Import z DBF tvaru")) +
       " ===");
  // Applies to a folder given for this export itself. A folder filled in further down from the
  // exchange folder or the settings is not created here. False ends the run.
  if (exporting && p != nullptr && !p->Folder.empty() && !shell::CreateDirectoryPath(p->Folder)) {
    BatchActions().batchErrorCode = kBatchExchangeFolder;
    return false;
  }
  Line(Rule());
  // Without a file type there is no row to choose, so the action stops before its start stamp.
  if (r.fileType == 0) {
    ErrorLine("Chybí typ souboru"_kam);
    BatchActions().batchErrorCode = kBatchBadLine;
    return false;
  }
  Line(std::string("Typ souboru     : <"_kam) + ActionFileTypeTitle(r.fileType) + ">");
  if (r.fileType == 12 || r.fileType == 13)
    Line(std::string("Typ knihy       : <"_kam) + BookTypeText(r.fileType, r.bookType) + ">");
  if (p != nullptr) {
    struct {
      std::string* name;
      std::string_view label;
    } names[3] = {{&p->FileName, "Jméno souboru   : <"_kam},
                  {&p->LinesFileName, "Jméno souboru R : <"_kam},
                  {&p->TextLinesFileName, "Jméno souboTu T : <"_kam}};
    // The names are changed in place through the pointers, so the operation later finds the
    // finished names in the parameters. Empty ones stay empty and get no line.
    for (auto& f : names) {
      if (f.name->empty()) continue;
      *f.name = SubstituteExchangeName(*f.name);
      Line(std::string(f.label) + *f.name + ">");
    }
    // The folder of the action itself comes first, then the exchange folder of the run, then the
    // data folder of the global settings. The choice is stored in the parameters, so the operation
    // uses the folder that the protocol shows.
    if (p->Folder.empty()) {
      p->Folder =
          !r.exchangeFolder.empty() ? r.exchangeFolder : shell::ExpandPath(shell::GlobalSettings().AdresarRB_Data);
    }
    Line(std::string("Adresář         : <"_kam) + p->Folder + ">");
    if (!p->From.empty()) Line("Hodnota [Od]    : <" + p->From + ">");
    if (!p->To.empty()) Line("Hodnota [Do]    : <" + p->To + ">");
    Line(std::string("Kódování textu  : <"_kam) + CodePageText() + ">");
    if (exporting) {
      Line(std::string("Typ exportu     : <"_kam) + (r.specialExport ? "Special" : "Normal") + ">");
      // Two modules keep a switch of their own for the full export; both are set together here and
      // both are cleared after the operation.
      BatchActions().specialDbfExport = r.specialExport;
      trade::FullDbfExport() = r.specialExport;
    }
    Line(std::string("Období          : <"_kam) + PeriodText() + ">");
    if (r.mode == 1) shell::PlainWriteLn(10, std::string("Adresár DBF souboru : ["_kam) + p->Folder + "]");
  }
  StartStamp(r);
  const uint8_t t = r.fileType;
  // A type beyond the table falls back to row 0, whose entries are null: no operation runs and
  // just the stamps are written.
  const TDbfRoute& route = t < 44 ? kDbfRoutes[t] : kDbfRoutes[0];
  auto refusedImport = [](std::string_view text) { WarningHook(BoxedLineHook("Akce") + std::string(text)); };
  if (t == 11) {
    // "Oprava zásob" has no exchange: the frame lines only.
  } else if (t == 18) {
    if (exporting) shell::SaveUserRecordDbf();
    else refusedImport("Import dat uživatele není povolen."_kam);
  } else if (!exporting && (t == 12 || t == 13 || t == 19 || t == 20)) {
    // These four types have no import entry in the table either. They are caught before the
    // general branch so that the user gets a warning instead of an action that silently does
    // nothing.
    refusedImport(t == 12   ? "Import roční hlavní knihy není povolen."_kam
                  : t == 13 ? "Import hlavní knihy není povolen."_kam
                            : "Import spoj. souboru není povolen."_kam);
  } else if (exporting ? route.exportEntry != nullptr : route.importEntry != nullptr) {
    std::string args = exporting ? route.exportArgs : route.importArgs;
    // The two ledgers have empty arguments in the table and take the book type in their place:
    // book type 5 is passed as "5", not as the combination number that BookTypeText looks up.
    if (t == 12 || t == 13) args = std::to_string(r.bookType);
    Operation(exporting ? route.exportEntry : route.importEntry, args, route.files);
  }
  // The switches, the name hook and the parameters belong to this one action and are put back
  // here, so that the next one does not inherit them.
  BatchActions().specialDbfExport = false;
  trade::FullDbfExport() = false;
  exchange::DbfFileNameHook.Reset();
  exchange::TDbfExchangeState& d = exchange::DbfExchange();
  // The action owns the parameter object by now and deletes it; p points to the same object and
  // must not be used after this line. The null pointer tells the next action that no parameters
  // were given.
  delete d.BatchDbfParams;
  d.BatchDbfParams = nullptr;
  EndStamp(r, true);
  // True even when the operation was refused: that is seen in the batch error code, and the run
  // goes on.
  return true;
}

// The exchange folder of the internal-format import and the SQL export:
// without one the error line and code 9 (the run ends after the action);
// then the type line and the start stamp.
bool ExchangeFolderReady(TActionRun& r, std::string_view missing) {
  // Looks at the exchange folder of the batch state, the same one that ImportAction hands to the
  // document exchange. The type line and the start stamp are written even without a folder,
  // because both callers write the closing stamp in either case.
  const bool ready = !BatchActions().exchangeFolder.empty();
  if (!ready) {
    ErrorLine(missing);
    BatchActions().batchErrorCode = kBatchActionRefused;
  }
  Line(std::string("Typ souboru     : <"_kam) + ActionFileTypeTitle(r.fileType) + ">");
  StartStamp(r);
  return ready;
}

// False ends the run. That happens when imports are switched off, when the folder is missing and
// when the file type has no import; an operation that Operation reports as refused leaves its code
// and lets the run go on.
bool ImportAction(TActionRun& r, int n) {
  TBatchActionState& b = BatchActions();
  b.recordCounter = 0;
  Heading(n, ". Import dat ve vnitřním tvaru ==="_kam);
  // This test comes before the start stamp, so returning at once leaves no stamp without its
  // counterpart.
  if (shell::GlobalSettings().Typ_ExportImport != 2) {
    ErrorLine("Import není povolen."_kam);
    b.batchErrorCode = kBatchActionRefused;
    return false;
  }
  bool endRun = !ExchangeFolderReady(r, "Chybí adresář pro import"_kam);
  if (!endRun) {
    Line(Rule());
    // Set just for the import below and cleared after it, together with the automatic mode and the
    // folder of the document exchange; left on, they would also hold for an import started later
    // by hand.
    b.unattendedImport = true;
    // The document exchange takes the cover file and the archive from the
    // action's folder, asks nothing and writes its lines to the protocol.
    exchange::TDocumentExchangeState& x = exchange::DocumentExchange();
    x.automatic = true;
    x.importFolder = b.exchangeFolder;
    // Both hooks are bound to this block. They therefore cover the whole switch, and the objects
    // must not be moved into a smaller scope.
    THookScope<bool()> protocolOpen(exchange::ImportProtocolOpenHook, [] { return BatchActions().protocolOpen; });
    THookScope<void(std::string_view)> protocolLine(exchange::ImportProtocolLineHook,
                                                    [](std::string_view line) { WriteProtocolLine(false, line); });
    switch (r.fileType) {
      case 2: {
        shell::TInstallationRecord& ins = shell::InstallationRecord();
        // Renumbering of invoices is an installation setting. It is switched off for this import
        // and then put back to the value it had, not simply to on.
        const uint8_t kept = ins.PrecislovatFakt;
        ins.PrecislovatFakt = 0;
        Operation("ImportIssuedInvoices", "", "TD 69/70");
        ins.PrecislovatFakt = kept;
        break;
      }
      case 3: WithFiles("TD 55/56", [] {}); break;
      case 5: Operation("ImportCashSales", "", "TD 75/76"); break;
      case 6: Operation("ImportDeliveryNotes", "", "TD 83/84"); break;
      case 7: Operation("ImportReceivedOrders", "", "TD 71/72"); break;
      case 8: Operation("ImportIssuedOrders", "", "TD 73/74"); break;
      default:
        ErrorLine("Import pro tento typ není povolen."_kam);
        b.batchErrorCode = kBatchActionRefused;
        endRun = true;
        break;
    }
    b.unattendedImport = false;
    x.automatic = false;
    x.importFolder.clear();
    // The counter was set to 0 at the start of the action, so the total covers this import alone;
    // without any record the line is left out.
    if (b.recordCounter > 0)
      Line(std::string("*** Aktualizováno celkem : {"_kam) + std::to_string(b.recordCounter) +
           std::string("} záznamů *** "_kam));
    Line(Rule());
  }
  EndStamp(r, false);
  return !endRun;
}

// Built like ImportAction: a missing folder or a type other than 15 and 2 ends the run, while the
// closing stamp is written in each of these cases.
bool SqlAction(TActionRun& r, int n) {
  TBatchActionState& b = BatchActions();
  b.recordCounter = 0;
  Heading(n, ". Export dat pro SQL server ==="_kam);
  bool endRun = !ExchangeFolderReady(r, "Chybí adresář pro export dat v SQL tvaru: GADRESAR=?"_kam);
  if (!endRun) {
    Line(Rule());
    if (r.fileType == 15) {
      // The counter goes in by reference, which is how the total reaches the line below.
      WithFiles("CL", [&b] { codelists::ExportAccountsSql(b.recordCounter); });
    } else if (r.fileType == 2) {
      bool stop = false;
      trade::ExportInvoicesSql(stop);
    } else {
      ErrorLine("Export SQL pro tento typ není povolen."_kam);
      b.batchErrorCode = kBatchActionRefused;
      endRun = true;
    }
    if (b.recordCounter > 0)
      Line(std::string("*** Exportováno celkem : {"_kam) + std::to_string(b.recordCounter) +
           std::string("} záznamů *** "_kam));
    Line(Rule());
  }
  EndStamp(r, false);
  return !endRun;
}

// Has no result, so neither a refused type nor a failed operation stops the run; both show in the
// batch error code.
void RebuildAction(TActionRun& r, int n) {
  Heading(n, ". Rekonstrukce dat ==="_kam);
  Line(std::string("Typ souboru     : <"_kam) + ActionFileTypeTitle(r.fileType) + ">");
  StartStamp(r);
  switch (r.fileType) {
    case 1: Operation("IssuedInvoiceFileCheck", "1", "RI 85/86"); break;
    // The same entry repairs six document types with the same argument. The file set alone tells
    // it which documents are meant, so it must match the type.
    case 2: Operation("TradeDocumentFileRepair", "1", "TD 69/70"); break;
    case 3: Operation("TradeDocumentFileRepair", "1", "TD 55/56"); break;
    case 5: Operation("TradeDocumentFileRepair", "1", "TD 75/76"); break;
    case 6: Operation("TradeDocumentFileRepair", "1", "TD 83/84"); break;
    case 7: Operation("TradeDocumentFileRepair", "1", "TD 71/72"); break;
    case 8: Operation("TradeDocumentFileRepair", "1", "TD 73/74"); break;
    case 9: Operation("ExtendStockRecordLength", "ST", "ST"); break;
    case 10: Operation("ExtendStockRecordLength", "ML,MH", "ML,MH"); break;
    case 11: Operation("RepairStockFiles", "1", "ST,ML,MH,MK"); break;
    // Type 4 and the types from 12 up have no repair and end here, as does 0, an action without a
    // file type.
    default: Refused("Rekonstrukce"_kam, ActionFileTypeTitle(r.fileType)); break;
  }
  EndStamp(r, false);
}

void MergeAction(TActionRun& r, int n) {
  Heading(n, ". sloučení do jednoho archívu ==="_kam);
  Line(std::string("Typ souboru     : <"_kam) + ActionFileTypeTitle(r.fileType) + ">");
  StartStamp(r);
  // The merge writes into a text of its own that is copied afterwards, so its lines reach the
  // protocol when the whole merge is over and not while it runs.
  auto merge = [](TArchiveKind kind) {
    std::ostringstream out;
    MergeDocumentArchives(out, kind);
    Lines(out.str());
  };
  switch (r.fileType) {
    // Type 1 does not use the document archives of the other types: it loads the year archive,
    // which returns its report in a string.
    case 1: {
      std::string protocol;
      closing::LoadYearArchive(protocol);
      Lines(protocol);
      break;
    }
    case 2: merge(akIssuedInvoices); break;
    case 6: merge(akDeliveryNotes); break;
    case 7: merge(akReceivedOrders); break;
    case 8: merge(akIssuedOrders); break;
    case 5: merge(akCashSales); break;
    default: Refused("Sloučení archívu"_kam, ActionFileTypeTitle(r.fileType)); break;
  }
  EndStamp(r, false);
}

void SpecialAction(TActionRun& r, int n) {
  Heading(n, ". Speciální akce ==="_kam);
  Line(std::string("Typ akce        : <"_kam) + SpecialActionTitle(r.specialType) + ">");
  StartStamp(r);
  // Hands each line to the protocol at once, unlike the operations below that fill a text first.
  // In a long repair the protocol therefore grows as the work goes on.
  const auto log = [](std::string_view l) { Line(l); };
  const uint8_t t = r.specialType;
  if (t == 1) {
    WithFiles("ST", [&] { stock::RepairStockItemCountryCodes(log); });
  } else if (t == 2) {
    WithFiles("ML,MH", [&] { stock::RepairMovementLineDates(log); });
  } else if (t == 4) {
    // The conversion makes yearly files out of monthly ones, so it is turned down while
    // TaxRecordsMode is set. This and the user's "no" are written to the protocol without setting
    // an error code.
    if (shell::Naming().TaxRecordsMode) {
      Line("[!] Pro převod dat musíte mít nastaveny měsíční soubory [!]"_kam);
    } else if (WarningQuestionHook(BoxedLineHook("Převod [měsíční -> roční]"_kam) +
                                   std::string("Sloučením měsíčních souborů budou vytvořeny nové roční soubory banky a "
                                               "pokladny."_kam) +
                                   std::string("~Pokračovat v převodu?"_kam))) {
      std::string protocol;
      closing::MergeYearDataFiles(protocol);
      Lines(protocol);
    } else {
      Line("[!] Přerušeno uživatelem [!]"_kam);
    }
  } else if (t == 5) {
    closing::RunConversionBridge(log);
  } else if (t == 6) {
    // The order counts: the first step fills the balance file from the invoices, the second adds
    // company numbers to what is in it. Each step asks for the file set SD itself, and the second
    // is tried even when the first was refused.
    Operation("FillSaldoFromInvoices", "", "SD");
    WithFiles("SD", [&] { receivables::FillSaldoCompanyIds(log); });
  } else if (t == 7) {
    shell::WriteDefaultPrintForms(log);
  } else if (t == 8) {
    invoices::CheckForeignCurrencyInvoices(invoices::TForeignCurrencyCheckRun{log});
  } else if (t >= 9 && t <= 20) {
    // Types 9 to 20 come in three groups of four: two codes run as an action, then the same two as
    // a report. Type 9 has index 0, code 29, and runs the action; type 11 has index 2, the same
    // code 29, and 2 % 4 = 2 makes it the report. Type 16 has index 7, code 34, and 7 % 4 = 3,
    // again a report.
    static constexpr uint8_t kCodes[12] = {29, 30, 29, 30, 33, 34, 33, 34, 31, 32, 31, 32};
    const uint8_t code = kCodes[t - 9];
    const bool report = (t - 9) % 4 >= 2;
    if (report) {
      receivables::CreateCashFlowReport(code);
    } else {
      std::ostringstream out;
      receivables::RunCashFlowAction(out, code);
      Lines(out.str());
    }
  } else if (t == 21) {
    WithFiles("ML,MH", [&] { stock::RepairSupplierNumbers(log); });
  } else if (t >= 22 && t <= 28) {
    // Type 22 is the first entry; type 24 has index 2 and corrects the documents in "TD 75/76".
    // The correction is the same for all seven, the open file set decides what it works on.
    static constexpr const char* kFiles[7] = {"TD 69/70", "TD 83/84", "TD 75/76", "TD 71/72",
                                              "TD 73/74", "TD 77/78", "TD 79/80"};
    WithFiles(kFiles[t - 22], [&] { trade::CorrectCustomerIdNumbers(log); });
  } else if (t == 29) {
    // The protocol shows the message as the batch has it; the stations get it without outer blanks
    // and quotes.
    Line(std::string("Odeslání zprávy : "_kam) + r.message);
    std::string text = common::TrimText(r.message);
    common::StripQuotes(text);
    // Removes a pair of quotes still standing around the text. The length test keeps a text of one
    // single quote from being taken for a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    shell::NotifyStations(text);
  } else if (t == 30) {
    shell::WaitForOtherStations();
  } else {
    // Reached by type 3 as well, which has no branch above, and by 0 and anything over 30.
    Line("[!] Neznámý typ akce [!]"_kam);
    BatchActions().batchErrorCode = kBatchActionRefused;
  }
  EndStamp(r, false);
}

bool GlobalSettingsAction(TActionRun& r, int n) {
  TBatchActionState& b = BatchActions();
  // In a run that repeats, the folder is neither created nor a reason to stop. In a single run a
  // folder that cannot be created ends the run before anything is written.
  if (b.repeatSeconds == 0 && !r.exchangeFolder.empty() && !shell::CreateDirectoryPath(r.exchangeFolder)) {
    b.batchErrorCode = kBatchExchangeFolder;
    return false;
  }
  Line(std::to_string(n) + std::string(". Globální nastavení "_kam) + "===");
  Line(Rule());
  Line(std::string("Adresář         : <"_kam) + r.exchangeFolder + ">");
  // A single run shows code page and export type, a repeating one the seconds between its rounds
  // in their place.
  if (b.repeatSeconds == 0) {
    Line(std::string("Kódování textu  : <"_kam) + CodePageText() + ">");
    Line(std::string("Typ exportu     : <"_kam) + (r.specialExport ? "Special" : "Normal") + ">");
  } else {
    Line("Perioda [sec]   : <" + std::to_string(b.repeatSeconds) + ">");
  }
  Line(std::string("Období          : <"_kam) + PeriodText() + ">");
  return true;
}

void SystemAction(TActionRun& r) {
  // Ends the collecting of batch lines before they are used.
  r.batchOpen = false;
  const std::string batch = "AKCE.BAT";
  {
    // The inner block is needed: the stream is destroyed at its end, so the file is written and
    // closed before the command below runs it. The lines are joined with carriage return and line
    // feed, which a batch file expects.
    std::string text;
    for (const std::string& l : r.batchLines) text += l + "\r\n";
    platform::TFileOutStream out(batch);
    out << text;
  }
  RunActionBatchFile(batch);
}

}  // namespace

bool ExecuteAction(TActionRun& r) {
  // Nothing due is no reason to stop, hence true. The mark is cleared before the action starts, so
  // one "Akce" line runs its action once.
  if (!r.actionDue) return true;
  r.actionDue = false;
  ++r.actionsExecuted;
  // The number shown is the count of the actions before this one: the first action is 0, the
  // second 1. When the protocol section comes first it takes the 0 and the real work starts at 1.
  const int n = int(r.actionsExecuted) - 1;
  // Stays true for the actions without a result; the others can end the run by answering false.
  // Errors that do not end it are left in the batch error code.
  bool go = true;
  switch (r.section) {
    case asProtocol: go = OpenActionProtocol(r); break;
    case asGlobalSettings: go = GlobalSettingsAction(r, n); break;
    case asExportDbf: go = DbfAction(r, n, true); break;
    case asImportDbf: go = DbfAction(r, n, false); break;
    case asImport: go = ImportAction(r, n); break;
    case asExportSql: go = SqlAction(r, n); break;
    case asRebuild: RebuildAction(r, n); break;
    case asMergeArchives: MergeAction(r, n); break;
    case asSpecialAction: SpecialAction(r, n); break;
    case asSystem: SystemAction(r); break;
    // A section without an action of its own does nothing here, but it has been counted above.
    default: break;
  }
  // Cleared whatever the outcome, so that the line that started this action is not taken for part
  // of the next one.
  r.key.clear();
  r.value.clear();
  return go;
}

}  // namespace orb::service
