#include "management/repair/CRecalculDonneesDlg.h"

#include <QPushButton>
#include <QStyle>

#include "base/StringText.h"
#include "framework/qt/QtText.h"
#include "ui/controls/EStepCtrl.h"

CRecalculDonneesDlg::CRecalculDonneesDlg() : CProgressDlg(IDD, true) { setWindowTitle(ToQString(Texte(IDD))); }

void CRecalculDonneesDlg::BuildTemplate() {
  setFixedSize(DialogPx(236), DialogPx(254));
  AddStyleIcon(ctlIcon, 8, 8, QStyle::SP_BrowserReload);
  m_steps = new EStepCtrl(this);
  m_steps->setObjectName(QStringLiteral("ctl%1").arg(ctlSteps));
  m_steps->setGeometry(DialogPx(40), DialogPx(8), DialogPx(188), DialogPx(186));
  AddText(ctlStatus, 40, 200, 188, 10);
  AddProgressBar(40, 216, 188, 10);
  // The run stops at the next record and leaves every figure as it was.
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  cancel->setGeometry(DialogPx(93), DialogPx(234), DialogPx(50), DialogPx(14));
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CRecalculDonneesDlg::Create(QWidget* parent) {
  if (!CProgressDlg::Create(parent)) return false;
  m_steps->Init(true);
  m_steps->SetSteps(StepTitles(), false);
  return true;
}

Chaine CRecalculDonneesDlg::StepTitles() {
  Chaine titles;
  for (int i = 0; i < kStepCount; ++i) {
    if (i > 0) titles += "|";
    titles += Texte(kStepTitles[i]);
  }
  return titles;
}

void CRecalculDonneesDlg::SetCurrentStep(int step) {
  if (step >= 0 && step < kStepCount) m_steps->SetCurrent(Texte(kStepTitles[step]));
  SetStatusText(step >= 0 && step < kStepCount ? Texte(kStepTitles[step]) : Chaine());
  PumpMessages();
}

void CRecalculDonneesDlg::NextStep() {
  m_steps->Step();
  PumpMessages();
}
