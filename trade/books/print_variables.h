// The print variables of trade documents: the "@" words a document form
// names, resolved for the current document, one of its lines or the page,
// with the form's picture or the variable's own. The form interpreter asks
// for them through TTradeDocumentPrint; the fixed-layout print fills the
// same names into its page image. The special sections of a form (tariff
// summary, account sums, unpaid invoices, check listing) answer first while
// one is open.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "invoices/core/invoice_arithmetic.h"
#include "print/core/form_interp.h"
#include "recfile/record_file.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

// The document being printed: its header and the second copy that is the
// old image of a rewrite, the line last read, the files it came from and,
// when the fixed-layout print loaded them, its lines in memory.
struct TTradePrintData {
  TTradeDocumentHeader Header{};
  TTradeDocumentHeader OldHeader{};
  TDocumentLine Line{};
  recfile::TRecordFile* HeaderFile = nullptr;
  recfile::TRecordFile* LineFile = nullptr;
  int32_t Record = 0;
  const invoices::TOpenTradeDocument* Loaded = nullptr;
  // The fixed-layout form's date picture and payment-form texts (forms
  // 0, 2, 1, 3, 4, 5), empty for a form of the interpreter.
  std::string DatePicture;
  std::vector<std::string> PaymentTexts;
  bool FixedLayout = false;
};
TTradePrintData& TradePrintData();
void ResetTradePrintData();

// The text of a variable (name with its "@", any case): line -1 the page,
// 0 the document, 1..99 a line of the line file. False for a line that is
// missing and for a name no list holds (the text is then empty).
bool ResolveTradeDocumentVariable(std::string_view name, int32_t line, std::string_view picture, std::string& value);
// The same for the current line buffer: the name without its "@", upper
// case. inSection leaves out the firm texts and references and the IBAN,
// titles and stock-item values.
bool TradeDocumentValue(std::string_view name, std::string_view picture, bool inSection, std::string& value);

// The document lines: from memory when loaded, else 1 .. POCRADK of the
// line file, until one is missing.
std::vector<TDocumentLine> PrintedDocumentLines();

// Payment-form texts of the built-in list (form 0 .. 6), 15 characters.
std::string PaymentFormText(uint8_t form, std::string_view picture);
// The n-th non-empty word (1 based) of a comma-separated list; empty when
// there is none.
std::string PictureWord(std::string_view picture, int n);
// The firm's EU VAT number ("DIČ-EU"): its DIČ in the form with the home
// country's letters.
std::string FirmEuVatNumber();
// Text laid through a character picture: "@" right-aligns the trimmed text
// with leading "0", "&" left-aligns it; else the positions take it in turn.
std::string TextByPicture(std::string_view value, std::string_view picture);

// The record reader of the interpreter: header record n into the print
// data, its text lines into texts work file 1 (the name handed back, empty
// without texts), the VAT rates of its date; or a special section opened.
// The line count (or the section's item count); -1 when the header cannot
// be read.
int32_t ReadTradeDocumentForForm(int32_t record, std::string& sectionName);

// The trade documents as the form interpreter sees them.
class TTradeDocumentPrint : public print::IPrintModule {
 public:
  TTradeDocumentPrint(recfile::TRecordFile* header, recfile::TRecordFile* lines);
  ~TTradeDocumentPrint() override;
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  std::vector<print::TMarkedRecord> MarkedRecords() override;
  // The delivery notes invoiced into each invoice, through the second pair
  // of files: mode 0 saves the current header, 1 puts it back, 2 swaps the
  // pairs, 3 steps to the next document whose successor is the saved one.
  void SetSecondPair(recfile::TRecordFile* header, recfile::TRecordFile* lines);
  bool HasSummary() const override { return secondHeader_ != nullptr; }
  bool Summary(int mode, int32_t& record) override;

 private:
  bool groupedByForm_ = false;
  recfile::TRecordFile* secondHeader_ = nullptr;
  recfile::TRecordFile* secondLines_ = nullptr;
  TTradeDocumentHeader saved_[2]{};
  bool stepping_ = false;
  std::string key_;
};

}  // namespace orb::trade
