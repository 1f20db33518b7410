#pragma once
// RemplFieldAccess: the field access of the merge engine over a tree of
// registered records (RemplFieldPath): a table's current record under its
// dictionary name, a linked table under "table>link", single fields under
// a group. A variable names "group>child.field", or a field alone, sought
// in the current group and then in the root groups.
//
// Every look-up gives a handle, even for a name that designates nothing:
// such a variable merges to an empty text. Subclasses give variables a
// meaning of their own through Lookup, GetText and IsRich: one that makes
// its own handles overrides all three.
#include <initializer_list>
#include <set>
#include <utility>

#include "base/Chaine.h"
#include "data/merge/RemplFieldPath.h"
#include "data/merge/VFieldAccess.h"

class DDicoBase;
class EDataTable;
class ErField;

// The field a variable names; null when it names none.
class RemplFieldDescriptor : public FieldDescriptor {
 public:
  explicit RemplFieldDescriptor(ErField* field, bool rich = false) : m_field(field), m_rich(rich) {}
  ErField* GetField() const { return m_field; }
  bool IsRich() const { return m_rich; }

 private:
  ErField* m_field;
  bool m_rich;
};

class RemplFieldAccess : public VFieldAccess {
 public:
  RemplFieldAccess();
  ~RemplFieldAccess() override;
  RemplFieldAccess(const RemplFieldAccess&) = delete;
  RemplFieldAccess& operator=(const RemplFieldAccess&) = delete;

  RemplFieldPath& GetPath() { return m_path; }
  const RemplFieldPath& GetPath() const { return m_path; }

  // The fields of `rubric`, bound to `record` (which must outlive them),
  // as the group `group` (replacing a group of that path), less the
  // fields named in `hidden`; repeated variables named "namei". False
  // when the rubric gives no field.
  bool RegisterTable(const Chaine& group, DDicoBase* rubric, void* record,
                     std::initializer_list<const char*> hidden = {});
  // The table's record under its dictionary name, then, for each link the
  // table reads, in the dictionary's order, the linked record under the
  // table's name, ">" and the link's name (a second link of the same name
  // adds nothing). The table's buffers must outlive the fields.
  void RegisterTableAndLinks(const EDataTable& table);
  bool HasGroup(const Chaine& path) const { return m_path.FindNode(path) != nullptr; }
  // A copy of `field` named `name` in `group`, replacing a field of that
  // name; the copy, to set its value.
  ErField* RegisterField(const Chaine& group, const Chaine& name, const ErField& field);
  // A text field of 256 characters named `name` holding `value`, appended
  // to `group`.
  void AddVariable(const Chaine& group, const Chaine& name, const Chaine& value);
  // Marks a field whose value is HTML of the program's own: only such a
  // field is inserted unescaped in an HTML merge.
  void MarkRich(const Chaine& group, const Chaine& name);
  void SetCurrentGroup(const Chaine& group) { m_path.SetCurrentGroup(group); }
  void RemoveAll();

  // The field a variable path names; null when none. `rich` tells whether
  // it was marked rich.
  ErField* Find(const Chaine& name, bool* rich = nullptr) const;

  // A new RemplFieldDescriptor of Find's field, null field included.
  FieldDescriptor* Lookup(const Chaine& name) const override;
  void Release(FieldDescriptor* handle) const override;
  // The field's formatted text (flags 1 and 4 passed on); empty for no
  // field, and with the flag kOptionZeroAsNothing for an empty value.
  Chaine GetText(const FieldDescriptor* handle, RemplMergeState& context, int flags) const override;
  bool IsRich(const FieldDescriptor* handle) const override;

 private:
  RemplFieldPath m_path;
  std::set<std::pair<Chaine, Chaine>> m_rich;  // group path, field name
};
