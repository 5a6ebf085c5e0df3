// vat_documents: stores the documents of 03-05 that the end-to-end test of
// the VAT processing processes (tests/vat/vat_documents_util.h) into an
// accounting unit.
//   vat_documents <folder>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/periods.h"
#include "recfile/engine_status.h"
#include "records/shell/folders.h"
#include "vat/vat_documents_util.h"

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: vat_documents <folder>\n");
    return 2;
  }
  if (recfile::EngineInit(0, 16) < 8) return 1;
  shell::TPeriodScope period("03-05");
  const std::string failed = vat::test::StoreVatPeriodDocuments();
  recfile::EngineDone();
  if (!failed.empty()) std::fprintf(stderr, "vat_documents: %s\n", failed.c_str());
  return failed.empty() ? 0 : 1;
}
