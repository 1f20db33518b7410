#pragma once
// The printing pages of the register's preferences: where each printout
// goes, a POS printer with a device template or a page printer with a
// report model. Each page holds its own print options, read from section
// "Impressions" when the page is built, wires its controls to them and, at
// the sheet's OK, writes the keys of its own printouts only.
// User-interface thread.
#include <vector>

#include "register/settings/preferences/CCaissePrefPages.h"
#include "register/till/IOptionImpression.h"

class ObjLib;
class QComboBox;

// One printout group of a page.
struct SGroupeImpression {
  unsigned sortie;
  // The flag "Spécifique"; null for a printout whose printer kind is fixed
  // (`toujoursTicket`).
  int32_t IOptionImpression::*specifique;
  bool toujoursTicket;
  Chaine IOptionImpression::*modeleWin;
  Chaine IOptionImpression::*modeleSpec;
  // Null: no printer to choose.
  DeviceKey IOptionImpression::*imprimante;
  const char* titre;
  const char* familleWin;
  const char* familleSpec;
  int radioWin, radioTicket, imprimanteId, labelId, modeleId;
};

class CCaissePrefImpr : public CCaissePrefPage, public IOptionImpression {
 public:
  CCaissePrefImpr(unsigned templateId, const char* caption, unsigned iconId, const CRegisterSettings* settings,
                  ObjLib* modeles, std::vector<SGroupeImpression> groupes);

  // Pulls the model texts and the copies typed on the page.
  void RecupererSaisie() override;
  bool PrendreSaisie() override;
  bool ACles() const override { return IsInitialise(); }
  bool EcrireCles(CRegisterSettings::Writer& w) override;

  // A radio of group `groupe` clicked: `ticket` for the POS printer.
  void Basculer(size_t groupe, bool ticket);
  const std::vector<SGroupeImpression>& GetGroupes() const { return m_groupes; }

  // The copy counts a page accepts.
  static constexpr int kMinCopies = 1;
  static constexpr int kMaxCopies = 99;

 protected:
  void OnInitDialog() override;
  // The page's own controls under its groups.
  virtual void AjouterAutres(QWidget*) {}
  // The group's box, once made.
  QWidget* Groupe(size_t i) const { return i < m_boites.size() ? m_boites[i] : nullptr; }
  // A copies edit with its arrows, 1 to 99.
  QWidget* Copies(QWidget* parent, int id, int spin, int16_t valeur);
  // The count typed in `id`; false, the range message shown and the edit
  // focused, when it is no count from 1 to 99.
  bool LireCopies(int id, int16_t& out);
  QCheckBox* Case(QWidget* parent, int id, const char* texte, bool coche);
  // The group's controls shown for its printer kind.
  void Afficher(size_t groupe);
  virtual void AfficherAutres(size_t) {}
  void RemplirModeles(size_t groupe);

 private:
  ObjLib* m_modeles;
  std::vector<SGroupeImpression> m_groupes;
  std::vector<QWidget*> m_boites;
  unsigned m_sorties = 0;
};

// "Impressions": the node of the printing pages.
class CCaissePrefImpressions : public CCaissePrefPage {
 public:
  enum { IDD = 4810 };
  CCaissePrefImpressions();

 protected:
  void OnInitDialog() override;
};

// "Impressions::Ticket": ticket, pending ticket, invoice ticket.
class CCaissePrefImprTicket : public CCaissePrefImpr {
 public:
  enum {
    IDD = 4573, IDC_BANDE = 26540, IDC_COPIES = 27372, IDC_SPIN = 27629, IDC_TRI = 28285, IDC_ATTENTE = 27578,
    IDC_COPIES_ATTENTE = 27373, IDC_SPIN_ATTENTE = 27630, IDC_TRI_ATTENTE = 28286, IDC_FACTURETTE_SEULE = 28281
  };
  CCaissePrefImprTicket(const CRegisterSettings* settings, ObjLib* modeles);
  void RecupererSaisie() override;
  bool PrendreSaisie() override;
  // The pending group enabled while pending tickets are printed.
  void ActiverAttente();

 protected:
  void AjouterAutres(QWidget*) override;
  void AfficherAutres(size_t groupe) override;
};

// "Impressions::Echange / Réservations".
class CCaissePrefImprEchange : public CCaissePrefImpr {
 public:
  enum { IDD = 4814 };
  CCaissePrefImprEchange(const CRegisterSettings* settings, ObjLib* modeles);
};

// "Impressions::Coupon supplémentaire".
class CCaissePrefImprCoupon : public CCaissePrefImpr {
 public:
  enum { IDD = 28175 };
  CCaissePrefImprCoupon(const CRegisterSettings* settings, ObjLib* modeles);
};

// "Impressions::Chèque": always a POS printer.
class CCaissePrefImprCheque : public CCaissePrefImpr {
 public:
  enum { IDD = 4809, IDC_MODE = 26689, IDC_CONFIRMER = 28149, IDC_IMPRIMANTE = 26691, IDC_MODELE = 26693 };
  CCaissePrefImprCheque(const CRegisterSettings* settings, ObjLib* modeles);
  // The printer, the template and the confirmation enabled unless cheques
  // are never printed.
  void ActiverCheque();

 protected:
  void AjouterAutres(QWidget*) override;
};

// "Impressions::Bon d'achat (écran tactile)": always a page printer.
class CCaissePrefImprBonAchat : public CCaissePrefImpr {
 public:
  enum { IDD = 28239, IDC_MODELE = 28364 };
  CCaissePrefImprBonAchat(const CRegisterSettings* settings, ObjLib* modeles);
};
