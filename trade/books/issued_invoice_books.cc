#include "trade/books/issued_invoice_books.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "common/table_passes.h"
#include "partners/core/customers.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "receivables/core/invoice_books.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

std::string Cut(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

std::string Trimmed(std::string_view text) { return common::TrimText(text); }

}  // namespace

std::string IssuedInvoiceSaldoText(const TTradeDocumentHeader& h) {
  return Cut(Trimmed(h.NAZODBE1.view()) + "," + Trimmed(h.ADRESA1.view()) + "," + h.PSCPRIJ.str() + " " +
                 Trimmed(h.ADRESA2.view()) + "," + Trimmed(h.TEXTFAKT.view()),
             56);
}

namespace {

// The issued invoice of a number, the pair opened for the call.
std::optional<TTradeDocumentHeader> IssuedInvoice(std::string_view number) {
  const TIssuedInvoicePair pair;
  if (!pair.Open()) return std::nullopt;
  return ReadIssuedInvoice(number);
}

}  // namespace

std::optional<receivables::TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice) {
  if (kind != 'O') return receivables::FindSaldoInvoice(kind, invoice);
  const auto h = IssuedInvoice(invoice);
  if (!h) return std::nullopt;
  receivables::TSaldoInvoiceData d;
  d.VarSymbol = h->VARSYMB.str();
  d.CompanyId = h->ICOODBER.str();
  d.Currency = h->KODMENY.str();
  d.Text = IssuedInvoiceSaldoText(*h);
  d.DueDate = h->DENSPLAT;
  d.OtherDate = h->DENODESL;
  d.Rate = double(h->KURZ);
  return d;
}

uint8_t FindInvoiceForeignData(uint8_t kind, const receivables::TSaldoRecord& entry,
                               receivables::TInvoiceForeignData& data) {
  if (kind != 1) return receivables::FindInvoiceBookForeignData(kind, entry, data);
  const TIssuedInvoicePair pair;
  if (!pair.Open()) return receivables::ilBooksClosed;
  const auto h = ReadIssuedInvoice(entry.FAKT.view());
  if (!h) return receivables::ilMissingIssued;
  data.Rate = h->KURZ;
  data.Currency.Assign(Trimmed(h->KODMENY.view()).empty() ? std::string("0") : h->KODMENY.str());
  data.Invoiced = InvoicedAmount(*h);
  data.Invoiced2 = data.Invoiced;
  data.Remaining = InvoiceRemainingAmount(*h);
  return receivables::ilFoundIssued;
}

std::optional<receivables::TInvoiceBookDetail> FindInvoiceBookDetail(char kind, std::string_view invoice) {
  if (kind != 'O') return receivables::FindInvoiceBookDetail(kind, invoice);
  const auto h = IssuedInvoice(invoice);
  if (!h) return std::nullopt;
  receivables::TInvoiceBookDetail d;
  d.VarSymbol = h->VARSYMB.str();
  d.Text = h->TEXTFAKT.str();
  // The customer's telephones from the register (opened for the look-up
  // when it is not open; a unit without customers has none).
  if (!common::IsBlankOrZero(h->CISLODBE.view())) {
    const bool opened = !partners::IsCustomerFileOpen() && closing::DocumentFileExists(partners::kCustomerFileCode);
    if (opened) partners::OpenCustomerFile();
    if (partners::IsCustomerFileOpen() && partners::FindCustomerByNumber(h->CISLODBE.view())) {
      d.Phone = partners::CustomerFile().Record.STelefon.str();
      d.OtherPhone = partners::CustomerFile().Record.OTelefon.str();
    }
    if (opened) partners::CloseCustomerFile();
  }
  return d;
}

std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice) {
  if (type != 'O') return receivables::FindPennyInvoiceRemainder(type, invoice);
  const auto h = IssuedInvoice(invoice);
  if (!h) return std::nullopt;
  return InvoiceRemainingAmount(*h);
}

void ResetInvoiceExchangeDifference(const receivables::TSaldoRecord& entry) {
  {
    const TIssuedInvoicePair pair;
    if (pair.Open() && SetIssuedInvoiceAmount(entry.FAKT.view(), entry.SuAu.view(), 0)) return;
  }
  receivables::ResetInvoiceExchangeDifference(entry);
}

void KeepBalanceDayInvoice(const closing::TSaldoEntry& e, double difference) {
  const TIssuedInvoicePair pair;
  if (!common::InsMSaldoHook() && pair.Open() && SetIssuedInvoiceAmount(e.FAKT, e.SUAU, difference)) return;
  receivables::KeepBalanceDayInvoice(e, difference);
}

void MarkIssuedInvoices(closing::TClosingMarksWork& w) {
  if (!closing::DocumentFileExists(kFileFakturyH)) return;
  const TIssuedInvoicePair pair;
  using H = TTradeDocumentHeader;
  closing::MarkInvoiceHeaders<H, &H::OBDOBI, &H::CISUZ143, &H::DATUZ143, &H::CISLOFA>(CurrentTradeFiles().Header, w);
}

int32_t WriteIssuedInvoicesIco(std::string_view ico, std::string_view customerNumber) {
  const TIssuedInvoicePair pair;
  if (!pair.Open()) return 0;
  const std::string customer = common::RightAlignNumber(Trimmed(customerNumber), 6);
  bool stop = false;
  return common::RewriteRecords(
      CurrentTradeFiles().Header, stop,
      [&](uint8_t* record) {
        TTradeDocumentHeader& h = *reinterpret_cast<TTradeDocumentHeader*>(record);
        if (common::RightAlignNumber(Trimmed(h.CISLODBE.view()), 6) != customer) return false;
        h.ICOODBER = ico.substr(0, std::min<size_t>(8, ico.size()));
        NormalizeTradeDocumentHeader(h);
        return true;
      },
      [](const uint8_t* record) {
        return "faktura " + Trimmed(reinterpret_cast<const TTradeDocumentHeader*>(record)->CISLOFA.view());
      });
}

// ---- The partner analysis ----

namespace {

// The header and line file codes of the six sources, in the analysis's
// order.
constexpr std::array<std::array<uint8_t, 2>, partners::kAnalysisSources> kSourceFiles{{
    {kFileFakturyH, kFileFakturyR},
    {kFileFaktArchiveH, kFileFaktArchiveR},
    {kFileDodlistH, kFileDodlistR},
    {57, 58},  // the delivery-note archive
    {kFileProdejH, kFileProdejR},
    {67, 68},  // the cash-sale archive
}};

class TTradeAnalysisSource : public partners::TPartnerAnalysisSource {
 public:
  int32_t RecordCount(partners::TAnalysisSourceKind kind) override {
    if (!Open(kind)) return 0;
    const int32_t n = recfile::UsedRecordCount(header_);
    Close();
    return n;
  }
  bool Open(partners::TAnalysisSourceKind kind) override {
    Close();
    const auto& codes = kSourceFiles[size_t(kind)];
    if (!closing::DocumentFileExists(codes[0])) return false;
    OpenTradeDocumentFiles(header_, lines_, shell::GetFileName(codes[0]), shell::GetFileName(codes[1]));
    return header_ != nullptr;
  }
  void Close() override {
    if (header_ != nullptr || lines_ != nullptr) CloseTradeDocumentFiles(header_, lines_);
    header_ = lines_ = nullptr;
  }
  int32_t SlotCount() override { return header_ == nullptr ? 0 : recfile::FileSizeInRecords(header_); }
  bool ReadHeader(int32_t slot, std::string& image) override {
    image.assign(sizeof(TTradeDocumentHeader), '\0');
    const bool ok = header_ != nullptr && recfile::ReadRecordAt(header_, Bytes(image), slot);
    recfile::ResetEngineStatus();
    return ok;
  }
  bool ReadLine(std::string_view documentNumber, int line, std::string& image) override {
    image.assign(sizeof(TDocumentLine), '\0');
    TDocumentLine& l = *reinterpret_cast<TDocumentLine*>(image.data());
    l.CISRADKU = common::MakeCodeWithSuffix(documentNumber, line);
    const bool ok = lines_ != nullptr && recfile::ReadRecordByMainKey(lines_, Bytes(image));
    recfile::ResetEngineStatus();
    return ok;
  }
  double InvoicedAmount(const std::string& header) override { return trade::InvoicedAmount(Header(header)); }
  double InvoicePaidAmount(const std::string& header) override { return trade::InvoicePaidAmount(Header(header)); }
  // A delivery note invoiced by the invoicing of delivery notes carries the
  // date of that invoicing.
  int32_t DeliveryNoteInvoiceLink(const std::string& header) override { return Header(header).DENXPORT; }

 private:
  static uint8_t* Bytes(std::string& image) { return reinterpret_cast<uint8_t*>(image.data()); }
  static TTradeDocumentHeader Header(const std::string& image) {
    TTradeDocumentHeader h{};
    std::memcpy(HeaderBytes(h), image.data(), std::min(image.size(), sizeof h));
    return h;
  }
  recfile::PRecordFile header_ = nullptr;
  recfile::PRecordFile lines_ = nullptr;
};

}  // namespace

partners::TPartnerAnalysisSource& TradeAnalysisSource() {
  static TTradeAnalysisSource source;
  return source;
}

}  // namespace orb::trade
