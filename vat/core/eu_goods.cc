/*
 * Builds a keyed work file of goods movements with other EU states and turns it into either a
 * printed list or the rows of the EC sales list. The collectors scan received or issued invoice
 * headers, keep those that fit the period and partner tests, and add one record per accepted
 * invoice, or per invoice and kind for deliveries. Reading the work file back by key brings equal
 * partners together, so the group accumulators need just one pass. ReportEuGoodsMovement prints
 * groups and documents, while TEcSalesListPrint gathers its rows in BeforePrint and then answers
 * the form's questions from them. Both open the partner and work files before collecting, and
 * close them after the walk.
 */
#include "vat/core/eu_goods.h"

#include <cmath>
#include <cstdlib>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/payment_forms.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/ini_file.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice.h"
#include "partners/core/countries.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/core/vat_return_forms.h"
#include "vat/core/vat_return_settings.h"

namespace orb::vat {

namespace {

// The picture is 18 characters wide, the same width PrintGroupLine gives its value column, so
// group and document amounts stand under each other.
constexpr std::string_view kValuePicture = "###.###.###.###,&&";
constexpr uint8_t kIssuedHeaderCode = 69, kIssuedLineCode = 70;

template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

// Gives exactly n characters: a longer text is cut, a shorter one filled on the right. Keys and
// column layouts below depend on that exact width.
std::string Pad(std::string_view s, size_t n, char ch = ' ') {
  std::string out(s.substr(0, n));
  out.append(n - out.size(), ch);
  return out;
}

// Fills on the left but never cuts, so n is a minimum width and a longer number pushes the rest of
// the line to the right.
std::string RightIn(std::string s, size_t n, char ch) {
  if (s.size() < n) s.insert(0, n - s.size(), ch);
  return s;
}

const char* SectionOf(TEuGoodsKind kind) { return kind == egkAcquisitions ? "PorizeniZbozi" : "DodaniZbozi"; }

// One option as stored in the INI file. The member pointer lets loading and saving run over the
// same table, so a new option needs one entry here.
struct TIniKey {
  const char* key;
  bool TEuGoodsOptions::*field;
  bool byDefault;
};
const TIniKey kIniKeys[] = {
    {"VypisDokladu", &TEuGoodsOptions::documents, false}, {"VypisZemeDicPlneni", &TEuGoodsOptions::partnerKind, true},
    {"VypisZemeDic", &TEuGoodsOptions::partner, true},    {"VypisZeme", &TEuGoodsOptions::country, true},
    {"VypisCelkem", &TEuGoodsOptions::total, true},
};

// A group accumulator of the list.
struct TEuGoodsGroup {
  // Zero records marks a group that has not started; such a group is replaced without being
  // printed or stored.
  int32_t records = 0, documents = 0;
  double value = 0;
  // Both the identity of the group and the start of its printed line; a different text means a new
  // group.
  std::string text;
};

// The state of one run, passed through collecting, walking and output. In ecMode the rows pointer
// must be set, because StoreRow writes through it without a test; the printed list leaves it null.
struct TEuGoodsRun {
  TEuGoodsKind kind = egkAcquisitions;
  std::string from, to;
  TEuGoodsOptions o;
  recfile::PRecordFile file = nullptr;
  TEuGoodsOutcome outcome;
  TEuGoodsGroup groups[3];
  TEuGoodsGroup total;
  int width = 80;
  bool ecMode = false;
  std::vector<TEcSalesListRow>* rows = nullptr;
};

// ---- The work file ----

void EuGoodsKeyBuilder(std::string& result, const uint8_t* record, int) {
  result = EuGoodsKey(*reinterpret_cast<const TEuGoodsRecord*>(record));
}

void DescribeEuGoodsKey(recfile::TKeyDescriptors& keys) {
  // Must equal the length EuGoodsKey builds: 2 + 14 + 1 + 10 = 27. Duplicates are switched on
  // because CollectEuAcquisitions adds its records without first looking for an equal key.
  keys[1].length = 27;
  keys[1].duplicates = 1;
  keys[1].complete = 0;
}

// Creates the work file anew; one that cannot be made ends the program.
void OpenEuGoodsFile(TEuGoodsRun& run) {
  recfile::InitRecordFile(run.file);
  run.file->Description = "Pohyb zboží EU"_kam;
  run.file->Name = EuGoodsFileName(run.kind);
  run.file->CurrentKey = 1;
  run.file->IndexCount = 1;
  run.file->RecordLength = sizeof(TEuGoodsRecord);
  run.file->KeyBuilder = EuGoodsKeyBuilder;
  run.file->DescribeKeys = DescribeEuGoodsKey;
  // A file left by an earlier run has to go first, otherwise its records would be counted again.
  recfile::EraseRecordFileSet(run.file->Name);
  if (!recfile::CreateAndOpenRecordFile(run.file)) {
    recfile::DisposeRecordFile(run.file);
    Halt(504);
  }
}

// Does nothing when no file is held, and clears the pointer, so a second call is harmless.
void CloseEuGoodsFile(TEuGoodsRun& run) {
  if (run.file == nullptr) return;
  recfile::CloseRecordFile(run.file);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(run.file);
  run.file = nullptr;
}

void SetPartner(TEuGoodsRecord& r, std::string_view taxId) {
  r.ZEME = codelists::CountryPrefixOfTaxId(taxId);
  // Drops the two-character prefix: "SK2020123456" leaves "2020123456". The length test also keeps
  // substr from throwing on an id shorter than two characters.
  r.DIC = taxId.size() > 2 ? common::TrimText(taxId.substr(2, 14)) : std::string();
}

// ---- Collecting ----

template <typename H, typename F>
void EverySlot(TEuGoodsRun& run, recfile::TRecordFile* file, F each) {
  // Reads the file by record number, not by key; the work file's key puts the results in order
  // later. Record 0 is not read: with a size of 5, records 1 to 4 are visited and the progress
  // total is 4.
  const int32_t slots = recfile::FileSizeInRecords(file);
  uint32_t counter = 0;
  H h{};
  for (int32_t n = 1; n < slots; ++n) {
    progress::Step(counter, uint32_t(slots - 1));
    if (progress::AskInterruptOnKey()) {
      run.outcome.aborted = true;
      break;
    }
    // A failed read ends the whole scan and marks the run incomplete; records collected so far
    // stay in the work file.
    if (!recfile::ReadRecordAt(file, Bytes(h), n)) {
      recfile::ResetEngineStatus();
      run.outcome.incomplete = true;
      break;
    }
    // Records whose link is set are passed over. A return inside the callback just moves on to the
    // next record.
    if (!recfile::IsPointerSet(&h)) each(h);
  }
  recfile::ResetEngineStatus();
}

// Counts work records that were really added. Lines merged into an existing record in
// CollectEuDeliveries do not pass through here and do not raise the count.
void Store(TEuGoodsRun& run, TEuGoodsRecord& r) {
  if (recfile::AddRecordWithKeys(run.file, Bytes(r))) ++run.outcome.records;
  else recfile::ResetEngineStatus();
}

bool InRange(const TEuGoodsRun& run, std::string_view period) {
  return common::PeriodInRange(run.from, run.to, period);
}

void CollectEuAcquisitions(TEuGoodsRun& run) {
  progress::Open("Přijaté faktury"_kam);
  EverySlot<invoices::TReceivedInvoiceHeader>(run, invoices::ReceivedInvoiceFiles().Header, [&](const auto& h) {
    // The period is worked out from the whole header image, and the same result serves both the
    // range test and the stored OBDOBI.
    const std::string_view image(reinterpret_cast<const char*>(&h), sizeof h);
    const std::string period = common::ReceivedInvoicePeriodByCurrency(image);
    if (!InRange(run, period) || h.TYPSUBJDPH != 3 || !codelists::IsForeignEuTaxId(h.DIC_DODA.view())) return;
    if (h.TYPFAKT != 4 && h.TYPFAKT != 8) return;
    TEuGoodsRecord r{};
    SetPartner(r, h.DIC_DODA.view());
    // Past the test above TYPFAKT is 4 or 8. Type 4 becomes kind '0' with the sum of six amount
    // fields; type 8 becomes kind '2' with the single amount FAKTKCS.
    if (h.TYPFAKT == 4) {
      r.DRUH = '0';
      r.HODNOTA = double(h.ZAKL1DPH) + double(h.ZAKL2DPH) + double(h.ZDPH_SS_1) + double(h.ZDPH_ZS_1) +
                  double(h.ZDPH_SS_0) + double(h.ZDPH_ZS_0);
    } else {
      r.DRUH = '2';
      r.HODNOTA = h.FAKTKCS;
    }
    r.POCET = 1;
    r.FAKTURA = h.CISLOFA.view();
    r.DOKLAD = h.DOKLA141.view();
    r.DATUM = h.DATUSKUT;
    r.OBDOBI = period;
    // 20 + 5 + 5 = 30 characters. The delivery texts are built to the same length, so the type
    // mark starts at the 27th character in all of them.
    r.TEXT = Pad(h.TEXTFAKT.view(), 20) + "     " + " DOFA";
    Store(run, r);
  });
  progress::Close();
}

// Maps a line's PRIZNAK to the kind character of the work record. The default is the null
// character, not '0', and tells the caller to leave the line out.
char DeliveryKind(uint8_t zeroKind) {
  switch (zeroKind) {
    case 8:
    case 13: return '0';
    case 7: return '1';
    case 12: return '2';
    default: return 0;
  }
}

void CollectEuDeliveries(TEuGoodsRun& run) {
  progress::Open("Vystavené faktury"_kam);
  // The trade files must already be open here; CollectDeliveriesFromFiles sees to that.
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  EverySlot<trade::TTradeDocumentHeader>(run, trade::CurrentTradeFiles().Header, [&](const auto& h) {
    if (!InRange(run, h.OBDOBI.view()) || h.TYP_SUBJ != 3 || !codelists::IsForeignEuTaxId(h.DICODBER.view()) ||
        h.TYPFAKT != 0)
      return;
    for (int k = 1; k <= int(h.POCRADK); ++k) {
      invoices::TDocumentLine line{};
      line.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), k);
      // A line that cannot be read marks the run incomplete and gives up the rest of this invoice.
      // Lines already stored stay, and the scan goes on with the next header.
      if (lines == nullptr || !recfile::ReadRecordByMainKeyOrReport(lines, Bytes(line))) {
        recfile::ResetEngineStatus();
        run.outcome.incomplete = true;
        return;
      }
      const char kind = DeliveryKind(line.PRIZNAK);
      if (kind == 0) continue;
      TEuGoodsRecord r{};
      SetPartner(r, h.DICODBER.view());
      r.DRUH = kind;
      r.POCET = 1;
      r.FAKTURA = h.CISLOFA.view();
      r.DOKLAD = h.DOKLA143.view();
      r.DATUM = h.DENPOVIN;
      r.OBDOBI = h.OBDOBI.view();
      const double amount = invoices::LineVatBase(line);
      int32_t number = 0;
      TEuGoodsRecord stored{};
      // Lines of one invoice with the same kind share one record, so the invoice counts once
      // however many lines it has. Lines of 100 and 50 with PRIZNAK 8 and 13 and one of 30 with
      // PRIZNAK 7 give two records: kind '0' with 150 and kind '1' with 30.
      if (recfile::FindKeyExact(run.file, EuGoodsKey(r), number, 1) &&
          recfile::ReadRecordAt(run.file, Bytes(stored), number)) {
        TEuGoodsRecord changed = stored;
        changed.HODNOTA = double(stored.HODNOTA) + amount;
        // Once a second line is merged in, the text of the first line no longer describes the
        // record, so the header's text and the mark FAKT replace it.
        changed.TEXT = Pad(h.TEXTFAKT.view(), 20) + "      FAKT";
        if (!recfile::UpdateRecord(run.file, Bytes(stored), Bytes(changed), number)) recfile::ResetEngineStatus();
        continue;
      }
      // Not finding the key is the normal case for a first line; the status is cleared before the
      // record is added.
      recfile::ResetEngineStatus();
      r.HODNOTA = amount;
      r.TEXT = Pad(line.TEXRADKU.view(), 25) + " FR" + common::IntToText2ZeroPad(k);
      Store(run, r);
    }
  });
  progress::Close();
}

// ---- Groups ----

bool LevelOn(const TEuGoodsRun& run, int level) {
  if (run.ecMode) return level == 0;
  return level == 0 ? run.o.partnerKind : level == 1 ? run.o.partner : run.o.country;
}

// A level is emphasised when something finer is printed above it, and so acts as a subtotal; the
// finest level printed stays plain.
bool Emphasised(const TEuGoodsRun& run, int level) {
  if (level == 0) return run.o.documents;
  if (level == 1) return run.o.documents || run.o.partnerKind;
  return run.o.documents || run.o.partnerKind || run.o.partner;
}

// The printed layouts are all 28 characters, with the country at offset 2 and, at level 0, the
// kind third from the end; PrintGroupLine reads them back from there. The EC layout has 16
// characters: country at 0, number at 2, kind at 15, as StoreRow expects. Change a layout together
// with its reader.
std::string GroupText(const TEuGoodsRun& run, int level, const TEuGoodsRecord& r) {
  const std::string c = Pad(r.ZEME.view(), 2), v = r.DIC.str();
  const std::string kind(1, r.DRUH == 0 ? ' ' : r.DRUH);
  if (run.ecMode) return c + Pad(v, 13) + kind;
  const bool em = Emphasised(run, level);
  switch (level) {
    case 0:
      return em ? ".[" + c + "][" + Pad(v + "]", 18, '.') + "[" + kind + "]."
                : "  " + c + "  " + Pad(v + " ", 18) + " " + kind + "  ";
    case 1: return em ? "-[" + c + "][" + Pad(v + "]", 22, '-') : "  " + c + "  " + Pad(v + " ", 22);
    default: return em ? "=[" + c + "]=" + std::string(22, '=') : "  " + c + "  " + std::string(22, ' ');
  }
}

std::string KindGroupText(char kind) {
  switch (kind) {
    case '0': return std::string("osoba registrovaná k dani  "_kam);
    case '1': return std::string("přemístění obch. majetku   "_kam);
    case '2': return std::string("prostřední osoba           "_kam);
    default: return {};
  }
}

void PrintGroupLine(TEuGoodsRun& run, int level, const TEuGoodsGroup& g) {
  const bool em = Emphasised(run, level);
  const char fill = em ? (level == 0 ? '.' : level == 1 ? '-' : '=') : ' ';
  std::string name;
  if (level == 0) {
    name = KindGroupText(g.text.empty() ? ' ' : g.text[g.text.size() - 3]);
  } else if (level == 1) {
    std::string id;
    // Keeping digits and capitals strips brackets, dashes and blanks, so "-[SK][2020123456]-----"
    // gives "SK2020123456" for the name lookup.
    for (char ch : g.text)
      if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) id += ch;
    name = run.kind == egkAcquisitions ? partners::GetSupplierNameByVatId(id) : partners::GetCustomerNameByVatId(id);
  } else {
    name = partners::GetCountryName(g.text.substr(2, 2));
  }
  // Without documents the page is 80 wide: 28 + 5 + 1 + 18 + 1 leaves 27 for the name.
  if (!run.o.documents && name.size() > 27) name.resize(27);
  const std::string line =
      g.text + RightIn(" " + std::to_string(g.documents), 5, fill) + " " +
      RightIn(" " + common::TrimText(common::FormatNumberPicture(kValuePicture, g.value)), 18, fill) + " " + name;
  if (em) print::WriteReportLineEmphasized(line);
  else print::WriteReportLine(line);
}

// A closed level-1 group of the EC sales list becomes a row.
void StoreRow(TEuGoodsRun& run, const TEuGoodsGroup& g) {
  if (g.documents <= 0) return;
  // The EC sales list holds 40 rows; further groups are dropped and flagged, and BeforePrint then
  // warns.
  if (run.rows->size() >= 40) {
    run.outcome.overflow = true;
    return;
  }
  TEcSalesListRow row;
  row.country = common::TrimText(g.text.substr(0, 2));
  row.vatId = common::TrimText(g.text.substr(2, 13));
  row.kind = g.text[15];
  row.documents = g.documents;
  row.value = g.value;
  run.rows->push_back(row);
}

// Needs records in key order, since a group closes as soon as its text changes. Finer levels come
// first, so their lines precede the coarser subtotal. With AT/1/'0' 100, AT/1/'2' 50 and AT/2/'0'
// 30, the second record closes level 0 with 100; the third closes level 0 with 50 and level 1 with
// 150; level 2 reaches 180 and stays open.
void AccumulateEuGoodsGroups(TEuGoodsRun& run, const TEuGoodsRecord& r) {
  for (int level = 0; level < 3; ++level) {
    if (!LevelOn(run, level)) continue;
    TEuGoodsGroup& g = run.groups[level];
    const std::string text = GroupText(run, level, r);
    if (text != g.text) {
      if (g.records > 0) {
        if (run.ecMode) StoreRow(run, g);
        else PrintGroupLine(run, level, g);
      }
      g = {1, 1, double(r.HODNOTA), text};
    } else {
      ++g.records;
      ++g.documents;
      g.value += double(r.HODNOTA);
    }
  }
}

// Every work record by its key.
template <typename F>
void WalkEuGoodsFile(TEuGoodsRun& run, F each) {
  const uint32_t total = uint32_t(recfile::UsedRecordCount(run.file));
  uint32_t counter = 0;
  if (recfile::ClearKeyPosition(run.file, 1)) {
    TEuGoodsRecord r{};
    std::string key;
    int32_t number = 0;
    while (recfile::ReadNextByKey(run.file, Bytes(r), 1, number, key)) {
      progress::Step(counter, total);
      if (progress::AskInterruptOnKey()) {
        run.outcome.aborted = true;
        break;
      }
      each(r);
    }
  }
  recfile::ResetEngineStatus();
  // An empty record closes the last groups.
  TEuGoodsRecord empty{};
  // No country code looks like this, so the text differs on every level and the open groups are
  // written out. The record goes straight to the accumulator, not through the callback, and so
  // stays out of the report total. In an empty file no group has started, and nothing is written.
  empty.ZEME = "\x01";
  AccumulateEuGoodsGroups(run, empty);
}

// ---- The list ----

TEuGoodsRun* gRun = nullptr;  // the page header takes no arguments

void PrintEuGoodsPageHeader() {
  if (gRun == nullptr) return;
  const TEuGoodsRun& run = *gRun;
  common::PrintPageHeader(run.kind == egkAcquisitions ? "Pořízení zboží z členských států EU"_kam
                                                      : "Dodání zboží do členských států EU"_kam,
                          std::string("za období od ["_kam) + run.from + "] do [" + run.to + "]", "", run.width);
  print::WriteReportLineEmphasized(" KÓD  DIČ              KÓD  POČET            HODNOTA"_kam);
  std::string second(("ZEMĚ  SUBJEKTU      PLNĚNÍ PLNĚNÍ             PLNĚNÍ"_kam));
  if (run.o.documents) second += "    FAKTURA DOKLAD      DATUM OBDOBÍ POPIS PLNĚNÍ              TYPD"_kam;
  print::WriteReportLineEmphasized(second);
}

// The kind, count and value stand at the same offsets (25, 28 and 34) as in a level 0 group line,
// so documents line up with their subtotals.
std::string DocumentLine(const TEuGoodsRecord& r) {
  return "  " + Pad(r.ZEME.view(), 2) + "  " + Pad(r.DIC.view(), 13) + "      " + std::string(1, r.DRUH) + "  " +
         common::FormatIntegerPicture("#####", r.POCET) + " " + common::FormatNumberPicture(kValuePicture, r.HODNOTA) +
         " " + Pad(r.FAKTURA.view(), 10) + " " + Pad(r.DOKLAD.view(), 6) + " " +
         common::DateToText(common::LongDatePicture(), r.DATUM) + "  " + Pad(r.OBDOBI.view(), 5) + " " + r.TEXT.str();
}

void PrintEuGoodsList(TEuGoodsRun& run) {
  run.outcome.listFile = shell::GetListFolder() + shell::FileNamePart(run.file->Name) + shell::GetPeriodListExt();
  print::ReportOutput().ReportFileName = run.outcome.listFile;
  // Set before the output is opened, because the page header callback reads it, and cleared on
  // both ways out, because run belongs to the caller.
  gRun = &run;
  // A true result is the failure case: the list name is cleared and nothing is printed.
  if (print::OpenReportOutput(PrintEuGoodsPageHeader)) {
    gRun = nullptr;
    run.outcome.listFile.clear();
    return;
  }
  progress::Open("Sestava");
  WalkEuGoodsFile(run, [&](const TEuGoodsRecord& r) {
    run.total.records += 1;
    run.total.documents += r.POCET;
    run.total.value += double(r.HODNOTA);
    // Groups come before the document line, so the subtotal of a finished group is printed above
    // the first document of the next one.
    AccumulateEuGoodsGroups(run, r);
    if (run.o.documents) print::WriteReportLine(DocumentLine(r));
  });
  if (run.o.total)
    print::WriteReportLineEmphasized(Pad(std::string(8, '*') + " CELKEM ZA SESTAVU" + "  " +
                                             common::FormatIntegerPicture("#####", run.total.documents) + " " +
                                             common::FormatNumberPicture(kValuePicture, run.total.value) + " ",
                                         size_t(run.width), '*'));
  progress::Close();
  print::CloseReportOutput();
  gRun = nullptr;
  // A partial list is deleted rather than shown, also when the gap arose while collecting. An
  // empty listFile tells the caller that there is no list.
  if (run.outcome.aborted || run.outcome.incomplete) {
    platform::DeleteFile(run.outcome.listFile);
    run.outcome.listFile.clear();
  } else {
    print::ViewReport(run.outcome.listFile);
  }
}

// PrintGroupLine looks up names in these files: suppliers for acquisitions, customers for
// deliveries, and the countries for both. ClosePartners must get the same kind.
void OpenPartners(TEuGoodsKind kind) {
  if (kind == egkAcquisitions) partners::OpenSupplierFile();
  else partners::OpenCustomerFile();
  partners::OpenCountryFile();
}

void ClosePartners(TEuGoodsKind kind) {
  partners::CloseCountryFile();
  if (kind == egkAcquisitions) partners::CloseSupplierFile();
  else partners::CloseCustomerFile();
}

void CollectDeliveriesFromFiles(TEuGoodsRun& run) {
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderCode), shell::GetFileName(kIssuedLineCode));
  CollectEuDeliveries(run);
  trade::CloseIssuedInvoiceFiles();
}

// The EC sales list's header texts: the variable, the key of PosledniUdaje
// and the width.
struct THeaderKey {
  const char* variable;
  const char* key;
  size_t width;
};
const THeaderKey kHeaderKeys[] = {
    {"DIC", "gDic", 12},
    {"FINURAD", "gFinUrad", 30},
    {"OBCHJMENO1", "gObchJmeno1", 37},
    {"OBCHJMENO2", "gObchJmeno2", 25},
    {"OBCHJMENO3", "gObchJmeno3", 11},
    {"PRIJMENI", "gPrijmeni", 21},
    {"JMENO", "gJmeno", 12},
    {"TITUL", "gTitul", 4},
    {"PPRIJMENI", "gPPrijmeni", 21},
    {"PJMENO", "gPJmeno", 12},
    {"PPOSTAVENI", "gPPostaveni", 37},
    {"XOBEC", "gaObec", 18},
    {"XPSC", "gbPsc", 5},
    {"XTELEFON", "gcTelefon", 12},
    {"XULICE", "gdUlice", 27},
    {"XSTAT", "ggStat", 12},
    {"HSESTAVIL", "gHSestavil", 30},
    {"HTELEFON", "gHTelefon", 12},
};

const auto Whole = FormPictureWhole;
const auto Amount = FormPictureAmount;
const auto Text = FormPictureText;

// Column numbers are shared by the form's row-and-column names and by the word table in Variable.
// For another column the value is left as it was, so callers clear it first.
bool RowColumn(const TEcSalesListRow& row, int column, std::string_view picture, std::string& value) {
  switch (column) {
    case 1: value = Text(row.country, picture); return true;
    case 2: value = Text(row.vatId, picture); return true;
    case 3: value = Text(std::string(1, row.kind), picture); return true;
    case 4: value = Whole(row.documents, picture, "####"); return true;
    case 5: value = Amount(row.value, picture, "##########"); return true;
    default: return false;
  }
}

}  // namespace

std::string EuGoodsIniFileName() { return shell::GetIniFolder() + "EU_DPH.INI"; }

TEuGoodsOptions LoadEuGoodsOptions(TEuGoodsKind kind) {
  common::TIniFile ini;
  common::LoadIniFile(ini, EuGoodsIniFileName());
  TEuGoodsOptions o;
  for (const TIniKey& k : kIniKeys) {
    const std::string text = common::ReadIniValue(ini, SectionOf(kind), k.key, k.byDefault ? "ANO" : "NE");
    // Only the word ANO in upper or lower case switches an option on; "ano" does, while "A" or "1"
    // counts as off. The built-in default applies through the text handed to ReadIniValue.
    o.*k.field = common::TrimText(text).size() == 3 && std::toupper(uint8_t(common::TrimText(text)[0])) == 'A' &&
                 std::toupper(uint8_t(common::TrimText(text)[1])) == 'N' &&
                 std::toupper(uint8_t(common::TrimText(text)[2])) == 'O';
  }
  return o;
}

void SaveEuGoodsOptions(TEuGoodsKind kind, const TEuGoodsOptions& o) {
  common::TIniFile ini;
  // The existing file is loaded first so that the other list's section is still there when the
  // file is saved.
  common::LoadIniFile(ini, EuGoodsIniFileName());
  for (const TIniKey& k : kIniKeys) common::WriteIniValue(ini, SectionOf(kind), k.key, o.*k.field ? "ANO" : "NE");
  common::SaveIniFile(ini);
}

void DefaultEuGoodsRange(std::string& from, std::string& to) {
  common::QuarterPeriodRange(common::PeriodSettings.ucetniObdobi, from, to);
}

// The two kinds get different endings and do not overwrite each other. The EC sales list runs as
// deliveries and so rebuilds the same file as the deliveries list.
std::string EuGoodsFileName(TEuGoodsKind kind) {
  return shell::GetEuReportFileName() + (kind == egkAcquisitions ? "P" : "D") + "Z";
}

// Fixed widths keep the fields comparable position by position. Country, number and kind must come
// first in this order, because the grouping follows it; the invoice number separates the documents
// within a group.
std::string EuGoodsKey(const TEuGoodsRecord& r) {
  return Pad(r.ZEME.view(), 2) + Pad(r.DIC.view(), 14) + std::string(1, r.DRUH) + Pad(r.FAKTURA.view(), 10);
}

double RoundEcSalesValue(double value) {
  const double a = std::fabs(value);
  const long long hundredths = std::llround(a * 100);
  long long whole = hundredths / 100;
  if ((hundredths / 10) % 10 != 0) ++whole;
  return value < 0 ? -double(whole) : double(whole);
}

TEuGoodsOutcome ReportEuGoodsMovement(TEuGoodsKind kind, std::string_view from, std::string_view to,
                                      const TEuGoodsOptions& o) {
  TEuGoodsRun run;
  run.kind = kind;
  run.from = std::string(from);
  run.to = std::string(to);
  run.o = o;
  run.width = o.documents ? 132 : 80;
  OpenPartners(kind);
  OpenEuGoodsFile(run);
  if (kind == egkAcquisitions) {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    CollectEuAcquisitions(run);
    invoices::CloseReceivedInvoiceFiles();
  } else {
    CollectDeliveriesFromFiles(run);
  }
  // An interrupted collection skips the list, but the files are still closed below.
  if (!run.outcome.aborted) PrintEuGoodsList(run);
  CloseEuGoodsFile(run);
  ClosePartners(kind);
  return run.outcome;
}

std::string EcSalesListMenuText() {
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  // A quarter below 1 is shown as 1.
  return std::string("3. Souhrnné hlášení k dani z přidané hodnoty za "_kam) +
         std::to_string(std::max(1, common::QuarterOfPeriod(p))) + "Q-" + common::PeriodYearText(p) + " ";
}

void TEcSalesListPrint::BeforePrint() {
  // Everything kept from an earlier print is cleared first, since the rows, the outcome and the
  // header texts are filled anew each time.
  rows_.clear();
  outcome_ = {};
  const std::string& p = common::PeriodSettings.ucetniObdobi;
  date_ = common::WorkingDate();
  year_ = common::YearOfPeriod(p);
  quarter_ = common::QuarterOfPeriod(p);
  header_.clear();
  common::TIniFile ini;
  common::LoadIniFile(ini, VatReturnSettingsFileName());
  for (const THeaderKey& k : kHeaderKeys) {
    std::string text = common::ReadIniValue(ini, "PosledniUdaje", k.key, "");
    // Cuts each stored text to the width listed for its field in kHeaderKeys.
    if (text.size() > k.width) text.resize(k.width);
    header_.emplace_back(k.variable, text);
  }
  common::SaveIniFile(ini);
  TEuGoodsRun run;
  run.kind = egkDeliveries;
  run.ecMode = true;
  // StoreRow fills the member directly during the walk; the options in run keep their defaults
  // because ecMode does not look at them.
  run.rows = &rows_;
  // The months of the quarter on the current period's side of the EU entry.
  common::QuarterPeriodRange(p, run.from, run.to);
  OpenPartners(egkDeliveries);
  OpenEuGoodsFile(run);
  CollectDeliveriesFromFiles(run);
  progress::Open("DPH");
  if (!run.outcome.aborted) WalkEuGoodsFile(run, [&](const TEuGoodsRecord& r) { AccumulateEuGoodsGroups(run, r); });
  progress::Close();
  CloseEuGoodsFile(run);
  ClosePartners(egkDeliveries);
  // Rounds the finished sums, not the single invoices: two invoices of 100.05 add up to 200.10 and
  // give 201, while rounding each first would give 200.
  for (TEcSalesListRow& row : rows_) row.value = RoundEcSalesValue(row.value);
  outcome_ = run.outcome;
  // Rows beyond the 40th, a failed read or a missing invoice line: the list
  // is incomplete and says so before it prints what was collected.
  if (outcome_.overflow || outcome_.incomplete)
    WarningHook("Souhrnné hlášení k dani z přidané hodnoty může obsahovat maximálně 40 řádků - t.j. dva listy..."_kam);
}

bool TEcSalesListPrint::Document(int32_t, std::string&, int32_t& items) {
  // A collection broken off with Esc prints nothing.
  if (outcome_.aborted) return false;
  // A collection without rows still counts as a document, with zero items.
  items = int32_t(rows_.size());
  return true;
}

bool TEcSalesListPrint::Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  // One leading '@' is dropped, so a name means the same with and without it.
  if (!name.empty() && name.front() == '@') name.remove_prefix(1);
  return Variable(name, item, picture, value);
}

bool TEcSalesListPrint::Variable(std::string_view name, int32_t item, std::string_view picture,
                                 std::string& value) const {
  // R nn S k: a row and a column.
  // "R" + row + "S" + column; a row or column that is no number, or out of
  // range, gives an empty text.
  const size_t s = name.size() > 1 && name[0] == 'R' ? name.find('S', 1) : std::string_view::npos;
  // "R12S3" is row 12, column 3. ROK also begins with R but has no S, so it falls through to the
  // names below. Any name of this form is answered here, with an empty text if nothing fits.
  if (s != std::string_view::npos) {
    const std::string rowText(name.substr(1, s - 1)), columnText(name.substr(s + 1));
    value.clear();
    // Accepts digits only; signs, blanks and empty texts give 0, which is outside the valid rows
    // and columns.
    const auto number = [](const std::string& t) {
      return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos ? std::atoi(t.c_str()) : 0;
    };
    const int row = number(rowText), column = number(columnText);
    if (row >= 1 && row <= 40 && size_t(row) <= rows_.size()) RowColumn(rows_[size_t(row - 1)], column, picture, value);
    return true;
  }
  // The row being filled: items count from 1.
  const TEcSalesListRow* current = item >= 1 && size_t(item) <= rows_.size() ? &rows_[size_t(item - 1)] : nullptr;
  // These words name columns 1 to 5 of the current item, so KP gives the same content as column 3
  // of its row. Without a current item the text is empty, but the name still counts as known.
  static const std::pair<const char*, int> kRowWords[] = {{"KZ", 1}, {"DS", 2}, {"KP", 3}, {"PP", 4}, {"HO", 5}};
  for (const auto& [word, column] : kRowWords) {
    if (name != word) continue;
    value.clear();
    if (current != nullptr) RowColumn(*current, column, picture, value);
    return true;
  }
  for (const auto& [variable, text] : header_) {
    if (name != variable) continue;
    value = Text(text, picture);
    return true;
  }
  // Names left over by now are the quarter, the year and the processing date taken in BeforePrint.
  // For an unknown name the result is false and value stays untouched.
  if (name == "KC") value = Whole(quarter_, picture, "##");
  else if (name == "ROK") value = Whole(year_, picture, "####");
  else if (name == "DATMZPRAC") value = FormPictureDate(date_, picture);
  else return false;
  return true;
}

}  // namespace orb::vat
