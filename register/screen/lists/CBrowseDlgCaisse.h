#pragma once
// CBrowseDlgCaisse: the register's chooser. The program's chooser of one
// table, restyled for a touch screen: a rounded window with the gradient
// of the dialog-box pane of the screen settings, large skinned buttons,
// and either record-navigation buttons (first, previous, next, last) or,
// for the customers, buttons that create and modify a customer. The
// caller reads the chosen record from GetTable() after IDOK, or the
// grid's selected rows.
#include <QColor>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/browse/CBrowseDlgTralon.h"

class CCaisseDialog;
class CHoverButtonEx;
class GDataTable;
class QDialogButtonBox;
class QHBoxLayout;

class CBrowseDlgCaisse : public CBrowseDlgTralon {
 public:
  // The buttons made at the opening.
  enum : int {
    kNouveau = 5582,
    kModifier = 5581,
    kPremier = 59648,
    kDernier = 59649,
    kSuivant = 59650,
    kPrecedent = 59651,
  };
  // Tables with a look of their own.
  enum : uint32_t { kTablePieces = 2005, kTableBonsAchat = 16967, kTableAvoirs = 17982 };

  // The customer dialog of the register, creating (`creation`) or changing
  // the customer at `position`; true on OK, with the customer's position.
  // Installed by the dialog's library; without it the customer buttons
  // stay disabled.
  using FicheClient = std::function<bool(QWidget* parent, bool creation, long& position)>;
  static void SetFicheClient(FicheClient fiche);

  // For a table-bound combo of a register dialog.
  CBrowseDlgCaisse(GEditCombo* combo, QWidget* parent, bool boutonsClients = false);
  // For a table.
  CBrowseDlgCaisse(uint32_t tableId, QWidget* parent, bool boutonsClients = false, bool listePieces = false);
  // For the documents of `pieces` (the caller's table of table `tableId`,
  // handed over), titled with string `titre`.
  CBrowseDlgCaisse(std::unique_ptr<GDataTable> pieces, unsigned titre, uint32_t tableId, QWidget* parent);
  ~CBrowseDlgCaisse() override;

  // The chooser of table `tableId` that `parent` keeps between its
  // openings (a till opens the article list many times an hour): the one
  // kept, brought back to what a new one shows, else a new one, kept as a
  // child of `parent` (which must be given) until it goes.
  static CBrowseDlgCaisse& Gardee(uint32_t tableId, QWidget* parent);

  // The text the list is searched by at the opening.
  void SetRechercheInitiale(const Chaine& texte) { m_rechercheInitiale = texte; }
  // Neither skins nor gradient: the plain look some callers want.
  void SetAspectSimple(bool simple) { m_aspectSimple = simple; }
  // The columns the list shows while it has no saved layout (dictionary
  // ids of the list's table).
  void SetColonnes(std::vector<uint32_t> colonnes) { m_colonnes = std::move(colonnes); }
  // The table's record filter while the list shows it (kept by value).
  void SetFiltre(int32_t valeur, int mode);

  // The touch button of command `id` (1 OK, 2 Cancel, 57670 Help, and the
  // commands above); null when this dialog has none.
  CHoverButtonEx* Bouton(int id) const;
  // OK–Cancel pitch: each button's width and the gap between two.
  int Pas() const;

  void CreateMethod() override;
  void OnGridMessage(int message, long first, long second) override;
  // Lists set up by their caller's filter (documents, vouchers) are made
  // again.
  bool Reopen() override;

 protected:
  bool OnInitDialog() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Construire();
  // What every opening does after the list is ready: the look read again,
  // the preset search, the keys enabled, the focus in the search box.
  void Ouverture();
  void Commande(int id);
  void Naviguer(int id);
  void ActiverNavigation();
  void FicheClientDemandee(bool creation);
  QRect ZoneClient() const;

  bool m_boutonsClients = false;
  bool m_listePieces = false;
  bool m_aspectSimple = false;
  Chaine m_rechercheInitiale;
  unsigned m_titre = 0;
  std::unique_ptr<GDataTable> m_pieces;
  std::vector<uint32_t> m_colonnes;
  int32_t m_valeurFiltre = 0;
  int m_modeFiltre = 0;
  QDialogButtonBox* m_boiteBase = nullptr;
  QHBoxLayout* m_rangee = nullptr;
  std::vector<CHoverButtonEx*> m_boutons;
  std::vector<int> m_commandes;  // the command of each button, in the same order
  std::pair<QColor, QColor> m_degrade;
  // The look taken at the last opening, and the stamp of its settings then.
  bool m_aspectLu = false;
  uint64_t m_aspectStamp = 0;
};
