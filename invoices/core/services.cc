#include "invoices/core/services.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

std::string Blanks(std::string_view s) { return common::TrimText(s); }

std::string RightAligned(std::string_view s, size_t width) {
  std::string t = Blanks(s);
  if (t.size() > width) t = t.substr(t.size() - width);
  return std::string(width - t.size(), ' ') + t;
}

}  // namespace

int ComparePeriods(std::string_view a, std::string_view b) {
  return int(common::PeriodNumber(a)) - int(common::PeriodNumber(b));
}

std::string FormatPeriodMMRR(int month, int year) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d-%02d", month % 100, ((year % 100) + 100) % 100);
  return b;
}

bool IsForeignCurrencyCode(std::string& code) {
  if (Blanks(code).empty()) code = "CZK";
  return Blanks(code) != "CZK";
}

void CompleteAccountCode(std::string& longForm, std::string& shortForm) {
  if (Blanks(longForm).empty()) {
    std::string s = RightAligned(shortForm, 6);
    if (Blanks(s).empty()) s = "     0";
    shortForm = s;
    longForm = RightAligned(s, 10);
    return;
  }
  longForm = RightAligned(longForm, 10);
  shortForm = RightAligned(longForm.substr(4, 6), 6);
}

void ConvertAccountCode(std::string& key12, std::string& key8) {
  std::string old = key8;
  old.resize(8, ' ');
  if (Blanks(key12).empty()) {
    key12 = NormalizeOldLineKey(old);
    return;
  }
  std::string k = key12;
  k.resize(12, ' ');
  key8 = k.substr(4, 6) + k.substr(10, 2);
}

std::string NormalizeOldLineKey(std::string_view key8) {
  std::string old(key8);
  old.resize(8, ' ');
  return RightAligned(old.substr(0, 6), 10) + old.substr(6, 2);
}

bool InvoiceExistsQuestion(std::string_view number) {
  const std::string n(number.substr(0, std::min<size_t>(number.size(), 6)));
  return QuestionHook(std::string("Faktura ["_kam) + n + std::string("] už existuje, proto nebude převzata."_kam) +
                      "~" + std::string("Chcete ještě pokračovat ve zpracování ?"_kam));
}

}  // namespace orb::invoices
