#pragma once
// RemplEngine: a merge template cut into plain text and variables, and
// rendered against a field access. A variable is written "${" + text + "}"
// (in RTF, "$\{" + text + "\}", the braces escaped); its text is a field
// name followed by options separated by ",": "A:" alignment (C centre,
// D right, else left), "T:" width, "P:" decimals, "L:" length and "S:"
// display bits for the field's text conversion, "*" to fill with "*".
#include <vector>

#include "base/Chaine.h"

class FieldDescriptor;
class RemplFieldAccess;
struct RemplMergeState;

class RemplEngine {
 public:
  // Modes: HTML bit 1; RTF bits 0 and 2; text none.
  enum { kModeText = 0, kModeHtml = 0x2, kModeRtf = 0x5 };
  enum {
    kOptionZeroAsNothing = 0x2,  // a zero or empty value renders as nothing
    kOptionProtectValues = 0x100,  // values keep their "$" out of a later pass
  };
  // Longest variable text; a longer one is plain text.
  static constexpr int kMaxVariable = 512;
  // The marker that stands for "$" in protected values (see UnprotectValues).
  static constexpr char kProtectedDollar = '\x01';

  RemplEngine(int mode, int options) : m_mode(mode), m_options(options) {}
  // Gives back the variables resolved by the access it was parsed with.
  ~RemplEngine();
  RemplEngine(const RemplEngine&) = delete;
  RemplEngine& operator=(const RemplEngine&) = delete;

  // Most variables of one template.
  static constexpr int kMaxVariables = 1 << 16;
  // False, nothing kept, for a template of more than kMaxVariables.
  bool ParseTemplate(const Chaine& text);
  // The same, each variable resolved once, now, through `access`
  // (ResolveField), which must outlive the engine; fields registered with
  // the access later are not seen by this text.
  bool ParseTemplate(const Chaine& text, const RemplFieldAccess& access);
  // Appends the rendering to `out`, each variable looked up by name in
  // `access` now; false, `out` cut, once it would pass `maxOutput` bytes.
  bool Render(const RemplFieldAccess& access, Chaine& out, int maxOutput) const;
  // Appends the merge of a text parsed with an access: each variable as
  // the access's GetFieldText gives it for `state` and the engine's
  // options, as it is (no alignment, no escaping). False, `out` as it
  // was, when the text would pass `maxOutput` bytes.
  bool Merge(RemplMergeState& state, Chaine& out, int maxOutput) const;
  // The rendering of one variable text.
  Chaine RenderVariable(const RemplFieldAccess& access, const Chaine& text) const;

  // Puts back the "$" of the values rendered with kOptionProtectValues.
  static void UnprotectValues(Chaine& text);
  // The text escaped for HTML: & < > " and '.
  static Chaine EscapeHtml(const Chaine& text);

  int GetItemCount() const { return static_cast<int>(m_items.size()); }

 private:
  Chaine Convert(const Chaine& value) const;
  bool Parse(const Chaine& text, const RemplFieldAccess* access);
  void Clear();
  struct Item {
    Chaine text;
    bool variable = false;
    FieldDescriptor* field = nullptr;  // resolved by m_access
  };
  int m_mode;
  int m_options;
  std::vector<Item> m_items;
  const RemplFieldAccess* m_access = nullptr;
};
