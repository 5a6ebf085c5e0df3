/*
 * Runs the Intrastat processing and the IDES export from the menu: the direction dialog, then the
 * run, then a protocol or a message box. The runs get at the code lists and the movement file
 * through function objects filled in here. The goods code lookups share one record buffer, so the
 * text lookup has to come before the buffer is read.
 */
#include "vat/screens/intrastat_runs.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "vat/core/intrastat_settings.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_menu.h"
#include "vat/screens/intrastat_movements.h"

namespace orb::vat {

namespace {

// Cuts or pads to exactly eight characters so that a code can be compared with the stored KOD:
// "1234" becomes "1234" and four blanks, and a longer code counts by its first eight.
std::string Padded8(std::string_view code) {
  std::string c(code.substr(0, std::min<size_t>(code.size(), 8)));
  c.resize(8, ' ');
  return c;
}

}  // namespace

TIntrastatCodeServices IntrastatCodeServices() {
  TIntrastatCodeServices s;
  s.goodsCode = [](std::string_view code, std::string& text, std::string& unit) {
    text = GetGoodsCodeText(code);
    // The buffer is trusted as a match only if it holds the requested code. On a mismatch text is
    // already set but unit is left as it was.
    if (GoodsCodeBuffer().KOD.view() != Padded8(code)) return false;
    unit = GoodsCodeBuffer().DMJ.str();
    return !common::TrimText(text).empty();
  };
  s.hasAdditionalCodes = [](std::string_view code) { return HasAdditionalGoodsCodes(code); };
  s.additionalCodeKnown = [](std::string_view code, std::string_view additional) {
    return common::TrimText(GetAdditionalGoodsCodeText(code, additional)) != "???";
  };
  s.setupMovementFile = [](recfile::PRecordFile& file) { SetupIntrastatMovementFile(file); };
  return s;
}

TIdesServices IdesServices() {
  TIdesServices s;
  s.setupMovementFile = [](recfile::PRecordFile& file) { SetupIntrastatMovementFile(file); };
  s.goodsCodeText = [](std::string_view code) { return GetGoodsCodeText(code); };
  return s;
}

void RunIntrastatProcessing() {
  if (!ChooseIntrastatDirections("zpracování dat"_kam)) return;
  const TIntrastatProcessingOutcome outcome = ProcessIntrastatPeriod(IntrastatCodeServices());
  if (outcome.run) print::ViewReport(outcome.protocol);
}

void RunIdesExport() {
  if (!ChooseIntrastatDirections("export dat")) return;
  // The goods code list is opened only if it was closed, and closed again only in that case, so a
  // caller that already has it open keeps it open.
  const bool openGoods = !IsIntrastatListOpen(ilGoodsCodes);
  if (openGoods) OpenIntrastatList(ilGoodsCodes);
  const TIdesOutcome outcome = ExportIdes(IdesServices());
  if (openGoods) CloseIntrastatList(ilGoodsCodes);
  switch (outcome.result) {
    case irDone:
      if (IntrastatSwitches().protocol) print::ViewReport(outcome.protocol);
      else
        ReportHook(BoxedLineHook("Hotovo") + std::string("Data pro IDES uložena do souboru:"_kam) + "\n" +
                   platform::ShownPath(outcome.csvFile));
      break;
    case irCancelled:
      ReportHook(BoxedLineHook("Export dat pro IDES") +
                 std::string("Export nebyl dokončen, data pro IDES nebyla uložena."_kam));
      break;
    // These two results show nothing here.
    case irStopped:
    case irWriteFailed: break;
  }
}

}  // namespace orb::vat
