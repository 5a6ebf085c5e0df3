/*
 * Brings the realisation of received orders back from DBF files, checks it against the stored
 * orders and hands over the delivered quantities. RealisationImportFilesReady looks at the
 * folders, PrepareRealisationImport reads the files into a temporary pair and marks the orders it
 * finds, ApplyImportedRealisation settles one order, and FinishRealisationImport cleans up. They
 * share the state of RealisationImport, which holds the pair and the rejection flags. An accepted
 * or cancelled order is deleted from the temporary pair, so what remains at the end is what goes
 * back as rejected. The last two functions stand apart and change delivered and cancelled
 * quantities in the current orders.
 */
#include "stock/core/realisation_import.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "trade/core/document_dbf.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/stock_services.h"
#include "records/stock/stock_files.h"

namespace orb::trade {

namespace {

// Upper bound for every loop over lines here; the line arrays that callers pass in are indexed up
// to it.
constexpr int kLines = invoices::kMaxDocumentLines;
// The header and line stems name both the DBF files and the temporary pair in the orders folder.
constexpr const char* kHeaderStem = "OBJEDN_H";
constexpr const char* kTextStem = "OBJEDN_T";
constexpr const char* kLineStem = "OBJEDN_R";

std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, std::min(t.size(), n))); }
// A price of the protocol through its picture, as wide as the picture.
std::string Price(double v) { return common::FormatRealByPicture("########.##", "########.##", v); }

// Ends a non-empty path with a backslash, so that callers can append a file name directly.
std::string FolderOf(std::string_view fixed) {
  std::string path = shell::ExpandPath(fixed);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

// The files of the three fixed names in a folder, whatever their extension.
void DeleteExchangeFiles(std::string_view folder) {
  // The text stem is cleared as well, although the realisation itself is read and written without
  // text lines.
  for (const char* stem : {kHeaderStem, kTextStem, kLineStem})
    shell::DeleteFilesByMask(std::string(folder) + stem + ".*");
}

std::string FileListText() { return RealisationHeaderDbfName() + ", " + RealisationLineDbfName(); }

// Just shows the warning with the files, the folder and the reason; stopping the import is up to
// the caller.
void RefuseImport(std::string_view folder, std::string_view reason) {
  WarningHook(BoxedLineHook("Import realizace objednávky nelze provést"_kam) + "Soubory : \x01" + FileListText() +
              "\x01~" + std::string("Adresář : \x01"_kam) + std::string(folder) + "\x01~" + std::string(reason));
}

// The exchange of the temporary pair runs without its attached text lines:
// the realisation files are the header and line files alone.
struct TWithoutTextLines {
  // The text lines are detached for the lifetime of the object and put back by its destructor. It
  // must therefore end before the file is closed, which is why both uses sit in a block of their
  // own.
  recfile::TRecordFile* file;
  recfile::PRecordFile kept;
  explicit TWithoutTextLines(recfile::TRecordFile* f) : file(f), kept(f->TextLines) { f->TextLines = nullptr; }
  ~TWithoutTextLines() { file->TextLines = kept; }
};

// The answers of the exchange dialog for one run over a folder.
struct TBatchRun {
  // The shared exchange state points at this member while the object lives, so the object must
  // outlast the exchange call. The former pointer is kept and put back, also when the exchange
  // fails.
  exchange::TBatchDbfParams params;
  exchange::TBatchDbfParams* kept;
  explicit TBatchRun(std::string_view folder) : kept(exchange::DbfExchange().BatchDbfParams) {
    // The bounds are ten characters wide like the document numbers, from a right-aligned zero to
    // ten nines, so that no numeric document number is left out.
    params.From = "         0";
    params.To = "9999999999";
    params.FileName = RealisationHeaderDbfName();
    params.LinesFileName = RealisationLineDbfName();
    params.Folder = std::string(folder);
    // Update mode is set here for both directions, but it matters for the import; the summary is
    // off because the protocol reports the result.
    params.ImportMode = exchange::imUpdate;
    params.ShowSummary = false;
    exchange::DbfExchange().BatchDbfParams = &params;
  }
  ~TBatchRun() { exchange::DbfExchange().BatchDbfParams = kept; }
};

// The document numbers of the header exchange file in its order, with the
// records the other side deleted.
struct TImportedNumber {
  std::string Number;
  bool Deleted = false;
};
// Read straight from the DBF and not from the temporary pair, because the pair shows neither the
// order of the file nor its deletion marks. A file that does not open gives an empty list.
std::vector<TImportedNumber> ImportedNumbers(std::string_view folder) {
  std::vector<TImportedNumber> out;
  exchange::TDbfFile dbf(std::string(folder) + RealisationHeaderDbfName());
  dbf.DbfOpen();
  if (dbf.DbfTakeError() != 0) return out;
  std::vector<uint8_t> record(dbf.RecordLength(), 0);
  for (uint32_t i = 0; i < dbf.DbfRecordCount(); ++i) {
    dbf.DbfSeek(int32_t(i));
    // Each record is read twice. The raw read yields its first byte, which in a DBF is "*" for a
    // deleted record; after seeking back, the second read supplies the field text.
    dbf.DbfReadRecord(record.data());
    dbf.DbfSeek(int32_t(i));
    dbf.DbfReadNext();
    // A read error ends the list, and the numbers collected so far are still returned.
    if (dbf.DbfTakeError() != 0) break;
    // The number is aligned to ten characters, the form in which the orders are searched by their
    // main key.
    out.push_back({common::RightAlignNumberOrZero(Trimmed(dbf.DbfGetFieldText("CISLOFA")), 10), record[0] == '*'});
  }
  dbf.DbfClose();
  // The result is dropped: an error on closing does not spoil the numbers already read.
  dbf.DbfTakeError();
  return out;
}

// Clears the header before searching, so nothing of an earlier order is left in it. The record
// number is handed back for a later update or deletion; a miss resets the engine status.
bool ReadImportedHeader(std::string_view number, TTradeDocumentHeader& h, int32_t& record) {
  h = TTradeDocumentHeader{};
  h.CISLOFA = number;
  const bool found = recfile::ReadRecordByMainKeyRef(RealisationImport().Headers, HeaderBytes(h), record);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// A difference of one field of a line: the problem text grows and the
// protocol gets the detail.
struct TLineCheck {
  // Lives for one line. Problems gathers the short texts that are stored in a rejected line, while
  // the details go straight into the protocol.
  int Line = 0;
  bool Written = false;
  std::string Problems;
  void Note(std::string_view problem, std::string_view detail) {
    // The heading with the line number is printed once, at the first problem; further problems of
    // the line follow beneath it.
    if (!Written) {
      print::WriteReportLine(std::string(" *** řádek {"_kam) + std::to_string(Line) + "}");
      Written = true;
    }
    Problems += problem;
    print::WriteReportLine(detail);
  }
  // Both values are cut to 20 characters for the protocol; the comparison was made by the caller
  // on the full values.
  void Differs(std::string_view problem, std::string_view caption, std::string_view stored, std::string_view imported) {
    Note(problem, std::string("     rozdíl v údaji {"_kam) + std::string(caption) +
                      "} : " + std::string("původní ["_kam) + Cut(stored, 20) + std::string("], importované ["_kam) +
                      Cut(imported, 20) + "] [!]");
  }
};

// The imported lines of an order by their line numbers (the last two
// characters of the line key, whether the sender padded them with a blank
// or a zero).
std::map<int, int32_t> ImportedLinesOf(std::string_view number) {
  // Walks the first key from the bare order number while the first ten characters stay the same.
  // The last two are the line: tails " 7" and "07" both give 7. This is why the lines are not
  // searched by a built key, which would match just one of the two forms.
  std::map<int, int32_t> out;
  recfile::TRecordFile* f = RealisationImport().Lines;
  const std::string prefix = common::RightAlignNumberOrZero(Trimmed(number), 10);
  std::string key = prefix;
  int32_t record = 0;
  for (bool found = recfile::SearchKeyAtLeast(f, key, record, 1); found && key.substr(0, 10) == prefix;
       found = recfile::NextKeyEntry(f, key, record, 1)) {
    // Tails that are empty or not all digits are passed over, so the conversion to a number cannot
    // fail. If a line number comes twice, emplace keeps the first in key order.
    const std::string tail = Trimmed(key.substr(10, 2));
    if (!tail.empty() && std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; }))
      out.emplace(std::stoi(tail), record);
  }
  // The walk ends by running past the last matching key, and the status this leaves is cleared.
  recfile::ResetEngineStatus();
  return out;
}

}  // namespace

std::string RealisationImportFolder() { return FolderOf("\\!I_OBJED"); }
std::string RealisationRejectedFolder() { return FolderOf("\\!E_OBJED"); }
std::string RealisationHeaderDbfName() { return std::string(kHeaderStem) + ".DBF"; }
std::string RealisationLineDbfName() { return std::string(kLineStem) + ".DBF"; }

// One state for the program, replaced by a fresh one at the start of each import.
TRealisationImport& RealisationImport() {
  static TRealisationImport s;
  return s;
}

void RealisationProtocolHeader() {
  common::PrintPageHeaderNarrow(
      "Protokol - realizace objednávek."_kam,
      std::string("Účetní datum : "_kam) + common::DateToText("dd.mm.rrrr", common::WorkingDate()), "");
}

// The rejected folder is tested first: FinishRealisationImport writes under the same names there,
// so rejected orders still waiting must be dealt with before a new import. In both folders the
// header file stands for the set.
bool RealisationImportFilesReady() {
  const std::string rejected = RealisationRejectedFolder();
  if (shell::FileExists(rejected + RealisationHeaderDbfName())) {
    RefuseImport(rejected, "Soubory obsahují data objednávek, které byly vyřazeny ze zpracování."_kam);
    return false;
  }
  const std::string folder = RealisationImportFolder();
  if (!shell::FileExists(folder + RealisationHeaderDbfName())) {
    RefuseImport(folder, "Soubory pro import nenalezeny."_kam);
    return false;
  }
  return true;
}

// Returns true with the temporary pair open and the matching orders marked, and false with the
// pair closed when the exchange did not finish.
bool PrepareRealisationImport(recfile::TRecordFile* orders) {
  TRealisationImport& s = RealisationImport();
  // The old state is dropped without closing its files, so an earlier import must have been
  // finished before.
  s = TRealisationImport{};
  // Old marks are removed, so that afterwards the marked orders are exactly those paired below.
  if (recfile::SelectionState.Selection != nullptr) recfile::ResetSelection(recfile::SelectionState.Selection, orders);
  const std::string work = shell::GetOrdersFolder();
  // Leftovers of an earlier import are deleted before the pair is opened under the same names;
  // otherwise old orders would mix with the new ones.
  DeleteExchangeFiles(work);
  OpenTradeDocumentFiles(s.Headers, s.Lines, work + kHeaderStem, work + kLineStem);
  s.Headers->Description = std::string("Přijaté objednávky"_kam) + " (realizace)";

  const std::string folder = RealisationImportFolder();
  const platform::TLocalTime now = platform::Clock().Now();
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", int(now.hour), int(now.minute), int(now.second));
  print::WriteReportLine(std::string("* Realizace objednávek "_kam) +
                         common::DateToText("rrrr-mm-dd", common::WorkingDate()) + " " + time);
  print::ReportOutput().PageHeaderProc = RealisationProtocolHeader;
  print::WriteReportLine("Import realizace objednávek :"_kam);
  print::WriteReportLine(std::string(" *** adresář : "_kam) + folder);
  print::WriteReportLine(" *** soubory : " + FileListText());
  print::WriteReportLine(std::string(132, char(196)));

  // The same switch tells CloseRemainingQuantities whether stock cards carry ordered quantities.
  // It is off before the orders are read into the temporary pair.
  shell::InstallationRecord().InsEvidObjedNaSklKarte = 0;
  {
    // The inner block ends both guards before the status is tested, so the text lines are attached
    // again when the failure path closes the pair.
    TWithoutTextLines plain(s.Headers);
    TBatchRun batch(folder);
    ImportDocumentsDbf(s.Headers, s.Lines, dkPrijataObjednavka);
  }
  if (exchange::DbfExchangeStatus() != exchange::kExchangeDone) {
    recfile::ResetEngineStatus();
    CloseTradeDocumentFiles(s.Headers, s.Lines);
    return false;
  }

  recfile::ProgressHooks.Open("Vybírám objednávky"_kam);
  print::WriteReportLineEmphasized("Párování objednávek ..."_kam);
  for (const TImportedNumber& n : ImportedNumbers(folder)) {
    recfile::ProgressHooks.Step();
    const std::string shown = std::string(" Objednávka ["_kam) + Trimmed(n.Number) + "] ";
    if (n.Deleted) {
      // Cancelled by the other side: neither realised nor sent back.
      TTradeDocumentHeader h{};
      int32_t record = 0;
      // The header is removed only if it reached the temporary pair. Left there, it would be
      // exported as rejected by FinishRealisationImport.
      if (ReadImportedHeader(n.Number, h, record) && !recfile::DeleteRecordWithKeys(s.Headers, HeaderBytes(h), record))
        recfile::ResetEngineStatus();
      print::WriteReportLine(shown + std::string("zrušena [!]"_kam));
      continue;
    }
    TTradeDocumentHeader stored{};
    stored.CISLOFA = n.Number;
    int32_t record = 0;
    if (recfile::ReadRecordByMainKeyRef(orders, HeaderBytes(stored), record)) {
      print::WriteReportLine(shown + "OK ... ");
      // Marking is a toggle: a number that occurs twice in the file would otherwise lose its mark
      // at the second pass.
      if (!recfile::IsRecordMarked(recfile::SelectionState.Selection, record))
        recfile::ToggleRecordMark(orders, record, recfile::SelectionState.Selection);
    } else {
      // The header stays in the temporary pair, and this alone sends it back, since
      // FinishRealisationImport exports whatever is left there.
      recfile::ResetEngineStatus();
      // Not realised: it goes back with the rejected ones.
      s.RunRejected = true;
      print::WriteReportLine(shown + "nenalezena [!]");
    }
  }
  recfile::ProgressHooks.Close();
  print::WriteReportLine("");
  return true;
}

bool ApplyImportedRealisation(TTradeDocumentHeader& order, const invoices::TDocumentLine* storedLines,
                              invoices::TDocumentLine* lines, TRealisationWork& work) {
  TRealisationImport& s = RealisationImport();
  s.OrderRejected = false;
  print::WriteReportLineEmphasized(std::string("Realizace objednávky : ["_kam) + Trimmed(order.CISLOFA.view()) + "]");
  TTradeDocumentHeader imported{};
  int32_t importedRecord = 0;
  // Also covers a call without an open temporary pair. With no imported header there is nothing to
  // export, so just the flags and the protocol record the refusal.
  if (s.Headers == nullptr || !ReadImportedHeader(order.CISLOFA.view(), imported, importedRecord)) {
    print::WriteReportLine(" [!] Objednávka nenalezena [!]"_kam);
    print::WriteReportLine("");
    s.OrderRejected = s.RunRejected = true;
    return false;
  }
  const TTradeDocumentHeader importedImage = imported;
  std::vector<bool> seen(kLines, false);
  // The header's line count is limited to the size of the arrays, whatever the imported file
  // claims.
  const int count = std::min<int>(imported.POCRADK, kLines);
  const std::map<int, int32_t> importedLines = ImportedLinesOf(order.CISLOFA.view());
  for (int n = 1; n <= count; ++n) {
    const auto at = importedLines.find(n);
    invoices::TDocumentLine l{};
    // A number without an imported line stays unseen and is settled after the loop, once it is
    // known that the order is accepted.
    if (at == importedLines.end()) continue;
    seen[size_t(n - 1)] = true;
    const int32_t lineRecord = at->second;
    if (!recfile::ReadRecordAt(s.Lines, reinterpret_cast<uint8_t*>(&l), lineRecord)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The line as read is kept, because the update below needs the old image beside the new one.
    const invoices::TDocumentLine unchanged = l;
    const invoices::TDocumentLine& stored = storedLines[n - 1];
    TLineCheck check;
    check.Line = n;
    if (stored.CISLOPOL.view() != l.CISLOPOL.view())
      check.Differs("<> číslo ceníku, "_kam, "číslo ceníku"_kam, Trimmed(stored.CISLOPOL.view()),
                    Trimmed(l.CISLOPOL.view()));
    if (stored.SKLAD.view() != l.SKLAD.view())
      check.Differs("<> číslo skladu, "_kam, "číslo skladu"_kam, Trimmed(stored.SKLAD.view()), Trimmed(l.SKLAD.view()));
    if (stored.SKLPOLOZ.view() != l.SKLPOLOZ.view())
      check.Differs("<> číslo položky, "_kam, "číslo položky"_kam, Trimmed(stored.SKLPOLOZ.view()),
                    Trimmed(l.SKLPOLOZ.view()));
    // Prices are real numbers, so they are compared with a tolerance: 12.5 against 12.5000001
    // passes, 12.5 against 12.51 is reported.
    if (std::fabs(double(stored.UPRJCENA) - double(l.UPRJCENA)) > 0.000001)
      check.Differs("<> cena, ", "cena", Price(stored.UPRJCENA), Price(l.UPRJCENA));
    // Stock is looked at for material lines with a stock item only. Store and item come from the
    // imported line; if they differ from the stored ones, that has been noted above already.
    if (stored.MATERIAL != 0 && !common::IsBlankOrZero(stored.SKLPOLOZ.view())) {
      TStockItem item{};
      item.SKLAD = l.SKLAD;
      item.SKLPOL = l.SKLPOLOZ;
      stock::NormalizeStockItemRecord(item);
      const std::string name = Trimmed(l.SKLAD.view()) + "/" + Trimmed(l.SKLPOLOZ.view());
      if (stock::ReadStockItem(item)) {
        // The quantity in stock is left in the work area for the caller, also when it suffices.
        work.Lines[size_t(n - 1)].Stock = item.AKTUMNOZS;
        // Equal amounts pass: with 10 in stock a delivery of 10 is accepted, while 12 is noted as
        // a shortage.
        if (double(l.POZADMNO) > double(item.AKTUMNOZS))
          check.Note("? množství. "_kam, std::string("     chybí množství ["_kam) + name + "][!]");
      } else {
        recfile::ResetEngineStatus();
        check.Note("? položka, "_kam, std::string("     chybí skladová položka ["_kam) + name + "][!]");
      }
    }
    if (!check.Problems.empty()) {
      s.OrderRejected = true;
      // The reasons travel back in the line itself, cut to 76 characters. The line is updated in
      // the temporary pair, from which the rejected orders are exported.
      l.DOPLUDAJ = Cut(check.Problems, 76);
      if (!recfile::UpdateRecord(s.Lines, reinterpret_cast<const uint8_t*>(&unchanged), reinterpret_cast<uint8_t*>(&l),
                                 lineRecord))
        recfile::ResetEngineStatus();
    } else {
      // The imported line carries the delivered quantity in POZADMNO; it becomes FAKTMNOZ of the
      // line being realised.
      lines[n - 1].FAKTMNOZ = l.POZADMNO;
      print::WriteReportLine(std::string(" *** řádek {"_kam) + std::to_string(n) + "}");
      print::WriteReportLine("     === [OK] ===");
    }
    print::WriteReportLine("");
  }
  // A stored line the realisation does not bring was not delivered.
  for (int n = 1; !s.OrderRejected && n <= std::min<int>(order.POCRADK, kLines); ++n) {
    if (seen[size_t(n - 1)] || std::fabs(double(lines[n - 1].FAKTMNOZ)) < 0.00001) continue;
    lines[n - 1].FAKTMNOZ = 0.0;
    print::WriteReportLine(std::string(" *** řádek {"_kam) + std::to_string(n) + "}");
    print::WriteReportLine("     řádek v importu chybí, dodávka [0] [!]"_kam);
    print::WriteReportLine("");
  }
  // The order stays in the temporary pair with its reasons, and RunRejected remembers for the end
  // of the run that at least one was refused.
  if (s.OrderRejected) {
    s.RunRejected = true;
    TTradeDocumentHeader kept = importedImage;
    if (!recfile::UpdateRecord(s.Headers, HeaderBytes(kept), HeaderBytes(imported), importedRecord))
      recfile::ResetEngineStatus();
    print::WriteReportLine("Realizace objednávky vyřazena ze zpracování ..."_kam);
    print::WriteReportLine("");
    return false;
  }
  order.POLE1 = imported.POLE1;
  order.POLE2 = imported.POLE2;
  order.POLE3 = imported.POLE3;
  order.POLE4 = imported.POLE4;
  order.POLE5 = imported.POLE5;
  order.POLE6 = imported.POLE6;
  // Taking the accepted order out of the temporary pair keeps it from being exported as rejected.
  // Its lines are removed once the header is gone, all that the index found, including numbers
  // above the header's line count.
  if (recfile::DeleteRecordWithKeys(s.Headers, HeaderBytes(imported), importedRecord)) {
    for (const auto& [n, lineRecord] : importedLines) {
      invoices::TDocumentLine l{};
      if (recfile::ReadRecordAt(s.Lines, reinterpret_cast<uint8_t*>(&l), lineRecord))
        recfile::DeleteRecordWithKeys(s.Lines, reinterpret_cast<uint8_t*>(&l), lineRecord);
      recfile::ResetEngineStatus();
    }
  }
  recfile::ResetEngineStatus();
  print::WriteReportLine("Realizace objednávky provedena ..."_kam);
  return true;
}

// Call it after the last order has been applied, since it judges by what is still in the temporary
// pair.
void FinishRealisationImport(recfile::TRecordFile* orders, const std::string& protocolFile) {
  TRealisationImport& s = RealisationImport();
  // The received files can go now: the orders not accepted are in the temporary pair and are
  // exported from there.
  DeleteExchangeFiles(RealisationImportFolder());
  if (s.Headers != nullptr) {
    recfile::FlushRecordFile(s.Headers);
    recfile::FlushRecordFile(s.Lines);
    TTradeDocumentHeader probe{};
    std::string key;
    int32_t number = 0;
    // Starting from a cleared position, the next read returns the first header in key order. One
    // hit is enough to know that something was left over.
    recfile::ClearKeyPosition(s.Headers, 1);
    const bool any = recfile::ReadNextByKey(s.Headers, HeaderBytes(probe), 1, number, key);
    recfile::ResetEngineStatus();
    if (any) {
      // The marks refer to records of the orders file, so they are removed before the temporary
      // pair is exported.
      if (recfile::SelectionState.Selection != nullptr)
        recfile::ResetSelection(recfile::SelectionState.Selection, orders);
      const std::string rejected = RealisationRejectedFolder();
      shell::CreateDirectoryPath(rejected);
      // Both guards end with this block, before the pair is closed below.
      TWithoutTextLines plain(s.Headers);
      TBatchRun batch(rejected);
      ExportDocumentsDbf(s.Headers, s.Lines, dkPrijataObjednavka);
      recfile::ResetEngineStatus();
    }
    CloseTradeDocumentFiles(s.Headers, s.Lines);
  }
  // In a run with rejected orders the first byte of the protocol file is overwritten with "!", so
  // the file can be told apart by its first character. If the file cannot be opened, it stays as
  // it was.
  if (s.RunRejected && !protocolFile.empty()) {
    platform::TFileHandle handle{};
    if (platform::OpenFile(protocolFile, false, false, handle) == platform::deNone) {
      size_t done = 0;
      platform::WriteAt(handle, 0, "!", 1, done);
      platform::CloseFile(handle);
    }
  }
}

// Works on the current order pair, not on the temporary one, and expects the file to stand on the
// given record. The answer is true even after a failure, so a caller cannot learn of one from it.
// The passed buffer is not changed.
bool ZeroDeliveredQuantities(recfile::TRecordFile* orders, uint8_t* record) {
  TTradeDocumentHeader old{};
  std::memcpy(&old, record, sizeof old);
  TTradeDocumentHeader h = old;
  h.DENXPORT = 0;
  NormalizeTradeDocumentHeader(h);
  // If the header cannot be updated, the lines are left alone, so that their quantities do not
  // part from the header's DENXPORT.
  if (!recfile::UpdateRecord(orders, HeaderBytes(old), HeaderBytes(h), orders->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return true;
  }
  recfile::TRecordFile* lines = CurrentTradeFiles().Lines;
  for (int n = 1; lines != nullptr && n <= std::min<int>(h.POCRADK, kLines); ++n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), n);
    int32_t number = 0;
    if (recfile::ReadRecordByMainKeyRef(lines, reinterpret_cast<uint8_t*>(&l), number)) {
      // Delivered and cancelled quantities go to zero together; FAKTMNOZ, the ordered quantity,
      // stays.
      invoices::TDocumentLine cleared = l;
      cleared.POZADMNO = 0.0;
      cleared.STORNO_MNO = 0.0;
      recfile::UpdateRecord(lines, reinterpret_cast<const uint8_t*>(&l), reinterpret_cast<uint8_t*>(&cleared), number);
    }
    recfile::ResetEngineStatus();
  }
  return true;
}

// Cancels what has not been delivered in the material lines of the current order and dates the
// header with the working date. As in ZeroDeliveredQuantities, a failed header update leaves the
// lines untouched and the answer is still true.
bool CloseRemainingQuantities(recfile::TRecordFile* orders, uint8_t* record) {
  TTradeDocumentHeader old{};
  std::memcpy(&old, record, sizeof old);
  TTradeDocumentHeader h = old;
  h.DENXPORT = common::WorkingDate();
  if (!recfile::UpdateRecord(orders, HeaderBytes(old), HeaderBytes(h), orders->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return true;
  }
  const bool cards = shell::InstallationRecord().InsEvidObjedNaSklKarte != 0;
  recfile::TRecordFile* lines = CurrentTradeFiles().Lines;
  for (int n = 1; lines != nullptr && n <= std::min<int>(h.POCRADK, kLines); ++n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(h.CISLOFA.view(), n);
    int32_t number = 0;
    // The material flag is tested only after a successful read; lines that are not material have
    // no remainder to cancel.
    if (!recfile::ReadRecordByMainKeyRef(lines, reinterpret_cast<uint8_t*>(&l), number) || l.MATERIAL == 0) {
      recfile::ResetEngineStatus();
      continue;
    }
    invoices::TDocumentLine closed = l;
    // Ordered less delivered: 10 in FAKTMNOZ and 7 in POZADMNO give 3 cancelled. A line delivered
    // in full is skipped by the next test.
    closed.STORNO_MNO = double(l.FAKTMNOZ) - double(l.POZADMNO);
    if (std::fabs(double(closed.STORNO_MNO)) < 0.00001) continue;
    // The line is stored before the stock card. If this fails the card is not touched, so it does
    // not lose a quantity that the line does not show as cancelled.
    if (!recfile::UpdateRecord(lines, reinterpret_cast<const uint8_t*>(&l), reinterpret_cast<uint8_t*>(&closed),
                               number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The card still counts what was cancelled before: only the increase
    // leaves its ordered quantity.
    const double increase = double(closed.STORNO_MNO) - double(l.STORNO_MNO);
    // With 3 cancelled now and 1 before, the increase is 2 and a card with 20 ordered goes to 18.
    // Closing the same order again gives an increase of 0 and leaves the card alone.
    if (!cards || std::fabs(increase) < 0.00001) continue;
    TStockItem item{};
    item.SKLAD = l.SKLAD;
    item.SKLPOL = l.SKLPOLOZ;
    stock::NormalizeStockItemRecord(item);
    if (!stock::ReadStockItem(item)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The card as read is kept as the old image for the write, and just the ordered quantity
    // differs in the new one.
    TStockItem changed = item;
    changed.OBJE_ODBER = double(item.OBJE_ODBER) - increase;
    if (!stock::WriteStockItem(item, changed)) recfile::ResetEngineStatus();
  }
  return true;
}

}  // namespace orb::trade
