/*
 * Connects the trade documents with three outside users: the closing marks, the change of a
 * customer's ICO, and the partner analysis. The first two work on the current issued-invoice pair,
 * held by a local TIssuedInvoicePair while the records are processed. The analysis instead gets
 * one shared source object with its own file handles, which switches between six header and line
 * pairs and has one of them open at a time.
 */
#include "trade/books/issued_invoice_books.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "common/table_passes.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

std::string Trimmed(std::string_view text) { return common::TrimText(text); }

}  // namespace

void MarkIssuedInvoices(closing::TClosingMarksWork& w) {
  // Tested before the pair is opened: without a header file there is nothing to mark.
  if (!closing::DocumentFileExists(kFileFakturyH)) return;
  const TIssuedInvoicePair pair;
  using H = TTradeDocumentHeader;
  closing::MarkInvoiceHeaders<H, &H::OBDOBI, &H::CISUZ143, &H::DATUZ143, &H::CISLOFA>(CurrentTradeFiles().Header, w);
}

int32_t WriteIssuedInvoicesIco(std::string_view ico, std::string_view customerNumber) {
  const TIssuedInvoicePair pair;
  if (!pair.Open()) return 0;
  // Both numbers are trimmed and right-aligned to 6 before they are compared, so "42" and "    42"
  // are the same customer.
  const std::string customer = common::RightAlignNumber(Trimmed(customerNumber), 6);
  bool stop = false;
  return common::RewriteRecords(
      CurrentTradeFiles().Header, stop,
      [&](uint8_t* record) {
        TTradeDocumentHeader& h = *reinterpret_cast<TTradeDocumentHeader*>(record);
        // False tells the rewrite that this record is not to be changed; true follows only after
        // the new ICO, cut to 8 characters, is in place and the header has been normalized.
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
  // Counting opens the asked source and closes it again, and with it whatever source was open
  // before. It must therefore not be called in the middle of a walk.
  int32_t RecordCount(partners::TAnalysisSourceKind kind) override {
    if (!Open(kind)) return 0;
    const int32_t n = recfile::UsedRecordCount(header_);
    Close();
    return n;
  }
  bool Open(partners::TAnalysisSourceKind kind) override {
    // The previous source is closed first, so after a failed Open the old files are no longer
    // available either.
    Close();
    const auto& codes = kSourceFiles[size_t(kind)];
    if (!closing::DocumentFileExists(codes[0])) return false;
    OpenTradeDocumentFiles(header_, lines_, shell::GetFileName(codes[0]), shell::GetFileName(codes[1]));
    return header_ != nullptr;
  }
  // Can be called repeatedly: the handles are null after the first call, and then nothing is
  // closed.
  void Close() override {
    if (header_ != nullptr || lines_ != nullptr) CloseTradeDocumentFiles(header_, lines_);
    header_ = lines_ = nullptr;
  }
  int32_t SlotCount() override { return header_ == nullptr ? 0 : recfile::FileSizeInRecords(header_); }
  // The image always gets the full record size, zero-filled before the read. True means only that
  // the read succeeded; whether the slot is free is not tested here.
  bool ReadHeader(int32_t slot, std::string& image) override {
    image.assign(sizeof(TTradeDocumentHeader), '\0');
    const bool ok = header_ != nullptr && recfile::ReadRecordAt(header_, Bytes(image), slot);
    recfile::ResetEngineStatus();
    return ok;
  }
  bool ReadLine(std::string_view documentNumber, int line, std::string& image) override {
    image.assign(sizeof(TDocumentLine), '\0');
    TDocumentLine& l = *reinterpret_cast<TDocumentLine*>(image.data());
    // The key is set in the same image that receives the record, as the read by main key takes it
    // from there.
    l.CISRADKU = common::MakeCodeWithSuffix(documentNumber, line);
    const bool ok = lines_ != nullptr && recfile::ReadRecordByMainKey(lines_, Bytes(image));
    recfile::ResetEngineStatus();
    return ok;
  }
  // The trade:: prefix is needed: without it the name would find this member, not the function
  // that takes a header.
  double InvoicedAmount(const std::string& header) override { return trade::InvoicedAmount(Header(header)); }
  double InvoicePaidAmount(const std::string& header) override { return trade::InvoicePaidAmount(Header(header)); }
  // A delivery note invoiced by the invoicing of delivery notes carries the
  // date of that invoicing.
  int32_t DeliveryNoteInvoiceLink(const std::string& header) override { return Header(header).DENXPORT; }

 private:
  static uint8_t* Bytes(std::string& image) { return reinterpret_cast<uint8_t*>(image.data()); }
  // Works on a copy: a shorter image leaves the rest of the header zero, and a longer one is cut
  // at the header's size.
  static TTradeDocumentHeader Header(const std::string& image) {
    TTradeDocumentHeader h{};
    std::memcpy(HeaderBytes(h), image.data(), std::min(image.size(), sizeof h));
    return h;
  }
  recfile::PRecordFile header_ = nullptr;
  recfile::PRecordFile lines_ = nullptr;
};

}  // namespace

// Callers share this one object and its open files, so two analyses cannot run side by side.
partners::TPartnerAnalysisSource& TradeAnalysisSource() {
  static TTradeAnalysisSource source;
  return source;
}

}  // namespace orb::trade
