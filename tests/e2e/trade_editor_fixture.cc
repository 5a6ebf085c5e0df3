// trade_editor_fixture: prepares an accounting unit for the end-to-end test
// of the trade-document editor, in the period 03-05: the VAT rates 5 % and
// 19 % from 01.01.2004 rounded half up to hundredths; customer 1 "Alfa
// s.r.o." (IČ 12345678, 14 contractual days); warehouse 1 with the issue
// kind 50 and its posting rule, and the stock items 1 "A1" (stock 100,
// 12.50, 19 %) and 2 "A2" (stock 50, 3.35, 19 %); the price-list item 1
// "Servis" (99.90, 5 %); the entry-screen definition SCR_FAKT.F01 of the
// invoices, also as SCR_PROD.F01 of the cash sales, with their print form
// PRN-PROD.F01;
// the stock movement of issued invoices switched on. It runs the program's
// own start-up headless in the unit (a single station), so the records go
// into the files the program names.
//   trade_editor_fixture <unit folder>
#include <cstdio>
#include <string>

#include "apps/stock_unit_records.h"
#include "e2e/headless_program.h"
#include "base/kamenicky.h"
#include "common/dates.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/customers.h"
#include "partners/core/price_list.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/stock/stock_item.h"

namespace {

using namespace orb;

bool added = false;

bool Add(recfile::TRecordFile* file, const void* record) {
  return file != nullptr && recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
}

// The rates valid from 01.01.2004 (and over the records of later dates up
// to the fixture's period, which would otherwise take their place).
bool AddVatRates() {
  invoices::OpenVatSettingsFile();
  invoices::TVatSettingsState& s = invoices::VatSettings();
  bool ok = s.File != nullptr;
  for (const common::TDayNumber from :
       {common::DMYToDate(1, 1, 2004), common::DMYToDate(1, 5, 2004), common::DMYToDate(1, 1, 2005)}) {
    invoices::TVatSettingsRecord r{};
    r.Country = "CZ";
    r.ValidFrom = from;
    r.ReducedRate = 5.0;
    r.BasicRate = 19.0;
    r.RoundingOn = 1;
    r.RoundingUnit = 0;       // hundredths
    r.RoundingDirection = 1;  // half up
    r.InputReduced = r.OutputReduced = "343005";
    r.InputBasic = r.OutputBasic = "343019";
    r.ImportReduced = "343105";
    r.ImportBasic = "343119";
    r.BuyerReduced = "343405";
    r.BuyerBasic = "343419";
    *s.Work = r;
    if (ok) ok = recfile::SaveRecord(s.File, reinterpret_cast<uint8_t*>(s.Work));
  }
  invoices::CloseVatSettingsFile();
  recfile::ResetEngineStatus();
  return ok;
}

bool AddCustomer() {
  partners::OpenCustomerFile();
  partners::TCustomerRecord c{};
  c.CislOdbe = "1";
  c.NazOdbe1 = "Alfa s.r.o.";
  c.IcoOdber = "12345678";
  c.SuAuOdbe = "311000";
  c.SmlSplat = 14.0;
  partners::NormalizeCustomerRecord(c);
  const bool ok = Add(partners::CustomerFile().File, &c);
  partners::CloseCustomerFile();
  return ok;
}

bool AddPriceListItem() {
  partners::OpenPriceListFile();
  partners::TPriceListRecord r{};
  r.CisCenik = "1";
  r.NazCenik = "Servis";
  r.Jednotka = "hod";
  r.JednCena = 99.90;
  r.ProcentoDa = 5.0;
  partners::NormalizePriceListRecord(r);
  const bool ok = Add(partners::PriceList().File, &r);
  partners::ClosePriceListFile();
  return ok;
}

// Item 1 of warehouse 1 (written by the stock unit's records) becomes A1;
// item 2 A2 is added.
bool AddStockItems() {
  if (!testing::AddStockUnitRecords(100, 1000)) return false;
  stock::OpenStockItemFile();
  recfile::TRecordFile* f = stock::StockItems().File;
  const auto item = [](const char* number, const char* name, double quantity, double purchase, double price) {
    stock::TStockItem i{};
    i.SKLAD = "1";
    i.SKLPOL = number;
    i.NAZEVPOL = name;
    i.POCMNOZS = quantity;
    i.AKTUMNOZS = quantity;
    i.POCCENA = purchase;
    i.AKTUCENA = purchase;
    i.POCHODNOTA = quantity * purchase;
    i.AKTUHODNOT = quantity * purchase;
    i.JEDNCENA = price;
    i.UPRJEDCENA = price;
    i.SAZBADPH = 19.0;
    stock::NormalizeStockItemRecord(i);
    return i;
  };
  stock::TStockItem a1 = item("1", "A1", 100, 10.00, 12.50);
  stock::TStockItem stored = a1;
  int32_t number = 0;
  bool ok = f != nullptr && recfile::ReadRecordByMainKeyRef(f, reinterpret_cast<uint8_t*>(&stored), number);
  if (ok) {
    a1.POCETDOKL = stored.POCETDOKL;
    ok = recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&stored), reinterpret_cast<uint8_t*>(&a1), number);
  }
  stock::TStockItem a2 = item("2", "A2", 50, 2.00, 3.35);
  if (ok) ok = Add(f, &a2);
  stock::CloseStockItemFile();
  recfile::ResetEngineStatus();
  return ok;
}

// The invoices' entry screen: number, customer, issue and due dates; per
// line the price-list item, store, stock item and text, then quantity,
// price, VAT rate and value.
bool WriteScreenDefinition() {
  std::string text = "Faktura\r\n[FORMULAR_H]\r\n";
  for (const std::string_view row : {
           "╔═ Faktura @CISFA     ══ Odběratel @CODBE   ═══════════════════════════════════╗"_kam,
           "║ Vystaveno @DATVYSTA  Splatno @DATSPLAT                                       ║"_kam,
           "╟─ Položka ─ Sklad ─ Skl. položka ──── Text ─────────────────────────────────────╢"_kam,
       })
    text.append(row).append("\r\n");
  text += "[FORMULAR_R]\r\n";
  for (const std::string_view row : {
           "║ @CPOL     @SKLAD @SKLPOL          @TEXTFA                                     ║"_kam,
           "║   Množství @MNOZS         Cena @CENA         DPH @D%  Hodnota @CELK           ║"_kam,
       })
    text.append(row).append("\r\n");
  // The cash sales enter their documents on the same screen and print them
  // through a form of the interpreter: the number, then a line's text and
  // value a row.
  const std::string print = "Prodejka\r\n[ZAHLAVI]\r\nProdejka @CISFA\r\n[RADEK]\r\n@TEXTFA @CELK\r\n[KONEC]\r\n";
  return platform::ReplaceFileContents(shell::GetFormsFolder() + "SCR_FAKT.F01", text) == platform::deNone &&
         platform::ReplaceFileContents(shell::GetFormsFolder() + "SCR_PROD.F01", text) == platform::deNone &&
         platform::ReplaceFileContents(shell::GetFormsFolder() + "PRN-PROD.F01", print) == platform::deNone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trade_editor_fixture <unit folder>\n");
    return 2;
  }
  const int code = testing::RunProgramHeadlessInUnit(argv[1], [] {
    // The files of the period 03-05 (its stock files are those of 2005).
    common::PeriodSettings.ucetniObdobi = "03-05";
    shell::Naming().UcetniObdobi = "03-05";
    common::SetWorkingDate(common::DMYToDate(1, 3, 2005));
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.VystavenouFakturou = 1;
    ins.aDP_Fakt = "50";
    ins.aDP_Prod = "50";
    ins.InsTestMinMarze = 0;
    added = AddVatRates() && AddCustomer() && AddPriceListItem() && AddStockItems() && WriteScreenDefinition();
    shell::SaveInstallationRecord();
  });
  if (code != 0) std::fprintf(stderr, "trade_editor_fixture: the program ended with %d\n", code);
  if (!added) std::fprintf(stderr, "trade_editor_fixture: the records were not all written\n");
  return code == 0 && added ? 0 : 1;
}
