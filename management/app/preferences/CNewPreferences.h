#pragma once
// CNewPreferences: the dossier's preferences, one modal sheet of pages
// listed in a tree beside them. The pages edit the application's company
// record in place; OK checks every page, then writes everything in one go
// under the exclusive use of the dossier (the company record and the
// numbering change log in one transaction, the dictionary, the formats,
// the print models and the internet settings); a refused OK writes
// nothing. Cancel puts the whole company record back as it was when the
// sheet was built. User-interface thread.
#include <vector>

#include "base/Chaine.h"
#include "framework/qt/CTreePropSheetEx.h"
#include "management/app/preferences/CNewPrefArticles.h"

class CNewPrefComptes;
class CNewPrefDecimaux;
class CNewPrefGamme;
class CNewPrefGammesGal;
class CNewPrefJournaux;
class CNewPrefFormats;
class CNewPrefInternet;
class CNewPrefNumeros;
class CNewPrefPage;
class CNewPrefPieces;
class CNewPrefDevis;
class CPrefFidelite;
class CNewPrefDivers;
class CNewPrefGeneral;
class CNewPrefDEB;
class CNewPrefTiers;
class CNewPrefConfigProxyFTP;
class CNewPrefConfigSMS;
class CNewPrefConfigProxyHTTP;
class CSociete;
class DDicoHandler;
class QComboBox;

class CNewPreferences : public CTreePropSheetEx {
 public:
  enum { IDS_TITRE = 4749, IDS_EXCLUSIF = 5892, IDS_SOMME_GAMMES = 6985, IDS_LONGUEUR_GAMME = 6988,
         IDS_SAUVEGARDE_FORMATS = 5073, IDS_LIGNE_NUMEROTATION = 64930, IDS_ECRITURE_IMPOSSIBLE = 64931,
         IDS_DECIMALES_IMPOSSIBLES = 64811 };
  // Width of the tree of pages.
  static constexpr int kLargeurArbre = 220;

  // The sheet over the open dossier's company record (`societe`, kept) and
  // dictionary, with every page in the order of the tree.
  CNewPreferences(const QString& title, QWidget* parent, CSociete& societe, DDicoHandler* dico);
  ~CNewPreferences() override;

  // Adds `page` at the end: its caption places it in the tree.
  void AddPage(CNewPrefPage* page);
  // Gives `page` a new caption, in the tree at once.
  void RenamePage(CNewPrefPage* page, const QString& caption);
  // One page per variant axis of the company record, after the variants
  // page: adds or removes pages from the last one, then every axis page
  // takes the range of its length again.
  void AdjustGammePages();
  const std::vector<CNewPrefGamme*>& GetGammes() const { return m_gammes; }
  // Shows `page` (made on its first showing).
  void SetActivePage(CNewPrefPage* page);
  CNewPrefPage* GetActivePage() const;
  const std::vector<CNewPrefPage*>& GetPages() const { return m_pages; }

  // The OK sequence; true when everything was written and the sheet closed.
  bool SavePreferences();
  // Puts the company record back and closes the sheet.
  void CancelPreferences();
  // Whether the lengths of the variant axes lie within their range
  // (message 6988, the axis page shown) and add up to nine (6985).
  bool CheckGammes();
  // The journal codes, then the account numbers of the company record; the
  // first refused one shows its page.
  bool CheckComptabilite();
  // Once the intra-EU page reported a change: its regimes and delivery
  // conditions of both flows; the page shows the first refused value.
  bool CheckDEB();
  // One line of the numbering change log: "Devis (DE 12->DE 20)\n" from the
  // label and the old and new 8-byte counters.
  static Chaine FormatNumberChange(const Chaine& label, const void* oldEntry, const void* newEntry);
  // Writes the chosen model of `combo` as the print model of document
  // `type` in HT (variant 0) or TTC (1) into "Modeles.ini" of the dossier.
  static bool SaveModelChoice(int type, int variant, const QComboBox* combo);

  CNewPrefArticles* GetArticles() const { return m_articles; }
  CNewPrefJournaux* GetJournaux() const { return m_journaux; }
  CNewPrefComptes* GetComptes() const { return m_comptes; }
  CNewPrefGammesGal* GetGammesGal() const { return m_gammesGal; }
  SLibellesArticles& GetLibellesArticles() { return m_libelles; }
  CNewPrefNumeros* GetNumeros() const { return m_numeros; }
  CNewPrefFormats* GetFormats() const { return m_formats; }
  CNewPrefDecimaux* GetDecimaux() const { return m_decimaux; }
  CNewPrefPieces* GetPieces() const { return m_pieces; }
  CNewPrefDevis* GetDevis() const { return m_devis; }
  CNewPrefTiers* GetTiers() const { return m_tiers; }
  CNewPrefDEB* GetDEB() const { return m_deb; }
  CPrefFidelite* GetFidelite() const { return m_fidelite; }
  CNewPrefDivers* GetDivers() const { return m_divers; }
  CNewPrefGeneral* GetGeneral() const { return m_general; }
  CSociete& GetSociete() const { return m_societe; }

  void accept() override;
  void reject() override;

 protected:
  // A page is made the first time it shows.
  void OnPageActivating(QWidget* page) override;

 private:
  // The numbering change log of the counters the page changed.
  Chaine BuildNumberLog() const;
  // Writes the company record, the log and the pictures of the variant
  // axes in one transaction.
  bool WriteSociete(const Chaine& log, const std::vector<CNewPrefGamme*>& axes);
  // The variant axes into the company record: their number, and the
  // lengths of the axis pages to write (returned).
  std::vector<CNewPrefGamme*> StoreGammes();
  // The dictionary texts of the tariffs and article labels, and of the
  // axes written; true when the dictionary changed.
  bool SetTextesArticles();
  bool SetTextesGammes(const std::vector<CNewPrefGamme*>& axes);
  void RemovePage(CNewPrefPage* page);

  CSociete& m_societe;
  DDicoHandler* m_dico;
  std::vector<uint8_t> m_saved;
  std::vector<CNewPrefPage*> m_pages;
  SLibellesArticles m_libelles;
  CNewPrefArticles* m_articles = nullptr;
  CNewPrefJournaux* m_journaux = nullptr;
  CNewPrefComptes* m_comptes = nullptr;
  CNewPrefGammesGal* m_gammesGal = nullptr;
  std::vector<CNewPrefGamme*> m_gammes;
  // Whether the variant axes stay, as the last OK found.
  bool m_garderGammes = false;
  // The accounting dossier named when the sheet was built.
  uint64_t m_lienCompta = 0;
  CNewPrefFormats* m_formats = nullptr;
  CNewPrefDecimaux* m_decimaux = nullptr;
  CNewPrefPieces* m_pieces = nullptr;
  CNewPrefDevis* m_devis = nullptr;
  CNewPrefTiers* m_tiers = nullptr;
  CNewPrefDEB* m_deb = nullptr;
  CPrefFidelite* m_fidelite = nullptr;
  CNewPrefDivers* m_divers = nullptr;
  CNewPrefGeneral* m_general = nullptr;
  CNewPrefNumeros* m_numeros = nullptr;
  CNewPrefInternet* m_internet = nullptr;
  CNewPrefConfigProxyHTTP* m_proxyHttp = nullptr;
  CNewPrefConfigProxyFTP* m_proxyFtp = nullptr;
  CNewPrefConfigSMS* m_sms = nullptr;
};

class CTralonApp;
// Command 5590: the preferences of the open dossier, after the scheduled
// numbering dialog when "Futurs No Pièces" under "Préférences" asks for
// it. True when they were written.
bool ModifierPreferences(CTralonApp& app, QWidget* parent);

// What the document printing tells of the print models of a kind: the
// section of "Modeles.ini" that holds its choice (the model family) and the
// model chosen so far. The program that holds the document printing sets
// it; without it the numbering page lists no model and OK writes none.
struct SModelChoice {
  Chaine family;
  Chaine stored;
};
using ModelChoiceResolver = bool (*)(int type, bool ttc, SModelChoice& out);
void SetModelChoiceResolver(ModelChoiceResolver resolver);
ModelChoiceResolver GetModelChoiceResolver();
