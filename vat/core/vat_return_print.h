// The print of VAT returns through the user-editable print forms PRN-PDPH
// (first generation) and PRN-DPH2 (second): the print-form interpreter asks
// this module for each variable of the form, and the module answers from
// the return being printed and the settings of the command.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "print/core/form_interp.h"
#include "recfile/record_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

struct TVatReturnSettings;

// The returns marked in the list's selection, in marking order.
std::vector<int32_t> MarkedVatReturns(recfile::TRecordFile* file);

class TVatReturnPrint : public print::IPrintModule {
 public:
  TVatReturnPrint(TVatGeneration g, recfile::TRecordFile* file, TVatReturnSettings& s);
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override;
  // Reads the return into the current return; an unreadable one is left
  // out. The first generation's rates are computed for it.
  bool Document(int32_t record, std::string& auxName, int32_t& items) override;
  std::vector<print::TMarkedRecord> MarkedRecords() override;
  // The form's stem: "PRN-PDPH" or "PRN-DPH2".
  static std::string FormStem(TVatGeneration g);

 private:
  TVatGeneration g_;
  recfile::TRecordFile* file_;
  TVatReturnSettings& s_;
  std::vector<uint8_t> record_;
};

}  // namespace orb::vat
