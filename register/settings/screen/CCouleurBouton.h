#pragma once
// CCouleurBouton: a button that shows a colour and, when clicked, offers
// the standard colour dialog on it; a colour chosen there is taken and
// told (couleurChoisie). Colours are COLORREF values.
#include <QPushButton>
#include <cstdint>

class CCouleurBouton : public QPushButton {
  Q_OBJECT

 public:
  explicit CCouleurBouton(QWidget* parent = nullptr);

  // The colour shown, without telling.
  void SetCouleur(uint32_t couleur);
  uint32_t GetCouleur() const { return m_couleur; }
  // What OK of the colour dialog does: the colour taken, then told.
  void ChoisirCouleur(uint32_t couleur);

 signals:
  void couleurChoisie(uint32_t couleur);

 private:
  void OuvrirDialogue();
  uint32_t m_couleur = 0;
};
