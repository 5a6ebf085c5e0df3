// Entry screens: a list of typed fields, each with a prompt, a picture, a
// place in the window and the address of the program variable it edits.
// A module initialises a TEntryScreen, sets the defaults the next fields
// take, adds the fields in the order Tab and Enter walk them, runs
// EditEntryScreen (ui/entry/entry_loop.h), acts on the returned command and
// disposes of the screen.
//
// Texts (prompts, pictures, edit buffers) are Kamenický bytes. Rows and
// columns of prompts and fields are 1-based within the window (or within
// the virtual screen when the form does not fit the window).
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/real48.h"
#include "platform/console.h"
#include "ui/kit/key_tables.h"

namespace orb::ui {

struct TEntryScreen;
struct TEntryField;

using TEntryScreenProc = std::function<void(TEntryScreen& screen)>;
using TEntryErrorProc = std::function<void(TEntryScreen& screen, uint8_t code, std::string_view message)>;
// false loads the edit buffer from the variable, true stores it into the variable.
using TFieldConvertProc = void (*)(TEntryField& field, bool toVariable);
// false refuses the value; code and message go to the screen's error procedure.
using TFieldValidateProc = std::function<bool(TEntryField& field, uint8_t& code, std::string& message)>;
// step 0: only the text that shows the value; +1 / -1: change the value to the
// next / previous choice and give its text.
using TCustomFieldTextProc = std::function<void(void* variable, int fieldNumber, int step, std::string& text)>;

inline constexpr int32_t kEntryScreenSignature = 11058;
inline constexpr uint16_t kMaxEntryFields = 1999;
inline constexpr uint16_t kRedrawFieldNumber = 2000;

// TEntryFieldOption bits.
enum : uint16_t {
  efoForceInsert = 0x0001,
  efoForcedInsertState = 0x0002,
  efoClearOnFirstKey = 0x0004,
  efoTrimBlanks = 0x0008,
  efoCursorAtEnd = 0x0010,
  efoAutoAdvance = 0x0020,
  efoAutoRetreat = 0x0040,
  efoMasked = 0x0080,
  efoNumbersRight = 0x0100,
  efoInsertPushesOut = 0x0200,
  efoNumLock = 0x0400,
  efoProtected = 0x0800,
  efoRequired = 0x1000,
  efoAction = 0x2000,
  efoCustom = 0x4000,
  efoNumeric = 0x8000,
};

// TEntryFieldFlags bits.
enum : uint16_t {
  effFirstReachable = 0x0001,
  effLastReachable = 0x0002,
  effEnterOnLast = 0x0004,
  effOnLastRow = 0x0008,
  effOnFirstRow = 0x0010,
  effClickToggles = 0x0020,
  effYesNo = 0x0040,
  effChanged = 0x0080,
  effOneChar = 0x0100,
  effFlatButton = 0x0200,
  effShadowButton = 0x0400,
  effValueDiffers = 0x0800,
  effHidden = 0x1000,  // drawn as blanks: prompt, value and delimiters
  effHighlighted = 0x2000,
  // Set by the editor that Esc ended while its buffer differed from the
  // field's value: the change typed there is thrown away, but it was made.
  effTypedOnCancel = 0x4000,
};

struct TEntryField {
  uint16_t number = 0;
  std::string prompt;
  uint16_t promptRow = 0, promptColumn = 0;
  uint8_t promptColor = 0, protectedPromptColor = 0;
  std::string picture;
  uint16_t fieldRow = 0, fieldColumn = 0;
  uint8_t width = 0;
  uint8_t padChar = ' ';
  uint8_t editColor = 0, fieldColor = 0, protectedFieldColor = 0, controlColor = 0;
  uint16_t options = 0;
  uint16_t flags = 0;
  uint16_t helpNumber = 0;
  std::string text;  // the edit buffer; at most the picture's length
  TFieldValidateProc validate;
  TCustomFieldTextProc customText;  // custom fields
  uint8_t decimals = 0;             // real fields; custom fields: the value size
  // Bounds by type: reals in the real pair; integers, day numbers, seconds
  // and characters in the long pair.
  double minReal = 0, maxReal = 0;
  int32_t minLong = 0, maxLong = 0;
  TFieldConvertProc convert = nullptr;
  void* variable = nullptr;
  TEntryField* prev = nullptr;
  TEntryField* next = nullptr;
  int16_t explicitNext = -1, explicitPrev = -1;
  uint8_t highlightColor = 0;
  uint8_t tagChar = 0;
  uint8_t spare = 0;
  uint16_t tag = 0;
};

struct TEntryScreen {
  int32_t signature = 0;
  TEntryField* first = nullptr;
  TEntryField* last = nullptr;
  TEntryField* current = nullptr;
  uint16_t currentNumber = 0;
  TEntryField* cached = nullptr;
  uint16_t fieldCount = 0;
  uint8_t wrapMode = 0;  // 0 stop, 1 wrap around, 2 leave with 30 / 29
  uint8_t refusalBeep = 0;
  uint8_t leftDelimiter = 0, rightDelimiter = 0;
  uint8_t delimiterColor = 0, currentDelimiterColor = 0;
  TEntryScreenProc preEdit, postEdit;
  TEntryErrorProc errorProc;
  TEntryScreenProc afterDraw;
  // Draws the form whole (its other screens, its panes) when a new screen
  // size moved or cut the window of this screen while it is edited; none:
  // the screen alone is drawn again.
  TEntryScreenProc redraw;
  // A new screen size moved or cut the screen's window since it was drawn.
  uint8_t movedBySize = 0;
  int16_t mouseTarget = 0;
  uint8_t readOnly = 0;
  // The screen was left with Esc from a field in which a change had been
  // typed (set by EditEntryScreen, cleared when it starts): the forms count
  // it as a change of the record when they ask before leaving it.
  uint8_t leftWithTypedChange = 0;
  int16_t viewRow = 0, viewColumn = 0;  // 0-based
  uint8_t frameColor = 0;
  uint8_t windowLeft = 0, windowTop = 0, windowRight = 0, windowBottom = 0;  // 0-based inner area
  uint8_t frameWidth = 0;
  uint8_t frameChars[6] = {};
  uint8_t windowSecondColor = 0;
  uint8_t thumbPosition = 0;
  int16_t firstRow = 0, lastRow = 0;
  uint8_t virtualState = 255;  // 255 not measured, 0 fits, 1 virtual screen in use
  uint8_t scrollBarShown = 0;
  platform::TScreenBuffer virtualScreen;
  uint8_t promptColor = 0, spareColor = 0, fieldColor = 0, taggedColor = 0, editColor = 0, controlColor = 0,
          protectedPromptColor = 0, protectedFieldColor = 0, highlightColor = 0, buttonColor = 0, buttonShadowColor = 0;
  int16_t highlightedTag = -1;
  uint8_t forceVirtual = 0;
  int16_t minVirtualRows = 0, minVirtualColumns = 0;
  // Form rows at the top of the window that stay in place while the rows
  // below them scroll (a header over a long list of lines).
  int16_t frozenRows = 0;
  void* userData = nullptr;

  TEntryScreen() = default;
  TEntryScreen(const TEntryScreen&) = delete;
  TEntryScreen& operator=(const TEntryScreen&) = delete;
  ~TEntryScreen();  // frees the fields of a screen never disposed
};

// Command sets: which commands (0..71) an editor accepts.
using TCommandSet = std::bitset<72>;
struct TEntryCommandSets {
  TCommandSet normal, readOnly, numeric, custom;
};

// The unit's program-wide state.
struct TEntryState {
  uint8_t LastEntryCommand = 0;
  uint16_t ForcedFieldFlags = 0;
  uint16_t defaultOptions = 0x0268;
  uint16_t defaultFlags = 0;
  uint8_t defaultPadChar = ' ';
  uint16_t beepHz = 700, beepMs = 100;
  uint16_t buttonDelayMs = 150;
  bool insertState = true;  // shared with the cursor shape
  TKeyTable EntryKeyTable{306};
  TEntryCommandSets sets;
  std::function<uint16_t()> keyReader;  // the kit's plain key read unless set
  bool mouseHooked = false;
  // While a field's editor waits for a key: draws the text being edited and
  // puts the cursor in it again (after the form was drawn anew).
  std::function<void()> editingView;
  // While a text field waits for a key: how many characters it still takes
  // from its cursor (a phrase typed into it stops there); -1 elsewhere.
  int typedTextRoom = -1;
  std::string messageBuffer;
};
TEntryState& EntryState();
// Puts the unit's state back to the program's start (key table with its
// built-in entries, command sets, defaults).
void ResetEntryState();

inline uint8_t& LastEntryCommand() { return EntryState().LastEntryCommand; }
inline uint16_t& ForcedFieldFlags() { return EntryState().ForcedFieldFlags; }

// The entry screens' help hook (context code, two words, help number); the
// editors call it on F1 with context 4 and the field's help number.
extern THook<void(uint8_t context, uint16_t word1, uint16_t word2, uint16_t helpNumber)> EntryHelpHook;
// The program's help procedure as the shell will install it. Until the
// program-wide help topic and the help file are kept by the shell, it shows
// no help and writes to the program log that it did not.
void ShowProgramHelp(uint8_t context, uint16_t word1, uint16_t word2, uint16_t helpNumber);
// The entry screens' default error procedure (ShowEntryFieldError of the
// message unit). Default: resets LastEntryCommand; code 10 shows nothing,
// any other code shows its text through WarningHook.
extern THook<void(TEntryScreen& screen, uint8_t code, std::string_view message)> EntryErrorHook;

// Building a screen ---------------------------------------------------------
void InitEntryScreen(TEntryScreen& screen);
void DisposeEntryScreen(TEntryScreen& screen);
void SetEntryWindow(TEntryScreen& screen, int left, int top, int right, int bottom, int frameWidth, uint8_t frameColor,
                    uint8_t secondColor);
void SetWrapMode(TEntryScreen& screen, uint8_t mode);
void SetFieldDelimiters(TEntryScreen& screen, uint8_t left, uint8_t right, uint8_t color, uint8_t currentColor);
void SetPreEditProc(TEntryScreen& screen, TEntryScreenProc proc);
void SetPostEditProc(TEntryScreen& screen, TEntryScreenProc proc);
void SetEditErrorProc(TEntryScreen& screen, TEntryErrorProc proc);

void SetPromptColor(TEntryScreen& s, uint8_t c);
void SetSpareColor(TEntryScreen& s, uint8_t c);
void SetFieldColor(TEntryScreen& s, uint8_t c);
void SetEditColor(TEntryScreen& s, uint8_t c);
void SetControlColor(TEntryScreen& s, uint8_t c);
void SetProtectedPromptColor(TEntryScreen& s, uint8_t c);
void SetProtectedFieldColor(TEntryScreen& s, uint8_t c);
void SetHighlightColor(TEntryScreen& s, uint8_t c);
void SetButtonColor(TEntryScreen& s, uint8_t c);
void SetButtonShadowColor(TEntryScreen& s, uint8_t c);

// Defaults of the fields added from now on.
void SetDefaultNumeric(bool on);
void SetDefaultAutoAdvance(bool on);
void SetDefaultCursorAtEnd(bool on);
void SetDefaultTrimBlanks(bool on);
void SetDefaultNumericAlign(bool on);
void SetDefaultOption0004(bool on);
void SetDefaultInsertOverflow(bool on);
void SetDefaultNumLock(bool on);
void SetDefaultRequired(bool on);
void SetDefaultMasked(bool on);
void SetDefaultProtected(bool on);
void SetDefaultHighlighted(bool on);
void SetDefaultClickToggles(bool on);
void SetDefaultForcedInsert(bool force, bool insert);
void SetDefaultPadChar(uint8_t ch);

// Field adders; the variable must outlive the screen. Strings are
// std::string variables of Kamenický bytes.
void AddStringField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, int width, uint16_t helpNumber, TFieldValidateProc validate,
                    std::string& variable);
void AddPictureStringField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                           std::string_view picture, int fieldRow, int fieldColumn, int width, uint16_t helpNumber,
                           TFieldValidateProc validate, std::string& variable);
void AddCharField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, char minimum, char maximum, char& variable);
void AddYesNoField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                   int fieldRow, int fieldColumn, uint16_t helpNumber, bool& variable);
void AddLongIntField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                     std::string_view picture, int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum,
                     int32_t maximum, int32_t& variable);
void AddWordField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, uint16_t minimum, uint16_t maximum,
                  uint16_t& variable);
void AddIntegerField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                     std::string_view picture, int fieldRow, int fieldColumn, uint16_t helpNumber, int16_t minimum,
                     int16_t maximum, int16_t& variable);
void AddByteField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, uint8_t minimum, uint8_t maximum,
                  uint8_t& variable);
void AddRealField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, double minimum, double maximum, uint8_t decimals,
                  TReal48& variable);
void AddDateField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum, int32_t maximum,
                  int32_t& variable);
void AddTimeField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum, int32_t maximum,
                  int32_t& variable);
void AddActionField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, int width, uint16_t helpNumber);
void AddButtonField(TEntryScreen& s, std::string_view text, int row, int column, uint16_t helpNumber, bool shadow);
void AddCustomField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, uint16_t helpNumber, uint8_t valueSize,
                    TCustomFieldTextProc textProc, void* variable);
// The common adding step behind the adders.
TEntryField* AddField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                      std::string_view picture, int fieldRow, int fieldColumn, int width, uint16_t helpNumber,
                      TFieldValidateProc validate, TFieldConvertProc convert, void* variable);

// Adjusting fields by number -------------------------------------------------
TEntryField* FieldByNumber(TEntryScreen& s, int number);
int FindFieldByTag(TEntryScreen& s, uint16_t tag);
TEntryField* FindFieldByTagChar(TEntryScreen& s, uint8_t ch);
void SetFieldOrder(TEntryScreen& s, int number, int next, int previous);
void SetFieldValidateProc(TEntryScreen& s, int number, TFieldValidateProc proc);
void SetFieldPrompt(TEntryScreen& s, int number, std::string_view text);
void SetPromptAttr(TEntryScreen& s, int number, uint8_t color);
void SetFieldAttr(TEntryScreen& s, int number, uint8_t color);
void SetFieldProtection(TEntryScreen& s, int number, bool protect);
void ChangeFieldProtection(TEntryScreen& s, int number, bool protect);
void SetFieldHidden(TEntryScreen& s, int number, bool hide);
void StoreFieldText(TEntryField& field, std::string_view text);
bool CurrentFieldChanged(TEntryScreen& s);
void EntryBeep();
// Makes the mouse-aware key reader the entry screens' reader when a mouse
// is installed.
void EnableEntryMouse();
// Reads one key word with the entry screens' key reader.
uint16_t ReadEntryKey();
void SetEntryKeyReader(std::function<uint16_t()> reader);

// A building failure (kinds 0..3): reported through the screen's error
// procedure (or a beep), then the program ends with exit code 1.
[[noreturn]] void EntryScreenFailure(TEntryScreen& s, uint8_t kind, std::string_view message);

}  // namespace orb::ui
