// The start-up of the print forms: the entry forms' chooser and missing-form
// notice point here; the forms take their folders, the copies, the
// administrator's output program and the register switches from the shell.
#include "print/screens/form_chooser.h"
#include "print/screens/form_files.h"
#include "print/screens/print_choice_screen.h"
#include "print/core/print_form.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "ui/entry/user_forms.h"

namespace orb::print {

namespace {

// A register switch that keeps its default while the register lacks it.
bool RegisterSwitch(std::string_view key, bool fallback) {
  const std::string v = shell::GlobalText("FGlobal", key);
  return v.empty() ? fallback : shell::GlobalSwitch("FGlobal", key);
}

}  // namespace

void InstallPrintForms() {
  ui::PickFormHook.Set([](std::string_view mask, std::string& name) { return PickFormAndPrint(mask, name); });
  ui::ShowMissingFormHook.Set(ShowMissingFormMessage);
  InstallFormFiles();
  BindPrintCopies(&shell::InstallationRecord().PocetKopiiFaktury);
  TPrintChoiceState& c = PrintChoice();
  c.OfferPrintMenu = RegisterSwitch("StaryVyberTisku", false);
  c.NavratDoSkupFrm = RegisterSwitch("NavratDoSkupFrm", true);
  c.OchranaFrm = RegisterSwitch("OchranaFrm", true);
}

}  // namespace orb::print
