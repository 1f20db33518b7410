#pragma once
// CChoixArticleFideliteDlg ("Articles offrables"): the articles a loyalty
// programme offers, as a paged grid of touch buttons (picture or code),
// and an edit to type a code, whose designation shows as soon as the
// programme offers it. The one chosen is added to the ticket as the
// programme's gift.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/ticket/dialogs/CGrilleTactile.h"
#include "register/touch/CCaisseDialog.h"
#include "ui/layout/GLayoutSettings.h"

class CArticleOffertFidelite;
class CTicket;
class ETactileEdit;
class QLabel;

class CChoixArticleFideliteDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum {
    IDD = 28188, IDC_CODE = 26563, IDC_DESIGNATION = 28356, IDC_GRILLE = 26564, kPremierBouton = 10000,
    kMsgInexistant = 64449,  // "Article offrable inexistant"
  };
  // Offered articles read for one programme at the most.
  static constexpr int kMaxArticles = 10000;

  // Over `ticket`, for the programme `programme` (its record, not copied)
  // rewarding the sale `fois` times.
  CChoixArticleFideliteDlg(QWidget* parent, CTicket& ticket, const uint8_t* programme, int fois);
  ~CChoixArticleFideliteDlg() override;

  // The codes the current page's cells hold (empty for paging or empty
  // cells).
  const std::vector<Chaine>& GetCodesCellules() const { return m_codes; }
  const std::vector<CHoverButtonEx*>& GetBoutons() const { return m_boutons; }
  const CGrilleTactile& GetGrille() const { return m_grille; }
  QLabel* GetDesignation() const { return m_designation; }
  ETactileEdit* GetCode() const { return m_code; }

  void OnChoixArticle(int id);
  void done(int result) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LireArticles();
  void CalculerGrille();
  void RemplirGrille();
  void OnChangeCode();
  // The article's designation when the programme offers `code`; false when
  // it does not.
  bool Offert(const Chaine& code, Chaine* designation);
  void AjouterCadeau(const Chaine& code);

  CTicket& m_ticket;
  const uint8_t* m_programme;
  int m_nRecompense;
  int16_t m_numero;
  std::unique_ptr<CArticleOffertFidelite> m_offerts;
  std::vector<Chaine> m_articles;  // the programme's offered codes, in key order
  ETactileEdit* m_code = nullptr;
  QLabel* m_designation = nullptr;
  QWidget* m_zone = nullptr;
  CGrilleTactile m_grille{150, 60};
  std::vector<CHoverButtonEx*> m_boutons;
  std::vector<Chaine> m_codes;
  GLayoutSettings m_layout;
  bool m_bRemplissage = false;
};
