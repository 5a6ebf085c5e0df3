// The field of a variable of the trade documents' screen definitions, with
// its conversion over the packed records, its check and its choices.
#include "trade/screens/document_entry_screen.h"
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include "bank/screens/constant_symbols.h"
#include "codelists/core/payment_forms.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "trade/core/record_helpers.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/period_checks.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/price_list_screens.h"
#include "partners/screens/small_lists.h"
#include "trade/screens/document_entry_variables.h"

namespace orb::trade::entry_vars {

namespace {

// ---- field conversions over the packed records ----

// A text of the record (a length byte and its characters): the field's
// capacity is kept in `spare`.
void ConvertRecordText(ui::TEntryField& f, bool toVariable) {
  auto* p = static_cast<uint8_t*>(f.variable);
  const size_t n = f.spare;
  std::string v(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], n));
  f.variable = &v;
  ui::ConvertStringField(f, toVariable);
  f.variable = p;
  if (!toVariable) return;
  const size_t len = std::min(v.size(), n);
  p[0] = uint8_t(len);
  std::memcpy(p + 1, v.data(), len);
  std::memset(p + 1 + len, 0, n - len);
}

// A number of the packed record through the ordinary conversion of a copy.
template <typename T, ui::TFieldConvertProc Base>
void ConvertUnaligned(ui::TEntryField& f, bool toVariable) {
  T v;
  std::memcpy(&v, f.variable, sizeof v);
  void* at = f.variable;
  f.variable = &v;
  Base(f, toVariable);
  f.variable = at;
  if (toVariable) std::memcpy(at, &v, sizeof v);
}

ui::TFieldValidateProc CheckOf(TVarCheck c) {
  switch (c) {
    case chNone: return nullptr;
    case chWarehouse: return codelists::ValidateWarehouseCode;
    case chCurrency: return codelists::ValidateCurrencyCode;
    case chAccount: return codelists::ValidateAccountCode;
    case chCostCentre: return codelists::ValidateCostCentreCode;
    case chMovementKind: return codelists::ValidateMovementKindCode;
    case chPostCode: return partners::PickPostalCode;
    case chCountry: return partners::PickCountry;
    case chWorker: return partners::PickWorker;
    case chCustomer:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        if (common::IsBlankOrZero(f.text)) return true;
        return !partners::IsCustomerFileOpen() || partners::PickCustomerByNumber(f, code, message);
      };
    case chConstantSymbol:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return common::IsBlankOrZero(f.text) || bank::ValidateConstantSymbol(f, code, message);
      };
    case chPeriod: return ui::ValidatePeriod;
    case chPriceListItem: return partners::PickPriceListItem;
    case chStockItem:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return TradeStockFieldChecks().ItemNumber(f, code, message);
      };
    case chBarcode:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return TradeStockFieldChecks().Barcode(f, code, message);
      };
  }
  return nullptr;
}

std::string ChoiceText(TChoiceKind kind, uint8_t value) {
  switch (kind) {
    case ckPriceMode: return std::string(value == 0 ? "bez daně"_kam : value == 1 ? "  s daní"_kam : "????????");
    case ckVatType: return std::string(value == 0 ? "1. prodej "_kam : value == 1 ? "2. montáž "_kam : "");
    case ckSuccessor: return SuccessorKindName(value);
    case ckPaymentForm: return codelists::PaymentFormText(value);
    case ckNumber: return std::to_string(value);
  }
  return "";
}

// The value cycle of a choice over `count` values.
void AddChoiceField(ui::TEntryScreen& s, int row, int column, const TVariable& v, void* at) {
  static uint8_t unused = 0;
  const std::string picture(v.Width, 'X');
  const TChoiceKind kind = v.Choice;
  const int count = std::max<int>(v.Size, 1);
  ui::AddCustomField(
      s, "", row, column, picture, row, column, 0, 1,
      [kind, count](void* var, int, int step, std::string& t) {
        uint8_t& c = *static_cast<uint8_t*>(var);
        if (kind == ckSuccessor && step != 0) c = NextSuccessorKind(c, step);
        else if (kind == ckPaymentForm && step != 0) {
          codelists::PaymentFormFieldStep(c, step, t);
          return;
        } else if (step != 0) {
          c = uint8_t((c + (step > 0 ? 1 : count - 1)) % count);
        }
        t = ChoiceText(kind, c);
      },
      &unused);
  s.last->variable = at;
}

std::string* StateText(int16_t offset) {
  TTradeEntryState& st = TradeEntryState();
  switch (offset) {
    case -1: return &st.FirmIco;
    case -2: return &st.FirmDic;
    case -3: return &st.FirmName1;
    case -4: return &st.FirmName2;
    case -5: return &st.FirmStreet;
    case -6: return &st.FirmPostCode;
    case -7: return &st.FirmTown;
    default: return &st.BankName;
  }
}

}  // namespace

bool ConditionHolds(TVarCondition c, bool skupFound) {
  switch (c) {
    case vcAlways: return true;
    case vcStores: return codelists::IsWarehouseListOpen();
    case vcStockItems: return StockItemNumberSettings().StockKept;
    case vcMovementKinds: return codelists::IsMovementKindListOpen();
    case vcStockKept: return StockItemNumberSettings().StockKept && codelists::IsWarehouseListOpen();
    case vcPieces: return shell::InstallationRecord().KusyZvirat != 0;
    case vcNotSkup: return !skupFound;
  }
  return true;
}

// Adds the field of a variable at (row, column) bound to the record at base.
void AddVariableField(ui::TEntryScreen& s, const TVariable& v, std::string_view prompt, int promptColumn, int row,
                      int column, uint8_t* base, uint16_t help) {
  static int32_t unusedLong = 0;
  static uint16_t unusedWord = 0;
  static uint8_t unusedByte = 0;
  static bool unusedBool = false;
  static TReal48 unusedReal;
  const ui::TFieldValidateProc check = CheckOf(v.Check);
  void* at = v.Offset >= 0 ? static_cast<void*>(base + v.Offset) : nullptr;
  ui::SetDefaultProtected(v.Protected);
  switch (v.Kind) {
    case vkText:
    case vkStockItem: {
      std::string picture(v.Picture);
      int width = v.Width;
      if (v.Kind == vkStockItem) {
        picture = StockItemNumberPicture();
        width = int(picture.size());
      }
      if (picture.empty()) picture.assign(v.Width, 'X');
      if (at == nullptr) {
        ui::AddStringField(s, prompt, row, promptColumn, picture, row, column, width, help, check,
                           *StateText(v.Offset));
      } else {
        static std::string unusedText;
        ui::AddStringField(s, prompt, row, promptColumn, picture, row, column, width, help, check, unusedText);
        s.last->variable = at;
        s.last->convert = ConvertRecordText;
        s.last->spare = v.Size;
      }
      break;
    }
    case vkDate:
      ui::AddDateField(s, prompt, row, promptColumn, common::LongDatePicture(), row, column, help, 0, 0x7FFFFFFF,
                       unusedLong);
      s.last->variable = at;
      s.last->convert = ConvertUnaligned<int32_t, ui::ConvertDateField>;
      break;
    case vkLong:
      ui::AddLongIntField(s, prompt, row, promptColumn, v.Picture, row, column, help, 0, 9999, unusedLong);
      s.last->variable = at;
      s.last->convert = ConvertUnaligned<int32_t, ui::ConvertLongIntField>;
      break;
    case vkWord:
      ui::AddWordField(s, prompt, row, promptColumn, v.Picture, row, column, help, 0, 65535, unusedWord);
      s.last->variable = at;
      s.last->convert = ConvertUnaligned<uint16_t, ui::ConvertWordField>;
      break;
    case vkByte:
      ui::AddByteField(s, prompt, row, promptColumn, v.Picture, row, column, help, 0, v.Size, unusedByte);
      s.last->variable = at;
      break;
    case vkReal: {
      std::string picture(v.Picture);
      if (v.Id == tvCena) {
        const auto& g = shell::GlobalSettings();
        picture = g.Maska_CenaZaJednotku_UM.empty() ? "########.##" : g.Maska_CenaZaJednotku_UM;
      } else if (v.Id == tvMnozVmj || v.Id == tvMnozS || v.Id == tvPMnozS || v.Id == tvRMnozS) {
        // Quantities in the entry picture of the quantity decimals set.
        picture = common::QuantityPicture();
      }
      ui::AddRealField(s, prompt, row, promptColumn, picture, row, column, help, 0.0, double(v.Size), 2, unusedReal);
      s.last->variable = at;
      break;
    }
    case vkYesNo:
      ui::AddYesNoField(s, prompt, row, promptColumn, v.Picture, row, column, help, unusedBool);
      s.last->variable = at;
      // A yes/no over a byte: the field shows "A" or "N".
      s.last->convert = [](ui::TEntryField& f, bool toVariable) {
        auto* p = static_cast<uint8_t*>(f.variable);
        bool b = *p != 0;
        f.variable = &b;
        ui::ConvertYesNoField(f, toVariable);
        f.variable = p;
        if (toVariable) *p = b ? 1 : 0;
      };
      break;
    case vkChoice:
      AddChoiceField(s, row, column, v, at);
      if (!prompt.empty()) s.last->prompt = std::string(prompt);
      break;
    case vkButton: ui::AddActionField(s, prompt, row, promptColumn, v.Picture, row, column, 1, help); break;
  }
  s.last->tag = v.Tag;
  ui::SetDefaultProtected(false);
}

}  // namespace orb::trade::entry_vars
