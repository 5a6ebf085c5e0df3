// intrastat_fixture: prepares an accounting unit for the end-to-end test of
// the Intrastat processing and export. In the period 03-05 it stores the
// goods code 84713000 ("Přenosné počítače") in the combined nomenclature, a
// stock card of warehouse 1 ("Počítač", goods code 8471300000, 0.15 kg a
// unit, made in China), a receipt of kind 10 of two pieces worth 100.10 for
// the received invoice 201 of a German supplier, and that invoice with its
// Intrastat fields left to the defaults. It runs the program's own start-up
// headless in the unit, so the records take the unit's settings.
//   intrastat_fixture <unit folder>
#include <cstdio>

#include "base/kamenicky.h"
#include "common/dates.h"
#include "invoices/core/received_invoice.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "e2e/headless_program.h"
#include "vat/screens/intrastat_code_lists.h"

namespace {

bool added = false;

bool AddIntrastatRecords() {
  using namespace orb;
  bool ok = true;
  auto add = [&ok](recfile::TRecordFile* file, const void* record) {
    if (!recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record))) ok = false;
  };
  shell::TPeriodScope period("03-05");
  vat::OpenIntrastatList(vat::ilGoodsCodes);
  vat::TGoodsCodeRecord g{};
  g.KOD = "84713000";
  g.POPIS = "Přenosné počítače"_kam;
  g.DMJ = "p/st";
  vat::NormalizeIntrastatListRecord(vat::ilGoodsCodes, reinterpret_cast<uint8_t*>(&g));
  add(vat::IntrastatCodeList(vat::ilGoodsCodes).File, &g);
  vat::CloseIntrastatList(vat::ilGoodsCodes);

  const common::TDayNumber day = common::DMYToDate(10, 3, 2005);
  stock::OpenStockItemFile();
  stock::OpenMovementHeaders();
  stock::OpenMovementLines();
  stock::TStockItem item{};
  item.SKLAD = "1";
  item.SKLPOL = "7";
  item.NAZEVPOL = "Počítač"_kam;
  item.CELNISAZEB = "8471300000";
  item.HMOTNOSTMJ = 0.15;
  item.KOD_ZEME_P = "CN";
  stock::NormalizeStockItemRecord(item);
  add(stock::StockItems().File, &item);
  stock::TStockMovementHeader h{};
  h.OBDOBI = "03-05";
  h.DOKLAD = "1";
  h.CISDRPOH = "10";
  h.TYPPOHYBU = 1;
  h.DATPOHYB = day;
  h.FAKTURA = "201";
  h.POCETPOLOZ = 1;
  h.SUMCENA = 100.10;
  stock::NormalizeMovementHeader(h);
  add(stock::MovementHeaders().File, &h);
  stock::TStockMovementLine l{};
  l.CISVETY = stock::AppendTwoDigitNumber(h.DOKLAD.view(), 1);
  l.DOKLAD = h.DOKLAD.view();
  l.CISDRPOH = "10";
  l.TYPPOHYBU = 1;
  l.SKLAD = item.SKLAD.view();
  l.SKLPOL = item.SKLPOL.view();
  l.MNOZS = 2;
  l.HODNOTA = 100.10;
  l.DATPOHYB = day;
  stock::NormalizeMovementLine(l);
  add(stock::MovementLines().File, &l);
  stock::CloseMovementLines();
  stock::CloseMovementHeaders();
  stock::CloseStockItemFile();

  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  invoices::TReceivedInvoiceHeader r{};
  r.CISLOFA = "201";
  r.OBDOBI = "03-05";
  r.TEXTFAKT = "Notebooky";
  r.DATUSKUT = day;
  r.H_KOD_ZEME = "DE";
  r.KODMENY = "EUR";
  r.KURZ = 30.5;
  r.FAKTKCS = 100.10;
  invoices::NormalizeReceivedInvoiceHeader(r);
  add(invoices::ReceivedInvoiceFiles().Header, &r);
  invoices::CloseReceivedInvoiceFiles();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: intrastat_fixture <unit folder>\n");
    return 2;
  }
  const int code = orb::testing::RunProgramHeadlessInUnit(argv[1], [] { added = AddIntrastatRecords(); });
  if (code != 0) std::fprintf(stderr, "intrastat_fixture: the program ended with %d\n", code);
  return code == 0 && added ? 0 : 1;
}
