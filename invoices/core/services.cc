/*
 * Small helpers for the invoices that order and format periods, recognise foreign currency codes
 * and ask whether to go on when an invoice already exists.
 */
#include "invoices/core/services.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

std::string Blanks(std::string_view s) { return common::TrimText(s); }

}  // namespace

int ComparePeriods(std::string_view a, std::string_view b) {
  return int(common::PeriodNumber(a)) - int(common::PeriodNumber(b));
}

std::string FormatPeriodMMRR(int month, int year) {
  char b[8];
  // The year is brought into 0..99 even when negative: 2004 gives "04", -1 gives "99".
  std::snprintf(b, sizeof b, "%02d-%02d", month % 100, ((year % 100) + 100) % 100);
  return b;
}

bool IsForeignCurrencyCode(std::string& code) {
  // The default is written back into the caller's string.
  if (Blanks(code).empty()) code = "CZK";
  return Blanks(code) != "CZK";
}

bool InvoiceExistsQuestion(std::string_view number) {
  const std::string n(number.substr(0, std::min<size_t>(number.size(), 6)));
  return QuestionHook(std::string("Faktura ["_kam) + n + std::string("] už existuje, proto nebude převzata."_kam) +
                      "~" + std::string("Chcete ještě pokračovat ve zpracování ?"_kam));
}

}  // namespace orb::invoices
