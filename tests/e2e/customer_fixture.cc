// customer_fixture: writes two customers into the customer register of an
// accounting unit, through the program's own start-up run headless, for the
// end-to-end tests that meet the register from the trade documents:
//        1 "Alfa s.r.o." IČ 11111111, Praha
//        2 "Beta a.s."   IČ 22222222, Brno
//   customer_fixture <unit folder>
#include <cstdio>

#include "e2e/headless_program.h"
#include "partners/core/customers.h"
#include "recfile/record_ops.h"

namespace {

bool added = false;

bool AddCustomer(const char* number, const char* name, const char* ico, const char* town) {
  using namespace orb::partners;
  TCustomerFileState& s = CustomerFile();
  PrepareNewCustomer();
  TCustomerRecord& r = s.Record;
  r.CislOdbe = number;
  r.NazOdbe1 = name;
  r.IcoOdber = ico;
  r.Adresa2 = town;
  NormalizeCustomerRecord(r);
  return orb::recfile::AddRecordWithKeys(s.File, reinterpret_cast<const uint8_t*>(&r));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 2) {
    std::fprintf(stderr, "usage: customer_fixture <unit folder>\n");
    return 2;
  }
  const int code = testing::RunProgramHeadlessInUnit(argv[1], [] {
    partners::OpenCustomerFile();
    added = AddCustomer("1", "Alfa s.r.o.", "11111111", "Praha") && AddCustomer("2", "Beta a.s.", "22222222", "Brno");
    partners::CloseCustomerFile();
  });
  if (code != 0) std::fprintf(stderr, "customer_fixture: the program ended with %d\n", code);
  return code == 0 && added ? 0 : 1;
}
