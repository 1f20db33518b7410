#pragma once
// COuvrirPiecesFrnView: the purchase document list: one tab per purchase
// type (supplier orders, receipt notes, supplier invoices and credit
// notes) beside the purchase search pane. It is the sales list with the
// purchase types, rights and commands: supplier orders are closed and
// marked closed, accounted invoices and partly received orders are never
// deleted, and "&Nouvelle" of a tab ends silently without its rights.
// User-interface thread.
#include "management/editor/COuvrirPiecesView.h"

class CFrnSearchPanel;

class COuvrirPiecesFrnView : public COuvrirPiecesView {
 public:
  enum { IDS_TITRE_ACHAT = 5954 };
  enum {
    ID_NOUVELLE_ONGLET = 6302, ID_NOUVELLE_ONGLET2 = 6228, ID_NOUVELLE_ACHAT = 6240, ID_RECEPTION_GLOBALE = 20563,
    ID_RECEPTION_PARTIELLE = 20564, ID_LISTE_COMMANDES = 6233, ID_LISTE_RECEPTIONS = 6234, ID_LISTE_FACTURES = 6236,
  };
  enum { kDroitOuvrirAchat = 170, kDroitRegroupementCommandes = 20135, kDroitRegroupementReceptions = 20134 };

  COuvrirPiecesFrnView(COuvrirPiecesDoc* document, CFrnSearchPanel* panel, QWidget* parent = nullptr);

  bool OnCommand(int id, bool fromTaskPanel = false) override;
  bool IsCommandEnabled(int id, bool fromTaskPanel = false) override;

  // The rights to create and to delete documents of a purchase type.
  static int DroitCreationAchat(uint8_t type);
  static int DroitSuppressionAchat(uint8_t type) { return DroitCreationAchat(type) + 1; }

 protected:
  unsigned GetTitreId() const override { return IDS_TITRE_ACHAT; }
  uint8_t PremierType() const override { return TypePiece::kCommandeFournisseur; }
  uint8_t DernierType() const override { return TypePiece::kFactureFournisseur; }
  uint8_t GetTypeCourant() const override;
  void SetTypeCourant(uint8_t type) override;
  int DroitOuvrir() const override { return kDroitOuvrirAchat; }
  int DroitCreationType(uint8_t type) const override { return DroitCreationAchat(type); }
  int DroitSuppressionType(uint8_t type) const override { return DroitSuppressionAchat(type); }
  int DroitCloture() const override { return DroitCreationAchat(TypePiece::kCommandeFournisseur); }
  int DroitReglement() const override { return DroitCreationAchat(TypePiece::kFactureFournisseur); }
  int DroitRegroupement() const override;
  bool MarqueCloture() const override { return true; }
  bool SuppressionRefusee(CPiece& piece) override;
  std::vector<std::pair<int, const char*>> MenuPiece() const override;
  std::vector<uint32_t> ChampsExclus() const override;
  std::vector<uint32_t> TablesExclues() const override;

 private:
  // A new document of the tab's type, when the user holds every right it
  // takes; nothing said otherwise.
  void OnNouvelleOnglet();
};
