#pragma once
// CCliAbo: the subscriptions page of the customer record view: the
// history of the customer's subscriptions (sales and uses), all of them,
// the usable ones or the others, and the repair of a use whose document
// line has gone: the use is given back to its subscription and the entry
// deleted, in one transaction, with right 34. The page never changes the
// customer record. User-interface thread.
#include <memory>

#include "ui/views/GResizablePage.h"

class CClientFiche;
class CAbtHisto;
class CClientListe;
class QPushButton;
class QTabBar;

class CCliAbo : public GResizablePage {
 public:
  enum { IDD = 28144, IDC_ONGLETS = 28278, IDC_LISTE = 27207, ID_SUPPRIMER_LIGNE = 20757, ID_SUPPRIMER_ABONNEMENT = 20753 };
  enum : unsigned { kConfirmer = 7371, kConfirmerPiecePresente = 7372 };
  enum { ongletTous = 0, ongletUtilisables = 1, ongletAutres = 2 };

  CCliAbo(CClientFiche& fiche, QWidget* parent);
  ~CCliAbo() override;
  void OnSetActive() { Refresh(); }
  void Refresh();

  // Whether the history entry at `position` is a use whose line has gone
  // (the entry read again there).
  static bool IsUsageOrphelin(long position);
  // The repair of that entry: its subscription (when it can be read) gets
  // its use back, never above its total; the document line that still
  // names this subscription forgets it; the entry goes. One transaction;
  // false, nothing changed, when a write fails or the entry is not such a
  // use.
  static bool SupprimerUsage(long position);
  // Whether the history entry at `position` is the sale of a subscription
  // whose line has gone.
  static bool IsVenteOrpheline(long position);

  QTabBar* GetOnglets() const { return m_onglets; }
  CClientListe* GetListe() const { return m_liste.get(); }
  QPushButton* GetSupprimerLigne() const { return m_supprimer; }
  QPushButton* GetSupprimerAbonnement() const { return m_supprimerAbonnement; }
  // The command on the selected row (message 5805 without right 34).
  void OnSupprimerLigne();
  // The subscription of the selected sale, with its history, lines and
  // the document lines' references, once confirmed (7371, or 7372 when
  // the sale's document is still there: it stays).
  void OnSupprimerAbonnement();

 private:
  void UpdateCommandes();
  bool Autorise();
  long PositionSelectionnee() const;

  CClientFiche& m_fiche;
  QTabBar* m_onglets;
  std::unique_ptr<CAbtHisto> m_historique;
  std::unique_ptr<CClientListe> m_liste;
  QPushButton* m_supprimer;
  QPushButton* m_supprimerAbonnement;
};
