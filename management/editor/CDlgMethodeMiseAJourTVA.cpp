#include "management/editor/CDlgMethodeMiseAJourTVA.h"

#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "framework/qt/QtText.h"
#include "management/editor/BoutonsDialogue.h"

namespace {

constexpr unsigned kCopieTaux = 28139, kCopieComplete = 28138;

}  // namespace

CDlgMethodeMiseAJourTVA::CDlgMethodeMiseAJourTVA(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(ToQString(Chaine("Mise à jour de la TVA")));
  QFont police(QStringLiteral("MS Shell Dlg"));
  police.setPointSize(8);
  setFont(police);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(ToQString(Chaine("Comment souhaitez-vous mettre à jour la pièce ?")), this));
  m_taux = new QRadioButton(ToQString(Texte(kCopieTaux)), this);
  m_taux->setObjectName(QStringLiteral("ctl%1").arg(IDC_COPIE_TAUX));
  m_complete = new QRadioButton(ToQString(Texte(kCopieComplete)), this);
  m_complete->setObjectName(QStringLiteral("ctl%1").arg(IDC_COPIE_COMPLETE));
  layout->addWidget(m_taux);
  layout->addWidget(m_complete);
  layout->addWidget(BoutonsOkAnnuler(this));
  connect(m_complete, &QRadioButton::clicked, this, [this] { m_copieComplete = true; });
  connect(m_taux, &QRadioButton::clicked, this, [this] { m_copieComplete = false; });
}

bool CDlgMethodeMiseAJourTVA::OnInitDialog() {
  GDialog::OnInitDialog();
  m_taux->setChecked(true);
  return true;
}
