#include "register/settings/ERightsRepresentantTreeCtrl.h"

ERightsRepresentantTreeCtrl::ERightsRepresentantTreeCtrl(QWidget* parent)
    : ERightsTreeCtrl(parent), m_lies{{kDroitSource, false}, {kDroitLie, false}} {}

void ERightsRepresentantTreeCtrl::OnCheckChanged(int right, bool checked) {
  if (right == kDroitSource || right == kDroitLie) {
    m_lies[kDroitSource] = IsRightChecked(kDroitSource);
    m_lies[kDroitLie] = IsRightChecked(kDroitLie);
    if (right == kDroitSource && !checked && m_lies[kDroitLie]) {
      m_lies[kDroitLie] = false;
      SetRightChecked(kDroitLie, false);
    } else if (right == kDroitLie && checked && !m_lies[kDroitSource]) {
      m_lies[kDroitSource] = true;
      SetRightChecked(kDroitSource, true);
    }
  }
  ERightsTreeCtrl::OnCheckChanged(right, checked);
}
