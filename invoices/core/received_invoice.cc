#include "invoices/core/received_invoice.h"

#include <cstring>

#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/received_invoice_save.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

const TReceivedInvoiceHeader& Header(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(p); }

}  // namespace

bool MatchReceivedInvoiceText(const uint8_t* record) {
  const TReceivedInvoiceHeader& h = Header(record);
  return codelists::TextsHaveBrowseText(
      {h.TEXTFAKT.view(), h.CISLOFA.view(), h.NAZEDODA.view(), h.NAZEDOD2.view(), h.ADRESA1.view(), h.ADRESA2.view(),
       h.PSC.view(), h.VARSYMB.view(), h.DOKLA141.view(), h.SPECSYMB.view(), h.NAZPRAC.view(), h.UCETVRUB.view(),
       h.KODVRUB.view(), h.KODBANKY.view(), h.UCTBANKY.view(), h.SUAUDODA.view(), h.ICO.view(), h.DIC_DODA.view()});
}

void AddReceivedInvoiceBrowseProcedures(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  // Added once: the colours stay those of the moment the tables were set up.
  if (header != nullptr && header->MarkTest == MatchReceivedInvoiceText) return;
  if (header != nullptr) {
    header->Colours = codelists::CodeListBrowseColoursHook();
    header->MarkTest = MatchReceivedInvoiceText;
    header->DeleteMethod = DeleteReceivedInvoice;
  }
  if (lines != nullptr) lines->Colours = codelists::CodeListBrowseColoursHook();
}

namespace {

// The payment triple in one comparable form: each part trimmed, "0" when
// blank, so an account typed with or without padding matches.
std::string TriplePart(std::string_view t) {
  const std::string v = common::TrimText(t);
  return common::IsBlankOrZero(v) ? std::string("0") : v;
}

}  // namespace

int SetReceivedInvoicesCompanyId(std::string_view newIco, std::string_view account, std::string_view bankCode,
                                 std::string_view symbol) {
  const std::string wanted[3] = {TriplePart(codelists::FormatBankAccountNumber(account)),
                                 TriplePart(codelists::NormalizeBankCode(bankCode)), TriplePart(symbol)};
  if (wanted[0] == "0" && wanted[1] == "0" && wanted[2] == "0") return 0;
  const bool opened = !AreReceivedInvoiceFilesOpen();
  if (opened)
    OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                             shell::GetFileName(kReceivedInvoiceLineFileCode));
  recfile::TRecordFile* table = ReceivedInvoiceFiles().Header;
  int changed = 0;
  TReceivedInvoiceHeader h{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(table, 1);
  while (recfile::ReadNextByKey(table, reinterpret_cast<uint8_t*>(&h), 1, number, key)) {
    if (TriplePart(h.UCTBANKY.view()) != wanted[0] || TriplePart(h.KODBANKY.view()) != wanted[1] ||
        TriplePart(h.SPECSYMB.view()) != wanted[2])
      continue;
    const TReceivedInvoiceHeader old = h;
    h.ICO = common::TrimText(newIco);
    NormalizeReceivedInvoiceHeader(h);
    if (std::memcmp(&old, &h, sizeof h) == 0) continue;
    if (recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&h),
                              number))
      ++changed;
    else recfile::ResetEngineStatus();
  }
  recfile::ResetEngineStatus();
  if (opened) CloseReceivedInvoiceFiles();
  return changed;
}

}  // namespace orb::invoices
