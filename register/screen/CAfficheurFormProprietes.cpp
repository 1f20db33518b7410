// The properties of a line of the customer-display preview: its font and
// colours chosen in the button editor.
#include <QMenu>
#include <algorithm>

#include "framework/qt/QtText.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/screen/CParamBtnDlg.h"

void CAfficheurForm::AjouterProprietes(QMenu& menu, CXTCaptionAfficheur* ligne) {
  if (!ligne) return;
  menu.addSeparator();
  menu.addAction(QStringLiteral("Propriétés (%1)").arg(ToQString(ligne->GetLibelle())))->setData(int(kCmdProprietes));
}

void CAfficheurForm::ProprietesLigne(CXTCaptionAfficheur* ligne) {
  if (!m_parametrage || !ligne) return;
  const screen_store::LogFont police = ligne->GetLogFont();
  CParamBtnDlg editeur(&police, m_frame ? static_cast<QWidget*>(m_frame) : this);
  editeur.m_titre = editeur.m_texte = ligne->GetLibelle();
  editeur.m_couleurFond = ligne->GetFaceColour();
  editeur.m_couleurTexte = ligne->GetTextColour();
  editeur.m_compact = true;
  editeur.m_apercuLegende = true;
  editeur.m_largeur = std::min(ligne->width(), 200);
  editeur.m_hauteur = std::min(ligne->height(), 100);
  if (editeur.exec() != QDialog::Accepted) return;
  ligne->SetLogFont(editeur.m_police);
  ligne->SetCaptionColors(screen_store::BorderColour(editeur.m_couleurFond), editeur.m_couleurFond, editeur.m_couleurTexte);
  EnregistrerParametrage();
  update();
}
