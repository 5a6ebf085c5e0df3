/*
 * Carries the paid amounts and payment dates of issued invoices from one computer to another as an
 * archive package. The export writes a keyed payments file into the temporary folder, packs it and
 * copies the package to the chosen device. The import unpacks the package into a fresh folder,
 * looks up each local invoice in the payments file and takes over a payment that differs, while
 * invoices known under another amount are only listed in a printed protocol. Both directions share
 * the package name, the record layout and the keys set up here, so a change to any of these must
 * reach both computers.
 */
#include "bank/screens/payment_exchange.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "exchange/core/archive_members.h"
#include "exchange/screens/file_tools.h"
#include "invoices/core/invoice_arithmetic.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/program_log.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"
#include "ui/kit/programs.h"

namespace orb::bank {

namespace fs = std::filesystem;

namespace {

// PaymentsFiles finds the file to pack by this stem, so the name from GetPaymentsExportName has to
// carry it. It is compared with upper-cased names and must itself stay in capitals.
constexpr std::string_view kStem = "UHRAD_OF";

const shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string Upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which characters above
  // 127 have where char is signed.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The extension comes from the installation settings: "ZIP" gives UHRAD_OF.ZIP. Both computers
// need the same setting, or the import looks for another file name.
std::string PackageName() { return std::string(kStem) + "." + common::TrimText(Ins().ExtArc.view()); }

std::string WithSlash(std::string folder) {
  // An empty folder stays empty; with a slash added it would turn into the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// The regular files of the stem "UHRAD_OF" (any extension) in a native
// folder, the package left out.
std::vector<std::string> PaymentsFiles(const std::string& folder) {
  std::vector<std::string> names;
  // With the error code a missing or unreadable folder gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    // is_regular_file follows links, so links need the second test.
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    const std::string name = e.path().filename().string();
    const size_t dot = name.find('.');
    // The part before the first dot must equal the stem in any case of letters: uhrad_of.dat is
    // taken, UHRAD_OF2.DAT is not. A name without a dot is compared whole.
    if (Upper(name.substr(0, dot)) != kStem || Upper(name) == Upper(PackageName())) continue;
    names.push_back(name);
  }
  // A directory is listed in no fixed order; sorting makes the first name, which the import opens,
  // the same each time.
  std::sort(names.begin(), names.end());
  return names;
}

void DeletePaymentsFiles(const std::string& folder) {
  std::error_code ec;
  for (const std::string& name : PaymentsFiles(folder)) fs::remove(fs::path(folder) / name, ec);
}

std::string NativeFolder(const std::string& dosFolder) { return WithSlash(platform::NativeFileName(dosFolder)); }

// Runs the archiver with its switch words and the rest; false after a
// message when it cannot be found, cannot start or ends with an error.
bool RunArchiver(std::string_view title, std::string_view switches, const std::vector<std::string>& rest) {
  const std::string program = common::TrimText(Ins().ProgAr.view());
  if (ui::FindProgram(program).empty()) {
    WarningHook(BoxedLineHook(title) + std::string("Nenalezen archivační program ["_kam) + program + "]");
    return false;
  }
  // Only the switches are split into words. The entries of rest are added whole, so a path with a
  // blank in it stays one argument.
  std::vector<std::string> argv{program};
  for (std::string& w : ui::SplitCommandWords(switches)) argv.push_back(std::move(w));
  argv.insert(argv.end(), rest.begin(), rest.end());
  const uint16_t started = ui::RunProgram(argv);
  const int code = ui::ProgramsState.LastExitCode;
  // A failure to start goes before the exit code: started 2 is reported as 2 whatever the exit
  // code holds, and started 0 with exit code 1 as 1.
  if (started != 0 || code != 0) {
    WarningHook(BoxedLineHook(title) + std::string("Archivační program ["_kam) + program +
                std::string("] skončil s chybou ["_kam) + std::to_string(started != 0 ? started : code) + "]");
    WriteProgramLogLine(std::string(title) + std::string(": archivační program skončil s chybou "_kam) +
                        std::to_string(started != 0 ? started : code));
    return false;
  }
  return true;
}

TPaymentRecord PaymentOfInvoice(const TIssuedInvoiceImage& image) {
  // The header is reached through a copy, because the image passed in is const.
  TIssuedInvoiceImage copy = image;
  trade::TTradeDocumentHeader& f = trade::HeaderOf(copy);
  TPaymentRecord r{};
  r.CISLOFA = f.CISLOFA.view();
  r.VARSYMB = f.VARSYMB.view();
  r.FAKTKCS = double(f.FAKTUKCS);
  r.UHRADKCS = double(f.UHRADKCS);
  r.DATUHRAD = f.DATUHRAD;
  return r;
}

// Every issued invoice of the open pair, under the progress window
// "Zpracování dat" (Esc stops; what was done stays).
void ForEachIssuedInvoice(const std::function<void(const TIssuedInvoiceImage&)>& visit) {
  // The invoices are collected before the first visit, because the import changes invoices while
  // visiting and must not disturb the search that delivers them. It also gives the progress window
  // its total.
  std::vector<TIssuedInvoiceImage> all;
  trade::ForEachIssuedInvoiceWithVariableSymbol("", [&all](const TIssuedInvoiceImage& i) { all.push_back(i); });
  progress::Open("Zpracování dat"_kam);
  // The flag is shared, and one left set by an earlier run would end this one at its first
  // invoice.
  progress::Interrupted() = false;
  uint32_t done = 0;
  for (const TIssuedInvoiceImage& image : all) {
    progress::Step(done, uint32_t(all.size()));
    if (progress::Interrupted()) break;
    visit(image);
    // A lookup that found nothing must not leave its status behind for the next invoice.
    recfile::ResetEngineStatus();
  }
  progress::Close();
}

bool OpenPaymentsFile(recfile::PRecordFile& file, const std::string& name, bool create) {
  SetUpPaymentsFile(file, name);
  const bool ok = create ? recfile::CreateAndOpenRecordFile(file) : recfile::OpenRecordFile(file);
  // After a failure the file is already disposed of, so the caller closes only what was opened.
  if (!ok) recfile::DisposeRecordFile(file);
  recfile::ResetEngineStatus();
  return ok;
}

void ClosePaymentsFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

std::string Money(double v) { return common::FormatAmountForPrint(v); }

// The page header callback takes no arguments, so the period reaches it through this variable. It
// has to be set before the report is opened.
std::string gPeriodTitle;
void ImportPageHeader() { common::PrintPageHeaderNarrow(gPeriodTitle, "Import úhrad"_kam, ""); }

}  // namespace

// Key 1 joins the variable symbol with the invoiced amount, so a hit means that both agree. Key 2
// is the invoice number alone and serves to find an invoice that failed on key 1. The record must
// be a TPaymentRecord.
void PaymentsKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPaymentRecord& r = *reinterpret_cast<const TPaymentRecord*>(record);
  if (keyNumber == 1) result = codelists::Pad(r.VARSYMB.view(), 10) + recfile::RealKey(r.FAKTKCS);
  else result = codelists::Pad(r.CISLOFA.view(), 10);
}

void PaymentsKeyDescriptors(recfile::TKeyDescriptors& keys) {
  // The lengths must match what PaymentsKey builds: 10 characters of the symbol and 6 of the
  // amount make 16, and the invoice number makes 10.
  keys[1] = {16, 1, 0, 0};
  keys[2] = {10, 1, 0, 0};
}

// Used for creating as well as opening, so that the file is read with the same record length and
// keys it was written with.
void SetUpPaymentsFile(recfile::PRecordFile& file, std::string_view name) {
  codelists::TCodeListSetup c;
  c.title = std::string("Úhrady faktur"_kam);
  c.fileName = std::string(name);
  c.keyCount = 2;
  c.recordLength = kPaymentRecordLength;
  c.keyBuilder = PaymentsKey;
  c.describeKeys = PaymentsKeyDescriptors;
  c.browsed = false;
  codelists::SetupCodeListFile(file, c);
}

// The folder the package goes to and comes from: the one chosen from the
// transfer devices of the payment orders (the diskette drive's folder
// without device definitions); empty when none was chosen.
namespace {
std::string PaymentsTransferFolder() { return exchange::TransferDevicePath("Úhrady faktur"_kam, 4); }
}  // namespace

bool PackPaymentsFile(std::string_view target) {
  const std::string temp = NativeFolder(shell::GetTempFolder());
  const std::string local = temp + PackageName();
  std::error_code ec;
  // A package left from an earlier run goes first, since an archiver may add to an existing
  // archive and keep its old members.
  fs::remove(local, ec);
  // The archiver gets the package, the folder and then bare file names, in this order.
  std::vector<std::string> rest{local, temp};
  for (const std::string& name : PaymentsFiles(temp)) rest.push_back(name);
  if (!RunArchiver("Export úhrad"_kam, Ins().ComAr.view(), rest)) return false;
  const bool copied = platform::CopyFile(platform::NativeFileName(shell::GetTempFolder()) + "/" + PackageName(),
                                         std::string(target), false) == 0;
  // The local package goes whether the copy worked or not; the one on the device is what counts.
  fs::remove(local, ec);
  if (!copied)
    WarningHook(BoxedLineHook("Export úhrad"_kam) + std::string("Balík nelze zkopírovat do ["_kam) +
                std::string(target) + "]");
  return copied;
}

bool UnpackPaymentsFile(std::string_view source, std::string& folder) {
  // A fresh folder for the package and what it holds.
  std::string pattern = NativeFolder(shell::GetTempFolder()) + "UHRADXXXXXX";
  // mkdtemp replaces the six X in place, so afterwards pattern holds the name of the folder
  // created.
  if (::mkdtemp(pattern.data()) == nullptr) {
    WarningHook(BoxedLineHook("Import úhrad"_kam) + std::string("Nelze vytvořit pracovní adresář."_kam));
    return false;
  }
  // Set only once the folder exists. From here on a false result still leaves a folder behind,
  // which the caller has to remove; an empty name means there is nothing to remove.
  folder = WithSlash(pattern);
  const std::string local = folder + PackageName();
  if (platform::CopyFile(source, local, false) != 0) {
    WarningHook(BoxedLineHook("Import úhrad"_kam) + std::string("Soubor úhrad nebyl nalezen : "_kam) +
                std::string(source));
    return false;
  }
  // The package's members are read before it is unpacked, and after it
  // every one must have come out as listed: one damaged member refuses the
  // whole package (an archiver may end with 0 over it), and nothing the
  // listing does not know is kept.
  std::vector<exchange::TArchiveMember> members;
  exchange::TArchiveKind kind;
  const auto damaged = [&] {
    WarningHook(BoxedLineHook("Import úhrad"_kam) + "\x01" + std::string(source) + "\x01~" +
                std::string("Balík úhrad nelze přečíst nebo je poškozen, žádná úhrada nebyla převzata."_kam));
    return false;
  };
  if (!exchange::ListArchiveEntries(local, members, kind)) return damaged();
  if (!RunArchiver("Import úhrad"_kam, Ins().ComDeArc.view(), {local, folder, "*.*"})) return false;
  std::error_code ec;
  // The package itself is no member and would otherwise lie among the unpacked files while they
  // are matched.
  fs::remove(local, ec);
  std::vector<exchange::TUnpackedMember> unpacked;
  if (!exchange::MatchUnpackedMembers(folder, members, kind, unpacked)) return damaged();
  // Collected first and removed afterwards, so that the folder does not change while it is being
  // listed.
  std::vector<fs::path> strays;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (std::none_of(unpacked.begin(), unpacked.end(), [&e](const exchange::TUnpackedMember& u) {
          // Normalised, so that two spellings of one path, such as a//b and a/b, count as equal.
          return fs::path(u.path).lexically_normal() == e.path().lexically_normal();
        }))
      strays.push_back(e.path());
  for (const fs::path& p : strays) fs::remove_all(p, ec);
  // ImportInvoicePayments takes the first of these files without asking, so an empty list has to
  // be refused here.
  if (PaymentsFiles(folder).empty()) {
    WarningHook(BoxedLineHook("Import úhrad"_kam) + std::string("Balík neobsahuje soubor úhrad."_kam));
    return false;
  }
  return true;
}

void ExportInvoicePayments() {
  const std::string device = PaymentsTransferFolder();
  if (device.empty()) return;  // no device chosen
  const std::string target = WithSlash(device) + PackageName();
  const std::string temp = NativeFolder(shell::GetTempFolder());
  recfile::PRecordFile file = nullptr;
  int32_t count = 0;
  if (OpenPaymentsFile(file, shell::GetPaymentsExportName(), true)) {
    ForEachIssuedInvoice([&](const TIssuedInvoiceImage& image) {
      TPaymentRecord r = PaymentOfInvoice(image);
      // Invoices with nothing paid are left out, so the other computer finds no record for them
      // and leaves its own as they are. Only records really added are counted.
      if (!common::IsZeroAmount(double(r.UHRADKCS)) && recfile::AddRecordWithKeys(file, reinterpret_cast<uint8_t*>(&r)))
        ++count;
    });
    // Closed before packing, so that the archiver finds a finished file.
    ClosePaymentsFile(file);
  }
  // Without a single record nothing is packed and no message is shown. After Esc the payments
  // gathered so far are still sent.
  if (count > 0 && PackPaymentsFile(platform::NativeFileName(target)))
    ReportHook(BoxedLineHook("Export úhrad"_kam) + std::string("Export úhrad proveden pro ["_kam) +
               std::to_string(count) + "] faktur.~~Soubor: " + target);
  // Runs in every case, after packing, because the archiver reads these files.
  DeletePaymentsFiles(temp);
}

void ImportInvoicePayments() {
  const std::string device = PaymentsTransferFolder();
  if (device.empty()) return;  // no device chosen
  const std::string source = platform::NativeFileName(WithSlash(device) + PackageName());
  std::string folder;
  const bool unpacked = UnpackPaymentsFile(source, folder);
  auto cleanUp = [&folder] {
    // Without a folder of its own the import has nothing to delete.
    if (folder.empty()) return;
    // The import's own fresh folder, with whatever a refused package left.
    std::error_code ec;
    fs::remove_all(folder, ec);
  };
  if (!unpacked) {
    cleanUp();
    return;
  }
  // Looks for the first protocol number not yet used: with 1 to 3 taken it stops at 4. At 999999
  // the search ends and that number is used even if its file exists.
  uint32_t n = 1;
  platform::TDosError err{};
  while (n < 999999 && platform::FileExists(shell::GetNumberedProtocolName(n), err)) ++n;
  const std::string protocol = shell::GetNumberedProtocolName(n);
  // The name and the period title are set before the opening, which is given the page header
  // callback that prints the title.
  print::ReportOutput().ReportFileName = protocol;
  gPeriodTitle = std::string("Období ["_kam) + common::PeriodSettings.ucetniObdobi + "]";
  // True means failure here, the opposite of OpenPaymentsFile.
  if (print::OpenReportOutput(ImportPageHeader)) {
    cleanUp();
    return;
  }
  print::WriteReportLine("* Import úhrad"_kam);
  const std::vector<std::string> files = PaymentsFiles(folder);
  // The payments file is opened by its name without the extension, in the letter case it was
  // unpacked with.
  std::string stem = files.front();
  stem = stem.substr(0, stem.find('.'));
  recfile::PRecordFile file = nullptr;
  int32_t changed = 0;
  bool mismatches = false;
  if (OpenPaymentsFile(file, folder + stem, false)) {
    ForEachIssuedInvoice([&](const TIssuedInvoiceImage& image) {
      const TPaymentRecord local = PaymentOfInvoice(image);
      // Starts as a copy of the local payment, because the key is built from the buffer that then
      // receives the record found. An invoice with symbol 2024001 and amount 1210 is looked up
      // under just these two values.
      TPaymentRecord sent = local;
      int32_t number = 0;
      if (recfile::ReadRecordByKeyRef(file, reinterpret_cast<uint8_t*>(&sent), 1, number)) {
        // The same paid amount and date need no write, and the invoice does not count as changed.
        if (common::AmountsEqual(double(sent.UHRADKCS), double(local.UHRADKCS)) && sent.DATUHRAD == local.DATUHRAD)
          return;
        TIssuedInvoiceImage old{};
        int32_t record = 0;
        // Read again by its number to get the record position that the update needs along with the
        // old image.
        if (!trade::FindIssuedInvoice(local.CISLOFA.view(), old, record)) return;
        // Starts from the old image, so that only the paid amount and the payment date differ in
        // the update.
        TIssuedInvoiceImage now = old;
        trade::TTradeDocumentHeader& f = trade::HeaderOf(now);
        f.UHRADKCS = double(sent.UHRADKCS);
        f.DATUHRAD = sent.DATUHRAD.Get();
        if (trade::UpdateIssuedInvoice(old, now, record)) ++changed;
      } else {
        TPaymentRecord other = local;
        // Clears the status of the failed search by key 1 before key 2 is tried.
        recfile::ResetEngineStatus();
        // Found under neither key, the invoice is not in the payments file and is passed over
        // silently. Found by its number only, it is reported with both amounts, say 1210 here and
        // 1000 in the file, and is not changed.
        if (!recfile::ReadRecordByKeyRef(file, reinterpret_cast<uint8_t*>(&other), 2, number)) return;
        print::WriteReportLine(std::string("U faktury ["_kam) + common::TrimText(local.CISLOFA.view()) + "] " +
                               std::string("s variabilním symbolem ["_kam) + common::TrimText(local.VARSYMB.view()) +
                               "] " + std::string("nesouhlasí fakturovaná částka."_kam));
        print::WriteReportLine(std::string(" -> faktura z tohoto počítače : "_kam) + Money(local.FAKTKCS));
        print::WriteReportLine(std::string(" -> faktura ze souboru úhrad  : "_kam) + Money(other.FAKTKCS));
        print::WriteReportLine("");
        mismatches = true;
      }
    });
    ClosePaymentsFile(file);
  }
  // Only after the payments file is closed, since it lies in the folder being removed.
  cleanUp();
  ReportHook(BoxedLineHook("Import úhrad"_kam) +
             (changed > 0
                  ? std::string("Změna uhrazené částky byla provedena u ["_kam) + std::to_string(changed) + "] faktur."
                  : std::string("V žádné z faktur nedodošlo k změně uhrazené částky."_kam)));
  print::CloseReportOutput();
  // The protocol is shown only when it lists a mismatch, and after the report is closed, so that
  // the file is complete.
  if (mismatches) recfile::ViewReportHook(protocol);
}

}  // namespace orb::bank
