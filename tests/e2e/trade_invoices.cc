// trade_invoices: writes three issued invoices into the FAKTURYH/FAKTURYR
// pair of an accounting unit, for the end-to-end tests of the
// trade-document lists:
//   2601001 "Alfa s.r.o.", three lines, VAT 9.99 and 26.30, unpaid, period
//           11-26, printed and due 15.11.2026;
//   2601002 "Beta a.s.", a stock invoice, paid in full, period 11-26;
//   2601003 "Gama", paid in cash (payment form 4), period 11-26.
// All three are customer 1's; with --two-customers 2601002 is customer 2's
// (IČ 22222222) and the other two carry customer 1's IČ 11111111.
//   trade_invoices <folder> [--two-customers]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dates.h"
#include "common/number_text.h"
#include "records/invoices/document_line.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"

namespace {

using namespace orb;

trade::TTradeDocumentHeader Invoice(const char* number, const char* customer, double total, double paid) {
  trade::TTradeDocumentHeader h{};
  h.CISLOFA = number;
  h.VARSYMB = number;
  h.OBDOBI = "11-26";
  h.ROK = 2026;
  h.DENODESL = common::DMYToDate(1, 11, 2026);
  h.DENPOVIN = common::DMYToDate(1, 11, 2026);
  h.DENSPLAT = common::DMYToDate(15, 11, 2026);
  h.FAKTUKCS = total;
  h.UHRADKCS = paid;
  h.NAZODBE1 = customer;
  h.CISLODBE = "1";
  h.SUAUODBE = "311000";
  h.TEXTFAKT = "Zbozi";
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const bool twoCustomers = argc == 3 && std::strcmp(argv[2], "--two-customers") == 0;
  if ((argc != 2 && !twoCustomers) || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: trade_invoices <folder> [--two-customers]\n");
    return 2;
  }
  if (recfile::EngineInit(0, 16) < 8) return 1;
  trade::TradeDocumentHelpersInit();
  trade::OpenIssuedInvoiceFiles("FAKTURYH", "FAKTURYR");
  recfile::TRecordFile* header = trade::CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  bool ok = header != nullptr && lines != nullptr;

  trade::TTradeDocumentHeader a = Invoice("2601001", "Alfa s.r.o.", 374.49, 0);
  a.POCRADK = 3;
  a.ZAKL05PR = 199.80;
  a.DPH_05PR = 9.99;
  a.ZAKL23PR = 138.40;
  a.DPH_23PR = 26.30;
  a.SUMATRZEB = 338.20;
  a.DENTISKU = common::DMYToDate(2, 11, 2026);
  const struct {
    const char* text;
    double quantity, price;
  } items[3] = {{"Hrebiky", 10, 19.98}, {"Sroubky", 4, 20.00}, {"Matice", 2, 29.20}};
  for (int n = 1; ok && n <= 3; ++n) {
    invoices::TDocumentLine l{};
    l.CISRADKU = common::MakeCodeWithSuffix(a.CISLOFA.view(), n);
    l.TEXRADKU = items[n - 1].text;
    l.JEDNOTKA = "ks";
    l.FAKTMNOZ = items[n - 1].quantity;
    l.MNOZSTVI = items[n - 1].quantity;
    l.JEDNCENA = items[n - 1].price;
    l.UPRJCENA = items[n - 1].price;
    l.KCS = items[n - 1].quantity * items[n - 1].price;
    ok = recfile::AddRecordWithKeys(lines, reinterpret_cast<const uint8_t*>(&l));
  }
  trade::TTradeDocumentHeader b = Invoice("2601002", "Beta a.s.", 121.00, 121.00);
  b.SKLADOVAFA = 1;
  b.DATUHRAD = common::DMYToDate(10, 11, 2026);
  trade::TTradeDocumentHeader c = Invoice("2601003", "Gama", 50.00, 0);
  c.FORMAUHR = 4;
  if (twoCustomers) {
    a.ICOODBER = "11111111";
    c.ICOODBER = "11111111";
    b.CISLODBE = "2";
    b.ICOODBER = "22222222";
  }
  for (trade::TTradeDocumentHeader* h : {&a, &b, &c}) {
    if (!ok) break;
    trade::NormalizeTradeDocumentHeader(*h);
    ok = recfile::AddRecordWithKeys(header, trade::HeaderBytes(*h));
  }
  if (header != nullptr) trade::CloseIssuedInvoiceFiles();
  recfile::EngineDone();
  return ok ? 0 : 1;
}
