#include "trade/core/document_header.h"

#include <cmath>
#include <cstring>

#include "recfile/key_encoders.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "trade/core/record_helpers.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/document_services.h"

namespace orb::trade {

TTradeDocumentKind DocumentKindOfModule(uint8_t m) {
  if (m >= 11 && m <= 14) return dkDodaciList;
  if (m >= 15 && m <= 18) return dkPrijataObjednavka;
  if (m >= 19 && m <= 22) return dkVystavenaObjednavka;
  if (m >= 23 && m <= 26) return dkProdejka;
  if (m == 28) return dkNabidka;
  if (m == 29) return dkKalkulace;
  return dkFaktura;
}

namespace {

// A stored text at its full width (a shorter stored text is filled with
// blanks, as the normal form keeps it).
template <size_t N>
std::string Field(const TStr<N>& f) {
  std::string t = f.str();
  t.resize(N, ' ');
  return t;
}
template <size_t N>
bool Blank(const TStr<N>& f) {
  return common::IsBlankOrZero(f.view());
}
template <size_t N>
std::string SortKey20(const TStr<N>& f) {
  return common::MakeSortKey(Field(f).substr(0, 20));
}
bool Unpaid(const TTradeDocumentHeader& h) { return std::fabs(InvoiceRemainingAmount(h)) > 0.0095; }

struct TKeyShape {
  uint8_t length;
  bool duplicates, complete;
};
constexpr TKeyShape kKeys[kTradeDocumentKeyCount + 1] = {
    {0, false, false},  {10, false, true},  {10, true, true},   {20, true, true},   {16, true, true},
    {31, true, true},   {4, true, true},    {6, true, true},    {12, true, true},   {6, true, true},
    {18, true, true},   {10, true, false},  {16, true, true},   {18, true, false},  {18, true, false},
    {10, true, false},  {12, true, false},  {20, false, false}, {10, false, false}, {41, false, false},
    {14, false, false}, {10, false, false}, {20, false, false},
};

}  // namespace

void TradeDocumentHeaderKey(std::string& r, const uint8_t* record, int n) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(record);
  const std::string number = Field(h.CISLOFA);
  r.clear();
  switch (n) {
    case 1: r = number; break;
    case 2: r = Field(h.VARSYMB); break;
    case 3: r = SortKey20(h.TEXTFAKT); break;
    case 4: r = Field(h.CISLODBE) + number; break;
    case 5: r = SortKey20(h.NAZODBE1) + Field(h.VARSYMB); break;
    case 6: r = recfile::LongKey(h.DENSPLAT); break;
    case 7: r = recfile::RealKey(h.FAKTUKCS); break;
    case 8: r = common::PeriodCodeText(h.OBDOBI.view()) + number; break;
    case 9: r = Field(h.DOKLA143); break;
    case 10: r = Field(h.ICOODBER) + number; break;
    case 11:
      if (Unpaid(h)) r = number;
      break;
    case 12: r = Field(h.SUAUODBE) + number; break;
    case 13:
      if (Unpaid(h)) r = Field(h.ICOODBER) + number;
      break;
    case 14:
      if (!Blank(h.CISOBJ)) r = common::MakeSortKey(Field(h.CISOBJ));
      break;
    case 15:
      if (!Blank(h.CISOBJEDNA)) r = Field(h.CISOBJEDNA);
      break;
    case 16: r = Field(h.DRUHPOHYBU) + number; break;
    case 17:
      if (!Blank(h.SKLPOLKALK)) r = Field(h.SKLPOLKALK) + Field(h.SKLADPREVO);
      break;
    case 18:
      if (h.DENXPORT == 0) r = number;
      break;
    case 19:
      if (h.DENXPORT == 0) r = SortKey20(h.NAZODBE1) + number;
      break;
    case 20: r = recfile::LongKey(h.DENODESL) + number; break;
    case 21:
      if (h.SPLNENO == 0 && !Blank(h.PRIPOMINKA) && !Unpaid(h)) r = number;
      break;
    case 22:
      if (!Blank(h.CISPOTOMKA)) r = Field(h.CISPOTOMKA) + number;
      break;
    default: break;
  }
}

void TradeDocumentHeaderKeyDescriptors(recfile::TKeyDescriptors& keys) {
  for (int n = 1; n <= kTradeDocumentKeyCount; ++n) {
    keys[size_t(n)].length = kKeys[n].length;
    keys[size_t(n)].duplicates = kKeys[n].duplicates ? 1 : 0;
    keys[size_t(n)].complete = kKeys[n].complete ? 1 : 0;
  }
}

// ---- Conversion of older headers ----------------------------------------------

bool& TextFilesToConvert() {
  static bool flag = false;
  return flag;
}

void FillCurrencyAmountsFromHome(TTradeDocumentHeader& h) {
  if (h.VYPOCET_CM) return;
  const double rate = std::fabs(double(h.KURZ)) < 0.00001 ? 1.0 : double(h.KURZ);
  h.HODMENY = double(h.SUMATRZEB) / rate;
  h.CM_ZADPH_N = double(h.ZAKL00PR) / rate;
  h.CM_ZADPH_S = double(h.ZAKL05PR) / rate;
  h.CM_ZADPH_Z = double(h.ZAKL23PR) / rate;
  h.CM_DPH_SS = double(h.DPH_05PR) / rate;
  h.CM_DPH_ZS = double(h.DPH_23PR) / rate;
  h.CMCELKCAST = double(h.FAKTUKCS) / rate;
  h.CMSUMASPDA = double(h.SPOTRDAN_H) / rate;
}

bool ConvertTradeDocumentHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (oldImage[0] || oldImage[1] || oldImage[2] || oldImage[3]) return false;
  const uint16_t old = length;
  std::memcpy(newImage, oldImage, std::min<size_t>(old, kTradeDocumentHeaderLength));
  auto& h = *reinterpret_cast<TTradeDocumentHeader*>(newImage);
  if (old < 978) {
    h.CISLOFA = "";
    h.VARSYMB = "";
  }
  if (old < 985 && std::fabs(double(h.KURZ)) >= 0.00001) h.VYVOZ = 1;
  if (!h.SKLADOVAFA) h.DOKLAD_ZAS = "     0";
  if (old < 1096) TextFilesToConvert() = true;
  if (old < 1221) {
    FillCurrencyAmountsFromHome(h);
    h.ROZDILFAKT = h.HALROZDIL / 100.0;
  } else if (!h.VYPOCET_CM && h.HALROZDIL != 0 && double(h.ROZDILFAKT) == 0.0) {
    h.ROZDILFAKT = h.HALROZDIL / 100.0;
  }
  NormalizeTradeDocumentHeader(h);
  length = kTradeDocumentHeaderLength;
  return true;
}

// ---- Change test ---------------------------------------------------------------

uint8_t TradeDocumentLockReasons(const TTradeDocumentHeader& h) {
  if (h.ROK < 1993) return 0;
  uint8_t reasons = 0;
  if (h.UZAV_DPH) reasons |= common::dlVatClosing;
  if (h.DATUZ143 > 0) reasons |= common::dlAccountingClosing;
  // The document exchange stamps a sent document with the installation
  // number of the sending unit: a document of another installation came in
  // by import.
  if (h.ID != 0 && h.ID != shell::UserRecord().CisloInstalace) reasons |= common::dlImport;
  if (h.DENXPORT != 0) reasons |= common::dlExport;
  return reasons;
}

bool TradeDocumentChangeAllowed(const uint8_t* record) {
  const auto& h = *reinterpret_cast<const TTradeDocumentHeader*>(record);
  if (h.ROK < 1993) return true;
  return common::CheckDocumentLock(h.CISLOFA.view(), TradeDocumentLockReasons(h));
}

// ---- Selection totals ------------------------------------------------------------

TTradeSelectionTotals& TradeSelectionTotals() {
  static TTradeSelectionTotals totals;
  return totals;
}

void AddToSelectionTotals(const TTradeDocumentHeader& h, bool marked) {
  auto& t = TradeSelectionTotals();
  const int sign = marked ? 1 : -1;
  t.Count += sign;
  t.Sum += sign * double(h.FAKTUKCS);
  t.Bytes += sign * TradeDocumentSizeInBytes(h.POCRADK);
  t.Lines += sign * int32_t(h.POCRADK);
}

void ResetTradeDocumentHookState() { TradeSelectionTotals() = {}; }

// ---- Full-text search ---------------------------------------------------------------

bool TradeDocumentHeaderContains(const TTradeDocumentHeader& h, std::string_view text) {
  const std::string_view fields[] = {
      h.DRUHDODA.view(),  h.KONSTSYM.view(), h.CISOBJ.view(),   h.TEXTFAKT.view(), h.VYSTAVIL.view(),
      h.DICODBER.view(),  h.SUAUODBE.view(), h.CISLODBE.view(), h.NAZODBE1.view(), h.NAZODBE2.view(),
      h.ADRESA1.view(),   h.ADRESA2.view(),  h.ICOODBER.view(), h.KONPRIJ1.view(), h.KONPRIJ2.view(),
      h.PRIJEMC1.view(),  h.PRIJEMC2.view(), h.PSCPRIJ.view(),  h.ZPUSDOPR.view(), h.DUVODZKR.view(),
      h.JEDVYSKL.view(),  h.OBLAST.view(),   h.KODMENY.view(),  h.KODBANKY.view(), h.UCTBANKY.view(),
      h.DOKLA143.view(),  h.OBDOBI.view(),   h.STRED.view(),    h.UCTB_ODB.view(), h.KODB_ODB.view(),
      h.CISDEALER.view(), h.NAZODBE3.view(), h.POLE1.view(),    h.POLE2.view(),    h.POLE3.view(),
      h.POLE4.view(),     h.POLE5.view(),    h.POLE6.view(),    h.CISLOFA.view(),  h.VARSYMB.view(),
      h.OBECKPRIJ.view(), h.PSCK.view(),     h.KONTAKT.view()};
  for (std::string_view f : fields)
    if (common::KamUpCaseText(f).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace orb::trade
