#pragma once
// EDataTreePrefixedCursorEData: the cursor of a variant tree over the
// records of one owner (the distribution tree whose combinations the tree
// shows): the owner restricts the table to its records with a key range,
// and every record buffer the cursor fills gets the owner's code in the
// prefix variable, so a combination added through the tree belongs to the
// owner. Window thread.
#include "framework/vashti/EDataExplorerCursor.h"

class EDataTreePrefixedCursorEData : public EDataExplorerCursorEData {
 public:
  EDataTreePrefixedCursorEData() = default;

  // The variable forced on each record buffer, its value and its label.
  void SetPrefix(const EDataExplorerVariableID& variable, const Chaine& value, const Chaine& label);
  bool IsPrefixed() const { return m_prefixed; }
  const Chaine& GetPrefixValue() const { return m_prefixValue; }

  // The base's copy of the values, then the prefix value.
  int SetBuffer(const EDataExplorerExtract& extract) override;
  // The same for a row written: a row appended before the owner had its
  // code gets it now.
  int SetFields(const uint8_t* row, const std::vector<const DVariable*>* changed) override;

 private:
  EDataExplorerVariableID m_prefixVariable;
  Chaine m_prefixValue;
  Chaine m_prefixLabel;
  bool m_prefixed = false;
};
