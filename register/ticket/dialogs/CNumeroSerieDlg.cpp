#include "register/ticket/dialogs/CNumeroSerieDlg.h"

#include <QLabel>

#include "dict/Ligne.h"
#include "framework/orvasse/controls/EControl.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/TactileControls.h"

using namespace dialogues_vente;

CNumeroSerieDlg::CNumeroSerieDlg(QWidget* parent, uint8_t* ligne) : CCaisseDialog(IDD, parent), m_ligne(ligne) {
  setWindowTitle(QStringLiteral("Numéro de série"));
  resize(TailleDlu(250, 70));
  auto* label = new QLabel(QStringLiteral("Numéro de série:"), this);
  label->setGeometry(Dlu(7, 10, 70, 10));
  m_numero = new ETactileEdit(IDC_NUMERO, this);
  m_numero->setGeometry(Dlu(80, 7, 163, 16));
  m_numero->Bind(FieldDesc(dict::Ligne::NumeroSerie));
  m_numero->setMaxLength(dict::Ligne::NumeroSerie.width - 1);
  Bouton(this, QStringLiteral("OK"), 1, Dlu(60, 40, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(130, 40, 60, 20));
}

bool CNumeroSerieDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  EControl::SetOrigin(m_numero, m_ligne);
  m_numero->setFocus();
  return false;
}
