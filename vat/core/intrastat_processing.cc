/*
 * Builds the movement files of one accounting period from the stock documents and prints a
 * protocol along the way. ProcessIntrastatPeriod opens the files and calls RunDirection for each
 * chosen direction. That scans the movement headers, finds each document's invoice through
 * ReadInvoice and lets ProcessDocument hand the lines to ProcessLine, which adds a record or
 * prints an error. The run object carries the current document, its sums and the target file; the
 * heading state, error flag and running direction live in the settings block, which must exist
 * before the run object is made.
 */
#include "vat/core/intrastat_processing.h"

#include <algorithm>
#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_set_expr.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/invoices/document_line.h"
#include "records/invoices/received_invoice.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "records/trade/document_header.h"
#include "trade/core/document_files.h"
#include "vat/core/intrastat_settings.h"

namespace orb::vat {

namespace {

constexpr int kFileHalt = 501;
constexpr uint8_t kIssuedHeaderCode = 69, kIssuedLineCode = 70;
constexpr std::string_view kValuePicture = "#####.###.###,&&";
constexpr std::string_view kMassPicture = "###.###.###,&&";
constexpr std::string_view kRatePicture = "##,########";
constexpr size_t kLineWidth = 132;

template <typename T>
uint8_t* Bytes(T& t) {
  return reinterpret_cast<uint8_t*>(&t);
}

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(s.size(), n))); }
std::string RightIn(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), ' ');
  return s;
}
std::string OrPartner(std::string_view value, std::string_view partner) {
  return IsIntrastatZero(value) ? std::string(partner) : std::string(value);
}

// The period of a day as "mm-rr".
std::string PeriodOfDay(int32_t day) {
  // Both parts are taken modulo 100, so a day in March 2024 gives "03-24". RunDirection compares
  // this text with the run's period, which has to be in the same form.
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(day, d, m, y);
  char text[8];
  std::snprintf(text, sizeof text, "%02d-%02d", int(m) % 100, int(y) % 100);
  return text;
}

// The invoice fields a run reads, the same for both directions.
struct TInvoiceData {
  std::string number, partnerCountry, partnerState, originOrDestination, dispatch;
  std::string region, transaction, terms, transport, movement, currency;
  double rate = 0;
};

// The state of one run over both directions. It keeps references to the services and the settings
// block, so neither may go away while the run is in use.
struct TProcessingRun {
  TProcessingRun(const TIntrastatCodeServices& s, TIntrastatSettings& st) : services(s), settings(st) {}
  const TIntrastatCodeServices& services;
  TIntrastatSettings& settings;
  TIntrastatProcessingOutcome outcome;
  recfile::PRecordFile movements = nullptr;
  std::string period, home;
  // The document in hand.
  const stock::TStockMovementHeader* header = nullptr;
  TInvoiceData invoice;
  std::string documentText;
  bool documentShown = false;
  double sumValue = 0, sumMass = 0;

  // Read from the settings at each call, so runDirection must be set before RunDirection starts.
  // The defaults, the invoice file and the headings all follow it.
  uint8_t Direction() const { return settings.runDirection; }
  bool Receipts() const { return Direction() == idReceipts; }
  const TIntrastatDirectionData& Defaults() { return settings.Of(Direction()); }

  std::string DocumentLine(std::string_view text) const {
    return header->DOKLAD.str() + " " + header->CISDRPOH.str() + " " +
           common::DateToText("dd.mm.rrrr", header->DATPOHYB) + " " + header->FAKTURA.str() + " " + Cut(text, 80);
  }
  void PrintDocument(std::string_view text) {
    print::WriteReportLineEmphasized("DOKLAD DP      DATUM    FAKTURA ZEMĚ MĚNA  KURZ(FAKT)"_kam);
    print::WriteReportLine(DocumentLine(text));
    documentShown = true;
  }
  // The line heading once per document, after the document's own lines
  // (printed here when the protocol switch left them out, so that every
  // error line stands under its document).
  void LineHeading() {
    // State 1 means the heading already stands under this document. RunDirection sets it back to 0
    // for the next one.
    if (settings.headingState == 1) return;
    if (!documentShown) PrintDocument(documentText);
    print::WriteReportLineEmphasized(
        "    ŘÁDEK SKLAD     SKL.POLOŽKA NÁZEV POLOŽKY        KÓD ZBOŽÍ    FAKT.HODNOTA  HMOTNOST [kg] 07 008 09 10 11 ZP POPIS"_kam);
    settings.headingState = 1;
  }
  void ErrorLine(std::string_view text) {
    LineHeading();
    print::WriteReportLine(Cut(text, 255));
    // The flag does not stop the run. It is reported in the outcome and makes
    // ProcessIntrastatPeriod create the error marker file at the end.
    settings.errorFlag = true;
  }
  void ItemError(std::string_view prefix, std::string_view message) {
    ErrorLine(std::string(prefix) + std::string(" skladová položka "_kam) + std::string(message) + " [!]");
  }
  void LineError(std::string_view prefix, std::string_view message) {
    ErrorLine(std::string(prefix) + " " + std::string(message) + " [!]");
  }
  // A document problem: its heading and line, the error flag.
  void DocumentError(std::string_view text) {
    settings.headingState = 0;
    PrintDocument(text);
    settings.errorFlag = true;
  }

  // The fields both invoice headers name alike.
  template <typename H>
  void TakeCommonFields(const H& h) {
    invoice.number = h.CISLOFA.str();
    invoice.transaction = h.TRANSAKCE.str();
    invoice.terms = h.DODACIPODM.str();
    invoice.transport = h.DRUHDOPRAV.str();
    invoice.movement = h.ZVLAPOHYB.str();
    invoice.currency = h.KODMENY.str();
    invoice.rate = h.KURZ;
  }
  bool ReadInvoice(std::string_view number);
  void ProcessDocument();
  void ProcessLine(int i);
  void RunDirection();
};

bool TProcessingRun::ReadInvoice(std::string_view faktura) {
  // Cleared first, so that a failed read cannot leave fields of the previous document behind.
  invoice = TInvoiceData{};
  const std::string number = common::RightAlignNumber(common::TrimText(faktura), 10);
  if (Receipts()) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = number;
    const bool found = recfile::ReadRecordByMainKey(invoices::ReceivedInvoiceFiles().Header, Bytes(h));
    // The engine status is reset after the read whether or not it succeeded, so that a plain miss
    // does not carry over into later file calls.
    recfile::ResetEngineStatus();
    if (!found) return false;
    TakeCommonFields(h);
    invoice.partnerCountry = h.H_KOD_ZEME.str();
    // The state of dispatch, when given, outranks the partner's country and is also what the EU
    // test looks at. An invoice of a DE partner sent from AT is judged and recorded as AT.
    invoice.partnerState = OrPartner(h.STAT_ODESL.view(), invoice.partnerCountry);
    invoice.dispatch = invoice.partnerState;
    invoice.originOrDestination = OrPartner(h.STAT_PUVOD.view(), invoice.partnerCountry);
    invoice.region = h.KRAJ_URCEN.str();
  } else {
    trade::TTradeDocumentHeader h{};
    h.CISLOFA = number;
    const bool found = recfile::ReadRecordByMainKey(trade::CurrentTradeFiles().Header, Bytes(h));
    recfile::ResetEngineStatus();
    if (!found) return false;
    TakeCommonFields(h);
    invoice.partnerCountry = h.ZEME_KOD.str();
    // For dispatches one state serves both as the partner's and as the destination, and the goods
    // leave from the home country.
    invoice.partnerState = OrPartner(h.STAT_URCEN.view(), invoice.partnerCountry);
    invoice.originOrDestination = invoice.partnerState;
    invoice.dispatch = home;
    invoice.region = h.KRAJ_PUVOD.str();
  }
  return true;
}

// Turns line i of the document in hand into one movement record. A failed check prints an error
// line and returns before anything is added, except the missing state of origin, which is reported
// while the record is still written. An item with a blank or zero tariff code is passed over
// without a message.
void TProcessingRun::ProcessLine(int i) {
  const TIntrastatSwitches& sw = IntrastatSwitches();
  stock::TStockMovementLine line{};
  line.CISVETY = stock::AppendTwoDigitNumber(header->DOKLAD.view(), uint8_t(i));
  const bool lineFound = recfile::ReadRecordByMainKey(stock::MovementLines().File, Bytes(line));
  recfile::ResetEngineStatus();
  if (!lineFound) {
    ErrorLine(RightIn(std::to_string(i), 9) + std::string(" chybí řádek skladového dokladu [!]"_kam));
    return;
  }
  const std::string prefix =
      Cut(RightIn(std::to_string(i), 9) + " " + line.SKLAD.str() + RightIn(common::TrimText(line.SKLPOL.view()), 16),
          kLineWidth);
  stock::TStockItem item{};
  item.SKLAD = line.SKLAD.view();
  item.SKLPOL = line.SKLPOL.view();
  const bool itemFound = recfile::ReadRecordByMainKey(stock::StockItems().File, Bytes(item));
  recfile::ResetEngineStatus();
  if (!itemFound) return ItemError(prefix, "nebyla ve stavu zásob nenalezena"_kam);
  const std::string itemCode = item.CELNISAZEB.str();
  if (common::IsBlankOrZero(itemCode)) return;
  std::string goodsText, unit;
  // The item's tariff code holds the goods code in its first eight characters and the additional
  // code in the next two: "1234567890" splits into 12345678 and 90.
  const std::string goods8 = Cut(itemCode, 8);
  // A goods code that is found but has a blank description is refused like an unknown one. The
  // call also supplies the unit stored below.
  if (!services.goodsCode(goods8, goodsText, unit) || common::TrimText(goodsText).empty())
    return ItemError(prefix, "nemá správný kód zboží (není v sazebníku)"_kam);
  const double massPerUnit = item.HMOTNOSTMJ;
  if (common::IsZeroReal(massPerUnit)) return ItemError(prefix, "nemá určenou hmotnost za MJ v kg"_kam);

  // Receipts keep the value and quantity of the stock line. Dispatches take the value from the
  // linked invoice line, and its quantity only when that is positive. A stock line of 5 pieces
  // whose invoice line has KCS 1500 and KUSY 0 gives value 1500 and quantity 5.
  double value = line.HODNOTA;
  double quantity = line.MNOZS;
  if (!Receipts()) {
    if (common::IsZeroAmount(line.REALIZCENA))
      return LineError(prefix, "Nulová realizační cena. Faktura musí být s přímým odpisem zásob."_kam);
    invoices::TDocumentLine invoiceLine{};
    invoiceLine.CISRADKU = line.RAD_EXTDOK.view();
    const bool found = trade::CurrentTradeFiles().Lines != nullptr &&
                       recfile::ReadRecordByMainKey(trade::CurrentTradeFiles().Lines, Bytes(invoiceLine));
    recfile::ResetEngineStatus();
    if (!found) {
      // The message shows characters 11 and 12 of the key, so "000000123407" prints as [07]. The
      // length test keeps substr from throwing on a shorter key, which prints empty brackets.
      const std::string key = line.RAD_EXTDOK.str();
      return LineError(prefix, std::string("Chybí ["_kam) + (key.size() > 10 ? key.substr(10, 2) : std::string()) +
                                   std::string("] řádek vystavené faktury."_kam));
    }
    if (double(invoiceLine.KCS) < 0) return LineError(prefix, "Záporná realizační hodnota - tržby jsou mínusem."_kam);
    value = invoiceLine.KCS;
    if (double(invoiceLine.KUSY) > 0) quantity = invoiceLine.KUSY;
  } else if (value < 0) {
    return LineError(prefix, "Záporná realizační hodnota."_kam);
  }

  TIntrastatMovement m{};
  NormalizeIntrastatMovement(m);
  m.RADEK = uint16_t(i);
  m.DMJ = unit;
  m.KODZBOZI = goods8;
  // The mass is counted from the stock quantity in both directions, even where the quantity above
  // came from the invoice: 5 pieces at 2.5 kg give 12.5 kg.
  m.HMOTNOST = double(line.MNOZS) * massPerUnit;
  m.DOKLAD = header->DOKLAD.view();
  m.POPIS = item.NAZEVPOL.view();
  NormalizeIntrastatMovement(m);
  // The unit ZZZ is stored with quantity 0 whatever the line holds; other units carry the quantity
  // chosen above.
  m.MNOZDMJ = m.DMJ.view() == "ZZZ" ? 0.0 : quantity;
  // Goods with listed additional codes must carry a known one. A tariff code shorter than ten
  // characters passes an empty text to that check. Goods without such codes get "00".
  if (services.hasAdditionalCodes(goods8)) {
    const std::string additional = itemCode.size() >= 10 ? itemCode.substr(8, 2) : std::string();
    if (!services.additionalCodeKnown(goods8, additional))
      return ItemError(prefix, "má chybně definovaný sazebník (poslední dvě místa)"_kam);
    m.STATZNAK = additional;
  } else {
    m.STATZNAK = "00";
  }
  std::string text = prefix + " " + Cut(item.NAZEVPOL.view(), 20) + "  " + Cut(itemCode, 8);
  // VEDLNAKL is added in both directions, so 1000 with 50 is recorded as 1050. The tests for a
  // negative value above look at the amount without it.
  m.FAKTHODN = value + double(line.VEDLNAKL);

  const TIntrastatDirectionData& def = Defaults();
  // A code the invoice leaves unset is taken from the settings of the running direction.
  auto orDefault = [](std::string_view v, std::string_view d) {
    return IsIntrastatZero(v) ? std::string(d) : std::string(v);
  };
  m.FAKTURA = invoice.number;
  m.STATODESL = invoice.dispatch;
  m.STATPUVURC = invoice.originOrDestination;
  m.KRAJ = orDefault(invoice.region, def.region);
  if (Receipts()) {
    // The item's country replaces the origin taken from the invoice. XX is reported only when
    // originCheck is on, and there is no return after it, so the record goes in with XX.
    if (settings.originFromStockCard) {
      m.STATPUVURC = item.KOD_ZEME_P.view();
      if (item.KOD_ZEME_P.view() == "XX" && settings.originCheck)
        ItemError(prefix, "nemá definovaný stát původu..."_kam);
    }
  } else if (settings.originFromStockCard) {
    // Goods whose country on the stock card is not the home one get region 99. Home goods take the
    // card's region, or keep the invoice or default region set above when the card has none.
    if (item.KOD_ZEME_P.view() != std::string_view(home)) m.KRAJ = "99";
    else if (!IsIntrastatZero(item.KRAJ.view())) m.KRAJ = item.KRAJ.view();
  }
  m.TRANSAKCE = orDefault(invoice.transaction, def.transaction);
  m.DODPODM = orDefault(invoice.terms, def.deliveryTerms);
  m.DRUHDOPR = orDefault(invoice.transport, def.transportKind);
  m.ZVLPOHYB = orDefault(invoice.movement, def.movementCode);
  // Run once more because text fields were set since the last call, and the record must be in its
  // final form before its keys are written.
  NormalizeIntrastatMovement(m);
  if (!recfile::AddRecordWithKeys(movements, Bytes(m))) recfile::ResetEngineStatus();
  else ++outcome.records[Direction()];
  sumValue += double(m.FAKTHODN);
  sumMass += double(m.HMOTNOST);

  text += common::FormatNumberPicture(kValuePicture, m.FAKTHODN) + " " +
          common::FormatNumberPicture(kMassPicture, m.HMOTNOST) + " " + m.TRANSAKCE.str() + " " + m.DODPODM.str() +
          "  " + m.DRUHDOPR.str() + " " + m.STATZNAK.str() + " " + m.ZVLPOHYB.str() + " " + m.STATPUVURC.str() + " " +
          Cut(goodsText, 19);
  if (sw.protocol) {
    LineHeading();
    print::WriteReportLine(Cut(text, kLineWidth));
  }
}

void TProcessingRun::ProcessDocument() {
  // The sums start anew for each document and grow only near the end of ProcessLine, so refused
  // and skipped lines are not in the totals.
  sumValue = sumMass = 0;
  for (int i = 1; i <= int(header->POCETPOLOZ); ++i) ProcessLine(i);
  if (!IntrastatSwitches().protocol) return;
  std::string value = " " + common::TrimText(common::FormatNumberPicture(kValuePicture, sumValue));
  std::string mass = " " + common::TrimText(common::FormatNumberPicture(kMassPicture, sumMass));
  // Asterisks fill each sum from the left to a fixed width, so a mass text of six characters gets
  // eight of them. A longer text is left uncut.
  if (value.size() < 78) value.insert(0, 78 - value.size(), '*');
  if (mass.size() < 14) mass.insert(0, 14 - mass.size(), '*');
  print::WriteReportLineEmphasized(value + " " + mass + " " + std::string(38, '*'));
  print::WriteReportLine("");
}

// Handles the documents of the period in slot order. A document without an invoice number, or
// whose invoice is not found, is reported and skipped; one whose partner fails the EU test is
// skipped without a message.
void TProcessingRun::RunDirection() {
  const TIntrastatSwitches& sw = IntrastatSwitches();
  recfile::TRecordFile* headers = stock::MovementHeaders().File;
  progress::Open(std::string("IntraStat - zpracování za "_kam) + period);
  progress::SetLine1(Receipts() ? "Přijetí zboží"_kam : "Odeslání zboží"_kam);
  // The run replaces the period's files as a whole: it is not interrupted.
  progress::SetLine3("Zpracování nelze přerušit."_kam);
  // Slot 0 is counted in the file size but not scanned: a size of 5 gives slots 1 to 4.
  const int32_t count = recfile::FileSizeInRecords(headers) - 1;
  settings.headingState = 0;
  const std::string_view kinds = Defaults().stockMovementKinds;
  uint32_t counter = 0;
  for (int32_t slot = 1; slot <= count; ++slot) {
    progress::Step(counter, uint32_t(count));
    stock::TStockMovementHeader h{};
    if (!recfile::ReadRecordAt(headers, Bytes(h), slot)) {
      recfile::ResetEngineStatus();
      // A failed read ends the scan of this direction. Records already added stay in the movement
      // file, and the flag tells that the run had an error.
      settings.errorFlag = true;
      break;
    }
    if (recfile::IsPointerSet(&h)) continue;
    if (PeriodOfDay(h.DATPOHYB) != period) continue;
    const bool kindIn = codelists::AccountInSetExpression(h.CISDRPOH.view(), kinds);
    const bool taken = Receipts() ? sw.keepReceipts && kindIn : sw.keepDispatches && h.TYP_EXTDOK == 1 && kindIn;
    if (!taken) continue;
    // Points at the local h of this pass and is valid no longer than that. It must be set before
    // any error is printed, since DocumentLine reads it.
    header = &h;
    documentShown = false;
    documentText.clear();
    if (common::IsBlankOrZero(h.FAKTURA.view())) {
      DocumentError("Chybí číslo faktury"_kam);
      continue;
    }
    if (!ReadInvoice(h.FAKTURA.view())) {
      DocumentError(Receipts() ? "přijatá faktura chybí v souboru faktur [!]"_kam
                               : "vystavená faktura chybí v souboru faktur [!]"_kam);
      continue;
    }
    if (!IsEuPartnerCountry(invoice.partnerState)) continue;
    settings.headingState = 0;
    documentText = "  " + invoice.partnerCountry + "  " + invoice.currency + " " +
                   common::FormatNumberPicture(kRatePicture, invoice.rate) +
                   std::string(Receipts() ? "   přijetí === [OK]"_kam : " odeslání === [OK]"_kam);
    if (sw.protocol) PrintDocument(documentText);
    ProcessDocument();
  }
  header = nullptr;
  progress::Close();
}

// The page header of the protocol names the direction in hand.
TProcessingRun* gRun = nullptr;
// Handed to the report output as a plain function, so it reaches the run through gRun. It prints
// nothing when no run is set.
void ProcessingPageHeader() {
  if (gRun == nullptr) return;
  common::PrintPageHeaderWide(gRun->Receipts() ? "IntraStat - přijetí zboží"_kam : "IntraStat - odeslání zboží"_kam,
                              std::string("za období ["_kam) + gRun->period + "]", "Protokol o průběhu zpracování"_kam);
}

// The direction goes into the switches before setupMovementFile is called, since that call is
// given none of its own. Files left under the same name are erased, so the run starts from an
// empty one. The caller owns the returned file and gives it back through CloseMovementFile.
recfile::PRecordFile CreateMovementFile(const TIntrastatCodeServices& services, uint8_t direction) {
  IntrastatSwitches().currentDirection = direction;
  recfile::PRecordFile file = nullptr;
  services.setupMovementFile(file);
  recfile::EraseRecordFileSet(file->Name);
  recfile::ResetEngineStatus();
  if (!recfile::CreateAndOpenRecordFile(file)) {
    recfile::DisposeRecordFile(file);
    Halt(kFileHalt);
  }
  return file;
}

// Accepts null, which is what a direction that was not chosen leaves in the array, and sets the
// pointer to null so that a second call does nothing.
void CloseMovementFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::ResetEngineStatus();
  recfile::DisposeRecordFile(file);
  file = nullptr;
}

}  // namespace

// True for a two-letter code in the list that is not the home country. The list holds VAT
// prefixes, with EL for Greece, so the code goes through VatCountryCode before it is compared.
bool IsEuPartnerCountry(std::string_view code) {
  static constexpr std::string_view kMembers =
      "AT,BE,DK,FI,FR,DE,EL,IE,IT,LU,NL,PT,ES,SE,GB,CZ,EE,CY,HU,LV,LT,MT,PL,SK,RO,BG,";
  const std::string c = common::TrimText(code);
  if (c.size() != 2 || c == common::TrimText(invoices::HomeCountryCode())) return false;
  const std::string vat = common::VatCountryCode(c);
  // Each entry takes three characters with its comma, so a match cannot straddle two codes. The
  // closing comma is needed: the text has 78 characters and BG starts at 75, which passes 77 < 78
  // but would fail at a length of 77.
  for (size_t p = 0; p + 2 < kMembers.size(); p += 3)
    if (kMembers.substr(p, 2) == vat) return true;
  return false;
}

std::string IntrastatProcessingProtocolName() {
  return shell::GetIntrastatYearFolder() + "LST\\I_ZP" + shell::GetPeriodFileSuffix() + ".LST";
}

// Runs the chosen directions, receipts first. An empty outcome comes back when the protocol folder
// cannot be made or the report does not open; in both cases the movement files are still
// untouched.
TIntrastatProcessingOutcome ProcessIntrastatPeriod(const TIntrastatCodeServices& services) {
  // A copy, so the choice of directions stays fixed for the whole run, while currentDirection is
  // written to the live switches.
  const TIntrastatSwitches sw = IntrastatSwitches();
  const std::string protocol = IntrastatProcessingProtocolName();
  if (!shell::CreateDirectoryPath(shell::GetIntrastatYearFolder() + "LST")) return {};
  // Allocated before the run object, which binds a reference to the block. Each return from here
  // on has to free it.
  AllocIntrastatSettings();
  TProcessingRun run(services, *IntrastatSettingsBlock());
  run.outcome.protocol = protocol;
  run.period = shell::Naming().UcetniObdobi;
  run.home = invoices::HomeCountryCode();
  print::ReportOutput().ReportFileName = protocol;
  gRun = &run;
  // A true result is handled as a failure to open. gRun is set beforehand so that the page header
  // function already has its run.
  if (print::OpenReportOutput(ProcessingPageHeader)) {
    gRun = nullptr;
    FreeIntrastatSettings();
    return {};
  }
  run.outcome.run = true;
  print::WriteReportLineRaw("* Intrastat " + common::PeriodToYearMonth(run.period) + std::string("  zpracování "_kam) +
                            common::DateToText("dd.mm.rrrr", common::WorkingDate()) + " " +
                            common::CurrentTimeText("hh:mm:ss"));
  // The marker of an earlier run is removed here and created again at the end only if the error
  // flag was raised.
  platform::DeleteFile(shell::GetIntrastatErrorListName());
  LoadIntrastatSettings();
  TIntrastatSettings& st = *IntrastatSettingsBlock();
  st.errorFlag = false;
  stock::OpenMovementLines();
  stock::OpenMovementHeaders();
  stock::OpenStockItemFile();
  recfile::PRecordFile files[3] = {nullptr, nullptr, nullptr};
  if (sw.keepReceipts) {
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
    files[idReceipts] = CreateMovementFile(services, idReceipts);
  }
  if (sw.keepDispatches) {
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(kIssuedHeaderCode), shell::GetFileName(kIssuedLineCode));
    files[idDispatches] = CreateMovementFile(services, idDispatches);
  }
  if (sw.keepReceipts) {
    st.runDirection = idReceipts;
    // When both files were created, the switches still name dispatches from the second creation,
    // so the direction is set again before receipts run.
    IntrastatSwitches().currentDirection = idReceipts;
    run.movements = files[idReceipts];
    ProcessingPageHeader();
    run.RunDirection();
  }
  if (sw.keepDispatches) {
    st.runDirection = idDispatches;
    IntrastatSwitches().currentDirection = idDispatches;
    run.movements = files[idDispatches];
    if (sw.keepReceipts) print::NewPage();
    ProcessingPageHeader();
    run.RunDirection();
  }
  if (sw.keepReceipts) invoices::CloseReceivedInvoiceFiles();
  if (sw.keepDispatches) trade::CloseIssuedInvoiceFiles();
  CloseMovementFile(files[idReceipts]);
  CloseMovementFile(files[idDispatches]);
  // Taken over while the settings block still exists; FreeIntrastatSettings releases it below.
  run.outcome.errors = st.errorFlag;
  if (st.errorFlag) {
    platform::TFileHandle marker = -1;
    if (platform::CreateFile(shell::GetIntrastatErrorListName(), marker) == 0) platform::CloseFile(marker);
  }
  st.runDirection = idNone;
  IntrastatSwitches().currentDirection = idNone;
  stock::CloseStockItemFile();
  stock::CloseMovementHeaders();
  stock::CloseMovementLines();
  print::CloseReportOutput();
  // Cleared after the report is closed, so a page header printed until then still finds its run,
  // and before the run object leaves scope.
  gRun = nullptr;
  TIntrastatProcessingOutcome outcome = run.outcome;
  FreeIntrastatSettings();
  return outcome;
}

}  // namespace orb::vat
