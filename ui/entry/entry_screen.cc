/*
 * Builds and adjusts the data behind an entry form: a TEntryScreen that owns a doubly linked list
 * of TEntryField records bound to program variables. InitEntryScreen comes first, since AddField
 * ends the program unless it finds the signature set there. Each typed adder goes through
 * AddField, which copies the screen's current colours and the program-wide defaults into the new
 * field, so colours and defaults are set before the fields that need them. Fields are then reached
 * by number, and a follower registered at initialisation shifts the form's window when the screen
 * size changes.
 */
#include "ui/entry/entry_screen.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "ui/kit/mouse.h"

namespace orb::ui {

namespace {

// Builds a complete state by value, so that the first use of EntryState and every later
// ResetEntryState start from the same key table and command sets.
TEntryState MakeInitialState() {
  TEntryState s;
  InitEntryKeyTable(s.EntryKeyTable);
  InitEntryCommandSets(s.sets);
  return s;
}

// The last command is cleared even when nothing is shown, that is for code 10 and for an empty
// message.
void DefaultEntryError(TEntryScreen&, uint8_t code, std::string_view message) {
  LastEntryCommand() = 0;
  if (code == 10 || message.empty()) return;
  WarningHook(message);
}

void SetBits(uint16_t& word, uint16_t bits, bool on) {
  if (on) word = uint16_t(word | bits);
  else word = uint16_t(word & ~bits);
}

uint8_t Mapped(uint8_t c) { return platform::MapColor(c); }

// Leaves fieldCount as it is. The callers destroy or rebuild the screen afterwards, and the
// rebuilding is what brings the count back to 0.
void FreeFields(TEntryScreen& s) {
  TEntryField* f = s.first;
  while (f) {
    // The link must be read before the delete, as it lives in the record being freed.
    TEntryField* n = f->next;
    delete f;
    f = n;
  }
  // All four pointers may refer to freed records here, so they are cleared together; this also
  // makes a second call do nothing.
  s.first = s.last = s.current = s.cached = nullptr;
}

}  // namespace

// A function-local static is built on first use, so static initialisers in other units can call
// this whatever their order.
TEntryState& EntryState() {
  static TEntryState s = MakeInitialState();
  return s;
}

// Replaces the whole state, so an installed key reader, the mouseHooked mark and the editingView
// callback go too, not just the defaults.
void ResetEntryState() { EntryState() = MakeInitialState(); }

void ShowProgramHelp(uint8_t, uint16_t, uint16_t, uint16_t) {
  WriteProgramLogLine("Nápověda - neprovedeno: tato část programu zatím není k dispozici"_kam);
  ReportHook(BoxedLineHook("Nápověda"_kam) + std::string("Nápověda není v této verzi programu k dispozici."_kam));
}

THook<void(uint8_t, uint16_t, uint16_t, uint16_t)> EntryHelpHook{ShowProgramHelp, TStandIn{"EntryHelpHook", "closing"}};
THook<void(TEntryScreen&, uint8_t, std::string_view)> EntryErrorHook{DefaultEntryError};

// The follower registered by InitEntryScreen holds a reference to this screen, so it has to be
// withdrawn before the memory goes away.
TEntryScreen::~TEntryScreen() {
  FreeFields(*this);
  StopFollowingWindows(this);
}

namespace {

// The screen's own place: where the program put it last, inside the kit
// window that held it then, and where a new screen size put it since.
struct TEntryOwnPlace {
  // False until the first window move that finds a holder; own, holder and placed mean nothing
  // before that.
  bool kept = false;
  // All three are 1-based screen areas, while the screen's own window fields are 0-based.
  TWindowArea own, holder, placed;
};

bool Same(const TWindowArea& a, const TWindowArea& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Edges may coincide: an area equal to outer counts as held.
bool Holds(const TWindowArea& outer, const TWindowArea& a) {
  return a.left >= outer.left && a.top >= outer.top && a.right <= outer.right && a.bottom <= outer.bottom;
}

// The screen's window follows the kit window that holds it when a new screen
// size moves or cuts that window, from the screen's own place in it: a screen
// cut on a smaller screen has its own size again where its window has room.
// A screen that reached the window's inner bottom (right) edge grows with a
// window that grew there, so that the rows the window gained are the form's;
// a screen of another size measures the form again.
void FollowEntryWindow(TEntryScreen& s, const TWindowMoves& moves, TEntryOwnPlace& o) {
  // Raises the 0-based window edges to the 1-based coordinates of the window moves; the results
  // are lowered by 1 again when they are stored.
  const TWindowArea a{s.windowLeft + 1, s.windowTop + 1, s.windowRight + 1, s.windowBottom + 1};
  const TWindowMove* holder = nullptr;
  // The first window in the list whose old area holds the form wins, so the order of moves decides
  // between nested windows.
  for (const TWindowMove& m : moves)
    if (Holds(m.from, a)) {
      holder = &m;
      break;
    }
  if (holder == nullptr) return;
  // If the form is not where this function last put it, the program has placed it anew, and that
  // place and its holder become the new reference. Otherwise the older reference stays, so cuts do
  // not add up over several size changes.
  if (!o.kept || !Same(a, o.placed)) {
    o.kept = true;
    o.own = a;
    o.holder = holder->from;
  }
  // Starts from the remembered place and not from the present one, which is how a form cut by a
  // small screen regains its size on a larger one.
  TWindowArea b = o.own;
  // The move runs from the holder as it was when the place was noted to the holder as it will be
  // now, which may span several size changes.
  const TWindowMove ownMove{o.holder, holder->to};
  if (!FollowWindowMoves(TWindowMoves{ownMove}, b)) return;
  const TWindowArea &own = o.own, &was = o.holder, &to = holder->to;
  // Keeps the gap to the holder's edge. With the form's bottom at 20 in a holder ending at 21, a
  // holder that now ends at 26 gives 26 - (21 - 20) = 25. A form ending at 19 or above fails the
  // first test and does not grow.
  if (own.bottom >= was.bottom - 1 && to.bottom > was.bottom) b.bottom = to.bottom - (was.bottom - own.bottom);
  if (own.right >= was.right - 1 && to.right > was.right) b.right = to.right - (was.right - own.right);
  // Remembered so that the next call can tell this placement from one made by the program.
  o.placed = b;
  s.windowLeft = uint8_t(b.left - 1);
  s.windowTop = uint8_t(b.top - 1);
  s.windowRight = uint8_t(b.right - 1);
  s.windowBottom = uint8_t(b.bottom - 1);
  // Only a change of size calls for a new measurement; a form that merely shifted keeps its
  // virtual screen state.
  if (b.right - b.left != a.right - a.left || b.bottom - b.top != a.bottom - a.top) s.virtualState = 255;
  s.movedBySize = 1;
}

}  // namespace

[[noreturn]] void EntryScreenFailure(TEntryScreen& s, uint8_t kind, std::string_view message) {
  // An empty message gives only the beep, even when an error procedure is set. InitEntryScreen
  // leaves errorProc empty, so a screen that was given none beeps as well.
  if (!message.empty() && s.errorProc) s.errorProc(s, kind, message);
  else EntryBeep();
  Halt(1);
}

// Needs a constructed object, because it frees the old fields and runs the destructor before
// building the screen again in place. Everything set on the screen earlier is lost, including its
// procedures and colours, so those calls belong after this one.
void InitEntryScreen(TEntryScreen& s) {
  FreeFields(s);
  // The destructor also withdraws the follower of an earlier initialisation, so initialising a
  // screen twice does not leave two followers for it. The new object stands at the same address,
  // which the follower registered below refers to.
  s.~TEntryScreen();
  new (&s) TEntryScreen();
  s.signature = kEntryScreenSignature;
  // The followers are called through copies: the place is shared by them.
  FollowWindows(&s, [&s, place = std::make_shared<TEntryOwnPlace>()](const TWindowMoves& moves) {
    FollowEntryWindow(s, moves, *place);
  });
  s.highlightedTag = -1;
  s.windowLeft = 0;
  s.windowTop = 0;
  // Until SetEntryWindow is called the form covers the whole screen, without a frame.
  s.windowRight = uint8_t(platform::ScreenColumns() - 1);
  s.windowBottom = uint8_t(platform::ScreenRows() - 1);
  s.virtualState = 255;
  // Every colour set here starts as the current text attribute; highlightColor is not among them
  // and stays 0.
  uint8_t a = TextAttr();
  s.frameColor = s.promptColor = s.spareColor = s.fieldColor = s.editColor = s.controlColor = s.protectedPromptColor =
      s.protectedFieldColor = s.buttonColor = s.buttonShadowColor = a;
  ForcedFieldFlags() = 0;
  uint16_t& o = EntryState().defaultOptions;
  // Restores the usual options for the fields of the new form, the result being 0x026C in these
  // bits. The action, custom and numeric bits are in neither mask and keep their value, as do
  // defaultFlags and the pad character.
  o = uint16_t(o | 0x0020 | 0x0040 | 0x0008 | 0x0004 | 0x0200);
  o = uint16_t(o & ~(0x0010 | 0x0100 | 0x0400 | 0x1000 | 0x0080 | 0x0800 | 0x0001 | 0x0002));
}

void DisposeEntryScreen(TEntryScreen& s) {
  // A screen without fields is left as it is: it keeps its signature and its follower, which the
  // destructor withdraws later.
  if (!s.first) return;
  FreeFields(s);
  s.~TEntryScreen();
  // Leaves an empty but valid object, so the destructor can still run on it. Its signature is 0,
  // so fields can be added only after another InitEntryScreen.
  new (&s) TEntryScreen();
  s.signature = 0;
}

void SetEntryWindow(TEntryScreen& s, int left, int top, int right, int bottom, int frameWidth, uint8_t frameColor,
                    uint8_t secondColor) {
  // Turns 1-based outer edges, frame included, into the 0-based inner area. With a frame 1 wide,
  // left 10 and right 70 give 10 and 68, which are columns 11 to 69 counted from 1. A frame width
  // of 0 turns 1 and 80 into 0 and 79.
  s.windowLeft = uint8_t(left + frameWidth - 1);
  s.windowTop = uint8_t(top + frameWidth - 1);
  s.windowRight = uint8_t(right - frameWidth - 1);
  s.windowBottom = uint8_t(bottom - frameWidth - 1);
  s.frameWidth = uint8_t(frameWidth);
  s.frameColor = frameColor;
  const TFrameChars& fc = FrameChars();
  // The frame characters are copied now, so a later change of the program's frame style does not
  // reach this screen.
  std::copy(fc.c, fc.c + 6, s.frameChars);
  s.windowSecondColor = secondColor;
}

void SetWrapMode(TEntryScreen& s, uint8_t mode) {
  // Any mode above 2 is ignored and the former one stays.
  if (mode <= 2) s.wrapMode = mode;
}
void SetFieldDelimiters(TEntryScreen& s, uint8_t left, uint8_t right, uint8_t color, uint8_t currentColor) {
  s.leftDelimiter = left;
  s.rightDelimiter = right;
  s.delimiterColor = color;
  s.currentDelimiterColor = currentColor;
}
void SetPreEditProc(TEntryScreen& s, TEntryScreenProc proc) { s.preEdit = std::move(proc); }
void SetPostEditProc(TEntryScreen& s, TEntryScreenProc proc) { s.postEdit = std::move(proc); }
void SetEditErrorProc(TEntryScreen& s, TEntryErrorProc proc) { s.errorProc = std::move(proc); }

// The setters below pass the colour through the platform's colour mapping and store it on the
// screen. Fields take their copies when they are added, so a later change does not recolour
// existing fields, except that RestoreFieldColors copies the prompt and field colours again.
void SetPromptColor(TEntryScreen& s, uint8_t c) { s.promptColor = Mapped(c); }
void SetSpareColor(TEntryScreen& s, uint8_t c) { s.spareColor = Mapped(c); }
void SetFieldColor(TEntryScreen& s, uint8_t c) { s.fieldColor = Mapped(c); }
void SetEditColor(TEntryScreen& s, uint8_t c) { s.editColor = Mapped(c); }
void SetControlColor(TEntryScreen& s, uint8_t c) { s.controlColor = Mapped(c); }
void SetProtectedPromptColor(TEntryScreen& s, uint8_t c) { s.protectedPromptColor = Mapped(c); }
void SetProtectedFieldColor(TEntryScreen& s, uint8_t c) { s.protectedFieldColor = Mapped(c); }
void SetHighlightColor(TEntryScreen& s, uint8_t c) { s.highlightColor = Mapped(c); }
void SetButtonColor(TEntryScreen& s, uint8_t c) { s.buttonColor = Mapped(c); }
void SetButtonShadowColor(TEntryScreen& s, uint8_t c) { s.buttonShadowColor = Mapped(c); }

void SetDefaultNumeric(bool on) { SetBits(EntryState().defaultOptions, efoNumeric, on); }
// Advancing and retreating are switched together; this setter offers no way to have only one of
// them.
void SetDefaultAutoAdvance(bool on) { SetBits(EntryState().defaultOptions, efoAutoAdvance | efoAutoRetreat, on); }
void SetDefaultCursorAtEnd(bool on) { SetBits(EntryState().defaultOptions, efoCursorAtEnd, on); }
void SetDefaultTrimBlanks(bool on) { SetBits(EntryState().defaultOptions, efoTrimBlanks, on); }
void SetDefaultNumericAlign(bool on) { SetBits(EntryState().defaultOptions, efoNumbersRight, on); }
void SetDefaultOption0004(bool on) { SetBits(EntryState().defaultOptions, efoClearOnFirstKey, on); }
void SetDefaultInsertOverflow(bool on) { SetBits(EntryState().defaultOptions, efoInsertPushesOut, on); }
void SetDefaultNumLock(bool on) { SetBits(EntryState().defaultOptions, efoNumLock, on); }
void SetDefaultRequired(bool on) { SetBits(EntryState().defaultOptions, efoRequired, on); }
void SetDefaultMasked(bool on) { SetBits(EntryState().defaultOptions, efoMasked, on); }
void SetDefaultProtected(bool on) { SetBits(EntryState().defaultOptions, efoProtected, on); }
// This setter and the next work on the default flags, a separate word from the options the others
// change.
void SetDefaultHighlighted(bool on) { SetBits(EntryState().defaultFlags, effHighlighted, on); }
void SetDefaultClickToggles(bool on) { SetBits(EntryState().defaultFlags, effClickToggles, on); }
void SetDefaultForcedInsert(bool force, bool insert) {
  uint16_t& o = EntryState().defaultOptions;
  if (force) {
    o = uint16_t(o | efoForceInsert);
    // When forced, the second bit holds the insert state to force; without forcing, both bits are
    // cleared so that no stale state remains.
    SetBits(o, efoForcedInsertState, insert);
  } else {
    o = uint16_t(o & ~(efoForceInsert | efoForcedInsertState));
  }
}
void SetDefaultPadChar(uint8_t ch) { EntryState().defaultPadChar = ch; }

// Appends a field that the screen owns; the returned pointer is valid until the screen is
// initialised again, disposed of or destroyed. The failures below end the program instead of
// returning, so callers need no null check.
TEntryField* AddField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                      std::string_view picture, int fieldRow, int fieldColumn, int width, uint16_t helpNumber,
                      TFieldValidateProc validate, TFieldConvertProc convert, void* variable) {
  if (s.signature != kEntryScreenSignature) EntryScreenFailure(s, 0, "");
  // Numbers therefore run from 0 to 1998 and stay below kRedrawFieldNumber.
  if (s.fieldCount >= kMaxEntryFields) EntryScreenFailure(s, 1, "Příliš mnoho polí."_kam);
  std::string pic(picture);
  const bool givenPicture = !pic.empty();
  // Without a picture the width supplies one: width 5 gives "XXXXX". A width of 0 or -1 leaves it
  // empty, which the width check below refuses.
  if (pic.empty()) pic.assign(size_t(std::max(width, 0)), 'X');
  // Pictures end at 254 characters, which also keeps the width within its one-byte member.
  if (pic.size() >= 255) pic.resize(254);
  // A width of 0 means the whole picture, and a larger one is cut to it. A smaller one stays, so a
  // field can hold more text than it has columns: a 30-character picture with width 10 keeps both
  // values.
  if (width == 0 || width >= int(pic.size())) width = int(pic.size());
  if (fieldRow > 255 || promptRow > 255) EntryScreenFailure(s, 2, "Překročení počtu řádků [255]"_kam);
  if (fieldColumn > 255 || promptColumn > 255) EntryScreenFailure(s, 2, "Překročení počtu sloupců [255]"_kam);
  // The typed adders pass -1 when they get no picture, so a number, real or custom field with an
  // empty picture ends up here.
  if (width <= 0) EntryScreenFailure(s, 2, "Délka pole je nulová"_kam);
  auto* f = new TEntryField;
  f->prompt = std::string(prompt);
  f->promptRow = uint16_t(promptRow);
  f->promptColumn = uint16_t(promptColumn);
  f->picture = pic;
  f->fieldRow = uint16_t(fieldRow);
  f->fieldColumn = uint16_t(fieldColumn);
  f->width = uint8_t(width);
  f->helpNumber = helpNumber;
  f->validate = std::move(validate);
  f->convert = convert;
  f->variable = variable;
  // Colours and defaults are copied by value, so from here on the field is independent of the
  // settings it was added under.
  f->promptColor = s.promptColor;
  f->fieldColor = s.fieldColor;
  f->editColor = s.editColor;
  f->controlColor = s.controlColor;
  f->protectedPromptColor = s.protectedPromptColor;
  f->protectedFieldColor = s.protectedFieldColor;
  f->highlightColor = s.highlightColor;
  f->padChar = EntryState().defaultPadChar;
  f->options = EntryState().defaultOptions;
  f->flags = EntryState().defaultFlags;
  // Only a picture supplied by the caller counts: a decimal point, a comma or a dollar sign sets
  // right alignment whatever the default says.
  if (givenPicture && pic.find_first_of(".$,") != std::string::npos) f->options |= efoNumbersRight;
  // Numbers follow the list order without gaps, which FieldByNumber relies on when it starts from
  // the cached field.
  f->number = s.fieldCount;
  ++s.fieldCount;
  f->prev = s.last;
  if (s.last) s.last->next = f;
  else s.first = s.cached = f;
  s.last = f;
  return f;
}

namespace {

// Runs an adder with temporary default options / flags.
struct TDefaultsScope {
  uint16_t options = EntryState().defaultOptions;
  uint16_t flags = EntryState().defaultFlags;
  ~TDefaultsScope() {
    EntryState().defaultOptions = options;
    EntryState().defaultFlags = flags;
  }
};

// Equal bounds mean no limit, so a byte field added with 0 and 0 accepts 0 to 255. As a result, a
// range of one single value, such as 5 to 5, cannot be asked for.
template <typename T>
void TypeBounds(int32_t& mn, int32_t& mx, int32_t lo, int32_t hi) {
  if (mn == mx) {
    mn = lo;
    mx = hi;
  }
}

}  // namespace

void AddStringField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, int width, uint16_t helpNumber, TFieldValidateProc validate,
                    std::string& variable) {
  AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, width, helpNumber, std::move(validate),
           ConvertStringField, &variable);
}

void AddPictureStringField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                           std::string_view picture, int fieldRow, int fieldColumn, int width, uint16_t helpNumber,
                           TFieldValidateProc validate, std::string& variable) {
  AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, width, helpNumber, std::move(validate),
           ConvertPictureStringField, &variable);
}

void AddCharField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, char minimum, char maximum, char& variable) {
  // Both changes below hold for this one field only.
  TDefaultsScope keep;
  EntryState().defaultOptions &= uint16_t(~efoTrimBlanks);
  EntryState().defaultFlags |= effOneChar;
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture.empty() ? "X" : picture, fieldRow, fieldColumn,
                            0, helpNumber, ValidateCharField, ConvertCharField, &variable);
  // Going through uint8_t keeps characters above 127 positive: the byte 0x8E is stored as 142 even
  // where char is signed, so the bounds stay in byte order.
  f->minLong = uint8_t(minimum);
  f->maxLong = uint8_t(maximum);
}

void AddYesNoField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                   int fieldRow, int fieldColumn, uint16_t helpNumber, bool& variable) {
  TDefaultsScope keep;
  // A single Y is the picture when none is given, and the two flags mark the field as one whose
  // value a click can switch.
  EntryState().defaultFlags |= effClickToggles | effYesNo;
  AddField(s, prompt, promptRow, promptColumn, picture.empty() ? "Y" : picture, fieldRow, fieldColumn, 0, helpNumber,
           ValidateYesNoField, ConvertYesNoField, &variable);
}

void AddLongIntField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                     std::string_view picture, int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum,
                     int32_t maximum, int32_t& variable) {
  // The number adders give width 0 with a picture, to show all of it, and -1 without one, which
  // AddField refuses: for these fields a picture is required.
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, ValidateIntegerField, ConvertLongIntField, &variable);
  f->minLong = minimum;
  f->maxLong = maximum;
  TypeBounds<int32_t>(f->minLong, f->maxLong, INT32_MIN, INT32_MAX);
}

void AddWordField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, uint16_t minimum, uint16_t maximum,
                  uint16_t& variable) {
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, ValidateIntegerField, ConvertWordField, &variable);
  f->minLong = minimum;
  f->maxLong = maximum;
  // The bounds are kept as int32_t, so the whole unsigned range up to 65535 fits.
  TypeBounds<uint16_t>(f->minLong, f->maxLong, 0, 65535);
}

void AddIntegerField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn,
                     std::string_view picture, int fieldRow, int fieldColumn, uint16_t helpNumber, int16_t minimum,
                     int16_t maximum, int16_t& variable) {
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, ValidateIntegerField, ConvertIntegerField, &variable);
  f->minLong = minimum;
  f->maxLong = maximum;
  TypeBounds<int16_t>(f->minLong, f->maxLong, -32768, 32767);
}

void AddByteField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, uint8_t minimum, uint8_t maximum,
                  uint8_t& variable) {
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, ValidateIntegerField, ConvertByteField, &variable);
  f->minLong = minimum;
  f->maxLong = maximum;
  TypeBounds<uint8_t>(f->minLong, f->maxLong, 0, 255);
}

void AddRealField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, double minimum, double maximum, uint8_t decimals,
                  TReal48& variable) {
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, ValidateRealField, ConvertRealField, &variable);
  // The decimals argument counts only when the picture has no point of its own; with a picture
  // such as "999.99" the member is 0.
  f->decimals = picture.find('.') == std::string_view::npos ? decimals : 0;
  // As with the whole numbers, equal bounds stand for no limit and are replaced by a very wide
  // range.
  if (minimum == maximum) {
    minimum = -1.5E38;
    maximum = 1.5E38;
  }
  f->minReal = minimum;
  f->maxReal = maximum;
}

void AddDateField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum, int32_t maximum,
                  int32_t& variable) {
  // A given picture is cut to 40 characters; an empty one falls back to the eight-character
  // default.
  std::string pic(picture.empty() ? std::string_view("dd.mm.rr") : picture.substr(0, 40));
  for (char& c : pic)
    if (c == '.') c = 1;
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, pic, fieldRow, fieldColumn, 0, helpNumber,
                            ValidateDateField, ConvertDateField, &variable);
  // Changed on the finished field, so the defaults need no saving here. Equal bounds are not
  // widened as they are for numbers; both go to the field as given.
  f->options &= uint16_t(~efoTrimBlanks);
  f->minLong = minimum;
  f->maxLong = maximum;
}

void AddTimeField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                  int fieldRow, int fieldColumn, uint16_t helpNumber, int32_t minimum, int32_t maximum,
                  int32_t& variable) {
  std::string pic(picture.empty() ? std::string_view("hh:mm:ss") : picture.substr(0, 40));
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, pic, fieldRow, fieldColumn, 0, helpNumber,
                            ValidateTimeField, ConvertTimeField, &variable);
  // The same treatment as for dates, except that the colons of the picture stay as they are.
  f->options &= uint16_t(~efoTrimBlanks);
  f->minLong = minimum;
  f->maxLong = maximum;
}

void AddActionField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, int width, uint16_t helpNumber) {
  TDefaultsScope keep;
  uint16_t& o = EntryState().defaultOptions;
  // The field has no variable and no validation, so options that concern a value are taken away
  // before the action bit is set. Passing width on lets an empty picture be made from it.
  o = uint16_t((o & ~(efoRequired | efoNumeric | efoCustom)) | efoAction);
  AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, width, helpNumber, nullptr,
           ConvertActionField, nullptr);
}

void AddButtonField(TEntryScreen& s, std::string_view text, int row, int column, uint16_t helpNumber, bool shadow) {
  TDefaultsScope keep;
  // The decorated text serves as prompt, edit text and measure of the picture: "OK" becomes "> OK
  // <", which needs six picture characters.
  std::string t = "> " + std::string(text) + " <";
  EntryState().defaultOptions &= uint16_t(~(efoNumeric | efoCustom));
  std::string pic(t.size(), '!');
  // With a shadow the prompt part lies one row down and one column right of the field part: a
  // button at row 5, column 10 has its prompt at 6, 11. Without one both parts share the same
  // place.
  int pr = shadow ? row + 1 : row, pc = shadow ? column + 1 : column;
  TEntryField* f = AddField(s, t, pr, pc, pic, row, column, 0, helpNumber, nullptr, ConvertButtonField, nullptr);
  f->flags |= shadow ? effShadowButton : effFlatButton;
  f->text = t;
}

void AddCustomField(TEntryScreen& s, std::string_view prompt, int promptRow, int promptColumn, std::string_view picture,
                    int fieldRow, int fieldColumn, uint16_t helpNumber, uint8_t valueSize,
                    TCustomFieldTextProc textProc, void* variable) {
  // Checked before a field is made; the message is empty, so the program beeps and ends.
  if (valueSize > 10) EntryScreenFailure(s, 2, "");
  TDefaultsScope keep;
  uint16_t& o = EntryState().defaultOptions;
  o = uint16_t((o & ~efoNumeric) | efoCustom);
  TEntryField* f = AddField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn,
                            picture.empty() ? -1 : 0, helpNumber, nullptr, ConvertCustomField, variable);
  f->customText = std::move(textProc);
  // The decimals member carries the value size for custom fields, so it must not be read as a
  // number of decimals there.
  f->decimals = valueSize;
}

// Returns null for a number outside 0 to fieldCount - 1, and the setters below then do nothing.
TEntryField* FieldByNumber(TEntryScreen& s, int number) {
  if (number < 0 || number >= s.fieldCount) return nullptr;
  // Numbers rise along the list, so the search can start at the last field found when the wanted
  // number is not lower. With field 7 cached, asking for 9 follows two links, while asking for 3
  // starts again from the first field.
  TEntryField* f = (s.cached && number >= s.cached->number) ? s.cached : s.first;
  while (f && f->number != number) f = f->next;
  if (f) s.cached = f;
  return f;
}

// Gives the first match in list order. Fields start with tag 0, so asking for 0 finds the first
// field that was given no tag.
int FindFieldByTag(TEntryScreen& s, uint16_t tag) {
  for (TEntryField* f = s.first; f; f = f->next)
    if (f->tag == tag) return f->number;
  return -1;
}

// A tagChar of 0 is likewise the value of a field without one.
TEntryField* FindFieldByTagChar(TEntryScreen& s, uint8_t ch) {
  for (TEntryField* f = s.first; f; f = f->next)
    if (f->tagChar == ch) return f;
  return nullptr;
}

void SetFieldOrder(TEntryScreen& s, int number, int next, int previous) {
  if (TEntryField* f = FieldByNumber(s, number)) {
    // Both values are stored unchecked; -1 is what a field has before any order is set.
    f->explicitNext = int16_t(next);
    f->explicitPrev = int16_t(previous);
  }
}

void SetFieldValidateProc(TEntryScreen& s, int number, TFieldValidateProc proc) {
  if (TEntryField* f = FieldByNumber(s, number)) f->validate = std::move(proc);
}

void SetFieldPrompt(TEntryScreen& s, int number, std::string_view text) {
  if (TEntryField* f = FieldByNumber(s, number)) f->prompt = std::string(text);
}

void SetPromptAttr(TEntryScreen& s, int number, uint8_t color) {
  // The colour is stored as given, without the mapping the screen's colour setters apply, and for
  // both the protected and unprotected state. SetFieldProtection puts the screen's colours back,
  // so a special colour has to be set after it.
  if (TEntryField* f = FieldByNumber(s, number)) f->promptColor = f->protectedPromptColor = color;
}

void SetFieldAttr(TEntryScreen& s, int number, uint8_t color) {
  if (TEntryField* f = FieldByNumber(s, number)) f->fieldColor = f->protectedFieldColor = color;
}

namespace {
void RestoreFieldColors(TEntryScreen& s, TEntryField& f) {
  f.promptColor = s.promptColor;
  f.protectedPromptColor = s.protectedPromptColor;
  f.fieldColor = s.fieldColor;
  f.protectedFieldColor = s.protectedFieldColor;
}
}  // namespace

void SetFieldProtection(TEntryScreen& s, int number, bool protect) {
  TEntryField* f = FieldByNumber(s, number);
  if (!f) return;
  // Any colours given to this one field are dropped in favour of the screen's present ones.
  RestoreFieldColors(s, *f);
  SetBits(f->options, efoProtected, protect);
}

// The form to use when the reachable fields must be worked out again at once; SetFieldProtection
// alone changes the option without calling ComputeNavigation.
void ChangeFieldProtection(TEntryScreen& s, int number, bool protect) {
  if (!FieldByNumber(s, number)) return;
  SetFieldProtection(s, number, protect);
  ComputeNavigation(s);
}

void SetFieldHidden(TEntryScreen& s, int number, bool hide) {
  if (!s.first) return;
  TEntryField* f = FieldByNumber(s, number);
  if (!f) return;
  if (hide) {
    // The flag marks the field as hidden, and protection goes with it; showing the field again
    // clears both.
    f->flags |= effHidden;
    f->options |= efoProtected;
    uint8_t bg = uint8_t((s.promptColor >> 4) & 0x0F);
    // Multiplying by 17 copies the background into the foreground half, so text has the colour of
    // its ground: prompt colour 0x1F has background 1, which gives 0x11.
    uint8_t c = uint8_t(bg * 17);
    f->promptColor = f->protectedPromptColor = f->fieldColor = f->protectedFieldColor = c;
  } else {
    f->flags &= uint16_t(~effHidden);
    f->options &= uint16_t(~efoProtected);
    RestoreFieldColors(s, *f);
  }
}

void StoreFieldText(TEntryField& field, std::string_view text) {
  // The limit is the picture's length and not the visible width, so text beyond the shown columns
  // is kept. The changed flag is not touched.
  field.text = std::string(text.substr(0, std::min(text.size(), field.picture.size())));
}

// Also false when no field is current.
bool CurrentFieldChanged(TEntryScreen& s) { return s.current && (s.current->flags & effChanged); }

// The tone runs until NoSound, so the three calls must stay in this order; pitch and length come
// from the shared state.
void EntryBeep() {
  platform::Sound(EntryState().beepHz);
  platform::Delay(EntryState().beepMs);
  platform::NoSound();
}

void EnableEntryMouse() {
  // Hooks the mouse once. A second call returns here, so a reader installed later with
  // SetEntryKeyReader is not replaced.
  if (!MouseState().present || EntryState().mouseHooked) return;
  EntryState().mouseHooked = true;
  EntryState().keyReader = [] { return ReadKeyOrMouse(); };
  EnableMouseEvents();
}

uint16_t ReadEntryKey() {
  auto& r = EntryState().keyReader;
  // With no reader installed the platform's key read is used, so passing an empty function to
  // SetEntryKeyReader brings back plain keyboard input.
  if (r) return r();
  return platform::ReadKeyWord();
}

void SetEntryKeyReader(std::function<uint16_t()> reader) { EntryState().keyReader = std::move(reader); }

}  // namespace orb::ui
