#pragma once
// DDicoBase: an item of the data dictionary (a table, a variable, a key, a
// link). Items form a tree owned by their parent; every item has a
// dictionary id (its accelerator), unique in the dictionary.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"

class DDicoHandler;

class DDicoBase {
 public:
  // Kinds of items.
  enum Kind {
    kindDico = 0,
    kindTable = 1,
    kindRubric = 2,
    kindKey = 10,
    kindLink = 11,
    kindVariable = 18,
  };
  // What GetFirstChild walks.
  enum Browse { browseAll = 0, browseKeys = 3, browseLinks = 4, browseVariables = 5 };
  // Internal flags: 24 marks an item changed since the dictionary was
  // loaded, 25 an item created at run time.
  enum InternalFlag { internalModified = 24, internalCreated = 25 };

  DDicoBase(int kind, uint32_t id, const Chaine& name);
  virtual ~DDicoBase();
  DDicoBase(const DDicoBase&) = delete;
  DDicoBase& operator=(const DDicoBase&) = delete;

  virtual int GetKind() const { return m_kind; }
  uint32_t GetAccelerator() const { return m_id; }
  const Chaine& GetName() const { return m_name; }
  // The name of the item in the stored table description.
  const Chaine& GetDDFName() const { return m_name; }
  void SetName(const Chaine& name) { m_name = name; }

  const Chaine& GetHeader() const { return m_header; }
  void SetHeader(const Chaine& header) { m_header = header; }
  const Chaine& GetNativeHeader() const { return m_nativeHeader; }
  void SetNativeHeader(const Chaine& text) { m_nativeHeader = text; }
  const Chaine& GetNativeDescription() const { return m_nativeDescription; }
  void SetNativeDescription(const Chaine& text) { m_nativeDescription = text; }

  // Flags of the item (bits 0 to 31), as the dictionary source gives them.
  bool GetFlag(int n) const { return n >= 0 && n < 32 && (m_flags >> n) & 1u; }
  uint32_t GetFlags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags; }
  bool GetInternalFlag(int n) const { return n >= 0 && n < 32 && (m_internal >> n) & 1u; }
  void SetInternalFlag(int n, bool on);

  // Flag bits with a meaning of their own.
  enum { flagTemporary = 0, flagGlobalMacros = 1, flagCustomField = 2 };
  bool IsTemporary() const { return GetFlag(flagTemporary); }
  bool IsForGlobalMacros() const { return GetFlag(flagGlobalMacros); }
  // A field the users of a dossier added to a table of the program.
  bool IsCustomField() const { return GetFlag(flagCustomField); }
  // Countries the item belongs to, as ISO codes separated by commas; empty
  // for every country.
  const Chaine& GetCountry() const { return m_country; }
  void SetCountry(const Chaine& countries) { m_country = countries; }
  // True when the item has no country or names the handler's country.
  bool IsForCurrentCountry() const;
  // True when the item has no country, `country` is empty, or the item
  // names it (without regard to case).
  bool IsForCountry(const Chaine& country) const;
  // Macros the item belongs to, names separated by commas; empty for
  // every macro.
  const Chaine& GetMacros() const { return m_macros; }
  void SetMacros(const Chaine& macros) { m_macros = macros; }
  // True when the item belongs to every macro or names one of `macros`
  // (without regard to case).
  bool IsForOneMacroOf(const PTableau<Chaine>& macros) const;
  // True for a table or a rubric: the item its children's GetSubRoot gives.
  bool IsSubRoot() const { return m_kind == kindTable || m_kind == kindRubric || m_kind == 5; }

  // Children, walked in order: browseAll, browseKeys, browseLinks or
  // browseVariables. GetNextItem continues the walk of the parent; one walk
  // at a time per parent (callers lock the handler around walks).
  DDicoBase* GetFirstChild(int browse = browseAll);
  DDicoBase* GetNextItem();
  DDicoBase* GetParent() const { return m_parent; }
  // The table rubric the item belongs to (itself for a table); null above.
  DDicoBase* GetSubRoot();
  DDicoHandler* GetDicoHandler() const;
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  DDicoBase* GetChild(int i) const { return m_children[i].get(); }

  // Creates a child of `kind` (kindTable under the dictionary, kindVariable,
  // kindKey or kindLink under a table) with a new id; `flag` becomes the
  // item's flags. Null when the kind does not fit here.
  DDicoBase* CreateChild(int kind, const Chaine& name, uint32_t flag);
  // Adds a child built by the loader; the item takes it.
  DDicoBase* AddChild(std::unique_ptr<DDicoBase> child);
  // Deletes a child and everything below it; false when it is not a child.
  bool DeleteChild(DDicoBase* child);

 protected:
  friend class DDicoHandler;
  static bool Matches(const DDicoBase* item, int browse);

  int m_kind;
  uint32_t m_id;
  Chaine m_name;
  Chaine m_header;
  Chaine m_nativeHeader;
  Chaine m_nativeDescription;
  Chaine m_country;
  Chaine m_macros;
  uint32_t m_flags = 0;
  uint32_t m_internal = 0;
  DDicoBase* m_parent = nullptr;
  DDicoHandler* m_handler = nullptr;
  std::vector<std::unique_ptr<DDicoBase>> m_children;
  int m_browse = browseAll;
  int m_walk = 0;  // index of the next child of the current walk
};
