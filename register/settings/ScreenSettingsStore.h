#pragma once
// The look of the sales screen as the register keeps it in the settings
// store, under "Ecran de Ventes\Paramétrage Ecran": one table of every value
// with its kind and its default, and the conversions of the stored forms
// (COLORREF colours, 60-byte LOGFONT fonts, 16-byte rectangles) to and from
// Qt's. Nothing is cached: readers read the store when they paint.
#include <QColor>
#include <QFont>
#include <QRect>
#include <cstddef>
#include <cstdint>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"

namespace screen_store {

inline constexpr uint32_t kOrange = 0x53A8F4;  // RGB 244, 168, 83
inline constexpr uint32_t kCream = 0xC4F3F8;   // RGB 248, 243, 196

enum class Kind { kColour, kFont, kRect, kSize, kFlag, kChoice, kPath };

// One stored value: its pane key (empty: directly under "Paramétrage
// Ecran"), its sub-key when it has one, its name, kind and default (for
// fonts, rectangles and paths: none).
struct Entry {
  const char* pane;
  const char* sub;
  const char* value;
  Kind kind;
  uint32_t def;
};
// Every value of the store, the per-column and per-field values of
// "Ticket" and "Afficheur" by the first column and field.
extern const Entry kEntries[];
extern const size_t kEntryCount;
// The entry of a value; null when the store has none of that name.
const Entry* FindEntry(const char* pane, const char* sub, const char* value);

// The key of a pane, and of one of its sub-keys.
ERegKey PaneKey(const char* pane);
ERegKey PaneKey(const char* pane, const char* sub);

// Colours: COLORREF is 0x00BBGGRR.
QColor ColorFromRef(uint32_t ref);
uint32_t RefFromColor(const QColor& color);
// The border of a caption or button of face colour `face`: its
// complement (each channel 255 minus itself), black when every channel of
// the face lies within 19 of its complement (a mid grey, whose complement
// would not show).
uint32_t BorderColour(uint32_t face);
// A colour value, `def` when missing.
uint32_t ReadColour(const ERegKey& key, const char* value, uint32_t def);

// The stored font record.
struct LogFont {
  int32_t height = 0;  // pixels at 96 dpi: negative the character height, positive the cell height
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;  // 0 the default, else 1 to 1000
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  char faceName[32] = {};  // Windows-1252, zero-terminated
};
static_assert(sizeof(LogFont) == 60, "the stored font is 60 bytes");

// A font value into `font`; false, `font` unchanged, when it is missing or
// holds another number of bytes than 60.
bool ReadFont(const ERegKey& key, const char* value, LogFont& font);
bool WriteFont(const ERegKey& key, const char* value, const LogFont& font);
// The Qt font of a record: its face (or the substitute of a face this
// system lacks), pixel size, weight, italic, underline and strike-out.
QFont FontFromLogFont(const LogFont& font);
// The font of the touch keys whose settings name none: the desktop's
// counterpart of a default GUI font, 10 pixels (7.5 points) of a narrow
// sans-serif (Liberation Sans Narrow, else the nearest narrow or plain
// sans-serif), in which the keys' captions fit their default 70 x 40
// cell.
QFont DefaultKeyFont();
// The record of that font, as the settings keep a font.
LogFont DefaultKeyLogFont();
// The record of a Qt font, over `kept` (the bytes read, whose fields Qt
// does not know stay as they were). The face stays as stored while the
// font's family is that face or its substitute.
LogFont LogFontFromFont(const QFont& font, const LogFont& kept = LogFont());
// The family that stands for a face missing here; the face itself when it
// needs none.
Chaine SubstituteFace(const Chaine& face);

// Rectangles: left, top, right, bottom.
bool ReadRect(const ERegKey& key, const char* value, QRect& rect);
bool WriteRect(const ERegKey& key, const char* value, const QRect& rect);

// The skin of a pad's buttons: "ImageRaw" of the pane when it names an
// existing regular file of exactly "Largeur" × "Hauteur" × 4 bytes, at most
// kMaxSkinBytes; else empty.
inline constexpr uint64_t kMaxSkinBytes = 64ull << 20;
Chaine SkinFile(const ERegKey& pane);

}  // namespace screen_store
