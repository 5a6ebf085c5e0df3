/*
 * Turns the issued invoices into a script of SQL INSERT statements. ExportInvoicesSql walks the
 * header file slot by slot, and WriteInvoice fetches the lines of each live header by key and
 * appends the statements to a stream in memory. The file on disk is touched only after the walk
 * has ended without a stop, so the text of the whole export is held in memory until then. The
 * document files are opened and closed here only if no current pair was open.
 */
#include "trade/books/invoice_sql.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "records/invoices/document_line.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"
#include "common/amounts.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::trade {

namespace {

constexpr const char* kCrLf = "\r\n";

// An empty text does not count as a number, so a blank document number takes the literal branch of
// SqlNumber.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A document number unquoted when it is all digits, else a string literal
// (logged, since the outside table expects a number there).
std::string SqlNumber(std::string_view number, std::string_view column, std::string_view invoice) {
  // Every blank is dropped, not just the leading ones: "      1234" gives 1234. The literal in the
  // other branch is built from the number as stored.
  std::string digits;
  for (char c : number)
    if (c != ' ') digits += c;
  if (AllDigits(digits)) return digits;
  WriteProgramLogLine(std::string("Export faktur do SQL tvaru: faktura ["_kam) + std::string(invoice) + "] " +
                      std::string(column) + std::string(" není číslo, zapsáno jako text"_kam));
  return SqlQuotedText(number);
}

void WriteInvoice(std::ostream& out, const TTradeDocumentHeader& h, recfile::TRecordFile* lines) {
  const std::string invoice = common::TrimText(h.CISLOFA.view());
  out << "INSERT INTO" << kCrLf
      << "  FAKTURY_H (SUAU, CISLO_FAKTURY, CISLO_DOKLADU, TEXT_FAKTURY, HODNOTA_UM, JMENO_SUBJEKTU)" << kCrLf
      << "  VALUES (" << SqlQuotedText(h.SUAUODBE.view()) << ","
      << SqlNumber(h.CISLOFA.view(), "CISLO_FAKTURY", invoice) << ","
      << SqlNumber(h.DOKLA143.view(), "CISLO_DOKLADU", invoice) << "," << SqlQuotedText(h.TEXTFAKT.view()) << ","
      << SqlAmount(double(h.FAKTUKCS)) << "," << SqlQuotedText(h.NAZODBE1.view()) << ");" << kCrLf << kCrLf;
  // The stored line count is capped at kMaxDocumentLines, so a larger value in the header cannot
  // lengthen the loop.
  const int count = std::min<int>(h.POCRADK, invoices::kMaxDocumentLines);
  invoices::TDocumentLine line{};
  for (int n = 1; n <= count; ++n) {
    int32_t number = 0;
    if (!recfile::FindKeyExact(lines, TradeDocumentLineKey(h.CISLOFA.view(), n), number, 1) ||
        !recfile::ReadRecordAt(lines, reinterpret_cast<uint8_t*>(&line), number)) {
      // A line that is not found or cannot be read is left out, and the invoice goes on with the
      // next one. The status is cleared so that the failure does not carry over.
      recfile::ResetEngineStatus();
      continue;
    }
    out << "INSERT INTO" << kCrLf << "  FAKTURY_R (R_SUAU, R_SKLADOVA_POLOZKA, R_TEXT, R_HODNOTA_UM)" << kCrLf
        << "  VALUES (" << SqlQuotedText(line.SUAU.view()) << "," << SqlQuotedText(line.SKLPOLOZ.view()) << ","
        << SqlQuotedText(line.TEXRADKU.view()) << "," << SqlAmount(double(line.KCS)) << ");" << kCrLf << kCrLf;
  }
  // Written after the header and its lines, so that an invoice is committed as a whole.
  out << kCrLf << "COMMIT WORK;" << kCrLf << kCrLf;
}

}  // namespace

// The two characters are dropped, not doubled: Rock 'n' Roll becomes 'Rock n Roll'. Trimming comes
// last, so a blank field gives an empty literal.
std::string SqlQuotedText(std::string_view text) {
  std::string kept;
  // A backslash goes as the apostrophe does: in the dialects that read it as
  // an escape it would swallow the closing apostrophe and run the rest of
  // the text as SQL.
  for (char c : text)
    if (c != '\'' && c != '\\') kept += c;
  return "'" + common::TrimText(common::ConvertForFileOutput(kept, common::cpWindows, true)) + "'";
}

// 1234.5 gives "   1234.50"; the leading blanks stand between the comma and the number and mean
// nothing in SQL.
std::string SqlAmount(double value) { return common::RealToDecimalText(value, 10, 2); }

int ExportInvoicesSql(bool& stop) {
  if (stop) return 0;
  const std::string title = std::string("Export faktur do SQL tvaru"_kam);
  const std::string path = codelists::SqlExportFolder() + std::string(kInvoiceSqlName);
  auto reportError = [&](int error) {
    common::SmallDialogSources().reportFileError(title, path, error);
    return error;
  };
  std::ostringstream out;

  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  // pair is a reference to the current pair, so the files opened on the next line are seen through
  // it. opened records who must close them: a pair that was already open stays open for its owner.
  const bool opened = pair.Header == nullptr;
  if (opened) OpenIssuedInvoiceFiles(shell::GetFileName(kFileFakturyH), shell::GetFileName(kFileFakturyR));
  recfile::ProgressHooks.Open("Zpracování dat"_kam);
  const int32_t slots = recfile::FileSizeInRecords(pair.Header);
  TTradeDocumentHeader h{};
  // Slots are read from 1 to slots - 1, so a size of 5 means records 1 to 4. The invoices come out
  // in file order, not by number.
  for (int32_t n = 1; n < slots; ++n) {
    if (recfile::ProgressHooks.Interrupted()) {
      stop = true;
      break;
    }
    recfile::ProgressHooks.Step();
    if (!recfile::ReadRecordAt(pair.Header, HeaderBytes(h), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // A free slot carries the free-chain link in its first bytes.
    if (h.Link[0] != 0 || h.Link[1] != 0 || h.Link[2] != 0 || h.Link[3] != 0) continue;
    WriteInvoice(out, h, pair.Lines);
  }
  recfile::ProgressHooks.Close();
  if (opened) CloseIssuedInvoiceFiles();
  // A stopped export returns before the write, with 0 as for success; the caller tells the two
  // apart by stop.
  if (stop) return 0;
  // The complete file replaces the previous one in one step, never through
  // a link at its name.
  const platform::TDosError e = platform::ReplaceFileContents(path, out.str());
  return e == platform::deNone ? 0 : reportError(e);
}

}  // namespace orb::trade
