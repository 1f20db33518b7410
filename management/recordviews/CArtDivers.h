#pragma once
// CArtDivers: the page "Divers" of the article record view: the article's
// last sale document, last till ticket, last purchase document and, depot
// by depot, last inventory, each as a number and a date that open the
// document when clicked (with the user's right for it: 169 for sales and
// tickets, 170 for purchases, 171 for inventories), and the date of the
// record's last modification. The register shows the ticket group and
// the modification date only.
#include <memory>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/views/GResizablePage.h"

class CArtInventaire;
class CArticleFiche;
class EEdit;
class QComboBox;
class QLabel;
class QPushButton;

class CArtDivers : public GResizablePage {
 public:
  enum {
    IDD = 4335,
    IDC_VENTE_PIECE = 26314, IDC_VENTE_DATE = 26315,
    IDC_TICKET_PIECE = 26316, IDC_TICKET_DATE = 26329,
    IDC_ACHAT_PIECE = 26320, IDC_ACHAT_DATE = 26322,
    IDC_INVENTAIRE_PIECE = 26317, IDC_INVENTAIRE_DATE = 26318,
    IDC_DEPOT = 26241, IDC_DEPOT_LABEL = 28074,
    IDC_QUANTITE = 25799, IDC_PRIX_REVIENT = 25798, IDC_MODIFICATION = 25703
  };
  enum Groupe { groupeVente = 0, groupeTicket, groupeAchat, groupeInventaire, kNbGroupes };
  static constexpr int kRightVentes = 169, kRightAchats = 170, kRightStock = 171;

  CArtDivers(CArticleFiche& fiche, QWidget* parent = nullptr);
  ~CArtDivers() override;

  void OnSetActive();
  // The inventory group shows the selected depot's last inventory.
  void OnSelchangeDepot();
  // Opens the document of `groupe` when the user has its right.
  void Ouvrir(Groupe groupe);

  QPushButton* GetPiece(Groupe groupe) const { return m_pieces[groupe]; }
  QPushButton* GetDate(Groupe groupe) const { return m_dates[groupe]; }
  QComboBox* GetDepots() const { return m_depots; }
  QLabel* GetModification() const { return m_modification; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Piece {
    EDate date;
    Chaine prefixe;
    int32_t numero = 0;
  };
  void Afficher(Groupe groupe, const Piece& piece);
  Piece Inventaire();
  // The depot of the combo's selection (empty: none).
  Chaine Depot() const;

  CArticleFiche& m_fiche;
  std::unique_ptr<CArtInventaire> m_inventaires;
  QPushButton* m_pieces[kNbGroupes] = {};
  QPushButton* m_dates[kNbGroupes] = {};
  Piece m_affichees[kNbGroupes];
  QComboBox* m_depots = nullptr;
  QLabel* m_modification = nullptr;
  EEdit* m_quantite = nullptr;
  EEdit* m_prixRevient = nullptr;
};
