/*
 * Links stock cards and orders in both directions. Filling walks the stock items of one supplier,
 * builds the lines in a separate list and copies them over the caller's only when the walk gave at
 * least one, so a refusal leaves the order as it was. Finding starts from one item, goes through
 * the order lines to their headers and writes a report on the way. Both follow the same recfile
 * pattern: a search, steps by key, and a reset of the engine status when the walk is over.
 */
#include "trade/core/order_filling.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/codelists/normalisers.h"
#include "records/invoices/document_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "records/stock/stock_measures.h"
#include "trade/core/document_files.h"
#include "trade/core/line_rules.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

constexpr int kLines = invoices::kMaxDocumentLines;
// Quantities are doubles, so anything smaller than this in size counts as no quantity: 0.000004 is
// dropped, 0.00001 is kept.
constexpr double kQuantityZero = 0.00001;

std::string Trimmed(std::string_view t) { return common::TrimText(t); }
std::string Quantity(double q) { return common::FormatNumberPicture(common::QuantityPrintPicture(12), q); }
// Gives exactly n characters: a longer text is cut, a shorter one filled with blanks.
std::string Padded(std::string_view t, size_t n) {
  std::string s(t.substr(0, std::min(t.size(), n)));
  s.resize(n, ' ');
  return s;
}

std::string FillTitle() { return std::string("Naplnění objednávky"_kam); }

}  // namespace

// Writes only the fields listed here. Whatever else the line holds stays, so the caller decides
// those fields by the line it passes in.
void FillOrderLineFromStockItem(invoices::TDocumentLine& l, const stock::TStockItem& item,
                                const TTradeDocumentHeader& h, double quantity) {
  l.JKPOV = item.CELNISAZEB.view();
  l.TEXRADKU = item.NAZEVPOL.view();
  l.DOPLUDAJ = Padded(item.POZNAMKA.view(), 76);
  l.JEDNOTKA = UnitName(item.CISMERJED.view());
  l.JEDNCENA = item.AKTUCENA;
  l.UPRJCENA = item.AKTUCENA;
  l.OPRIRAZKA = 0.0;
  l.KCPRIRAZKY = 0.0;
  // The rate depends on the document as well as on the item, so TYP_DPH of the header must be set
  // before lines are filled.
  l.PROCDANE = ItemVatRateForDocument(h.TYP_DPH, item);
  l.SKLPOLOZ = item.SKLPOL.view();
  l.FAKTMNOZ = quantity;
  l.NAKUPCEN = item.AKTUCENA;
  l.SOUCTOVASL = 0;
  l.SPOTRDAN = item.SAZBASPD;
  l.ZAKAZSLEVY = item.ZAKAZSLEVY;
  l.SKLAD = item.SKLAD.view();
  l.MATSKUP = item.MATSKUP.view();
  l.JEDCENADPH = item.CENA_S_DPH;
  l.KOD_ZEMEP = item.KOD_ZEME_P.view();
  l.MATERIAL = 1;
  l.SKUPINA = item.SKUPINA;
  l.EAN13 = item.EAN13.view();
  l.NESOUCTMNO = item.NESOUCTMNO;
  l.VMJTEXT = UnitName(item.CISVMJ.view());
  l.VMJKOEF = item.VMJKOEF;
  l.VMJNASOHMJ = item.VMJNASOHMJ;
}

bool FillOrderFromStock(std::string_view ico, const TTradeDocumentHeader& h, invoices::TDocumentLine* lines) {
  if (common::IsBlankOrZero(ico)) {
    ReportHook(BoxedLineHook(FillTitle()) + std::string("Nulové IČ."_kam) + "~\x01" +
               std::string("Naplnění objednávky lze provést pouze pro nenulové IČ"_kam) + "\x01.");
    return false;
  }
  const std::string id = codelists::NormalizeCompanyId(Trimmed(ico));
  recfile::TRecordFile* items = stock::StockItems().File;
  std::vector<invoices::TDocumentLine> filled;
  if (items != nullptr) {
    // NUL characters sort lowest, so the search lands on the first entry of this IČ whatever
    // follows the IČ in its key.
    std::string key = id + std::string(26, '\0');
    int32_t number = 0;
    bool found = recfile::SearchKeyAtLeast(items, key, number, 10);
    // The bound counts entries read, not lines filled. Each entry gives at most one line, so
    // lines[filled.size()] stays inside the 99 slots. Entries of another IČ or without a quantity
    // use up the count too.
    for (int entries = 0; found && entries < kLines; ++entries) {
      if (key.substr(0, 8) == id) {
        stock::TStockItem item{};
        // A failed read ends the walk, but the lines gathered before it are still used.
        if (!recfile::ReadRecordAt(items, reinterpret_cast<uint8_t*>(&item), number)) break;
        // The proposal in packages has priority and the plain one is asked for only when the first
        // is practically zero: 12 and 7 give 12, 0 and 7 give 7.
        double q = stock::StockQuantityToOrderInPackages(item);
        if (std::fabs(q) < kQuantityZero) q = stock::StockQuantityToOrder(item);
        if (std::fabs(q) >= kQuantityZero) {
          // Starts from a copy of the slot the line will land in, so fields the fill does not set
          // keep that slot's values.
          invoices::TDocumentLine l = lines[filled.size()];
          FillOrderLineFromStockItem(l, item, h, q);
          filled.push_back(l);
        }
      }
      found = recfile::NextKeyEntry(items, key, number, 10);
    }
    recfile::ResetEngineStatus();
  }
  if (filled.empty()) {
    ReportHook(BoxedLineHook(FillTitle()) + std::string("IČ : \x02"_kam) + std::string(ico) + "\x02~" +
               std::string("Pro uvedené IČ není u žádné skladové položky stanoveno objednané množství."_kam) +
               "~~\x01" + std::string("Naplnění objednávky nelze provést"_kam) + "\x01.");
    return false;
  }
  // Slots behind the filled ones are not cleared; the sort receives the whole array.
  std::copy(filled.begin(), filled.end(), lines);
  SortTradeDocumentLines(lines);
  return true;
}

// Both kinds of orders share this name, so a new list replaces the previous one whichever kind it
// was.
std::string OrdersListFileName() { return shell::GetListFolder() + "OBJED.LST"; }

int FindOrders(const stock::TStockItem& item, uint8_t orderKind, bool show) {
  const std::string title =
      orderKind == 0 ? std::string("Přijaté objednávky"_kam) : std::string("Vystavené objednávky"_kam);
  WaitBoxHook("Hledám objednávky"_kam);
  const int headerCode = orderKind == 0 ? kFileObjednH : kFileObjedvH;
  const int lineCode = orderKind == 0 ? kFileObjednR : kFileObjedvR;
  recfile::TRecordFile* current = CurrentTradeFiles().Header;
  // When the current trade files are already the wanted ones they are read directly; otherwise the
  // second pair is opened here and closed after the walk. Upper case keeps a mere difference in
  // letter case from counting as another file.
  const bool own =
      current != nullptr && shell::UpperAscii(current->Name) == shell::UpperAscii(shell::GetFileName(headerCode));
  if (!own) OpenSecondIssuedInvoiceFiles(shell::GetFileName(headerCode), shell::GetFileName(lineCode));
  const TTradeDocumentFilePair& pair = own ? CurrentTradeFiles() : SecondTradeFiles();

  const std::string listName = OrdersListFileName();
  print::ReportOutput().ReportFileName = listName;
  print::ReportOutput().AppendOutput = false;
  // OpenReportOutput returns true on failure, hence the negation. Without an open output nothing
  // is searched or written.
  const bool open = !print::OpenReportOutput(print::EmptyProcedure);
  invoices::TDocumentLine probe{};
  probe.SKLAD = item.SKLAD.view();
  probe.SKLPOLOZ = item.SKLPOL.view();
  std::string keyText;
  // The key text of a line with just SKLAD and SKLPOLOZ set is both the start of the search and
  // the beginning that each entry must share.
  invoices::BuildDocumentLineKey(keyText, reinterpret_cast<const uint8_t*>(&probe), 2);
  int listed = 0;
  double total = 0;
  if (open && pair.Header != nullptr && pair.Lines != nullptr) {
    std::string key = keyText;
    int32_t number = 0;
    bool found = recfile::SearchKeyAtLeast(pair.Lines, key, number, 2);
    while (found && key.substr(0, keyText.size()) == keyText) {
      invoices::TDocumentLine l{};
      TTradeDocumentHeader h{};
      if (recfile::ReadRecordAt(pair.Lines, reinterpret_cast<uint8_t*>(&l), number)) {
        // A line's CISRADKU begins with the 10 characters of its document's number, the main key
        // of the header. A line whose header cannot be read is left out.
        h.CISLOFA = l.CISRADKU.view().substr(0, 10);
        if (recfile::ReadRecordByMainKey(pair.Header, HeaderBytes(h))) {
          // With FAKTMNOZ 10, POZADMNO 4 and STORNO_MNO 1, 5 remain. A negative result becomes 0,
          // so such a line is neither listed nor taken off the total.
          const double remaining = std::max(0.0, double(l.FAKTMNOZ) - double(l.POZADMNO) - double(l.STORNO_MNO));
          if (remaining > 0) {
            // The headings wait for the first line that has something left.
            if (listed == 0) {
              print::WriteReportLineEmphasized(title + std::string(" - zbývá dodat ..."_kam));
              print::WriteReportLine(std::string("Skladová položka : ["_kam) +
                                     FormatStockItemNumberByMask(item.SKLPOL.view()) + "] " +
                                     Trimmed(item.NAZEVPOL.view()));
              print::WriteReportLine(std::string(80, '*'));
              print::WriteReportLineEmphasized(
                  "Objednávka   VarSymbol     Datum Subjekt                     Množství"_kam);
              print::WriteReportLine(std::string(80, '-'));
            }
            print::WriteReportLine(h.CISLOFA.str() + " " + h.VARSYMB.str() + " " +
                                   common::DateToText("dd.mm.rrrr", h.DENODESL) + " " + h.NAZODBE1.str() + " " +
                                   Quantity(remaining));
            ++listed;
            total += remaining;
          }
        }
      }
      recfile::ResetEngineStatus();
      found = recfile::NextKeyEntry(pair.Lines, key, number, 2);
    }
    recfile::ResetEngineStatus();
  }
  if (open) {
    print::WriteReportLine(std::string(80, '='));
    print::WriteReportLineEmphasized(std::string(50, ' ') + "Celkem : " + Quantity(total));
    // The output has to be closed before the file is shown or deleted below.
    print::CloseReportOutput();
  }
  if (!own) CloseSecondIssuedInvoiceFiles();
  CloseWindowHook();
  if (listed > 0) {
    if (show) recfile::ViewReportHook(listName);
    return listed;
  }
  platform::DeleteFile(listName);
  ReportHook(BoxedLineHook(title) + Trimmed(item.NAZEVPOL.view()) + "~~\x02" +
             std::string("K položce neexistuje žádná nevykrytá objednávka."_kam) + "\x02");
  return 0;
}

}  // namespace orb::trade
