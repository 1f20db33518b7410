#pragma once
// RemplFieldAccess: the groups of fields a merge resolves its variables
// against: the fields of a table's record under the table's file name,
// named fields under a group name. A variable names "group.field", or a
// field alone, looked up in the current group and then in every group.
//
// An engine parsed with an access (RemplEngine::ParseTemplate with one)
// resolves each variable once, when it parses, through ResolveField, and
// merges it through GetFieldText; subclasses give variables a meaning of
// their own there. An engine parsed without one looks its variables up by
// name each time it renders (RemplEngine::Render).
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

#include "base/Chaine.h"
#include "data/ErFieldComposite.h"

class DDicoBase;
class EDataTable;
class ErField;

// What one variable of a parsed template was resolved to; the access that
// made it knows its kind.
class FieldDescriptor {
 public:
  virtual ~FieldDescriptor() = default;
};

// The field a variable names; null when it names none.
class RemplFieldDescriptor : public FieldDescriptor {
 public:
  explicit RemplFieldDescriptor(ErField* field) : m_field(field) {}
  ErField* GetField() const { return m_field; }

 private:
  ErField* m_field;
};

// What a merge hands to GetFieldText: `preview` is the caller's; the access
// sets `fieldMet` when a variable names a field and `valueAsked` when it
// read a value or a mask for it.
struct RemplMergeState {
  bool preview = false;
  bool fieldMet = false;
  bool valueAsked = false;
};

class RemplFieldAccess {
 public:
  RemplFieldAccess();
  virtual ~RemplFieldAccess();
  RemplFieldAccess(const RemplFieldAccess&) = delete;
  RemplFieldAccess& operator=(const RemplFieldAccess&) = delete;

  // The fields of `rubric`, bound to `record` (which must outlive them),
  // under `group`, less the fields named in `hidden`. False when the
  // rubric gives no field.
  bool RegisterTable(const Chaine& group, DDicoBase* rubric, void* record,
                     std::initializer_list<const char*> hidden = {});
  // The table's record under its file name, then, for each link the table
  // reads, in the dictionary's order, the linked record under the table's
  // file name, ">" and the link's name (a second link of the same name
  // adds nothing). The table's buffers must outlive the fields.
  void RegisterTableAndLinks(const EDataTable& table);
  bool HasGroup(const Chaine& name) const;
  // A copy of `field` named `name` under `group`; the copy, to set its value.
  ErField* RegisterField(const Chaine& group, const Chaine& name, const ErField& field);
  // Marks a field whose value is HTML of the program's own: only such a
  // field is inserted unescaped in an HTML merge.
  void MarkRich(const Chaine& group, const Chaine& name);
  void SetCurrentGroup(const Chaine& group) { m_current = group; }
  void RemoveAll();

  // The field a variable names; null when none. `rich` tells whether it
  // was marked rich.
  ErField* Find(const Chaine& name, bool* rich = nullptr) const;

  // A new holder of what the variable text `text` names, owned by the
  // engine that asked, which gives it back through ReleaseField: here the
  // field of the text's path (Find), held even when there is none. A field
  // resolved so must not be registered again while the engine lives.
  virtual FieldDescriptor* ResolveField(const Chaine& text) const;
  virtual void ReleaseField(FieldDescriptor* descriptor) const;
  // The text of a resolved variable: here its field's formatted text;
  // empty for no field, and with the engine's kOptionZeroAsNothing for an
  // empty value.
  virtual Chaine GetFieldText(const FieldDescriptor* descriptor, RemplMergeState& state, int flags) const;

 private:
  struct Group {
    Chaine name;
    ErFieldComposite fields;
    std::set<Chaine> rich;  // upper-cased field names
  };
  Group& GetGroup(const Chaine& name);
  static ErField* FindIn(const Group& group, const Chaine& field, bool* rich);

  std::vector<std::unique_ptr<Group>> m_groups;
  Chaine m_current;
};
