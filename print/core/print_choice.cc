/*
 * Holds the state of the print choice and sends a chosen form to the output its kind calls for.
 * The form reader sets the kind in CurrentPrintForm; RouteChosenOutput then picks the module's
 * route from it and warns when the module does not serve it. The state is one set for the whole
 * program, and ResetPrintChoiceState puts it back.
 */
#include "print/core/print_choice.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"

namespace orb::print {

namespace {

TPrintChoiceState g_choice;
uint8_t g_ownCopies = 1;
// Never null: binding a null pointer goes back to g_ownCopies. A bound byte must live as long as
// it stays bound.
uint8_t* g_copies = &g_ownCopies;

struct TKindText {
  std::string_view text, keyword;
};
// Indexed by the numeric value of TOutputKind, so the rows must keep the order of that enum.
constexpr TKindText kKinds[] = {
    {"", ""},
    {"", ""},
    {"standardní tisk"_kam, "[_STD_TISK]"},
    {"standardní tisk - vlastní FRM"_kam, "[_STU_TISK]"},
    {"generátor sestav - hlavičky"_kam, "[_GSH_TISK]"},
    {"generátor sestav  - řádky"_kam, "[_GSR_TISK]"},
    {"tisk, generovaný programem"_kam, "[_PRG_TISK]"},
    {"export do DBF souboru pro GS"_kam, "[_EXP_DBF]"},
    {"export do DBF souboru"_kam, "[EXP_DBF]"},
};

}  // namespace

TPrintChoiceState& PrintChoice() { return g_choice; }
uint8_t& PrintCopies() { return *g_copies; }
void BindPrintCopies(uint8_t* copies) { g_copies = copies ? copies : &g_ownCopies; }

THook<bool(TOutputKind, std::string_view)> ReportGeneratorHook{
    [](TOutputKind kind, std::string_view form) {
      WriteProgramLogLine(std::string("Generátor sestav ("_kam) + std::string(kKinds[kind].text) + ", " +
                          std::string(form) +
                          std::string(") - neprovedeno: tato část programu zatím není k dispozici"_kam));
      WarningHook(std::string("Generátor sestav není v této verzi programu k dispozici."_kam));
      return false;
    },
    TStandIn{"ReportGeneratorHook", "catalogues"}};
void ResetPrintChoiceState() {
  g_choice = {};
  g_ownCopies = 1;
  g_copies = &g_ownCopies;
  ReportGeneratorHook.Reset();
}

std::string_view OutputKindText(TOutputKind kind) { return kind <= okDbf ? kKinds[kind].text : std::string_view(); }
std::string_view OutputKindKeyword(TOutputKind kind) {
  return kind <= okDbf ? kKinds[kind].keyword : std::string_view();
}

void DescribeOutputKind(TOutputKind kind) {
  if (kind < okStandard || kind > okDbf) return;
  WarningHook(std::string("Přesměrování není povoleno~U tohoto formuláře nelze použít přepnutí výstupu na "_kam) +
              std::string(kKinds[kind].text) + std::string(".~\x02Identifikátor :\x02\x01"_kam) +
              std::string(kKinds[kind].keyword) + "\x02");
}

// An empty form name answers okForm, the same value as a form of that kind, so a caller who must
// tell them apart looks at ChosenFormName.
TOutputKind RouteChosenOutput(IPrintRoutes& routes) {
  if (g_choice.ChosenFormName.empty()) return okForm;
  const TOutputKind kind = CurrentPrintForm().kind;
  bool served = true;
  switch (kind) {
    case okForm:
    case okGroupForms: break;
    case okStandard: served = routes.StandardPrint(false); break;
    case okStandardOwn: served = routes.StandardPrint(true); break;
    case okGenHeaders:
    case okGenLines:
      served = routes.ServesReportGenerator(kind);
      // The hook's answer is not used: served stays true, so a generator that did not run has to
      // say so itself, as the default hook does.
      if (served) ReportGeneratorHook(kind, g_choice.ChosenFormName);
      break;
    case okProgram: served = routes.ProgramReport(ProgramReportName()); break;
    case okDbfForGs: served = routes.DbfExport(true); break;
    case okDbf: served = routes.DbfExport(false); break;
  }
  if (!served) DescribeOutputKind(kind);
  return kind;
}

}  // namespace orb::print
