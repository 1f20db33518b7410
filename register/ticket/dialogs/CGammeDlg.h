#pragma once
// CGammeDlg ("Gamme"): turns a generic article into one of its variants.
// The variants are shown axis after axis as a grid of touch buttons; the
// value chosen leads to the next axis, "Retour" to the one before, and the
// last value chosen adds its variant to the ticket of the sales screen. A
// generic article with a single variant adds it without showing anything.
// User-interface thread.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/ticket/dialogs/CGrilleTactile.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/controls/gammes/GammeDataTree.h"
#include "ui/layout/GLayoutSettings.h"

class CArtMaster;
class CArticle;
class EDataTreeNode;
class QLabel;

// A grid button and the tree node it shows (null for an empty cell).
class CGammeButton : public CHoverButtonEx {
  Q_OBJECT

 public:
  using CHoverButtonEx::CHoverButtonEx;
  EDataTreeNode* m_pNoeud = nullptr;
};

class CGammeDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4725, IDC_RETOUR = 27320, IDC_PRECEDENT = 27321, IDC_SUIVANT = 27322, IDC_GRILLE = 26564,
    IDC_LIGNE = 27541, IDC_CHEMIN = 25944,
  };
  static constexpr int kPremierBouton = 15000;
  static constexpr unsigned kCodeInconnu = 6195;
  static constexpr const char* kCleLayout = "Gammes";

  // `code`: the generic article; `signalerInconnu`: tell the cashier when
  // it gives no article.
  CGammeDlg(const Chaine& code, QWidget* parent, bool signalerInconnu);
  ~CGammeDlg() override;

  // IDOK once an article was added to the ticket, else IDCANCEL (as the
  // dialog's results Accepted and Rejected).
  int DoModal();
  int exec() override { return DoModal(); }

  bool HasPlusieursArticles() const { return m_bPlusieursArticles; }
  const std::vector<CGammeButton*>& GetBoutons() const { return m_boutons; }
  CHoverButtonEx* GetRetour() const { return m_retour; }
  CHoverButtonEx* GetPrecedent() const { return m_precedent; }
  CHoverButtonEx* GetSuivant() const { return m_suivant; }
  const Chaine& GetChemin() const { return m_strChemin; }
  EDataTreeNode* GetNoeud() const { return m_noeud; }
  const CGrilleTactile& GetGrille() const { return m_grille; }

  void OnRetour();
  void OnPagePrecedente();
  void OnPageSuivante();
  void OnChoixValeur(int id);

 // Saves the placement, then ends the dialog.
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Stands on `noeud` or the first node below it with a choice.
  void AllerA(EDataTreeNode* noeud);
  void Afficher(EDataTreeNode* noeud, bool retour);
  void RemplirGrille();
  void MAJChemin();
  void CalculerGrille();
  // The position of the article of the variant `feuille`; -1 when none.
  long PositionArticle(const EDataTreeNode* feuille);
  // Adds the article at `position` to the ticket of the sales screen.
  bool Ajouter(long position);
  bool AjouterUnique();

  std::vector<CGammeButton*> m_boutons;
  CHoverButtonEx* m_retour = nullptr;
  CHoverButtonEx* m_precedent = nullptr;
  CHoverButtonEx* m_suivant = nullptr;
  QWidget* m_zone = nullptr;
  QLabel* m_chemin = nullptr;
  CGrilleTactile m_grille{85, 45};
  bool m_bOccupe = false;
  std::unique_ptr<CArticle> m_articles;
  std::unique_ptr<CArtMaster> m_artMaster;
  bool m_bGeneriqueTrouve = false;
  bool m_bPlusieursArticles = false;
  bool m_bSignalerInconnu;
  Chaine m_strChemin;
  GammeDataTree m_arbre;
  std::vector<int> m_axes;  // the axis of each level of the tree
  EDataTreeNode* m_noeud = nullptr;
  GLayoutSettings m_layout;
};
