/*
 * Stores a generated penny-rounding document as a bank document and checks the number proposed for
 * one. Both functions hold the bank files through a scope object for the length of the call and
 * use the shared bank context. Lines are written before the header, so the header appears only
 * once its lines are stored.
 */
#include "bank/screens/saldo_bank_documents.h"

#include "bank/core/bank_documents.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/number_text.h"
#include "ui/lists/table_passes.h"

namespace orb::bank {

namespace {

using codelists::Cut;

}  // namespace

bool StorePennyBankDocument(const receivables::TPennyBankDocument& d) {
  const TBankFilesScope files;
  if (!files.ok()) return false;
  TBankContext& c = GetBankContext();
  TBankDocumentHeader h{};
  h.DOKLAD = Cut(d.Document, 6);
  h.DATZUST = d.Date;
  h.PORADOVECI = Cut(d.Statement, 4);
  h.POCETVET = uint16_t(d.LineCount);
  h.KODBANKY = Cut(d.BankCode, 4);
  h.UCETBANKY = Cut(d.BankAccount, 16);
  h.SUAU = Cut(d.Account, 6);
  h.OBDOBI = Cut(d.Period, 5);
  h.DEBET = d.Debet;
  h.KREDIT = d.Kredit;
  NormalizeBankDocumentHeader(h);
  bool ok = true;
  for (const receivables::TPennyBankLine& p : d.Lines) {
    TBankDocumentLine l{};
    l.TYPDAT = 1;
    l.DOKLADPORADI = Cut(p.Key, 9);
    l.VARSYMBOL = Cut(p.VarSymbol, 10);
    l.FAKTURA = Cut(p.Invoice, 10);
    l.SUAU = Cut(p.Account, 6);
    l.TEXTUHR = Cut(p.Text, 20);
    l.DATUHRADY = p.Date;
    l.CASTKA = p.Amount;
    l.STRANA = p.Side;
    // The dimensions come by position: cost centre, performance, order, machine, plot, OJ2. A
    // changed order in the source array would put codes into the wrong fields without an error.
    l.CISSTRED = Cut(p.Dimensions[0], 5);
    l.CISVYKON = Cut(p.Dimensions[1], 4);
    l.CISZAKAZ = Cut(p.Dimensions[2], 4);
    l.CISSTROJ = Cut(p.Dimensions[3], 4);
    l.CISPOZEM = Cut(p.Dimensions[4], 5);
    l.OJ2 = Cut(p.Dimensions[5], 6);
    NormalizeBankDocumentLine(l);
    // A failed line does not end the loop; the remaining lines are still tried, but the header is
    // then left out.
    if (!recfile::SaveRecord(c.LineFile, reinterpret_cast<uint8_t*>(&l))) ok = false;
  }
  if (ok) ok = recfile::AddRecordWithKeys(c.HeaderFile, reinterpret_cast<uint8_t*>(&h));
  // The error is reported by the result alone, so the engine status is cleared before the flushes,
  // which run after a failure too.
  if (!ok) recfile::ResetEngineStatus();
  recfile::FlushRecordFile(c.HeaderFile);
  recfile::FlushRecordFile(c.LineFile);
  return ok;
}

std::string PennyDocumentNumberMessage(std::string& document) {
  if (common::IsBlankOrZero(document)) return std::string("Údaj nesmí být prázdný nebo nulový."_kam);
  const TBankFilesScope files;
  if (!files.ok()) return std::string();
  ui::TTablePassesState& passes = ui::TablePasses;
  // The switch is shared with other table passes, so it is turned on only for this check and then
  // put back. The check may change the caller's number through the reference.
  const bool askNew = passes.SeriesAskNew;
  passes.SeriesAskNew = true;
  ui::CheckNumberInSeries(1, document, nullptr, GetBankContext().HeaderFile);
  passes.SeriesAskNew = askNew;
  return std::string();
}

}  // namespace orb::bank
