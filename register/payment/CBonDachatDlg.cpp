#include "register/payment/CBonDachatDlg.h"

#include <QLabel>

#include "base/StringText.h"
#include "framework/qt/QtText.h"

CBonDachatDlg::CBonDachatDlg(QWidget* parent, const Chaine& texte) : CCaisseDialog(IDD, parent), m_chaine(texte) {
  setWindowTitle(ToQString(Texte(IDD)));
  resize(DluSize(292, 105));
  m_texte = new QLabel(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  m_texte->setTextFormat(Qt::PlainText);
  m_texte->setWordWrap(true);
  m_texte->setAlignment(Qt::AlignCenter);
  m_texte->setGeometry(Dlu(7, 7, 278, 50));
  const struct {
    int id;
    const char* legende;
    int x;
    int choix;
  } boutons[] = {{IDC_IMPRIMER, "Générer et imprimer", 7, kGenererImprimer},
                 {IDC_GENERER, "Générer uniquement", 103, kGenererSeulement},
                 {IDC_RIEN, "Ne rien faire", 199, kRien}};
  for (const auto& b : boutons) {
    auto* bouton = new CHoverButtonEx(this);
    bouton->Create(ToQString(Chaine(b.legende)), false, Dlu(b.x, 66, 86, 32), this, b.id);
    connect(bouton, &QAbstractButton::clicked, this, [this, choix = b.choix] { Choisir(choix); });
  }
}

CHoverButtonEx* CBonDachatDlg::Bouton(int id) const {
  return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
}

bool CBonDachatDlg::OnInitDialog() {
  const bool resultat = CCaisseDialog::OnInitDialog();
  m_nChoix = kGenererImprimer;
  m_texte->setText(ToQString(m_chaine));
  return resultat;
}

void CBonDachatDlg::Choisir(int choix) {
  m_nChoix = choix;
  done(1);
}
