#pragma once
// CGridAbtLignesMsg: the rules of the lines grid of the subscription
// description window. Each line is a record of its own, written by the
// grid as soon as it is left: an article typed or chosen brings its
// label, one unit and its first sale price including tax; the quantity
// gives the line's total; the group, the label, the unit price and the
// total are not typed. Lines need a description with a code and a simple
// article (CAbtDescFiche). User-interface thread.
#include "framework/orvasse/grid/EGridMsg.h"

class CAbtDescView;

class CGridAbtLignesMsg : public EGridMsg {
 public:
  explicit CGridAbtLignesMsg(CAbtDescView& view) : m_view(view) {}

  int IsEditCol(uint32_t column) override;
  void BeforeInsertLine(const void* previous, const void* next) override;
  int BeforeWriteLine() override;
  void AfterWriteLine() override;
  void AfterDeleteLine() override;
  void OnSetData(uint32_t column, EEditCombo* combo) override;
  void OnModifyControl(uint32_t column, long value) override;
  EControl* GetControl(uint32_t column, QWidget* parent) override;
  // The article's list offers simple articles other than the description's
  // own code.
  long OnOpenList(uint32_t column, EControl* edit) override;
  // Insert and delete (one row chosen), properties.
  void OnMenu(int zone, QPoint point) override;

 private:
  CAbtDescView& m_view;
};
