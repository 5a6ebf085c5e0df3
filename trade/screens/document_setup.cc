#include "trade/screens/document_setup.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "trade/core/screen_definition.h"
#include "trade/core/header_rules.h"
#include "ui/lists/table_passes.h"
#include "ui/tools/number_series.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;
constexpr int kLines = invoices::kMaxDocumentLines;

// Five characters wide. LastStoreUsed hands out a reference to it, so what a caller assigns there
// is what the next saved document remembers.
std::string gLastStore = "    0";

TDocumentLine* Lines() { return TradeDocumentLineBuffer().Lines.get(); }

// The result has exactly the given width, longer text being cut; callers may therefore take a
// substr at a fixed position without running past the end.
std::string Padded(std::string_view text, size_t width) {
  std::string t(text.substr(0, width));
  t.resize(width, ' ');
  return t;
}

// The register holds the last number used, so the next one is counted here: "41" gives 42
// right-aligned in ten characters. An empty series counts as 0.
std::string Next(std::string_view series) {
  std::string t = common::TrimText(series);
  if (t.empty()) t = "0";
  common::IncrementNumberText(t);
  return common::RightAlignNumberOrZero(t, 10);
}

// Module bytes as RememberDocumentDefaults lays them out: 0 the tax document type, 1 to 4 the
// supply date, 5 to 8 the working date of the save. The dates sit at odd offsets, hence memcpy
// instead of a pointer cast.
int32_t ModuleDate(const ui::TNumberSeries& rec, int at) {
  int32_t d = 0;
  std::memcpy(&d, rec.module + at, sizeof d);
  return d;
}

// The series register open for the trade documents, the kind's record in
// the work record; true when it is stored.
bool ReadKindSeries(uint8_t kind, ui::TNumberSeries& rec, bool& opened) {
  // Only a register opened here may be closed by the caller; one that was already open belongs to
  // someone else and stays open.
  opened = !ui::IsNumberSeriesOpen();
  if (opened) ui::OpenNumberSeriesFile(kTradeDocumentSeriesIndex);
  ui::NewNumberSeriesRecord();
  rec = *ui::NumberSeriesState.Work;
  char key[8];
  // Six digits with leading zeros, so kind 3 looks up "000003".
  std::snprintf(key, sizeof key, "%06u", unsigned(kind));
  rec.key = key;
  ui::NormalizeNumberSeries(rec);
  const bool found = recfile::ReadRecordByMainKey(ui::NumberSeriesState.File, reinterpret_cast<uint8_t*>(&rec));
  // A kind without a record is an ordinary result, so its error must not stay behind in the engine
  // status.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

std::string_view KindTitle(uint8_t kind) {
  switch (kind) {
    case 1: return "Přijaté objednávky"_kam;
    case 2: return "Vystavené objednávky"_kam;
    case 3: return "Dodací listy"_kam;
    case 4: return "Prodejna"_kam;
    case 5: return "Nabídka"_kam;
    case 6: return "Kalkulace"_kam;
    default: return "Vystavené faktury"_kam;
  }
}

// Points into the installation record itself, so writing through it changes the setting. Kinds 2,
// 5 and 6 have no remembered movement kind and give nullptr, which callers must test.
TStr<2>* MovementKindSetting(uint8_t kind) {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  switch (kind) {
    case 1: return &r.aDP_Obje;
    case 2:
    case 5:
    case 6: return nullptr;
    case 3: return &r.aDP_Dodl;
    case 4: return &r.aDP_Prod;
    default: return &r.aDP_Fakt;
  }
}

}  // namespace

std::string& LastStoreUsed() { return gLastStore; }

void InitTradeDocumentHeader(recfile::TRecordFile* headerFile, uint8_t kind, TTradeDocumentHeader& h) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // These values stand when the kind has no series record yet.
  h.CISLOFA = "         1";
  h.VARSYMB = h.CISLOFA;
  gLastStore = "    0";
  bool opened = false;
  ui::TNumberSeries rec{};
  if (ReadKindSeries(kind, rec, opened)) {
    h.CISLOFA = Next(rec.series[0].view());
    h.VARSYMB = Next(rec.series[1].view());
    h.DOKLA143 =
        common::NormalizeCodeTail6(ins.RozdilneCislovaniFF != 0 ? Next(rec.series[2].view()) : h.CISLOFA.str());
    // The store is kept right-aligned in ten characters and its last five are taken back: "
    // 12" gives "   12".
    const std::string store = Padded(rec.series[3].view(), 10);
    gLastStore = common::RightAlignNumberOrZero(store.substr(5, 5), 5);
    h.TYPDOKLDPH = rec.module[0];
    // The previous supply date is offered only if the record was saved on the present working
    // date; on another day, or with a zero date, DENPOVIN stays as the caller set it. DENODESL is
    // not set in this function, so it has to be filled beforehand.
    if (common::WorkingDate() == ModuleDate(rec, 5) && ModuleDate(rec, 1) != 0) {
      h.DENPOVIN = ModuleDate(rec, 1);
      invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
    }
  } else {
    h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.str());
  }
  if (opened) ui::CloseNumberSeriesFile();
  // A taken number moves on to the next free one.
  if (headerFile != nullptr) {
    std::string number = h.CISLOFA.str();
    ui::CheckNumberInSeries(1, number, nullptr, headerFile);
    recfile::ResetEngineStatus();
    if (!common::TrimText(number).empty()) h.CISLOFA = common::RightAlignNumberOrZero(number, 10);
  }
  // Must follow the check for a taken number, because the variable symbol and the accounting
  // number are copied from the final CISLOFA. If 42 was taken and became 43, copying earlier would
  // leave them at 42.
  if (shell::GlobalSettings().VariabilniSymbol == 2 || ins.RozdilneCislovaniFF == 0)
    h.VARSYMB = common::RightAlignNumberOrZero(h.CISLOFA.view(), 10);
  if (ins.RozdilneCislovaniFF == 0) h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.str());
  if (TStr<2>* setting = MovementKindSetting(kind); setting != nullptr) {
    // A blank or zero setting falls back to the general issue movement PohybVydej.
    h.DRUHPOHYBU = common::IsBlankOrZero(setting->view()) ? ins.PohybVydej.view() : setting->view();
  }
}

void RememberDocumentDefaults(recfile::TRecordFile* headerFile, uint8_t kind, const TTradeDocumentHeader& h,
                              bool newDocument) {
  if (!newDocument || headerFile == nullptr) return;
  shell::TInstallationRecord& r = shell::InstallationRecord();
  SetDefaultPaymentForm(kind, h.FORMAUHR);
  r.KodBanky = h.KODBANKY.view();
  r.UcetDoda = h.UCTBANKY.view();
  r.ZpusobDopr = h.ZPUSDOPR.view();
  r.JednotkaVyskl = h.JEDVYSKL.view();
  r.Vystavil = h.VYSTAVIL.view();
  r.DruhDoda = h.DRUHDODA.view();
  r.DuvodZkrSplat = h.DUVODZKR.view();
  r.KonstSymb = h.KONSTSYM.view();
  r.InsPlatebPodm = h.PLATPODM;
  r.ZavStred = h.STRED.view();
  bool opened = false;
  ui::TNumberSeries rec{};
  // The result is not needed: the four series, module bytes 0 to 8 and the description are
  // overwritten below whether or not a record was found.
  ReadKindSeries(kind, rec, opened);
  rec.series[0] = h.CISLOFA.view();
  rec.series[1] = h.VARSYMB.view();
  rec.series[2] = common::RightAlignNumberOrZero(h.DOKLA143.view(), 10);
  rec.series[3] = common::RightAlignNumberOrZero(gLastStore, 10);
  rec.module[0] = h.TYPDOKLDPH;
  const int32_t supply = h.DENPOVIN, today = common::WorkingDate();
  std::memcpy(rec.module + 1, &supply, sizeof supply);
  std::memcpy(rec.module + 5, &today, sizeof today);
  rec.description = Padded(KindTitle(kind), 40);
  ui::WriteNumberSeries(rec);
  if (opened) ui::CloseNumberSeriesFile();
  // A blank movement kind in the document leaves the remembered one as it is.
  if (TStr<2>* setting = MovementKindSetting(kind); setting != nullptr && !common::IsBlankOrZero(h.DRUHPOHYBU.view()))
    *setting = h.DRUHPOHYBU.view();
}

void NewTradeDocumentFromSource(TTradeDocumentHeader& h, std::string_view number, int32_t supplyDate, int32_t dueDate) {
  const std::string n(number.substr(0, 10));
  h.CISLOFA = common::RightAlignNumberOrZero(n, 10);
  h.VARSYMB = h.CISLOFA;
  h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.str());
  h.DENPOVIN = supplyDate;
  invoices::SelectVatRatesForDocument(supplyDate, common::WorkingDate());
  h.DENSPLAT = dueDate;
  h.DENODESL = common::WorkingDate();
  // Payment form 4 makes the document due on its issue date when the installation asks for it.
  // DENODESL must already hold the working date here, otherwise the date of the copied source
  // would be used.
  if (shell::InstallationRecord().DatSplPodleHotov != 0 && h.FORMAUHR == 4) h.DENSPLAT = h.DENODESL;
  const std::string period = common::PeriodSettings.ucetniObdobi;
  h.OBDOBI = period;
  h.ROK = uint16_t(std::atoi(common::PeriodYearText(period).c_str()));
  h.DATLIKVID = 0;
  h.POZADAVEK = 0;
  h.LIKVI143 = 0;
  h.DATVY143 = 0;
  h.DATUZ143 = 0;
  h.CISUZ143 = 0;
  h.DATUZ147 = 0;
  h.CISUZ147 = 0;
  h.DATUHRAD = 0;
  h.UHRADKCS = 0.0;
  h.DATUPOMI = 0;
  h.UZAV_DPH = 0;
  h.PENALEPR = 0.0;
  h.ZAPOCET_OK = 0;
  // Clears the two bytes after the first byte of TYP_DPH and keeps that first byte from the
  // source. It writes by offset, so it depends on the layout of the header.
  HeaderBytes(h)[offsetof(TTradeDocumentHeader, TYP_DPH) + 1] = 0;
  HeaderBytes(h)[offsetof(TTradeDocumentHeader, TYP_DPH) + 2] = 0;
  h.SKLADOVAFA = 0;
  h.ZBYTEKRADO = 0;
  h.DENTISKU = 0;
  h.DENPENAL = 0;
  h.DENXPORT = 0;
  h.SUMPREDPIS = 0.0;
  h.PUVOD = 0;
  h.OPERATOR = 0;
  h.SUM_UHRADA = 0.0;
  h.ID = 0;
  h.PENFACIS = "0";
  h.CISPENFA = "0";
  h.ODKAZFA = "0";
  h.STORNOFA = "0";
}

void ResetTradeDocumentLines(const TTradeDocumentHeader& h) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr) return;
  TTradeDocumentLineBuffer& b = TradeDocumentLineBuffer();
  // Zero bytes are the empty state of a line; the parallel work records, if allocated, are emptied
  // with them.
  std::memset(static_cast<void*>(lines), 0, sizeof(TDocumentLine) * kLines);
  if (b.Work) std::memset(static_cast<void*>(b.Work.get()), 0, sizeof(b.Work[0]) * kLines);
  const std::string& store = TradeScreenDefinition().DefaultStore;
  for (int i = 0; i < kLines; ++i) {
    TDocumentLine& l = lines[i];
    if (!store.empty()) l.SKLAD = store;
    else if (i == 0) l.SKLAD = gLastStore;
    if (h.VYVOZ != 0) l.PRIZNAK = shell::InstallationRecord().InsDphVyvoz;
    // Comes last, so that the line is computed with its store and export flag already in place.
    RecomputeTradeDocumentLine(l);
  }
}

bool LoadTradeDocumentLines(recfile::TRecordFile* lineFile, const TTradeDocumentHeader& h) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr) return false;
  // The buffer is left untouched here, so lines of an earlier document remain in it unless
  // ResetTradeDocumentLines ran first.
  if (h.POCRADK == 0) return true;
  // A count beyond the buffer is refused with the document named; the
  // editor then ends without editing it.
  if (!CheckTradeDocumentLineCount(h, true)) {
    WarningHook(BoxedLineHook("Překročení max. počtu řádků"_kam) + "Maximum : 99~" + std::string("Doklad  : "_kam) +
                std::to_string(int(h.POCRADK)) + std::string(" řádků, číslo "_kam) + "\x01" +
                common::TrimText(h.CISLOFA.view()) + "\x01~");
    return false;
  }
  ReadTradeDocumentLines(lineFile, h, lines);
  return true;
}

int LastCompleteLine() {
  const TDocumentLine* lines = Lines();
  if (lines == nullptr) return 0;
  for (int i = kLines; i >= 1; --i)
    if (LineIsValid(lines[i - 1]) == 0) return i;
  return 0;
}

bool FindIncompleteLine(int& line, int& status) {
  line = 0;
  status = 0;
  const TDocumentLine* lines = Lines();
  if (lines == nullptr) return false;
  for (int i = 1; i <= kLines; ++i) {
    const TDocumentLine& l = lines[i - 1];
    if (LineIsEmpty(l)) continue;
    const int s = LineIsValid(l);
    if (s != 0) {
      line = i;
      status = s;
      return false;
    }
  }
  return true;
}

// Looks at the lines in the buffer, so they have to be those of h. One line with a nonzero
// MATERIAL is enough, whether or not that line is complete.
bool DocumentMovesStock(const TTradeDocumentHeader& h) {
  if (h.OBDOBI.view().substr(0, 2) == "00") return false;
  const TDocumentLine* lines = Lines();
  if (lines == nullptr) return false;
  for (int i = 0; i < kLines; ++i)
    if (lines[i].MATERIAL != 0) return true;
  return false;
}

}  // namespace orb::trade
