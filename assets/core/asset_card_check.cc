/*
 * Writes a protocol of three checks over the asset cards: the classification codes, the codes of
 * the cost dimensions and the lowest purchase price. WriteAssetCardChecks makes one section per
 * check, walks the cards by key 1 and hands each card to that section's check function. A check
 * function writes nothing for a card that passes. The first two checks look codes up in lists that
 * must be open by then, opened either here or by the caller.
 */
#include "assets/core/asset_card_check.h"

#include <cstdint>
#include <functional>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_state.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/group_totals.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"

namespace orb::assets {

namespace {

uint32_t Now() { return uint32_t(common::CurrentTime()); }

// Cuts a longer text and fills a shorter one with blanks, so that what follows on the line keeps
// its column.
template <size_t N>
std::string Padded(const TStr<N>& field, size_t width) {
  std::string s = field.str().substr(0, width);
  s.resize(width, ' ');
  return s;
}

// The texts of one section: heading and endLine are printed emphasized around the card lines,
// progressLine goes to the progress window and timeName to the display of the time taken.
struct TSection {
  std::string_view heading, columns, progressLine, endLine, timeName;
};

// The order is that of perCard in WriteAssetCardChecks, which also opens its lists by these
// indexes; move a section in all of these places together.
const TSection kSections[3] = {
    {"**************** Kontrola zařazení do SKP-CZCC-OS ********************"_kam,
     " Invent.číslo   Název                Chybějící SKP-CZCC-OS v číselníku"_kam, "na zařazení do SKP-CZCC"_kam,
     "=============== Konec kontroly zařazení do SKP-CZCC-OS ==============="_kam,
     "Kontrola zařazení do SKP-CZCC-OS"_kam},
    {"******** Kontrola na existenci nákladových údajů v číselníku *********"_kam,
     " Invent.číslo   Název                               Chybějící hodnoty "_kam, "na existenci nákladových údajů"_kam,
     "================= Konec kontroly nákladových údajů  =================="_kam, "Kontrola nákladových údajů"_kam},
    {"************* Kontrola pořizovací ceny na dolní hranici **************"_kam,
     " Invent.číslo   Název                              Pořizovací cena    "_kam, "na pořizovací cenu"_kam,
     "================== Konec kontroly pořizovací ceny ===================="_kam, "Kontrola pořizovací ceny"_kam},
};

// One dimension of the card: its code, whether its code list holds it,
// the caption level and width and the separator of the protocol line.
struct TDimensionCheck {
  int level;
  int captionWidth;
  // Together with captionWidth it makes 10 characters in each entry (9 + 1 or 5 + 5), which lines
  // the codes up under each other.
  const char* separator;
  std::function<std::string(const TAssetCard&)> code;
  std::function<bool(const TAssetCard&)> found;
};

// Whether the dimension's list holds the card's code (as stored, in its
// full width), looked up by the list's main key.
template <class L, class R, class T>
bool CodeFound(L& list, T R::*field, const T& code) {
  // The list's own record buffer carries the code to the lookup, so whatever it held before is
  // lost.
  list.Record = {};
  list.Record.*field = code;
  return codelists::ReadListRecordByCode(list.File, reinterpret_cast<uint8_t*>(&list.Record));
}

const std::vector<TDimensionCheck>& DimensionChecks() {
  using namespace codelists;
  // Built once, at the first call; the lists themselves are fetched anew at each lookup. The order
  // of the entries is the order of a card's lines in the protocol.
  static const std::vector<TDimensionCheck> checks = {
      {3, 9, " ", [](const TAssetCard& c) { return c.MASTREDISK.str(); },
       [](const TAssetCard& c) { return CodeFound(CostCentreList(), &TCostCentreRecord::CisStred, c.MASTREDISK); }},
      {8, 9, " ", [](const TAssetCard& c) { return c.MAOJ2.str(); },
       [](const TAssetCard& c) { return CodeFound(Oj2List(), &TOj2Record::CisOj2, c.MAOJ2); }},
      {4, 5, "     ", [](const TAssetCard& c) { return c.MAVYKON.str(); },
       [](const TAssetCard& c) { return CodeFound(PerformanceList(), &TPerformanceRecord::CisVykon, c.MAVYKON); }},
      {6, 5, "     ", [](const TAssetCard& c) { return c.MASTROJ.str(); },
       [](const TAssetCard& c) { return CodeFound(MachineList(), &TMachineRecord::CisStroj, c.MASTROJ); }},
      {5, 5, "     ", [](const TAssetCard& c) { return c.MAZAKAZ.str(); },
       [](const TAssetCard& c) { return CodeFound(OrderList(), &TOrderRecord::CisZakaz, c.MAZAKAZ); }},
      {7, 5, "     ", [](const TAssetCard& c) { return c.MAPOZEM.str(); },
       [](const TAssetCard& c) { return CodeFound(PlotList(), &TPlotRecord::CisPozem, c.MAPOZEM); }},
  };
  return checks;
}

// The three codes are looked up together as one combination, and a card whose combination exists
// leaves no line.
void CheckClassification(const TAssetCard& c) {
  if (ClassificationExists(c.MASKP.view(), c.MACZCC.view(), c.MAOS.view())) return;
  print::WriteReportLine(CheckLinePrefix(c) + std::string(7, ' ') + FormatSkpCode(c.MASKP.view()) + " " +
                         c.MACZCC.str() + " " + c.MAOS.str());
}

// A card can give several lines, one for each missing code. Just the first carries its number and
// name; the others begin with 51 blanks, the width of the prefix for an eight-character number.
void CheckDimensions(const TAssetCard& c) {
  bool first = true;
  for (const TDimensionCheck& d : DimensionChecks()) {
    // A dimension not in use is passed over before its list is read.
    if (!codelists::IsDimensionUsed(d.level) || d.found(c)) continue;
    std::string code = d.code(c);
    // Short codes are aligned right in five places, "12" becoming three blanks and "12"; longer
    // ones stay whole.
    if (code.size() < 5) code.insert(0, 5 - code.size(), ' ');
    print::WriteReportLine((first ? CheckLinePrefix(c) : std::string(51, ' ')) + "   " +
                           codelists::GetDimensionColumn(d.level, d.captionWidth) + d.separator + code);
    first = false;
  }
}

void CheckMinimumPrice(const TAssetCard& c) {
  const double price = c.MADPORICEN.ToDouble();
  // A price equal to the limit passes: with a limit of 1000.00, 999.99 is reported and 1000.00 is
  // not. Cards with the code 999999 are exempt at any price.
  if (!(price < AssetPeriodSettings().MinPriceTangible.ToDouble()) || c.MASKP.view() == "999999") return;
  print::WriteReportLine(CheckLinePrefix(c) + std::string(5, ' ') +
                         common::FormatNumberPicture(common::AmountPrintPictureWidth(13), price).substr(0, 13));
}

}  // namespace

// With an eight-character number the prefix takes 5 + 8 + 3 + 35 = 51 characters; CheckDimensions
// relies on that width for its continuation lines.
std::string CheckLinePrefix(const TAssetCard& card) {
  return std::string(5, ' ') + card.MAINVCIS.str() + "   " + Padded(card.MANAZEV, 35);
}

void CheckProtocolPageHeader() {
  common::PrintPageHeaderNarrow("*** Protokol o kontrolách ***"_kam,
                                std::string("Období ["_kam) + shell::Naming().UcetniObdobi + "]", "");
}

// With openLists false the caller must keep the classification list and the shared code lists open
// during the call. The result is true when the user interrupted the run. Without an open card file
// the sections are still printed, with no card lines.
bool WriteAssetCardChecks(bool openLists) {
  recfile::TRecordFile* file = AssetState().File;
  bool interrupted = false;
  using TCardProc = void (*)(const TAssetCard&);
  const TCardProc perCard[3] = {CheckClassification, CheckDimensions, CheckMinimumPrice};
  for (int s = 0; s < 3; ++s) {
    const TSection& section = kSections[s];
    const uint32_t started = Now();
    print::WriteReportLineEmphasized(std::string(section.heading));
    print::WriteReportLine(std::string(section.columns));
    print::WriteReportLine(std::string(70, '-'));
    if (openLists && s == 0) OpenAssetList(TAssetListId::Classification);
    if (openLists && s == 1) common::OpenSharedCodeLists();
    progress::Open("Kontroluji karty majetku"_kam);
    progress::SetLine3(section.progressLine);
    // After an interruption the remaining sections read no cards but still print their headings
    // and end lines.
    if (!interrupted && file != nullptr) {
      // A negative count is raised to 0 first, as -1 cast to unsigned would become 4294967295 and
      // spoil the progress.
      const uint32_t total = uint32_t(std::max<int32_t>(recfile::KeyCount(file, 1), 0));
      uint32_t done = 0;
      // Each section has to begin at the first card again, not where the previous walk stopped.
      recfile::ClearKeyPosition(file, 1);
      TAssetCard card{};
      std::string key;
      int32_t number = 0;
      while (recfile::ReadNextByKey(file, reinterpret_cast<uint8_t*>(&card), 1, number, key)) {
        // The interruption is tested after the check, so the card in hand still gets all its
        // lines.
        perCard[s](card);
        progress::Step(done, total);
        if (progress::Interrupted()) {
          interrupted = true;
          break;
        }
      }
      // Clears the status that the last read of the walk left behind, so that later file work does
      // not meet it.
      recfile::ResetEngineStatus();
    }
    progress::Close();
    // Reached after an interruption too, so a list opened above is closed in the same pass.
    if (openLists && s == 0) CloseAssetList(TAssetListId::Classification);
    if (openLists && s == 1) common::CloseSharedCodeLists();
    print::WriteReportLineEmphasized(std::string(section.endLine));
    print::WriteReportLine("");
    progress::ShowTotalTime(section.timeName, started, false);
  }
  return interrupted;
}

}  // namespace orb::assets
