/*
 * Works on one stock movement document held in memory, a header with a current line and running
 * sums, and carries each change into the header, line and stock item files. A line is checked,
 * tried as a dry run, stored through the movement engine, and then the totals are recounted from
 * the stored lines and written to the header. Lines hang on their header only by key, the document
 * number followed by the line's position, so renumbering, counting and header correction depend on
 * each other. Saving the whole document comes last: it checks the totals, registers the number,
 * marks header and lines processed and creates the counterpart of a new transfer.
 */
#include "stock/core/movement_documents.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/movement_kinds.h"
#include "closing/core/period_closing.h"
#include "codelists/core/warehouses.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/enum_names.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "recfile/save_unit.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/shell/services.h"
#include "stock/core/movement_engine.h"
#include "stock/core/movement_replay.h"
#include "stock/core/movement_services.h"
#include "stock/core/transfer_documents.h"

namespace orb::stock {

namespace {

using codelists::MovementKindFlag;

// Message texts are put together from Kamenický literals.
std::string operator+(std::string a, std::string_view b) {
  a.append(b);
  return a;
}

// The record layer reads and writes raw bytes, so a record struct is handed over as its own file
// image. Its layout is therefore the layout on disk.
uint8_t* Bytes(TStockMovementLine& l) { return reinterpret_cast<uint8_t*>(&l); }
uint8_t* Bytes(TStockMovementHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

// The file pointers are fetched anew at each call instead of being kept, so a file reopened
// between two steps is picked up. Functions that may run with no file open test them for null.
recfile::TRecordFile* Items() { return StockItems().File; }
recfile::TRecordFile* Headers() { return MovementHeaders().File; }
recfile::TRecordFile* Lines() { return MovementLines().File; }

std::string Trim(std::string_view t) { return common::TrimText(t); }
std::string Amount(double v) { return common::TrimText(common::FormatNumberPicture("####.###.###,##", v)); }
bool Flag(const TMovementDocument& d, codelists::TMovementKindFlag f) { return MovementKindFlag(d.Kind, f) != 0; }
bool Zero(double v) { return common::IsZeroAmount(v); }
// Takes a copy because RoundToHundredths changes its argument in place; the caller's value stays
// as it was.
double Rounded(double v) {
  common::RoundToHundredths(v);
  return v;
}

void Refuse(std::string_view title, std::string_view message) {
  WarningHook(BoxedLineHook(title) + std::string(message));
}

// The record number of the stored header of the number (key 1).
bool HeaderRecord(std::string_view doklad, int32_t& number) {
  number = 0;
  const bool found = recfile::FindKeyExact(Headers(), common::RightAlignNumber(doklad, 6), number, 1);
  // A miss is an ordinary answer here. The status is reset so that a later test of
  // EngineStatus().ok, as in StoreNewLine, does not take it for a failed write.
  if (!found) recfile::ResetEngineStatus();
  return found;
}
// Finds the stored line by CISVETY exactly as it stands, so the field must already hold the full
// key that AppendTwoDigitNumber builds.
bool LineRecord(const TStockMovementLine& l, int32_t& number) {
  number = 0;
  const bool found = recfile::FindKeyExact(Lines(), l.CISVETY.view(), number, 1);
  if (!found) recfile::ResetEngineStatus();
  return found;
}

// The header written as it stands over its stored record; its old image
// takes it.
bool RewriteHeader(TMovementDocument& d) {
  NormalizeMovementHeader(d.Header);
  int32_t n = 0;
  // The lookup goes by the old image's number, so the record is found even when DOKLAD has changed
  // in the edited header. OldHeader must therefore hold the number as it is on disk.
  if (!HeaderRecord(d.OldHeader.DOKLAD.view(), n)) return false;
  // The update is made against the image just read from the file, not against OldHeader, which may
  // differ from it in other fields.
  TStockMovementHeader stored{};
  if (!recfile::ReadRecordAt(Headers(), Bytes(stored), n)) return false;
  if (!recfile::UpdateRecord(Headers(), Bytes(stored), Bytes(d.Header), n)) return false;
  d.OldHeader = d.Header;
  return true;
}

// The line takes the header's type, date, kind and (not for an issue) the
// supplier as its partner.
void LineFromHeader(TStockMovementLine& l, const TStockMovementHeader& h) {
  l.TYPPOHYBU = h.TYPPOHYBU;
  l.DATPOHYB = h.DATPOHYB;
  l.CISDRPOH = h.CISDRPOH;
  l.DOKLAD = h.DOKLAD;
  // A header with a blank or zero partner leaves the line's own partner and TYPPARTNER untouched.
  if (h.TYPPOHYBU != 2 && !common::IsBlankOrZero(h.PARTNER.view())) {
    l.CISPARTNER = h.PARTNER;
    l.TYPPARTNER = 1;
  }
}

void RenumberLines(TMovementDocument& d) {
  ForEachDocumentLine(
      d, nullptr,
      [&d](TStockMovementLine& l) { l.CISVETY = AppendTwoDigitNumber(d.Header.DOKLAD.view(), d.Work.LineIndex); },
      nullptr, true);
}

// A line stored again after the side costs changed: its movement applied
// anew with the later updates of its item.
bool ReapplyLine(TStockMovementLine& changed, const TStockMovementLine& stored) {
  int32_t n = 0;
  if (!LineRecord(stored, n)) return false;
  double quantity = 0;
  // The dry run comes before the write, so a change that would take the item below zero is
  // reported while the files are still as they were.
  if (!CanApplyMovementLine(changed, Items(), Lines(), quantity)) {
    ReportNegativeStock(changed, quantity);
    return false;
  }
  return ChangeMovementLine(stored, changed, n, Items(), Lines(), quantity);
}

}  // namespace

// One document shared by all callers. The reset assigns into the same object, so references taken
// earlier stay valid and see the emptied document.
TMovementDocument& MovementDocument() {
  static TMovementDocument d;
  return d;
}
void ResetMovementDocument() { MovementDocument() = TMovementDocument{}; }

bool ReadDocumentKind(TMovementDocument& d) {
  // Cleared first, so a closed list or a failed lookup does not leave the previous document's
  // kind, and its flags, in force for this one.
  d.Kind = codelists::TMovementKindRecord{};
  if (!codelists::IsMovementKindListOpen()) return false;
  return codelists::FindMovementKind(d.Header.CISDRPOH.view(), d.Kind);
}

bool IsTransferDocument(const TMovementDocument& d) { return codelists::IsTransferKind(d.Kind); }

// Compares the current period with the highest one among the stored documents and offers to switch
// to it. The result true means that the question was asked, whatever the answer; false means that
// the period is in order or that there is nothing to compare with.
bool CheckSuspiciousPeriod() {
  recfile::TRecordFile* f = Headers();
  if (f == nullptr || recfile::IsRecordFileClosed(f) || !recfile::HasRecords(f)) return false;
  std::string key;
  int32_t n = 0;
  TStockMovementHeader highest{};
  // With the position of key 5 cleared, one step back lands on the last entry of the index, which
  // is the highest period.
  recfile::ClearKeyPosition(f, 5);
  const bool found = recfile::PrevKeyEntry(f, key, n, 5) && recfile::ReadRecordAt(f, Bytes(highest), n);
  recfile::ResetEngineStatus();
  if (!found) return false;
  const std::string h = Trim(highest.OBDOBI.view());
  const std::string current = shell::Naming().UcetniObdobi;
  const std::string code = common::PeriodCodeText(current);
  // A current period from the highest document's period up to twelve periods after it passes
  // without a question. The comparison is made on the code texts, which sort by time, rather than
  // on the stored period text.
  if (code >= common::PeriodCodeText(h) && code <= common::PeriodCodeText(common::NextPeriod(h, 12))) return false;
  if (QuestionHook(BoxedLineHook("Podezřelé účetní období"_kam) + std::string("Aktuální nastavené období : [\x01"_kam) +
                   common::PeriodWithCentury(current) + "\x01].~" +
                   std::string("Nejvyšší období z dokladů : [\x01"_kam) + common::PeriodWithCentury(h) + "\x01].~" +
                   std::string("\x02Nastavit období [\x01"_kam) + common::PeriodWithCentury(h) +
                   std::string("\x01] jako aktuální?\x02"_kam)))
    closing::SetCurrentPeriod(h);
  return true;
}

// ---- New header and line -----------------------------------------------------------

void NewMovementHeader(TMovementDocument& d, bool clear) {
  // With clear false the fields not set below survive, but the number, dates, period, invoice and
  // partner are replaced in either case. The kind is emptied as well, so ReadDocumentKind has to
  // run again once the kind of movement is entered.
  TStockMovementHeader& h = d.Header;
  if (clear) h = TStockMovementHeader{};
  d.Kind = codelists::TMovementKindRecord{};
  h.OBDOBI = shell::Naming().UcetniObdobi;
  // This number is only a proposal and nothing is reserved by it. StoreNewLine tests it again when
  // the first line is stored and may move it on.
  h.DOKLAD = NextDocumentNumber(Lines());
  h.DATPOHYB = common::WorkingDate();
  h.DATPORIZ = common::TodayDate();
  h.FAKTURA = "0";
  h.PARTNER = "0";
  h.DODAVKA = "0";
  h.STANICE = shell::InstallationRecord().InsStanice;
  NormalizeMovementHeader(h);
}

// Runs the full version on a scratch document, so a bare header can be prepared without disturbing
// the document being edited.
void NewMovementHeader(TStockMovementHeader& h) {
  TMovementDocument d;
  d.Header = h;
  NewMovementHeader(d, false);
  h = d.Header;
}

void NewMovementLine(TMovementDocument& d, bool clear) {
  TStockMovementLine& l = d.Line;
  if (clear) l = TStockMovementLine{};
  l.MNOZS = 0.0;
  l.CENA = 0.0;
  l.HODNOTA = 0.0;
  l.VEDLNAKL = 0.0;
  // With InsOpakovatPJ set, the cost codes of the previous line stay and are offered again. This
  // has effect only when the line was not cleared above.
  if (!shell::InstallationRecord().InsOpakovatPJ) {
    for (auto* code : {&l.CISZAVSTRE, &l.CISPOZEM}) *code = "0";
    for (auto* code : {&l.CISVYKON, &l.CISZAKAZ, &l.CISSTROJ}) *code = "0";
    l.OJ2 = "0";
  }
  // The old values, the order number and the links belong to the previous line's movement and must
  // not travel into a new one, even when its other fields are kept.
  l.OLDCENA = 0.0;
  l.OLDMNOZS = 0.0;
  l.OLDHODNOTA = 0.0;
  l.OLDDATPOHY = 0;
  l.OLDPORADIA = 0;
  l.PORADIAKT = 0;
  l.OLDMNOZSP = 0.0;
  l.OLDMNOZSV = 0.0;
  l.RAD_EXTDOK = "";
  l.RAD_EXTDOK8 = "";
  l.TYPPOHYBU = 0;
  l.CISDRPOH = "";
  l.NSKLAD = "0";
  l.NSKLPOL = "0";
  l.BLOKACEVN = 0;
  l.ZPRACOVANO = 0;
  l.DATPOHYB = 0;
  l.MNOZSVYDAN = 0.0;
  l.DATPOSLSPO = 0;
  l.TYP_EXTDOK = 0;
  l.STANICE = shell::InstallationRecord().InsStanice;
  const uint8_t type = d.Header.TYPPOHYBU;
  if (type == 1 || type == 3) {
    l.SKLAD = "0";
    l.SKLPOL = "0";
  } else if (type == 2 && !common::IsBlankOrZero(l.SKLPOL.view()) && Items() != nullptr) {
    TStockItem item{};
    int32_t n = 0;
    if (FindStockItemOfLine(Items(), item, l, n)) {
      l.MNOZS = item.AKTUMNOZS;
      l.CENA = item.AKTUCENA;
      l.HODNOTA = item.AKTUHODNOT;
    } else {
      recfile::ResetEngineStatus();
    }
  }
  NormalizeMovementLine(l);
}

void IssueLineValues(TStockMovementLine& l, const TStockItem& item) {
  l.CENA = item.AKTUCENA;
  // Issuing the whole stock takes the card's value as it stands, so no rounding remainder is left
  // on an empty card. With 3 pieces worth 10.00 and a price of 3.33, the line gets 10.00 and not
  // 9.99; issuing 2 of them gives 6.66.
  if (std::fabs(double(l.MNOZS) - double(item.AKTUMNOZS)) < 0.00001) l.HODNOTA = item.AKTUHODNOT;
  else l.HODNOTA = Rounded(double(item.AKTUCENA) * double(l.MNOZS));
}

// ---- Checks --------------------------------------------------------------------------

bool CheckDocumentEditable(const TStockMovementHeader& h) {
  const std::string doklad = Trim(h.DOKLAD.view());
  if (h.DATUZA > 0) {
    Refuse("Doklad nelze uložit"_kam, std::string("Doklad ["_kam) + doklad + "] byl zahrnut do uzávěrky."_kam);
    return false;
  }
  if (h.DATUMEXPOR > 0) {
    Refuse("Doklad nelze uložit"_kam, std::string("Doklad ["_kam) + doklad + "] byl exportován na jiný počítač."_kam);
    return false;
  }
  const std::string closing = std::string(
      "~~\x02"
      "Akcí může dojít k porušení vazby mezi doklady.~~\x03"
      "Chcete přesto pokračovat?"_kam);
  // At most two questions are put. The other station and the origin exclude each other, with the
  // station going first, and the question about the paired transfer document follows only when the
  // answer so far is yes.
  bool answer = true;
  if (h.STANICE != shell::InstallationRecord().InsStanice) {
    answer = WarningQuestionHook(BoxedLineHook("Doklad jiné stanice zásob"_kam) + "~Doklad [\x01" + doklad + "\x01] " +
                                 std::string("patří stanici číslo [\x01"_kam) + std::to_string(h.STANICE) + "\x01]. " +
                                 closing);
  } else if (h.TYP_EXTDOK != 0) {
    const std::string number = Trim(h.SKLAD > 0 ? h.DOKLADPREV.view() : h.FAKTURA.view());
    answer = WarningQuestionHook(BoxedLineHook("Doklad vytvořený programem"_kam) + "~Doklad je z " +
                                 MovementOriginText(h.TYP_EXTDOK) + std::string(" číslo : [\x01"_kam) + number +
                                 "\x01]." + closing);
  }
  if (answer && !common::IsBlankOrZero(h.DOKLADPREV.view()))
    answer =
        WarningQuestionHook(BoxedLineHook("Vazba mezi doklady převodu"_kam) + "Doklad [\x01" + doklad +
                            std::string("\x01] tvoří pár s dokladem [\x01"_kam) + Trim(h.DOKLADPREV.view()) + "\x01]." +
                            std::string("~Změny v párovém dokladu nebudou provedeny automaticky."_kam) + closing);
  return answer;
}

bool CheckDocumentDeletable(const TStockMovementHeader& h) {
  uint8_t flags = 0;
  if (h.DATUZA > 0) flags |= common::dlAccountingClosing;
  if (h.DATUMEXPOR > 0) flags |= common::dlExport;
  if (!common::CheckDocumentLock(h.DOKLAD.view(), flags)) return false;
  if (!CheckDocumentEditable(h)) return false;
  double quantity = 0;
  // The dry run covers the lines of the document together and returns only a quantity. The first
  // line is then read just to give the message a store and an item.
  if (h.POCETPOLOZ > 0 && !CanRemoveMovementDocument(h, Items(), Lines(), quantity)) {
    TStockMovementLine first{};
    first.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), 1);
    int32_t n = 0;
    if (LineRecord(first, n)) recfile::ReadRecordAt(Lines(), Bytes(first), n);
    recfile::ResetEngineStatus();
    ReportNegativeStock(first, quantity);
    return false;
  }
  return true;
}

bool DeleteMovementDocument(recfile::TRecordFile* headers, uint8_t* record, int32_t number) {
  // The header is copied out of the raw record first, because its line count and number steer the
  // removal of the lines. The lines go before the header. No dry run is made here; that is the
  // part of CheckDocumentDeletable.
  const TStockMovementHeader h = MovementHeaderOf(record);
  double quantity = 0;
  if (!LockStockFiles(headers, Lines(), Items())) return false;
  if (h.POCETPOLOZ > 0) DeleteMovementDocumentLines(h, Items(), Lines(), quantity);
  const bool ok = recfile::DeleteRecordWithKeys(headers, record, number);
  FlushStockFiles();
  UnlockStockFiles(headers, Lines(), Items());
  return ok;
}

// Returns the text of the first rule the line breaks, or an empty string when it may be stored. It
// touches no file and shows nothing. The transfer rules come first, and a transfer must then pass
// the general rules as well.
std::string MovementLineRefusal(const TStockMovementLine& l, const TStockMovementHeader& h,
                                const codelists::TMovementKindRecord& kind) {
  if (common::IsBlankOrZero(l.SKLPOL.view())) return std::string("Číslo skladové položky musí být různé od nuly."_kam);
  const double quantity = l.MNOZS, price = l.CENA, value = l.HODNOTA;
  if (codelists::IsTransferKind(kind)) {
    const std::string title("\x01Převod mezi položkami a sklady.\x01 ~~"_kam);
    if (quantity < 0) return title + "Množství nesmí být záporné."_kam;
    if (price < 0) return title + "Cena nesmí být záporná."_kam;
    if (value < 0) return title + "Hodnota nesmí být záporná."_kam;
    if (common::IsBlankOrZero(kind.CisDrPohPr.view()))
      return std::string(
                 "V číselníku [\x01"
                 "Druh pohybu\x01] není u druhu pohybu [\x01"_kam) +
             Trim(h.CISDRPOH.view()) + "\x01] uveden zrcadlový druh pohybu pro převod. "_kam;
    // Store numbers are brought to one width before they are compared, so "1" and a padded 1 count
    // as the same store. Only the same store together with the same item is refused; a move
    // between two items of one store is allowed.
    if (common::RightAlignNumberOrZero(l.SKLAD.view(), 5) == common::RightAlignNumberOrZero(l.NSKLAD.view(), 5) &&
        Trim(l.SKLPOL.view()) == Trim(l.NSKLPOL.view()))
      return std::string("Nelze provést převod mezi stejným skladem a skladovou položkou."_kam);
    if (MovementKindFlag(kind, codelists::mkRNSklPol) && common::IsBlankOrZero(l.NSKLPOL.view()))
      return std::string("Číslo skladové položky pro převod musí být různé od nuly."_kam);
    if (MovementKindFlag(kind, codelists::mkRNSklad) && common::IsBlankOrZero(l.NSKLAD.view()))
      return std::string("Číslo cílového skladu pro převod musí být různé od nuly."_kam);
    const std::string stores = Trim(kind.Sklady.view());
    // An empty list of stores in the kind permits every target store.
    if (MovementKindFlag(kind, codelists::mkRNSklad) && !stores.empty() &&
        !codelists::AccountInSetExpression(Trim(l.NSKLAD.view()), stores))
      return std::string(
                 "Číslo cílového skladu není pro tento pohyb povoleno.~\x01Převod povolen na sklady : [\x02"_kam) +
             stores + "\x02]\x01";
  }
  // A line with no value still passes when it carries side costs, which is how a type 3 line can
  // change the value of an item without a quantity.
  if (Zero(value) && Zero(l.VEDLNAKL)) return std::string("Hodnota řádku dokladu nesmí být nulová."_kam);
  if (price < 0) return std::string("Cena za jednotku nesmí být záporná."_kam);
  // Types 1 and 2 need both a quantity and a price, type 3 must have neither. Outside transfers
  // the sign of the quantity is free: -5 pieces at 10.00 with the value -50.00 pass.
  switch (h.TYPPOHYBU) {
    case 1:
    case 2:
      if (std::fabs(quantity) < 0.00001) return std::string("Množství nesmí být nulové."_kam);
      if (Zero(price)) return std::string("Cena za jednotku nesmí být nulová."_kam);
      break;
    case 3:
      if (std::fabs(quantity) >= 0.00001) return std::string("Množství musí být nulové."_kam);
      if (!Zero(price)) return std::string("Cena za jednotku musí být nulová."_kam);
      break;
    default: break;
  }
  return {};
}

THook<bool(const TStockMovementHeader&, const TStockMovementLine&, const TStockItem&)> MovementLinePostingCheckHook{
    [](const TStockMovementHeader& h, const TStockMovementLine&, const TStockItem& item) {
      WriteProgramLogLine(std::string("CheckMovementLine - neprovedeno: předpis zaúčtování pro druh pohybu "_kam) +
                          Trim(h.CISDRPOH.view()) + std::string(" a materiálovou skupinu "_kam) +
                          Trim(item.MATSKUP.view()) + std::string(" nebyl hledán"_kam));
      return true;
    },
    TStandIn{"MovementLinePostingCheckHook", "stock"}};

// Runs the checks from the cheapest to those that read files and stops at the first refusal. The
// kind in the document must have been read beforehand, because it decides whether the transfer
// rules apply.
bool CheckMovementLine(TMovementDocument& d) {
  if (!CheckDocumentEditable(d.Header)) return false;
  const std::string refusal = MovementLineRefusal(d.Line, d.Header, d.Kind);
  if (!refusal.empty()) {
    Refuse("Řádek dokladu nelze uložit."_kam, refusal);
    return false;
  }
  // The store of the line must be one of the user's permitted warehouses.
  std::string message;
  if (!codelists::CheckPermittedWarehouse(d.Line.SKLAD.view(), message)) {
    WarningHook(message);
    return false;
  }
  TStockItem item{};
  int32_t n = 0;
  if (!FindStockItemOfLine(Items(), item, d.Line, n)) return false;
  return MovementLinePostingCheckHook(d.Header, d.Line, item);
}

bool CheckDocumentTotals(TMovementDocument& d) {
  if (!CheckDocumentEditable(d.Header)) return false;
  // Only a type 1 document whose kind asks for an invoice has a total entered by hand that can
  // differ from its lines. In the other cases the header totals are computed from the lines, so
  // there is nothing to compare.
  if (d.Header.TYPPOHYBU != 1 || !Flag(d, codelists::mkHFaktura)) return true;
  // Remaining comes from the last RecountDocumentTotals. An invoice of 1000 with lines worth 900
  // and side costs of 60 leaves 40 and is refused; with side costs of 100 it passes.
  if (!Zero(d.Work.Remaining)) {
    Refuse("Doklad nelze uložit."_kam, std::string("Rozdíl mezi součtem za řádky a hlavičkou dokladu "
                                                   "je■:■[\x01"_kam) +
                                           Amount(d.Work.Remaining) + "\x01].");
    return false;
  }
  if (common::IsBlankOrZero(d.Header.FAKTURA.view())) {
    Refuse("Doklad nelze uložit."_kam, "Chybí číslo faktury."_kam);
    return false;
  }
  return true;
}

void ReportNegativeStock(const TStockMovementLine& l, double quantity) {
  WarningHook(BoxedLineHook("Akci nelze provést."_kam) +
              std::string("U skladové položky by vznikl záporný stav : "_kam) + Amount(quantity) + "~" +
              "Sklad   [\x02" + Trim(l.SKLAD.view()) + "\x02] ~" + std::string("Položka [\x02"_kam) +
              Trim(l.SKLPOL.view()) + "\x02]");
}

// ---- Lines of a document ---------------------------------------------------------------

void ForEachDocumentLine(TMovementDocument& d, const std::function<void()>& before,
                         const std::function<void(TStockMovementLine& line)>& each, const std::function<void()>& after,
                         bool rewrite) {
  // The callbacks work on the document's own current line, so the line being edited is set aside
  // here and put back at the end.
  const TStockMovementLine keptLine = d.Line, keptOld = d.OldLine;
  recfile::TRecordFile* f = Lines();
  const std::string doklad = common::RightAlignNumber(d.Header.DOKLAD.view(), 6);
  // The record numbers are collected before any line is touched. A callback may change the key of
  // a line, as RenumberLines does, and stepping through the index at the same time could then skip
  // a line or meet it twice.
  std::vector<int32_t> records;
  std::string key = doklad + " 0";
  int32_t n = 0;
  if (recfile::SearchKeyAtLeast(f, key, n, 1)) {
    while (key.compare(0, 6, doklad) == 0 && records.size() < kMaxDocumentLines) {
      records.push_back(n);
      if (!recfile::NextKeyEntry(f, key, n, 1)) break;
    }
  }
  recfile::ResetEngineStatus();
  // A document without stored lines ends here: neither before nor after is called and the header's
  // count stays. RecountDocumentTotals relies on this to tell that nothing was walked.
  if (records.empty()) return;
  // The count in the header is set to what is really stored, but only in memory; it reaches the
  // file with the next RewriteHeader.
  d.Header.POCETPOLOZ = uint8_t(records.size());
  if (before) before();
  for (size_t j = 0; j < records.size(); ++j) {
    TStockMovementLine stored{};
    if (!recfile::ReadRecordAt(f, Bytes(stored), records[j])) continue;
    d.Line = stored;
    d.OldLine = stored;
    d.Work.LineIndex = uint8_t(j + 1);
    if (each) each(d.Line);
    // Only lines whose bytes differ after normalising are written, so a walk that changes nothing
    // leaves the file alone.
    if (rewrite) {
      NormalizeMovementLine(d.Line);
      if (std::memcmp(&stored, &d.Line, sizeof stored) != 0)
        recfile::UpdateRecord(f, Bytes(stored), Bytes(d.Line), records[j]);
    }
  }
  recfile::ResetEngineStatus();
  if (after) after();
  d.Line = keptLine;
  d.OldLine = keptOld;
}

void RecountDocumentTotals(TMovementDocument& d) {
  TStockDocumentWork& w = d.Work;
  // A document without stored lines keeps its sums and header totals (the
  // total of an invoice entered before the first line stays a total, not a
  // side cost).
  bool walked = false;
  ForEachDocumentLine(
      d,
      [&w, &walked] {
        walked = true;
        w.ValueSum = w.QuantitySum = w.SideCostSum = 0;
      },
      [&w](TStockMovementLine& l) {
        w.ValueSum += double(l.HODNOTA);
        w.QuantitySum += double(l.MNOZS);
        w.SideCostSum += double(l.VEDLNAKL);
      },
      nullptr, false);
  if (!walked) return;
  TStockMovementHeader& h = d.Header;
  switch (h.TYPPOHYBU) {
    case 1:
      if (Flag(d, codelists::mkHFaktura)) {
        // The entered invoice total stays and the rest is derived from it. With 1000 on the
        // invoice, lines worth 900 and 60 of side costs already in the lines, SUMVEDLNAK becomes
        // 100 and Remaining 40.
        w.Remaining = Rounded(double(h.SUMCENA) - w.ValueSum - w.SideCostSum);
        h.SUMVEDLNAK = Rounded(double(h.SUMCENA) - w.ValueSum);
        break;
      }
      // Without an invoice, a receipt takes its total from its lines, just as an issue does.
      [[fallthrough]];
    case 2:
      h.SUMVEDLNAK = 0.0;
      w.Remaining = 0;
      h.SUMCENA = Rounded(w.ValueSum);
      break;
    case 3:
      // A type 3 document consists of side costs alone, so the total and the side cost sum are the
      // same figure.
      h.SUMCENA = Rounded(w.SideCostSum);
      h.SUMVEDLNAK = Rounded(w.SideCostSum);
      w.Remaining = 0;
      break;
    default: break;
  }
}

// ---- Writes ------------------------------------------------------------------------------

namespace {

// A new line: the header added with the first line (or updated), then the
// line through the store service. A line the service refuses leaves the
// header as it was before.
bool StoreNewLine(TMovementDocument& d) {
  TStockMovementHeader& h = d.Header;
  TStockMovementLine& l = d.Line;
  if (h.POCETPOLOZ >= kMaxDocumentLines) {
    Refuse("Akci nelze provést."_kam,
           "Maximální počet položek  dokladu je [\x01"
           "99\x01]."_kam);
    return false;
  }
  double quantity = 0;
  if (!CanApplyMovementLine(l, Items(), Lines(), quantity)) {
    ReportNegativeStock(l, quantity);
    return false;
  }
  const bool first = h.POCETPOLOZ == 0;
  // Kept from before the number and the count change, so each failure below can put the header
  // back as the user had it.
  const TStockMovementHeader before = h;
  if (first) {
    std::string number = common::RightAlignNumber(h.DOKLAD.view(), 6);
    // The number is tested against the line file here and against the header file in
    // ChangeNumberSeries below, since the number has to be free in both.
    EnsureUnusedDocumentNumber(number, Lines());
    h.DOKLAD = number;
  }
  h.POCETPOLOZ = uint8_t(h.POCETPOLOZ + 1);
  if (first) {
    ChangeNumberSeries(h);
    NormalizeMovementHeader(h);
    if (!recfile::AddRecordWithKeys(Headers(), Bytes(h))) {
      h = before;
      return false;
    }
    // From here on the header exists on disk, and RewriteHeader finds it through this image.
    d.OldHeader = h;
  } else if (!RewriteHeader(d)) {
    h = before;
    return false;
  }
  l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), h.POCETPOLOZ);
  l.DOKLAD = h.DOKLAD;
  NormalizeMovementLine(l);
  // A receipt that moves the sale price takes the price levels along.
  if (StoreMovementLine(Headers(), Lines(), Items(), l, false, quantity, l.TYPPOHYBU == 1)) {
    d.OldLine = TStockMovementLine{};
    return true;
  }
  // A write the record layer refused has been reported by it; the engine's
  // refusal is the negative stock.
  if (recfile::EngineStatus().ok) ReportNegativeStock(l, quantity);
  // The document goes back to what it was: the first line's header out
  // again, a later line's count restored.
  recfile::ResetEngineStatus();
  if (first) {
    int32_t n = 0;
    TStockMovementHeader stored{};
    if (HeaderRecord(h.DOKLAD.view(), n) && recfile::ReadRecordAt(Headers(), Bytes(stored), n))
      recfile::DeleteRecordWithKeys(Headers(), Bytes(stored), n);
    recfile::ResetEngineStatus();
    h = before;
    d.OldHeader = TStockMovementHeader{};
  } else {
    h.POCETPOLOZ = before.POCETPOLOZ;
    RewriteHeader(d);
  }
  return false;
}

// An edited line. Another store or item: both dry runs first, then inside
// one write section of the three files the old movement removed and the new
// line stored; when the new line cannot be stored the old one is stored
// again. The same item: the line changed in place with its later updates.
bool StoreEditedLine(TMovementDocument& d) {
  TStockMovementLine& l = d.Line;
  const TStockMovementLine old = d.OldLine;
  d.Work.EditingLine = false;
  double quantity = 0;
  int32_t number = 0;
  if (!LineRecord(old, number)) return false;
  // The three files stay held while the old movement is taken out and the new one stored, so no
  // other station sees the stock between the two steps.
  recfile::TWriteBlock block({Headers(), Lines(), Items()});
  if (!block.Held()) {
    recfile::ReportRecordFileError(block.Refused());
    return false;
  }
  const bool moved = Trim(l.SKLAD.view()) != Trim(old.SKLAD.view()) || Trim(l.SKLPOL.view()) != Trim(old.SKLPOL.view());
  if (!moved) {
    if (!CanApplyMovementLine(l, Items(), Lines(), quantity)) {
      ReportNegativeStock(l, quantity);
      return false;
    }
    if (ChangeMovementLine(old, l, number, Items(), Lines(), quantity)) return true;
    ReportNegativeStock(l, quantity);
    return false;
  }
  // The line enters the other item as a new movement and so drops the order number it had under
  // the old one. It keeps CISVETY and with it its place in the document.
  TStockMovementLine fresh = l;
  fresh.PORADIAKT = 0;
  if (!CanRemoveMovementLine(old, Items(), Lines(), quantity)) {
    ReportNegativeStock(old, quantity);
    return false;
  }
  if (!CanApplyMovementLine(fresh, Items(), Lines(), quantity)) {
    ReportNegativeStock(fresh, quantity);
    return false;
  }
  if (!DeleteMovementOfDocumentLine(old, number, Items(), Lines(), quantity)) {
    ReportNegativeStock(old, quantity);
    return false;
  }
  RewriteHeader(d);
  if (StoreMovementLine(Headers(), Lines(), Items(), fresh, false, quantity, true)) {
    l = fresh;
    return true;
  }
  if (recfile::EngineStatus().ok) ReportNegativeStock(fresh, quantity);
  recfile::ResetEngineStatus();
  TStockMovementLine back = old;
  back.PORADIAKT = 0;
  if (!StoreMovementLine(Headers(), Lines(), Items(), back, false, quantity))
    WriteProgramLogLine(std::string("Řádek dokladu nelze vrátit: "_kam) + Trim(old.CISVETY.view()));
  return false;
}

}  // namespace

bool SaveMovementLine(TMovementDocument& d) {
  d.Work.LineSaved = false;
  if (d.Header.DATUZA > 0) return false;
  if (!CheckMovementLine(d)) return false;
  // The header, the line and the stock card are one save unit: a station
  // stopped half-way leaves none of it (a header without its line would
  // hold the document's number, a card moved without its line would not be
  // the replay of its lines). What a refused store put back by hand is
  // kept.
  recfile::TSaveUnit unit;
  WaitBoxHook("Ukládám řádek dokladu pohybu na disk"_kam);
  // Must come before the store: NewMovementLine leaves the line with type 0 and no date, and the
  // engine and the price level test in StoreNewLine go by the line's own fields.
  LineFromHeader(d.Line, d.Header);
  // Header and line count as unprocessed from the first change until SaveMovementDocument marks
  // them again.
  d.Line.ZPRACOVANO = 0;
  d.Header.ZPRACOVANO = 0;
  const bool stored = d.Work.EditingLine ? StoreEditedLine(d) : StoreNewLine(d);
  CloseWindowHook();
  if (!stored) {
    unit.End(true);
    return false;
  }
  d.Work.LineSaved = true;
  d.Work.Changed = true;
  FlushStockFiles();
  // The recount walks the stored lines, so it has to follow the store; the second header write
  // then carries the new totals to disk.
  RecountDocumentTotals(d);
  RewriteHeader(d);
  if (!unit.End(true)) return false;
  const uint8_t type = d.Header.TYPPOHYBU;
  // After a receipt the line starts empty. For the other types the fields that NewMovementLine
  // does not reset carry over to the next line.
  NewMovementLine(d, type == 1);
  return true;
}

bool SaveMovementDocument(TMovementDocument& d) {
  if (!LockStockFiles(Headers(), Lines(), Items())) return false;
  // The header and its lines marked processed in one save unit.
  recfile::TSaveUnit unit;
  bool ok = CheckDocumentTotals(d);
  // The number series moves on here, once the totals of a new document have passed. Saving an
  // existing document again leaves the series alone.
  if (ok && !d.Work.ExistingDocument) {
    RegisterStockDocumentNumber(d.Header, &d.Work);
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.PosledniDoklad_ZA = d.Header.DOKLAD;
    ins.PosledniEvDoklad_ZA = d.Header.EV_DOKLAD;
  }
  if (ok) {
    WaitBoxHook("Ukládám řádek dokladu pohybu na disk ..."_kam);
    d.Work.ProcessedValue = true;
    TStockMovementHeader& h = d.Header;
    h.ZPRACOVANO = 1;
    StampMovementHeader(h);
    ok = RewriteHeader(d);
    if (ok)
      ForEachDocumentLine(
          d, nullptr,
          [&d](TStockMovementLine& l) {
            l.ZPRACOVANO = 1;
            LineFromHeader(l, d.Header);
            l.CISVETY = AppendTwoDigitNumber(d.Header.DOKLAD.view(), d.Work.LineIndex);
          },
          nullptr, true);
    // The counterpart is made from the finished header and lines, and only when the transfer is
    // new. Later changes are not carried over to it, as the question in CheckDocumentEditable
    // tells the user.
    if (ok && !d.Work.ExistingDocument && IsTransferDocument(d)) CreateTransferCounterpart(h);
    FlushStockFiles();
    shell::SaveInstallationFilesHook();
    CloseWindowHook();
  }
  // The unit ends before the locks are released, so other stations get at the files only after the
  // writes are complete.
  if (!unit.End(true)) ok = false;
  UnlockStockFiles(Headers(), Lines(), Items());
  return ok;
}

bool DeleteMovementLine(TMovementDocument& d) {
  double quantity = 0;
  if (!CanRemoveMovementLine(d.OldLine, Items(), Lines(), quantity)) {
    ReportNegativeStock(d.OldLine, quantity);
    return false;
  }
  // A stored document keeps at least one line, because its header was added together with the
  // first one. The last line goes only with the whole document.
  if (d.Header.POCETPOLOZ <= 1) {
    Refuse("Akci nelze provést."_kam, std::string("Poslední řádek dokladu nelze zrušit samostatně. "
                                                  "Musí být zrušen společně s hlavičkou dokladu."_kam));
    return false;
  }
  if (!LockStockFiles(Headers(), Lines(), Items())) return false;
  WaitBoxHook("Ruším řádek dokladu pohybu ..."_kam);
  int32_t n = 0;
  bool ok = LineRecord(d.OldLine, n) && DeleteMovementOfDocumentLine(d.OldLine, n, Items(), Lines(), quantity);
  if (ok) {
    RenumberLines(d);
    RecountDocumentTotals(d);
    ok = RewriteHeader(d);
    FlushStockFiles();
    d.Work.Changed = true;
  }
  CloseWindowHook();
  UnlockStockFiles(Headers(), Lines(), Items());
  return ok;
}

bool RenumberDocumentLines(TMovementDocument& d) {
  if (!LockStockFiles(Headers(), Lines(), Items())) return false;
  RenumberLines(d);
  const bool ok = RewriteHeader(d);
  UnlockStockFiles(Headers(), Lines(), Items());
  return ok;
}

// Spreads the part of the invoice total not covered by line values over the unblocked lines in
// proportion to their value, and applies each changed line to the stock again. It does nothing
// without lines, without side costs, or when the total does not exceed them.
bool DistributeSideCosts(TMovementDocument& d) {
  TStockMovementHeader& h = d.Header;
  if (h.POCETPOLOZ == 0 || Zero(h.SUMVEDLNAK) || double(h.SUMCENA) <= double(h.SUMVEDLNAK)) return false;
  int unblocked = 0;
  double freeValue = 0, allValue = 0;
  ForEachDocumentLine(
      d, nullptr,
      [&](TStockMovementLine& l) {
        if (!l.BLOKACEVN) {
          ++unblocked;
          freeValue += double(l.HODNOTA);
        }
        allValue += double(l.HODNOTA);
      },
      nullptr, false);
  if (unblocked == 0) {
    ReportHook(BoxedLineHook("Rozpouštění vedlejších nákladů"_kam) +
               std::string("Všechny řádky dokladu mají rozpouštění vedlejších nákladů blokováno."_kam));
    return false;
  }
  if (!LockStockFiles(Headers(), Lines(), Items())) return false;
  const double amount = double(h.SUMCENA) - allValue;
  // When the unblocked lines have no value in sum the ratio is 0, and the whole amount falls on
  // the last of them as the residue.
  const double ratio = freeValue != 0 ? amount / freeValue : 0;
  double spread = 0;
  int counter = 0;
  bool ok = true;
  ForEachDocumentLine(
      d, nullptr,
      [&](TStockMovementLine& l) {
        if (l.BLOKACEVN || !ok) return;
        const TStockMovementLine stored = l;
        double cost = Rounded(double(l.HODNOTA) * ratio);
        spread += cost;
        // The last unblocked line takes up the rounding. With a total of 1000 and three lines of
        // 300, 100 is spread as 33.33 each; that makes 99.99, so the last line gets 33.34. The
        // count from the first walk tells which line is the last.
        if (++counter == unblocked) {
          d.Work.DistributionResidue = amount - spread;
          if (!Zero(d.Work.DistributionResidue)) cost = Rounded(cost + d.Work.DistributionResidue);
        }
        l.VEDLNAKL = cost;
        l.ZPRACOVANO = 0;
        NormalizeMovementLine(l);
        ok = ReapplyLine(l, stored);
        // The line is written; the walk's own rewrite has nothing to add.
        if (ok) {
          int32_t n = 0;
          if (LineRecord(l, n)) recfile::ReadRecordAt(Lines(), Bytes(l), n);
        }
      },
      nullptr, false);
  if (common::CurrentUserLevel() == 0) ReportHook("Bylo provedeno rozdělení vedlejších nákladů do řádků dokladu"_kam);
  h.ZPRACOVANO = 0;
  RewriteHeader(d);
  FlushStockFiles();
  UnlockStockFiles(Headers(), Lines(), Items());
  d.Work.Changed = true;
  return ok;
}

// Removes the side costs from all lines, including those blocked against spreading, and applies
// them to the stock again. After the first line that fails the rest are left alone. The recount
// then shows the uncovered part of an invoice as Remaining again.
bool ZeroSideCosts(TMovementDocument& d) {
  if (!LockStockFiles(Headers(), Lines(), Items())) return false;
  bool ok = true;
  ForEachDocumentLine(
      d, [&d] { d.Work.SideCostSum = 0; },
      [&](TStockMovementLine& l) {
        if (!ok) return;
        const TStockMovementLine stored = l;
        l.VEDLNAKL = 0.0;
        l.ZPRACOVANO = 0;
        ok = ReapplyLine(l, stored);
      },
      nullptr, false);
  RecountDocumentTotals(d);
  d.Header.ZPRACOVANO = 0;
  RewriteHeader(d);
  FlushStockFiles();
  UnlockStockFiles(Headers(), Lines(), Items());
  d.Work.Changed = true;
  return ok;
}

bool CorrectDocumentHeader(const TStockMovementHeader& stored, TStockMovementHeader& h) {
  h.FAKTURA = common::RightAlignNumber(Trim(h.FAKTURA.view()), 10);
  h.DOKLAD = common::RightAlignNumber(Trim(h.DOKLAD.view()), 6);
  h.DOKLADPREV = common::RightAlignNumber(Trim(h.DOKLADPREV.view()), 6);
  NormalizeMovementHeader(h);
  int32_t number = 0;
  if (!HeaderRecord(stored.DOKLAD.view(), number)) return false;
  bool ok = true;
  // The lines repeat the number and the date of the header, so they are rewritten only when one of
  // these changes. They are looked up by position from 1 to the stored count, which works because
  // the numbering has no gaps.
  if (h.DOKLAD.view() != stored.DOKLAD.view() || h.DATPOHYB != stored.DATPOHYB) {
    for (int i = 1; i <= stored.POCETPOLOZ; ++i) {
      TStockMovementLine l{};
      l.CISVETY = AppendTwoDigitNumber(stored.DOKLAD.view(), uint8_t(i));
      int32_t n = 0;
      if (!LineRecord(l, n) || !recfile::ReadRecordAt(Lines(), Bytes(l), n)) continue;
      TStockMovementLine changed = l;
      changed.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(i));
      changed.DOKLAD = h.DOKLAD;
      changed.DATPOHYB = h.DATPOHYB;
      NormalizeMovementLine(changed);
      // The update stands before the test of ok, so one failed line does not keep the others from
      // being written; the failure still shows in the result.
      ok = recfile::UpdateRecord(Lines(), Bytes(l), Bytes(changed), n) && ok;
    }
  }
  TStockMovementHeader old = stored;
  ok = recfile::UpdateRecord(Headers(), Bytes(old), Bytes(h), number) && ok;
  FlushStockFiles();
  return ok;
}

// ---- Numbers -------------------------------------------------------------------------------

TStockSeriesAccess& StockSeriesAccess() {
  static TStockSeriesAccess access;
  return access;
}

// Moves the number up to the first one free among the stored headers: with 120 and 121 taken, 120
// becomes 122. Only the header in memory changes; the series is not written.
void ChangeNumberSeries(TStockMovementHeader& h) {
  std::string number = common::RightAlignNumberOrZero(h.DOKLAD.view(), 6);
  int32_t n = 0;
  while (recfile::FindKeyExact(Headers(), number, n, 1)) {
    common::IncrementNumberText(number);
    number = common::RightAlignNumber(number, 6);
  }
  recfile::ResetEngineStatus();
  h.DOKLAD = number;
}

void AssignStockDocumentNumber(TStockMovementHeader& h) {
  std::string first, second;
  // The series holds the numbers last used, so both are raised by one, and an empty one counts as
  // 0 and gives 1. When the series cannot be read, the number already in the header stays and is
  // only tested below.
  if (StockSeriesAccess().Read(first, second)) {
    first = Trim(first);
    second = Trim(second);
    if (first.empty()) first = "0";
    if (second.empty()) second = "0";
    common::IncrementNumberText(first);
    common::IncrementNumberText(second);
    h.DOKLAD = common::RightAlignNumber(Trim(first), 6);
    h.EV_DOKLAD = common::RightAlignNumber(Trim(second), 6);
    NormalizeMovementHeader(h);
  }
  if (Headers() != nullptr && !recfile::IsRecordFileClosed(Headers())) ChangeNumberSeries(h);
}

// Writes the document's two numbers back as the last used ones, at width 10 where the header
// fields use 6. The working data go along only when the user has chosen a series, otherwise null
// is passed.
bool RegisterStockDocumentNumber(const TStockMovementHeader& h, const TStockDocumentWork* chosen) {
  return StockSeriesAccess().Write(common::RightAlignNumber(Trim(h.DOKLAD.view()), 10),
                                   common::RightAlignNumber(Trim(h.EV_DOKLAD.view()), 10),
                                   chosen != nullptr && chosen->SeriesChosen ? chosen : nullptr);
}

TTransferStackFiles& TransferStackFiles() {
  static TTransferStackFiles files;
  return files;
}

void StampMovementHeader(TStockMovementHeader& h) {
  h.PUVOD = shell::StationNumber();
  h.OPERATOR = int32_t(shell::LoginValues().CurrentUserCode);
}

// Skips files that are null or closed, so it can run with only some of them open. It also clears
// the engine status, so a caller that needs the outcome of its last write must read it before
// calling this.
void FlushStockFiles() {
  for (recfile::TRecordFile* f : {Lines(), Headers(), Items()})
    if (f != nullptr && !recfile::IsRecordFileClosed(f)) recfile::FlushRecordFile(f);
  recfile::ResetEngineStatus();
}

}  // namespace orb::stock
