#include "management/referenceviews/CFamInfo.h"

#include <QVBoxLayout>

#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/RecordPageControls.h"

CFamInfo::CFamInfo(CFichiersView& view, QWidget* parent) : CFamPage(IDD, view, parent) {
  setWindowTitle(ToQString("Infos."));
  auto* layout = new QVBoxLayout(this);
  m_memo = new ERichEditCtrl(this);
  SetControlId(m_memo, IDC_MEMO);
  layout->addWidget(m_memo);
}
