/*
 * Brings goods movement records to fixed-width text, builds their two keys and names the file of a
 * direction. The keys read fields as they stand, so a record goes through normalisation first if
 * equal movements are to give equal keys.
 */
#include "records/vat/intrastat.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/number_text.h"
#include "records/shell/folders.h"

namespace orb::vat {

namespace {

// Exactly n characters come back: "kg" with n = 3 gives "kg ", and longer text is cut.
std::string Padded(std::string_view text, size_t n) {
  std::string t(text.substr(0, std::min(text.size(), n)));
  t.resize(n, ' ');
  return t;
}

}  // namespace

void NormalizeIntrastatMovement(TIntrastatMovement& m) {
  m.STATZNAK = common::ZeroPadNumber(m.STATZNAK.view(), 2);
  m.TRANSAKCE = common::RightAlignNumber(m.TRANSAKCE.view(), 2);
  m.KRAJ = common::RightAlignNumber(m.KRAJ.view(), 2);
  m.DODPODM = Padded(m.DODPODM.view(), 3);
  m.DMJ = Padded(m.DMJ.view(), 3);
  m.KODZBOZI = Padded(m.KODZBOZI.view(), 8);
  std::string text = Padded(m.POPIS.view(), 60);
  // One character replaces one, so the width of 60 survives.
  std::replace(text.begin(), text.end(), '"', ' ');
  m.POPIS = text;
  m.FAKTURA = common::RightAlignNumber(m.FAKTURA.view(), 10);
  m.DOKLAD = common::RightAlignNumber(m.DOKLAD.view(), 6);
}

std::string BuildIntrastatMovementKey(const TIntrastatMovement& m, int keyNumber) {
  // Widths 8+2+2+2+2+3+1+2+2 make 24; padding each part keeps a short field from shifting those
  // after it.
  if (keyNumber == 1)
    return Padded(m.KODZBOZI.view(), 8) + Padded(m.STATODESL.view(), 2) + Padded(m.STATPUVURC.view(), 2) +
           Padded(m.KRAJ.view(), 2) + Padded(m.TRANSAKCE.view(), 2) + Padded(m.DODPODM.view(), 3) +
           Padded(m.DRUHDOPR.view(), 1) + Padded(m.STATZNAK.view(), 2) + Padded(m.ZVLPOHYB.view(), 2);
  if (keyNumber == 2) return common::MakeSortKey(m.POPIS.view().substr(0, std::min<size_t>(m.POPIS.size(), 30)));
  return std::string();
}

std::string IntrastatMovementFileName(uint8_t direction) {
  // Callers have to expect an empty name here.
  if (direction != idReceipts && direction != idDispatches) return std::string();
  return shell::GetIntrastatYearFolder() + (direction == idReceipts ? "INTP" : "INTO") + shell::GetPeriodFileSuffix();
}

}  // namespace orb::vat
