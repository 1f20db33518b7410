#pragma once
// CCaissePreferences: the register's preferences, one modal sheet whose
// pages are listed in a tree beside them. Its company-bound controls edit
// the application's company record in place; OK hands what the shown pages
// hold to the OK without widgets (COkPreferences), which checks everything
// before it writes anything; Cancel puts the company record's settings back
// as they were when the sheet was built. User-interface thread.
#include <functional>
#include <optional>
#include <vector>

#include "framework/qt/CTreePropSheetEx.h"
#include "register/settings/preferences/CaissePrefOK.h"

class CCaissePrefCaisse;
class CCaissePrefCashDro;
class CCaissePrefDivers;
class CCaissePrefFormats;
class CCaissePrefImprBonAchat;
class CCaissePrefImprCheque;
class CCaissePrefImprCoupon;
class CCaissePrefImprEchange;
class CCaissePrefImprTicket;
class CCaissePrefOpenScale;
class CCaissePrefPage;
class CCaissePrefPeripheriques;
class CCaissePrefRegl;
class CCaissePrefTexteAccueil;
class CCaissePrefVentes;

class CCaissePreferences : public CTreePropSheetEx, public caisse_prefs::IFeuille {
 public:
  enum { IDS_TITRE = 4749, IDS_PAS_LE_DROIT = 5805 };
  // The command that opens the sheet, and the right it asks for.
  enum { kCommande = 5590, kDroit = 5590 };
  static constexpr int kLargeurArbre = 220;

  // `aujourdhui`: today as two-digit year, month and day (the automatic
  // ticket numbering's day).
  CCaissePreferences(const caisse_prefs::SDossier& dossier, QWidget* parent, uint32_t aujourdhui);
  ~CCaissePreferences() override;

  CCaissePrefVentes* GetVentes() const { return m_ventes; }
  CCaissePrefCaisse* GetCaissePage() const { return m_caisse; }
  CCaissePrefRegl* GetRegl() const { return m_regl; }
  CCaissePrefPage* GetPage(caisse_prefs::Page page) const;
  CCaissePrefImprTicket* GetImprTicket() const { return m_imprTicket; }
  CCaissePrefImprEchange* GetImprEchange() const { return m_imprEchange; }
  CCaissePrefImprCheque* GetImprCheque() const { return m_imprCheque; }
  CCaissePrefImprCoupon* GetImprCoupon() const { return m_imprCoupon; }
  CCaissePrefImprBonAchat* GetImprBonAchat() const { return m_imprBonAchat; }
  CCaissePrefPeripheriques* GetPeripheriques() const { return m_peripheriques; }
  // Null when the company record does not enable the scale.
  CCaissePrefOpenScale* GetOpenScale() const { return m_openScale; }
  CCaissePrefCashDro* GetCashDro() const { return m_cashDro; }
  CCaissePrefTexteAccueil* GetTextes() const { return m_textes; }
  CCaissePrefDivers* GetDivers() const { return m_divers; }
  CCaissePrefFormats* GetFormats() const { return m_formats; }

  // The OK; true when everything was written and the sheet closed.
  bool OnOK();
  // The company record put back, and the sheet closed.
  void OnCancel();

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }

  // IFeuille.
  bool Demander(unsigned message) override;
  void Afficher(const Chaine& texte, int icone) override;
  void MontrerChamp(caisse_prefs::Page page, int champ) override;
  bool PrendreValeurs() override;
  const caisse_prefs::SVentes* Ventes() const override;
  const caisse_prefs::SCaisse* Caisse() const override;
  const caisse_prefs::SReglements* Reglements() const override;
  std::optional<bool> OpenScaleCoche() const override;
  bool FormatsModifies() const override;
  bool SauverFormats() override;
  bool AutresCles() const override;
  bool EcrireAutresCles(CRegisterSettings::Writer& w) override;
  void ApresEcriture() override;

 protected:
  void OnPageActivating(QWidget* page) override;

 private:
  caisse_prefs::SDossier m_dossier;
  std::vector<uint8_t> m_copie;
  CCaissePrefVentes* m_ventes = nullptr;
  CCaissePrefCaisse* m_caisse = nullptr;
  CCaissePrefRegl* m_regl = nullptr;
  CCaissePrefImprTicket* m_imprTicket = nullptr;
  CCaissePrefImprEchange* m_imprEchange = nullptr;
  CCaissePrefImprCheque* m_imprCheque = nullptr;
  CCaissePrefImprCoupon* m_imprCoupon = nullptr;
  CCaissePrefImprBonAchat* m_imprBonAchat = nullptr;
  CCaissePrefPeripheriques* m_peripheriques = nullptr;
  CCaissePrefOpenScale* m_openScale = nullptr;
  CCaissePrefCashDro* m_cashDro = nullptr;
  CCaissePrefTexteAccueil* m_textes = nullptr;
  CCaissePrefDivers* m_divers = nullptr;
  CCaissePrefFormats* m_formats = nullptr;
  // The pages of the OK's later steps, in the order they write.
  std::vector<CCaissePrefPage*> m_autres;
  std::optional<caisse_prefs::SVentes> m_valeursVentes;
  std::optional<caisse_prefs::SCaisse> m_valeursCaisse;
  std::optional<caisse_prefs::SReglements> m_valeursRegl;
};

// Command 5590 of the register: for a user who holds the right, the sheet
// over the open dossier, on page "Caisse" when `pageCaisse`; without the
// right, the rights message and no sheet. `prerequis`, when given, is the
// application's check of the dossier's set-up (currency, main depot); the
// sheet opens only when it passes. True when the sheet wrote.
bool OuvrirPreferencesCaisse(const caisse_prefs::SDossier& dossier, QWidget* parent, bool pageCaisse,
                             const std::function<bool()>& prerequis = {});
