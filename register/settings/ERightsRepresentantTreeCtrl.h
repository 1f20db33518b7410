#pragma once
// ERightsRepresentantTreeCtrl: the rights tree of a salesperson. Seeing the
// register's expected amounts (right 257) goes with right 212: unchecking
// 212 unchecks 257, checking 257 checks 212. User-interface thread.
#include <map>

#include "framework/wistral/ERightsTreeCtrl.h"

class ERightsRepresentantTreeCtrl : public ERightsTreeCtrl {
 public:
  static constexpr int kDroitSource = 212;
  static constexpr int kDroitLie = 257;

  explicit ERightsRepresentantTreeCtrl(QWidget* parent = nullptr);

 protected:
  void OnCheckChanged(int right, bool checked) override;

 private:
  // The checks of the two rights as the tree last showed them.
  std::map<int, bool> m_lies;
};
