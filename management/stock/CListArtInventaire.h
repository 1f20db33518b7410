#pragma once
// CListArtInventaire: the articles a preparation could not add because
// another inventory counts them, with what to do. When lines were added
// (template 4786): OK goes on without them, Cancel gives the preparation
// up. When none was (template 28039): start the preparation again, make
// an empty inventory, or give up.
#include <cstdint>
#include <vector>

#include "ui/GDialog.h"

class QRadioButton;
class QTreeWidget;

class CListArtInventaire : public GDialog {
 public:
  enum : unsigned {
    IDD_AVEC_LIGNES = 4786, IDD_SANS_LIGNE = 28039, IDC_LISTE = 28165, IDC_RELANCER = 28138, IDC_VIDE = 26554,
    IDC_ANNULER = 26556
  };
  enum Choix { choixPoursuivre, choixRelancer, choixVide, choixAbandonner };

  // `listes`: the per-article inventory records of the articles left out.
  CListArtInventaire(unsigned templateId, const std::vector<std::vector<uint8_t>>& listes, QWidget* parent);

  // What the user chose once the dialog ended.
  Choix GetChoix() const { return m_choix; }
  QTreeWidget* GetListe() const { return m_liste; }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  QTreeWidget* m_liste;
  QRadioButton* m_relancer = nullptr;
  QRadioButton* m_vide = nullptr;
  Choix m_choix = choixAbandonner;
};
