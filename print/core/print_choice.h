// The choice of print output without its screens: a module asks for a form
// through the form chooser (print/screens/print_choice_screen.h) and routes
// by the chosen form's output kind - the interpreter
// prints kinds 0 and 1, the module serves the others (its standard print,
// the report generator, a built-in report, a DBF export) or tells the user
// that it cannot (DescribeOutputKind).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "print/core/form_interp.h"

namespace orb::print {

struct TPrintChoiceState {
  std::string ChosenFormName;  // at most 12; empty after Esc
  char FormVariantLetter = 'F';
  bool OfferPrintMenu = false;  // register FGlobal.StaryVyberTisku
  bool AutoChooseSingleForm = false;
  bool DbfExportMode = false;
  // The menu command whose rights guard editing, copying, archiving and
  // deleting forms in the chooser (0: the chooser's own default, full).
  int32_t RightsCommand = 0;
  // Register switches of FGlobal: NavratDoSkupFrm (reopen the last group)
  // and OchranaFrm (copies of the program's forms get the letter "U").
  bool NavratDoSkupFrm = true;
  bool OchranaFrm = true;
};
TPrintChoiceState& PrintChoice();

// The rights command of the chooser for the length of a module's print: the
// module's own menu command, so that the user's right to it guards what the
// chooser lets him do with the forms; the previous command afterwards.
class TRightsCommandScope {
 public:
  explicit TRightsCommandScope(int32_t command) : kept_(PrintChoice().RightsCommand) {
    PrintChoice().RightsCommand = command;
  }
  ~TRightsCommandScope() { PrintChoice().RightsCommand = kept_; }
  TRightsCommandScope(const TRightsCommandScope&) = delete;
  TRightsCommandScope& operator=(const TRightsCommandScope&) = delete;

 private:
  int32_t kept_;
};

// The number of copies: the installation's PocetKopiiFaktury once the
// start-up binds it, else a value of its own (1).
uint8_t& PrintCopies();
void BindPrintCopies(uint8_t* copies);

// The display texts and keywords of kinds 2..8 (empty for 0 and 1).
std::string_view OutputKindText(TOutputKind kind);
std::string_view OutputKindKeyword(TOutputKind kind);
// The warning for an output the module does not serve (kinds 2..8).
void DescribeOutputKind(TOutputKind kind);

// The report generator over document headers (kind 4) or lines (kind 5):
// false when it did not run. Default: the log says it is not available yet.
extern THook<bool(TOutputKind kind, std::string_view formName)> ReportGeneratorHook;

// The outputs of a module that the interpreter does not make.
class IPrintRoutes {
 public:
  virtual ~IPrintRoutes() = default;
  // Each answers false when the module does not serve that output.
  virtual bool StandardPrint(bool ownForm) {
    (void)ownForm;
    return false;
  }
  virtual bool ProgramReport(std::string_view name) {
    (void)name;
    return false;
  }
  virtual bool DbfExport(bool forReportGenerator) {
    (void)forReportGenerator;
    return false;
  }
  virtual bool ServesReportGenerator(TOutputKind) { return false; }
};
// After a print call: nothing when no form was chosen or the interpreter
// printed it; else the module's route for the kind, the report generator,
// or DescribeOutputKind. Returns the kind that was routed.
TOutputKind RouteChosenOutput(IPrintRoutes& routes);

// The choice's state, the copies and the report generator's hook back to
// their start.
void ResetPrintChoiceState();

}  // namespace orb::print
