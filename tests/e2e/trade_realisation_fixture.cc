// trade_realisation_fixture: adds to a unit prepared by trade_editor_fixture
// (period 03-05, customer 1 "Alfa s.r.o.", stock items A1 and A2) the
// received order 1 of customer 1 with A1 × 10 at 12.50 and A2 × 5 at 3.35,
// and the delivery note 2 of customer 1 of today with A1 × 3 at 21 % (its
// stock left with it before), with orders and delivery notes kept and the stock write-off
// of orders switched on.
//   trade_realisation_fixture <unit folder>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "e2e/headless_program.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace {

using namespace orb;

bool added = false;

struct TLine {
  const char* item;
  const char* text;
  double quantity, price;
};

bool AddDocument(uint8_t headerCode, uint8_t lineCode, uint8_t module, const char* number,
                 const std::vector<TLine>& lines, int32_t date, double vat) {
  recfile::PRecordFile header = nullptr, lineFile = nullptr;
  trade::OpenTradeDocumentFiles(header, lineFile, shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  invoices::TOpenTradeDocument doc;
  doc.ModuleCode = module;
  trade::TTradeDocumentHeader& h = doc.H();
  h.CISLOFA = common::RightAlignNumber(number, 10);
  h.VARSYMB = h.CISLOFA;
  h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.view());
  h.OBDOBI = "03-05";
  h.ROK = 2005;
  h.CISLODBE = "1";
  h.ICOODBER = "12345678";
  h.NAZODBE1 = "Alfa s.r.o.";
  h.SUAUODBE = "311000";
  h.DENODESL = date;
  h.DENPOVIN = date;
  h.DENSPLAT = common::IncDate(date, 14, 0, 0);
  h.FORMAUHR = 1;
  h.POCRADK = uint8_t(lines.size());
  h.TEXTFAKT = lines.front().text;
  h.SKLADOVAFA = module == 11 ? 1 : 0;
  int order = 0;
  for (const TLine& l : lines) {
    invoices::TDocumentLine& d = doc.Lines[size_t(order)];
    d.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), ++order);
    d.SKLAD = "    1";
    d.SKLPOLOZ = trade::NormalizeStockItemNumber(l.item);
    d.CISLOPOL = "0";
    d.TEXRADKU = l.text;
    d.JEDNOTKA = "ks";
    d.FAKTMNOZ = l.quantity;
    d.JEDNCENA = l.price;
    d.UPRJCENA = l.price;
    d.PROCDANE = vat;
    d.MATERIAL = 1;
    trade::RecomputeTradeDocumentLine(d);
  }
  invoices::SelectVatRatesForDocument(date, date);
  invoices::RecalculateDocumentVat(doc);
  trade::NormalizeTradeDocumentHeader(h);
  bool ok = header != nullptr && recfile::AddRecordWithKeys(header, trade::HeaderBytes(h));
  for (int i = 0; ok && i < order; ++i)
    ok = recfile::AddRecordWithKeys(lineFile, reinterpret_cast<const uint8_t*>(&doc.Lines[size_t(i)]));
  trade::CloseTradeDocumentFiles(header, lineFile);
  recfile::ResetEngineStatus();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trade_realisation_fixture <unit folder>\n");
    return 2;
  }
  const int code = testing::RunProgramHeadlessInUnit(argv[1], [] {
    common::PeriodSettings.ucetniObdobi = "03-05";
    shell::Naming().UcetniObdobi = "03-05";
    common::SetWorkingDate(common::DMYToDate(1, 3, 2005));
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.OdpisObjednavkou = 1;
    // Orders and delivery notes are kept (their menu items are offered).
    ins.PovinyObjedna = 1;
    ins.PovinyDodList = 1;
    // Delivery notes are invoiced by summing them.
    ins.InsFaktDL = 1;
    ins.aDP_Dodl = "50";
    ins.aDP_Obje = "50";
    invoices::OpenVatSettingsFile();
    // The order of 01.03.2005; the note of today, as the program makes
    // documents on today's date with today's basic rate 21 %.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int32_t today =
        common::DMYToDate(int16_t(local.tm_mday), int16_t(local.tm_mon + 1), int16_t(local.tm_year + 1900));
    added = AddDocument(trade::kFileObjednH, trade::kFileObjednR, 15, "1",
                        {{"1", "A1", 10, 12.50}, {"2", "A2", 5, 3.35}}, common::DMYToDate(1, 3, 2005), 19.0) &&
            AddDocument(trade::kFileDodlistH, trade::kFileDodlistR, 11, "2", {{"1", "A1", 3, 12.50}}, today, 21.0);
    invoices::CloseVatSettingsFile();
    shell::SaveInstallationRecord();
  });
  if (code != 0) std::fprintf(stderr, "trade_realisation_fixture: the program ended with %d\n", code);
  if (!added) std::fprintf(stderr, "trade_realisation_fixture: the documents were not all written\n");
  return code == 0 && added ? 0 : 1;
}
