// Command 296: the lists of goods acquired from and delivered to other
// member states over a range of periods, gathered into a work file of the
// quarter keyed by country, VAT id and kind of supply, printed with sums per
// partner and kind, per partner, per country and in total; and the EC sales
// list of the quarter, the deliveries summed per partner and kind, printed
// through a PRN-DPHS form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/pstring.h"
#include "base/real48.h"
#include "print/core/form_interp.h"

namespace orb::vat {

#pragma pack(push, 1)
struct TEuGoodsRecord {
  uint8_t Link[4];   // 0: record-file engine
  TStr<2> ZEME;      // 4: country prefix of the partner's VAT id
  TStr<13> DIC;      // 7: the VAT id without its prefix
  char DRUH;         // 21: kind of supply "0", "1", "2"
  uint8_t Zero22;    // 22
  int32_t POCET;     // 23: documents
  TReal48 HODNOTA;   // 27: value
  TStr<10> FAKTURA;  // 33: invoice number
  TStr<6> DOKLAD;    // 44: internal document number
  int32_t DATUM;     // 51: taxable-supply date
  TStr<5> OBDOBI;    // 55: VAT period "MM-RR"
  TStr<30> TEXT;     // 61
};
#pragma pack(pop)
static_assert(sizeof(TEuGoodsRecord) == 92);
static_assert(offsetof(TEuGoodsRecord, DRUH) == 21);
static_assert(offsetof(TEuGoodsRecord, HODNOTA) == 27);
static_assert(offsetof(TEuGoodsRecord, TEXT) == 61);

enum TEuGoodsKind : uint8_t { egkAcquisitions = 0, egkDeliveries = 1 };

// The five choices of a list, kept in EU_DPH.INI.
struct TEuGoodsOptions {
  bool documents = false;   // VypisDokladu
  bool partnerKind = true;  // VypisZemeDicPlneni
  bool partner = true;      // VypisZemeDic
  bool country = true;      // VypisZeme
  bool total = true;        // VypisCelkem
};
std::string EuGoodsIniFileName();
TEuGoodsOptions LoadEuGoodsOptions(TEuGoodsKind kind);
void SaveEuGoodsOptions(TEuGoodsKind kind, const TEuGoodsOptions& o);

// The range the dialog starts with: the months of the current quarter (on
// the current period's side of the EU entry).
void DefaultEuGoodsRange(std::string& from, std::string& to);
// The work file of the kind and the current quarter ("EUqqyyPZ"/"EUqqyyDZ"
// in the VAT folder).
std::string EuGoodsFileName(TEuGoodsKind kind);
// The work record's key: country, VAT id, kind, invoice number.
std::string EuGoodsKey(const TEuGoodsRecord& r);

// One EC sales list row.
struct TEcSalesListRow {
  std::string country, vatId;
  char kind = '0';
  int32_t documents = 0;
  double value = 0;
};
// Whole units, away from zero when the first decimal is not 0.
double RoundEcSalesValue(double value);

// What a collection found.
struct TEuGoodsOutcome {
  bool incomplete = false;  // a failed read or a missing invoice line
  bool aborted = false;
  bool overflow = false;  // EC sales list: more than 40 groups
  int32_t records = 0;
  std::string listFile;  // the list file when it was shown
};

// The list run after the dialog: collects the documents of the range into
// the work file and prints the list; an incomplete or aborted list is
// deleted, else shown in the viewer.
TEuGoodsOutcome ReportEuGoodsMovement(TEuGoodsKind kind, std::string_view from, std::string_view to,
                                      const TEuGoodsOptions& o);

// The EC sales list of the current quarter as the form printer asks for it:
// BeforePrint collects the deliveries and builds the rows, the variables
// answer from them and the last data of the VAT return.
class TEcSalesListPrint : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  void BeforePrint() override;
  const std::vector<TEcSalesListRow>& Rows() const { return rows_; }
  const TEuGoodsOutcome& Outcome() const { return outcome_; }
  // The value of a variable (without its "@"); false for a name the list
  // does not answer.
  bool Variable(std::string_view name, int32_t item, std::string_view picture, std::string& value) const;

 private:
  std::vector<TEcSalesListRow> rows_;
  TEuGoodsOutcome outcome_;
  std::vector<std::pair<std::string, std::string>> header_;  // variable, text
  int quarter_ = 0, year_ = 0;
  int32_t date_ = 0;
};
// "3. Souhrnné hlášení k dani z přidané hodnoty za " + q + "Q-" + yyyy + " ".
std::string EcSalesListMenuText();

}  // namespace orb::vat
