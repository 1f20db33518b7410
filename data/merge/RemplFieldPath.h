#pragma once
// RemplFieldPath: the tree of named groups of record fields that merge
// variables name. A group path is names separated by ">" from a root
// ("Piece>Client"); a variable path is a group path, "." and a field name,
// cut at the first "." ("Piece.Total.HT" is the field "Total.HT" of
// "Piece"). Names compare byte for byte. The fields are copies bound to
// the caller's record buffers, so a look-up always shows the buffer's
// current record.
//
// The variables text is an ini layout: "[path]" then "name=value" lines
// per group, children after their parent with the path "parent>child".
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "data/ErFieldComposite.h"

class DDicoBase;
class ErField;

class RemplFieldNode {
 public:
  explicit RemplFieldNode(const Chaine& name, uint8_t flag = 0);
  RemplFieldNode(const RemplFieldNode& other);  // fields and children copied deeply
  RemplFieldNode& operator=(const RemplFieldNode& other);
  ~RemplFieldNode();

  // The first field of that name; null when none.
  ErField* FindField(const Chaine& name) const;
  RemplFieldNode* FindChild(const Chaine& name) const;
  // Appends a copy of `field` (ErField::Clone, still bound to the caller's
  // buffer); the copy.
  ErField* AddField(const ErField& field);
  // Deletes every field of that name.
  void RemoveFields(const Chaine& name);

  Chaine name;
  uint8_t flag;
  std::vector<std::unique_ptr<ErField>> fields;
  std::vector<std::unique_ptr<RemplFieldNode>> children;
};

class RemplFieldPath {
 public:
  // Bounds of a variables text: its size, the length of one line, the
  // group headings and the depth of a heading's path.
  static constexpr int kMaxVariablesText = 1 << 20;
  static constexpr int kMaxVariablesLine = 32 << 10;
  static constexpr int kMaxVariablesGroups = 1024;
  static constexpr int kMaxVariablesDepth = 16;

  RemplFieldPath();
  RemplFieldPath(const RemplFieldPath&) = delete;
  RemplFieldPath& operator=(const RemplFieldPath&) = delete;
  ~RemplFieldPath();

  // The rubric's fields bound to `record` under its dictionary name.
  bool AddTable(DDicoBase* rubric, void* record);
  // The table a link of the rubric (the dictionary item `linkId`) reaches,
  // bound to `record`, under "rubric>link"; false, nothing registered,
  // when the id is no link of the dictionary.
  bool AddLink(DDicoBase* rubric, uint32_t linkId, void* record);
  // The rubric's fields bound to `record` as the group `path`; a group of
  // that path goes first and the new one comes last among its siblings.
  // Repeated variables are named "name[i]", or "namei" without
  // ErFieldComposite::buildBrackets in `build` (the ticket templates').
  bool AddRecord(const Chaine& path, DDicoBase* rubric, void* record, uint8_t flag,
                 int build = ErFieldComposite::buildBrackets);
  // A copy of `field` appended to the group before the first "." of
  // `path` (made when missing); the copy.
  ErField* AddField(const Chaine& path, const ErField& field);

  // The field a variable path names; null when none. A bare name is
  // sought in the current group, then in the roots in order (not their
  // children). `group` receives the path of the group it was found in.
  ErField* FindField(const Chaine& path, Chaine* group = nullptr) const;
  ErField* FindFieldAndFlag(const Chaine& path, uint8_t& flag) const;
  RemplFieldNode* FindNode(const Chaine& path) const;
  RemplFieldNode* FindOrCreateNode(const Chaine& path, bool create);

  void SetCurrentGroup(const Chaine& path) { m_current = path; }
  const Chaine& GetCurrentGroup() const { return m_current; }
  const std::vector<std::unique_ptr<RemplFieldNode>>& GetRoots() const { return m_roots; }
  void RemoveAll();

  // Reads a variables text: each "name=value" line sets the group's field
  // of that name, or adds a text field. False, nothing changed, past a
  // bound; anything else that is neither a heading nor a line with "="
  // is skipped.
  bool ReadVariables(const Chaine& text);
  // The same from a file; false when it cannot be read or is too large.
  bool ReadVariablesFile(const Chaine& path);
  Chaine WriteVariables() const;

 private:
  ErField* FindFieldAndNode(const Chaine& path, Chaine* group, const RemplFieldNode** node) const;

  std::vector<std::unique_ptr<RemplFieldNode>> m_roots;
  Chaine m_current;
};
