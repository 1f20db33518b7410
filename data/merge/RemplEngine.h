#pragma once
// RemplEngine: a merge template cut once into items, literal text and
// variables, then merged as often as the caller wants against a field
// access (VFieldAccess), each variable showing the current value of what
// its name designates.
//
// A variable is written "${" + text + "}"; in an RTF document, where the
// braces the user typed are escaped, "$\{" + text + "\}" (the RTF scan
// mode). Its text is a field path followed by options separated by ",":
// "A:" alignment (C centre, D right, else left), "T:" width, "P:" decimals
// (the value cut at its decimal separator), "S:0" no grouping of
// thousands, "L:1" regional formats, "*" to fill with "*". Keys are one
// character, upper case; others are ignored.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/merge/VFieldAccess.h"

class RemplEngine {
 public:
  // Options: how the template is read and the values escaped.
  enum {
    kOptionRtf = 0x1,      // variable texts are RTF, values escaped as RTF body text
    kOptionHtml = 0x2,     // variable texts may hold entities, values escaped as HTML
    kOptionRtfScan = 0x4,  // "$\{name\}" markers are sought instead of a pattern
    // The whole variable text, options included, is looked up, and the
    // access's text goes out as it is: for accesses that read the options
    // themselves (the device templates).
    kOptionWholeVariables = 0x8,
  };
  // The three combinations in use.
  enum { kModeText = 0, kModeHtml = kOptionHtml, kModeRtf = kOptionRtf | kOptionRtfScan };
  // Format flags, handed to every variable and from there to the access.
  enum {
    kFlagNoGrouping = 0x1,         // thousands not grouped
    kOptionZeroAsNothing = 0x2,    // an empty value gives an empty text
    kFlagRegional = 0x4,           // regional formats
    kOptionProtectValues = 0x100,  // values keep their "$" out of a later pass
  };
  // The pattern every caller passes.
  static constexpr const char* kPattern = "${*}";
  // Most variables of one template: a longer one is refused.
  static constexpr int kMaxVariables = 1 << 16;
  // The widest T: option honoured.
  static constexpr int kMaxWidth = 4096;
  // In the RTF scan mode, the most characters in a row without ".", ">"
  // or "," in a marker.
  static constexpr int kMaxMarkerRun = 256;
  // The marker that stands for "$" in protected values (see UnprotectValues).
  static constexpr char kProtectedDollar = '\x01';

  class TextItem {
   public:
    explicit TextItem(const Chaine& source, bool literal = false) : m_source(source), m_literal(literal) {}
    virtual ~TextItem() = default;
    TextItem(const TextItem&) = delete;
    TextItem& operator=(const TextItem&) = delete;
    // The merged text of the item.
    virtual Chaine GetText(RemplMergeState& context) const = 0;
    const Chaine& GetSource() const { return m_source; }
    // A literal: its text is its source.
    bool IsLiteral() const { return m_literal; }

   protected:
    Chaine m_source;
    bool m_literal;
  };

  class PlainText : public TextItem {
   public:
    explicit PlainText(const Chaine& source) : TextItem(source, true) {}
    Chaine GetText(RemplMergeState&) const override { return m_source; }
  };

  class Variable : public TextItem {
   public:
    // `text` is the variable text (name and options), `source` the whole
    // marker; `escape` holds kOptionRtf and kOptionHtml.
    Variable(const RemplEngine& engine, const Chaine& source, const Chaine& text, int escape, int flags);
    ~Variable() override;
    Chaine GetText(RemplMergeState& context) const override;

    const Chaine& GetName() const { return m_name; }
    int GetWidth() const { return m_width; }
    int GetDecimals() const { return m_decimals; }
    char GetAlignment() const { return m_alignment; }
    char GetFill() const { return m_fill; }
    int GetFlags() const { return m_flags; }
    const FieldDescriptor* GetHandle() const { return m_handle; }

   private:
    const VFieldAccess* m_access;
    Chaine m_name;
    FieldDescriptor* m_handle = nullptr;
    int m_width = -1;
    int8_t m_decimals = -1;
    char m_alignment = 0;
    char m_fill = ' ';
    int m_escape;
    int m_flags;
    bool m_whole = false;
  };

  RemplEngine() = default;
  RemplEngine(int options, int formatFlags) : m_options(options), m_flags(formatFlags) {}
  // Gives back every variable's handle.
  ~RemplEngine();
  RemplEngine(const RemplEngine&) = delete;
  RemplEngine& operator=(const RemplEngine&) = delete;

  // Clears the items, then binds `access` (not owned; it must outlive the
  // items).
  void SetFieldAccess(const VFieldAccess* access);
  const VFieldAccess* GetFieldAccess() const { return m_access; }
  void SetOptions(int options) { m_options = options; }
  int GetOptions() const { return m_options; }
  void SetFormatFlags(int flags) { m_flags = flags; }
  int GetFormatFlags() const { return m_flags; }

  // Parsing as plain text, RTF or HTML: the options set to that mode, then
  // ParseTemplate.
  bool ParseText(const Chaine& text, const char* pattern = kPattern);
  bool ParseRtf(const Chaine& text, const char* pattern = kPattern);
  bool ParseHtml(const Chaine& text, const char* pattern = kPattern);
  // Replaces the items by those of the template, in the current options;
  // the last item is always the text after the last variable. False, no
  // item kept, for a template of more than kMaxVariables variables.
  bool ParseTemplate(const Chaine& text, const char* pattern = kPattern);
  // Binds `access` (SetFieldAccess), then ParseTemplate.
  bool ParseTemplate(const Chaine& text, const VFieldAccess& access);

  // The merged text: every item's text, in order, `context` handed to each.
  Chaine Merge(RemplMergeState& context) const;
  Chaine Merge() const;
  // Appends the merged text to `out`; false, `out` as it was, when the
  // text would pass `maxOutput` bytes.
  bool Merge(RemplMergeState& context, Chaine& out, int maxOutput) const;
  // The items' source texts: the template given back.
  Chaine TemplateText() const;
  // More than one item, or one literal.
  bool IsComposite() const;
  void Clear();

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const TextItem& GetItem(int index) const { return *m_items[static_cast<size_t>(index)]; }

  // Locked REF merge fields of an RTF document rewritten with their
  // "$\{name\}" marker as result; every other byte copied.
  static Chaine ConvertRefFieldsToMarkers(const Chaine& rtf);
  // Bare "$\{name\}" markers wrapped in such fields; markers already in a
  // field stay in theirs.
  static Chaine ConvertMarkersToRefFields(const Chaine& rtf);

  // Puts back the "$" of the values merged with kOptionProtectValues.
  static void UnprotectValues(Chaine& text);
  // "Variable inconnue :", which a variable without handle merges to,
  // followed by its name.
  static Chaine UnknownVariableText();

 private:
  bool ParseRtfMarkers(const Chaine& text);
  bool ParsePattern(const Chaine& text, const char* pattern);
  void AddPlain(const Chaine& text);
  bool AddVariable(const Chaine& source, const Chaine& text, int escape);

  int m_options = 0;
  int m_flags = 0;
  const VFieldAccess* m_access = nullptr;
  std::vector<std::unique_ptr<TextItem>> m_items;
  int m_variables = 0;
  int m_literalLength = 0;  // of the literals, to size a merge's text
};
