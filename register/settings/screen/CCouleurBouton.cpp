#include "register/settings/screen/CCouleurBouton.h"

#include <QColorDialog>
#include <QPixmap>

#include "register/settings/ScreenSettingsStore.h"

CCouleurBouton::CCouleurBouton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, &CCouleurBouton::OuvrirDialogue);
  SetCouleur(0);
}

void CCouleurBouton::SetCouleur(uint32_t couleur) {
  m_couleur = couleur & 0xFFFFFF;
  QPixmap pastille(32, 14);
  pastille.fill(screen_store::ColorFromRef(m_couleur));
  setIcon(QIcon(pastille));
  setIconSize(pastille.size());
  setToolTip(screen_store::ColorFromRef(m_couleur).name());
}

void CCouleurBouton::ChoisirCouleur(uint32_t couleur) {
  SetCouleur(couleur);
  emit couleurChoisie(m_couleur);
}

void CCouleurBouton::OuvrirDialogue() {
  const QColor couleur = QColorDialog::getColor(screen_store::ColorFromRef(m_couleur), window());
  if (couleur.isValid()) ChoisirCouleur(screen_store::RefFromColor(couleur));
}
