/*
 * Lets a document take its partner from the supplier or customer list, and names the parts of
 * statement keys. The install function stores the work in hooks, so the document and statement
 * modules call it without knowing the lists. A pick opens the list's file if needed, runs the list
 * in select mode and converts the chosen record into the document's partner. A file found closed
 * is closed again after its use, while one that was already open stays open for its other user.
 */
#include "partners/screens/document_partner_pick.h"

#include "codelists/core/statement_key_names.h"
#include "partners/screens/small_lists.h"

#include "partners/screens/customer_register.h"
#include "partners/screens/supplier_register.h"
#include "recfile/engine_status.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

// Blank parts are skipped together with their separator: "A", "  " and "B" joined by " " give "A
// B".
std::string Joined(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string out;
  for (std::string_view p : parts) {
    const std::string t = common::TrimText(p);
    if (t.empty()) continue;
    if (!out.empty()) out += separator;
    out += t;
  }
  return out;
}

// Runs a partner list in select mode with its file open for the pick.
template <typename S, typename R>
bool Pick(S& state, bool (*open)(), void (*close)(), bool (*isOpen)(), bool (*browse)(recfile::TRecordFile*, bool),
          R& chosen) {
  const bool wasOpen = isOpen();
  if (!wasOpen && !open()) return false;
  // The browse answers false when it ended with a record chosen.
  const bool picked = !browse(state.File, true);
  // The shared record is copied out before the file may be closed; without a pick, chosen stays as
  // it was.
  if (picked) chosen = state.Record;
  if (!wasOpen) close();
  recfile::ResetEngineStatus();
  return picked;
}

}  // namespace

ledger::TDocumentPartner DocumentPartnerOfSupplier(const TSupplierRecord& r) {
  ledger::TDocumentPartner p;
  p.name = common::TrimText(r.NazDoda1.view());
  p.address = common::TrimText(r.Adresa1.view()) + ", " + Joined({r.Psc.view(), r.Adresa2.view()}, " ");
  p.taxOffice = common::TrimText(r.FinUrad.view());
  p.companyNumber = common::TrimText(r.IcoDoda.view());
  p.taxNumber = common::TrimText(r.DicDoda.view());
  p.partnerNumber = common::TrimText(r.CisDoda.view());
  p.naturalPerson = r.FyzOsoba != 0;
  return p;
}

ledger::TDocumentPartner DocumentPartnerOfCustomer(const TCustomerRecord& r) {
  ledger::TDocumentPartner p;
  p.name = common::TrimText(r.NazOdbe1.view());
  p.address = Joined({r.NazOdbe2.view(), r.Adresa1.view(), r.Psc.view(), r.Adresa2.view()}, " ");
  p.companyNumber = common::TrimText(r.IcoOdber.view());
  p.taxNumber = common::TrimText(r.DicOdber.view());
  p.partnerNumber = common::TrimText(r.CislOdbe.view());
  return p;
}

print::TStatementKeyName StatementKeyName(int list, std::string_view code) {
  // Only list 6, the plants, needs a file opened here.
  if (list != 6) return codelists::StatementKeyName(list, code);
  const bool opened = !IsPlantFileOpen();
  if (opened) OpenPlantFile();
  print::TStatementKeyName n;
  n.name = common::TrimText(GetPlantName(code));
  if (opened) ClosePlantFile();
  return n;
}

void InstallDocumentPartnerPick() {
  print::StatementKeyNameHook.Set(StatementKeyName);
  // The plant of a document's cost centre, by the plant list (opened for the
  // look-up when it is closed).
  ledger::DocumentServices.GetPlantName.Set([](std::string_view code) {
    const bool opened = !IsPlantFileOpen();
    if (opened) OpenPlantFile();
    std::string name = GetPlantName(code);
    if (opened) ClosePlantFile();
    // The result is exactly 35 characters long: a shorter name is filled with blanks, a longer one
    // cut.
    name.resize(35, ' ');
    return name;
  });
  ledger::DocumentServices.PickPartner.Set([](bool supplier, ledger::TDocumentPartner& partner) {
    if (supplier) {
      TSupplierRecord r{};
      if (!Pick(SupplierFile(), OpenSupplierFile, CloseSupplierFile, IsSupplierFileOpen, BrowseSuppliers, r))
        return false;
      // The document's partner is overwritten only after a successful pick, so leaving the list
      // keeps the old one.
      partner = DocumentPartnerOfSupplier(r);
      return true;
    }
    TCustomerRecord r{};
    if (!Pick(CustomerFile(), OpenCustomerFile, CloseCustomerFile, IsCustomerFileOpen, BrowseCustomers, r))
      return false;
    partner = DocumentPartnerOfCustomer(r);
    return true;
  });
}

}  // namespace orb::partners
