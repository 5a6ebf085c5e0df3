// Set-up of the partner-file tests: the code-list fixture (headless list
// screens, a working folder that is the program folder, the installation
// record and settings at their start values) with every partner file closed
// before and after, and a helper that puts stored images together from a
// table of offsets, independent of the record structs.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "codelists/dimension_lists_fixture.h"
#include "partners/core/analysis_settings.h"
#include "partners/core/countries.h"
#include "partners/core/customers.h"
#include "partners/screens/small_lists.h"
#include "partners/core/suppliers.h"
#include "records/codelists/intrastat_lists.h"
#include "common/currency.h"
#include "common/dates.h"

namespace orb::partners::test {

using codelists::Pad;
using codelists::test::AddTo;
using codelists::test::DbfDump;
using codelists::test::InKeyOrder;
using ::testing::HasSubstr;

class TPartnersTest : public codelists::test::TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    CloseAll();
    common::CurrencyState() = common::TCurrencyState{};
    codelists::UnattendedCodeListImport = false;
  }
  void TearDown() override {
    CloseAll();
    common::CurrencyState() = common::TCurrencyState{};
    codelists::UnattendedCodeListImport = false;
    TCodeListTest::TearDown();
  }
  static void CloseAll() {
    CloseCustomerFile();
    CloseSupplierFile();
    CloseCountryFile();
    CloseWorkerFile();
    ClosePostalCodeFile();
    ClosePlantFile();
  }
};

// A customer with its number, name and IČ, normalised.
inline TCustomerRecord Customer(std::string_view number, std::string_view name, std::string_view ico = "") {
  TCustomerRecord r{};
  r.CislOdbe = number;
  r.NazOdbe1 = name;
  r.IcoOdber = ico;
  NormalizeCustomerRecord(r);
  return r;
}

// A stored text: its length byte and its characters, in a field of width n.
inline std::string Text(std::string_view s, size_t n) {
  std::string f(n + 1, '\0');
  f[0] = char(s.size());
  std::memcpy(&f[1], s.data(), s.size());
  return f;
}

// An image of `length` zero bytes with the given pieces written at their
// offsets.
inline std::string Image(size_t length, const std::vector<std::pair<size_t, std::string>>& pieces) {
  std::string image(length, '\0');
  for (const auto& [offset, bytes] : pieces) image.replace(offset, bytes.size(), bytes);
  return image;
}

template <class R>
std::string Bytes(const R& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof(R));
}

// The byte offsets where two images differ (empty when equal).
inline std::vector<size_t> Differences(const std::string& a, const std::string& b) {
  std::vector<size_t> d;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) d.push_back(i);
  if (a.size() != b.size()) d.push_back(std::min(a.size(), b.size()));
  return d;
}

}  // namespace orb::partners::test
