// The output files of the external-accounting closing: every closing item
// (a received-invoice, issued-invoice or bank item) goes to one of four
// writers chosen by the installation's output kind — comma-separated text
// lines, 42-byte binary blocks in 128-byte sectors, the three dBASE files
// UC1/UC3/UC7, or the one dBASE file UCE_DOKL.DBF. Layouts in
// docs/formats.md ("External-accounting output files").
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::closing {

// VystupniSoubor.
enum TExternalOutputKind : uint8_t {
  eoBinary = 1,
  eoText = 2,
  eoDbf1 = 3,
  eoDbf2 = 4,
  eoNone = 5,
  eoDaxoLink = 6,
};
inline constexpr uint16_t kReceivedItem = 141, kIssuedItem = 143, kBankItem = 147, kFileHeader = 841;

// One closing item, the values the run takes from the documents.
struct TClosingItem {
  uint16_t Type = kReceivedItem;
  std::string Document;              // document or statement number (6)
  common::TDayNumber IssueDate = 0;  // issue date; the statement date of a bank item
  common::TDayNumber DueDate = 0;
  std::string PartnerAccount;  // supplier, customer or the statement's bank account (6)
  std::string Invoice;         // invoice number (10); the line's invoice of a bank item
  std::string Account;         // the line's account (6)
  double Amount = 0, Pieces = 0, Quantity = 0;
  std::string CostCentre, Order, Machine, Performance, Plot;
  bool HasWorkplace = false;
  int32_t Workplace = 0;
  std::string Text;       // received items (35)
  std::string StockItem;  // issued items (15)
  std::string Quality, SalesChannel;
  common::TDayNumber PaymentDate = 0;  // bank items
  uint8_t Side = 0;                    // bank items: 0 or 1
};

struct TExternalOutputSettings {
  uint8_t Kind = eoText;
  std::string Folder;  // Linux path of the output folder
  std::string TextTemplate = "UI2ORB??.???";
  std::string BinaryName = "CS0D01.DAT";
  char Place = 'A';
  std::string Period = "01-00";  // "MM-RR"
  bool Monthly = false;          // the closing mark "UM", else the number + "M"
  uint8_t ClosingNumber = 1;
  int Phase = 1, Batch = 1;
  int32_t IdOkresu = 0, IdPodniku = 0;
  common::TDayNumber WorkingDate = 0;
  bool WorkplaceSwitch = false;  // the start switch /I
  bool RecomputeQuantity = false;
  std::string MilkPrefix;
  char DbfSuffix = '1';
};

// The pieces the files are made of.
std::string FormatAmountText(double amount);
std::string TextFileName(const TExternalOutputSettings& s);
std::string DbfOneFileName(std::string_view stem, const TExternalOutputSettings& s);
// A value of up to 12 digits as three words 0..9999 (high bit of the third
// for a negative value).
void PutSlotWords(std::string_view text, uint16_t words[3]);

class TExternalOutput {
 public:
  explicit TExternalOutput(TExternalOutputSettings settings);
  ~TExternalOutput();
  TExternalOutput(const TExternalOutput&) = delete;
  TExternalOutput& operator=(const TExternalOutput&) = delete;

  bool Open();
  void Write(const TClosingItem& item);
  bool Close();
  // 0 while every write succeeded.
  int32_t WriteStatus() const { return status_; }
  bool IsOpen() const { return open_; }
  // The text file's Linux path (output kind 2).
  std::string TextPath() const;

 private:
  struct TFiles;
  void WriteText(const TClosingItem& item);
  void WriteBinary(const TClosingItem& item);
  void WriteDbf1(const TClosingItem& item);
  void WriteDbf2(const TClosingItem& item);
  bool TextLine(const std::string (&fields)[8]);
  void Block(const uint16_t (&words)[21], bool counted = true);

  TExternalOutputSettings s_;
  std::unique_ptr<TFiles> f_;
  int32_t status_ = 0;
  bool open_ = false;
};

}  // namespace orb::closing
