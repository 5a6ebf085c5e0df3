// vat_form_documents: stores the documents of 06-99 that the end-to-end test
// of the return on form files processes (tests/vat/vat_form_documents_util.h)
// into an accounting unit.
//   vat_form_documents <folder>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "recfile/engine_status.h"
#include "records/shell/folders.h"
#include "vat/vat_form_documents_util.h"

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: vat_form_documents <folder>\n");
    return 2;
  }
  if (recfile::EngineInit(0, 16) < 8) return 1;
  shell::TPeriodScope period("06-99");
  std::string failed = vat::test::StoreFormReceivedInvoices();
  if (failed.empty()) failed = vat::test::StoreFormTradeDocuments("06-99");
  recfile::EngineDone();
  if (!failed.empty()) std::fprintf(stderr, "vat_form_documents: %s\n", failed.c_str());
  return failed.empty() ? 0 : 1;
}
