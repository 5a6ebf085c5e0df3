// The set-up of a trade-document line file.
#include "invoices/core/document_line.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kamenicky.h"
#include "recfile/record_file.h"

namespace orb::invoices::test {
namespace {

// Sets up a line record file under a given name and checks what the set-up wrote into it: the
// description, the record length, the converter and three keys, whose descriptors are read from
// index 1 since slot 0 is not used here.
TEST(TDocumentLineFileTest, FileSetUp) {
  recfile::PRecordFile f = nullptr;
  InitIssuedInvoiceLineFile(f, "FAKTURYR");
  EXPECT_EQ(f->Name, "FAKTURYR");
  EXPECT_EQ(f->Description, std::string("Řádky vystavených faktur"_kam));
  EXPECT_EQ(f->RecordLength, 517);
  EXPECT_EQ(f->IndexCount, 3);
  recfile::TKeyDescriptors keys{};
  f->DescribeKeys(keys);
  EXPECT_EQ(keys[1].length, 12);
  EXPECT_EQ(keys[1].duplicates, 0);
  EXPECT_EQ(keys[2].length, 21);
  EXPECT_EQ(keys[3].length, 28);
  EXPECT_EQ(f->ConvertRecord, &ConvertDocumentLineRecord);
  recfile::DisposeRecordFile(f);
}

}  // namespace
}  // namespace orb::invoices::test
