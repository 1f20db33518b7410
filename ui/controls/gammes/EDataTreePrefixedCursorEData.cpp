#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"

void EDataTreePrefixedCursorEData::SetPrefix(const EDataExplorerVariableID& variable, const Chaine& value,
                                             const Chaine& label) {
  m_prefixVariable = variable;
  m_prefixValue = value;
  m_prefixLabel = label;
  m_prefixed = true;
}

int EDataTreePrefixedCursorEData::SetBuffer(const EDataExplorerExtract& extract) {
  const int status = EDataExplorerCursorEData::SetBuffer(extract);
  if (status != statusOK || !m_prefixed) return status;
  // A prefix that cannot be written would leave the record to no owner.
  return GetUpdater()->SetValue(m_prefixVariable, EDataExplorerValue(m_prefixValue, m_prefixLabel));
}

int EDataTreePrefixedCursorEData::SetFields(const uint8_t* row, const std::vector<const DVariable*>* changed) {
  const int status = EDataExplorerCursorEData::SetFields(row, changed);
  if (status != statusOK || !m_prefixed) return status;
  return GetUpdater()->SetValue(m_prefixVariable, EDataExplorerValue(m_prefixValue, m_prefixLabel));
}
