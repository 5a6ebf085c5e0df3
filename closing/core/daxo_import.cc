/*
 * Imports a file of fixed-length binary records into the general ledger and the saldokonto of the
 * current period. The file is first read and decoded completely into memory; then the records are
 * added up in a separate work ledger, and those of kind 1 also become open items. Only when all
 * postings have succeeded are the open items given to the ReplaceSaldo hook, and after that the
 * work ledger takes the place of the period's ledger. Decoding, choice of views and posting all
 * rely on the fixed positions in the unpacked key.
 */
#include "closing/core/daxo_import.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "closing/core/monthly_processing.h"
#include "records/codelists/account_kinds.h"
#include "exchange/core/dbf_settings.h"
#include "records/invoices/received_invoice_files.h"
#include "records/ledger/general_ledger.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/trade/document_files.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::closing {

namespace {

constexpr std::string_view kTitle = "Import souborů DAXO"_kam;

// The amounts start at offset 6 of a record and so are not aligned for a double; copying the bytes
// avoids a misaligned access.
double Real(const uint8_t* p) {
  double d;
  std::memcpy(&d, p, 8);
  return d;
}
uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

int32_t DateOf(uint16_t stored) {
  // Both 0 and 0xFFFF stand for no date and give day number 0, which DaxoOpenItem tests for.
  if (stored == 0 || stored == 0xFFFF) return 0;
  return common::ShortDateToDayNumber(common::TShortDate(stored));
}

bool IsBlank(std::string_view t) { return common::TrimText(t).empty(); }

// The views of the ledger a record is posted in: 1 always; 2..17 when the
// level is switched on, the account is a profit-and-loss or natural one
// and the view's part is filled.
std::vector<uint8_t> ViewsOf(const TDaxoMatrixRecord& r, std::string_view account) {
  std::vector<uint8_t> views = {1};
  if (!codelists::IsProfitLossAccount(account) && !codelists::IsNaturalAccount(account)) return views;
  const std::string centre = r.KeyPart(1, 5), oj2 = r.KeyPart(6, 11);
  // From position 18 on, the key of a kind 1 record holds an invoice and document number instead.
  // These parts are therefore left empty for it; otherwise invoice digits would be posted as a
  // performance or an order.
  const bool kind2 = r.Kind == 2;
  const std::string performance = kind2 ? r.KeyPart(18, 20) : "", order = kind2 ? r.KeyPart(25, 28) : "",
                    machine = kind2 ? r.KeyPart(29, 32) : "", plot = kind2 ? r.KeyPart(33, 37) : "";
  for (const TStatementLevel& level : StatementLevels()) {
    if (!level.Switch()) continue;
    bool posted = false;
    switch (level.MonthType) {
      case 2: posted = !IsBlank(centre); break;
      case 3: posted = !IsBlank(centre) && !IsBlank(performance); break;
      case 4: posted = !IsBlank(performance); break;
      case 5:
      case 10:
      case 11: posted = !IsBlank(order); break;
      case 6:
      case 8:
      case 9: posted = !IsBlank(machine); break;
      case 7:
      case 12:
      case 13: posted = !IsBlank(plot); break;
      case 14: posted = !IsBlank(r.KeyPart(1, 2)); break;
      case 15: posted = !IsBlank(oj2); break;
      case 16: posted = !IsBlank(r.KeyPart(3, 3)); break;
      case 17: posted = true; break;
      // Types not listed above are not posted. This includes 1, which is in the list from the
      // start and would otherwise be added twice.
      default: break;
    }
    if (posted) views.push_back(level.MonthType);
  }
  return views;
}

// Adds the record's turnovers to the work ledger under each of its views.
bool PostToLedger(recfile::TRecordFile* file, const TDaxoMatrixRecord& r) {
  const std::string account = r.KeyPart(12, 17);
  for (uint8_t view : ViewsOf(r, account)) {
    ledger::TLedgerRecord l{};
    l.PS_UCET = account;
    // The year's turnovers are kept out of these views, but month and opening amounts are posted
    // in all of them. With year 500, month 100 and opening 40, view 3 gets 500, 100 and 40, view 2
    // gets 0, 100 and 40.
    const bool zeroYear =
        view == 2 || view == 14 || view == 16 || (view == 1 && codelists::IsProfitLossAccount(account));
    l.PSR_MADATI = zeroYear ? 0.0 : r.YearMd;
    l.PSR_DAL = zeroYear ? 0.0 : r.YearDal;
    l.MO_MADATI = r.MonthMd;
    l.MO_DAL = r.MonthDal;
    l.PS_MADATI = r.OpenMd;
    l.PS_DAL = r.OpenDal;
    // The closing amount is month plus opening and leaves out the year's turnover: 100 + 40 = 140.
    l.CO_MADATI = r.MonthMd + r.OpenMd;
    l.CO_DAL = r.MonthDal + r.OpenDal;
    l.XZAVSTRED = r.KeyPart(1, 5);
    l.XOJ2 = r.KeyPart(6, 11);
    if (r.Kind == 2) {
      // The three characters get a leading blank, so "123" is stored as " 123".
      l.XVYKON = " " + r.KeyPart(18, 20);
      l.XZAKAZ = r.KeyPart(25, 28);
      l.XSTROJ = r.KeyPart(29, 32);
      l.XPOZEM = r.KeyPart(33, 37);
      l.TECHNOL = r.KeyPart(38, 52);
    }
    l.TYPMATSOUB = view;
    // The key is normalized after the account, the parts and the view are set, and before the
    // search, so that searching and adding use the same form.
    ledger::NormalizeLedgerKey(l);
    ledger::TLedgerRecord found = l;
    int32_t number = 0;
    // The view number is also the number of the index searched. The search and the read work on
    // the copy, so l still holds the new amounts for the sum or for adding.
    if (recfile::FindRecordByKey(file, ledger::LedgerBytes(found), number, view) &&
        recfile::ReadRecordAt(file, ledger::LedgerBytes(found), number)) {
      // The update takes the stored record and the changed one, so the sums go into a second copy
      // and found stays as it was read.
      ledger::TLedgerRecord sum = found;
      sum.PSR_MADATI = found.PSR_MADATI.ToDouble() + l.PSR_MADATI.ToDouble();
      sum.PSR_DAL = found.PSR_DAL.ToDouble() + l.PSR_DAL.ToDouble();
      sum.MO_MADATI = found.MO_MADATI.ToDouble() + l.MO_MADATI.ToDouble();
      sum.MO_DAL = found.MO_DAL.ToDouble() + l.MO_DAL.ToDouble();
      sum.PS_MADATI = found.PS_MADATI.ToDouble() + l.PS_MADATI.ToDouble();
      sum.PS_DAL = found.PS_DAL.ToDouble() + l.PS_DAL.ToDouble();
      sum.CO_MADATI = found.CO_MADATI.ToDouble() + l.CO_MADATI.ToDouble();
      sum.CO_DAL = found.CO_DAL.ToDouble() + l.CO_DAL.ToDouble();
      if (!recfile::UpdateRecord(file, ledger::LedgerBytes(found), ledger::LedgerBytes(sum), number)) return false;
    } else if (!recfile::AddRecordWithKeys(file, ledger::LedgerBytes(l))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool AskDaxoFile(std::string& folder, std::string& fileName) {
  std::string from = "0", to = "999999", lines;
  exchange::TImportMode mode = exchange::imUpdate;
  // The dialog edits a copy of the folder, so the caller's folder is unchanged when the user
  // cancels. The number range, lines and mode are needed just for the call and are not passed on.
  std::string chosenFolder = folder;
  if (!exchange::EditDbfExchangeSettings(kTitle, "SuAu", from, to, "999999", fileName, lines, chosenFolder, mode, false,
                                         false))
    return false;
  folder = chosenFolder.empty() ? shell::ProgramDirectory() : chosenFolder;
  return true;
}

// Positions count from 1 and both ends are included. The result always has to - from + 1
// characters: with a key of 14 characters, KeyPart(12, 17) gives the last three and three blanks.
std::string TDaxoMatrixRecord::KeyPart(int from, int to) const {
  std::string out;
  for (int i = from; i <= to; ++i) out += size_t(i - 1) < Key.size() ? Key[size_t(i - 1)] : ' ';
  return out;
}

// The first byte is the count of packed bytes, and each of them holds two characters, high half
// first. The halves index kCodes: 0x79 gives places 7 and 9, that is "13".
std::string UnpackDaxoKey(const uint8_t* packed, size_t available) {
  static constexpr char kCodes[17] = " ()+-.0123456789";
  const size_t n = std::min<size_t>(packed[0], available);
  std::string out;
  for (size_t i = 1; i <= n; ++i) {
    out += kCodes[packed[i] >> 4];
    out += kCodes[packed[i] & 0x0F];
  }
  return out;
}

bool DecodeDaxoRecord(const uint8_t* p, TDaxoMatrixRecord& out) {
  out = TDaxoMatrixRecord{};
  out.Kind = p[4];
  // The order of the pointers is the order of the amounts in the record. Six amounts of 8 bytes
  // from offset 6 end at offset 54, where the parts that differ by kind begin.
  double* amounts[6] = {&out.YearMd, &out.YearDal, &out.MonthMd, &out.MonthDal, &out.OpenMd, &out.OpenDal};
  for (int i = 0; i < 6; ++i) {
    *amounts[i] = Real(p + 6 + 8 * i);
    // Kinds 1 and 2 are refused when an amount is not a finite number or is larger than 1e13
    // either way. Other kinds are not tested, since the import drops them.
    if ((out.Kind == 1 || out.Kind == 2) && (!std::isfinite(*amounts[i]) || std::fabs(*amounts[i]) > 1e13))
      return false;
  }
  if (out.Kind == 1) {
    out.FirstDate = Word(p + 54);
    out.SecondDate = Word(p + 56);
    // The count byte at offset 74 leaves kDaxoMatrixRecordLength - 75 bytes for the key. A larger
    // count makes the record faulty instead of giving a shortened key.
    if (p[74] > kDaxoMatrixRecordLength - 75) return false;
    out.Key = UnpackDaxoKey(p + 74, kDaxoMatrixRecordLength - 75);
  } else if (out.Kind == 2) {
    if (p[54] > kDaxoMatrixRecordLength - 55) return false;
    out.Key = UnpackDaxoKey(p + 54, kDaxoMatrixRecordLength - 55);
  }
  return true;
}

TDaxoOpenItem DaxoOpenItem(const TDaxoMatrixRecord& r) {
  TDaxoOpenItem i;
  i.Account = r.KeyPart(12, 17);
  i.Invoice = r.KeyPart(18, 27);
  i.Document = common::RightAlignNumber(r.KeyPart(28, 33), 6);
  const int32_t first = DateOf(r.FirstDate), second = DateOf(r.SecondDate);
  // When the first date is given, it alone is used and EvidenceDate keeps its default. Otherwise
  // the second date fills both fields, and without either date both become 0.
  if (first != 0) {
    i.Date = first;
  } else {
    i.Date = i.EvidenceDate = second;
  }
  // An open item takes all three amounts, unlike the ledger's closing amount: 500 + 100 + 40 =
  // 640.
  i.Md = r.YearMd + r.MonthMd + r.OpenMd;
  i.Dal = r.YearDal + r.MonthDal + r.OpenDal;
  if (codelists::IsCustomerAccount(i.Account)) {
    i.Type = 'O';
    i.Text = trade::IssuedInvoiceText(i.Account, i.Invoice);
  } else if (codelists::IsSupplierAccount(i.Account)) {
    i.Type = 'D';
    i.Text = invoices::ReceivedInvoiceText(i.Account, i.Invoice);
  }
  // The text is brought to exactly 50 characters, cut or filled with blanks. An account that is
  // neither customer nor supplier goes through the same step with its default text.
  i.Text.resize(50, ' ');
  return i;
}

// The default handler changes no saldokonto: it logs the number of items and returns true, so the
// import goes on to replace the ledger.
TDaxoImportHooks::TDaxoImportHooks()
    : ReplaceSaldo([](const std::vector<TDaxoOpenItem>& items) {
        WriteProgramLogLine(std::string("Import souborů DAXO: saldokonto nepřevzato, položek "_kam) +
                            std::to_string(items.size()));
        return true;
      }) {}
TDaxoImportHooks DaxoImportHooks;
void ResetDaxoImportHooks() { DaxoImportHooks = TDaxoImportHooks(); }

bool DaxoImportAvailable() { return shell::GlobalSwitch("FGlobal", "ImportDaxoMatrix"); }

std::string DaxoMatrixFileName() {
  // The first two characters, ".C", are dropped and the period letters kept: ".CXY" gives
  // "UA000010.MXY".
  const std::string ext = shell::GetPeriodCheckExt();  // ".C" + year and month letters
  return "UA000010.M" + ext.substr(2);
}

bool ImportDaxoLedgerFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReportFileError(kTitle, path, platform::deFileNotFound);
    return false;
  }
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // The whole file is checked before the saldokonto and the ledger are
  // touched: a file that does not read leaves them as they were.
  if (bytes.size() % kDaxoMatrixRecordLength != 0) {
    ReportFileError(kTitle, path, platform::deGeneralFailure);
    return false;
  }
  const size_t count = bytes.size() / kDaxoMatrixRecordLength;
  std::vector<TDaxoMatrixRecord> records;
  for (size_t n = 0; n < count; ++n) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + n * kDaxoMatrixRecordLength;
    // A record with any of its first four bytes set is left out before decoding, so its contents
    // cannot fail the import.
    if (p[0] || p[1] || p[2] || p[3]) continue;
    TDaxoMatrixRecord r;
    if (!DecodeDaxoRecord(p, r)) {
      WarningHook(BoxedLineHook(kTitle) + std::string("Chybná věta souboru : "_kam) + "\x02" + std::to_string(n) +
                  "\x02~" + path);
      return false;
    }
    if (r.Kind == 1 || r.Kind == 2) records.push_back(std::move(r));
  }
  // The ledger is built under its own name in the period's data folder. The current ledger stays
  // in place until the work set replaces it.
  const std::string work = shell::GetPeriodDataFolder() + "\\DAXOKNIH";
  if (!shell::CreateDirectoryPath(shell::GetPeriodDataFolder())) return false;
  recfile::EraseRecordFileSet(work);
  recfile::PRecordFile ledgerFile = nullptr;
  if (!ledger::OpenGeneralLedgerIn(ledgerFile, work)) return false;
  progress::Open(kTitle);
  progress::SetLine3(path);
  std::vector<TDaxoOpenItem> items;
  bool ok = true;
  uint32_t step = 0;
  for (const TDaxoMatrixRecord& r : records) {
    progress::Step(step, uint32_t(records.size()));
    // Kind 1 goes both ways, as an open item and as a ledger posting; kind 2 is posted in the
    // ledger only.
    if (r.Kind == 1) items.push_back(DaxoOpenItem(r));
    if (!PostToLedger(ledgerFile, r)) {
      ok = false;
      break;
    }
  }
  progress::Close();
  // The work ledger has to be closed before its files are moved or erased below.
  recfile::CloseRecordFile(ledgerFile);
  recfile::DisposeRecordFile(ledgerFile);
  // The order matters: the hook runs only after complete posting, and the ledger is replaced only
  // after the hook has succeeded. A failure at one of these steps erases the work files.
  if (!ok || !DaxoImportHooks.ReplaceSaldo(items) || !ReplaceRecordFileSet(work, shell::GetPeriodLedgerName())) {
    recfile::EraseRecordFileSet(work);
    return false;
  }
  ReportHook(BoxedLineHook(kTitle) + "\x02" + path + "\x02~~" + std::string("Hotovo."_kam));
  return true;
}

void ImportDaxoLedgerFiles() {
  if (!DaxoImportAvailable()) {
    ReportHook(BoxedLineHook(kTitle) + "\x01" +
               std::string("Tato služba je dostupná pouze v 16-ti bitové verzi programu Orbanex, soubor "_kam) +
               "\x04ORB_PM.EXE\x04\x01~~" + std::string("Obraťte se, prosím, na svého dealera."_kam) + "~~\x03" +
               std::string("Děkujeme"_kam) + "\x03.");
    return;
  }
  std::string folder = std::string(1, TransferDrives().CurrentDrive) + ":\\DAXO_93\\UC\\MAT\\";
  std::string name = DaxoMatrixFileName();
  if (!AskDaxoFile(folder, name)) return;
  if (!WarningQuestionHook(BoxedLineHook(kTitle) + std::string("Před importem budou datové soubory saldokonta "_kam) +
                           std::string(" a hlavní knihy kompletně vynulovány."_kam) + "~" +
                           std::string("Pokračovat v importu?"_kam)))
    return;
  std::string native;
  char letter = 0;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  // The folder may have been typed without a closing backslash, which is added above. Only the
  // name part of the entered file name is used, so the file is looked for in the chosen folder.
  if (!ResolveDrivePath(folder + shell::FileNamePart(name), native, letter)) {
    ReportFileError(kTitle, folder + name, platform::dePathNotFound);
    return;
  }
  ImportDaxoLedgerFile(native);
}

}  // namespace orb::closing
