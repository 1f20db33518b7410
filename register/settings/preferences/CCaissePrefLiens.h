#pragma once
// The pages of the register's preferences that link the register with what
// lies around it: the weighing-scale and cash-machine programs, the devices
// of the workstation, the welcome and ticket texts, and the workstation's
// look and search settings. User-interface thread.
#include <QString>
#include <functional>
#include <vector>

#include "base/PTableau.h"
#include "device/DeviceKey.h"
#include "register/settings/ProgrammesPoste.h"
#include "register/settings/preferences/CCaissePrefPages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The folders a link page proposes, and whether one exists; the chooser of
// a folder. Both are the workstation's; tests give their own.
struct SDossiersLien {
  std::function<bool(const Chaine&)> existe;
  // The folder chosen from `courant` (`programme`: the file it must hold);
  // false when the user cancels.
  std::function<bool(QWidget*, const Chaine& courant, const Chaine& programme, Chaine& choisi)> choisir;
};

// A link page: "Actif sur cette caisse" enabling its other controls, and
// folder fields with a browse button.
class CCaissePrefLien : public CCaissePrefPage {
 public:
  CCaissePrefLien(unsigned templateId, const char* caption, unsigned iconId, const CRegisterSettings* settings,
                  int caseActif, const char* section, programmes_poste::Lien lien);
  void SetDossiers(SDossiersLien dossiers) { m_dossiers = std::move(dossiers); }
  bool IsActif() const;
  bool ACles() const override { return IsInitialise(); }
  // The enable rule, then the folders proposed.
  void OnActif();
  // The browse button of folder field `id`.
  void OnParcourir(int id);
  // The workstation's program of the link, shown and changed only by an
  // administrator: refused at OK unless empty or a program that may be run.
  bool PrendreSaisie() override;
  void ApresEcriture() override;

  // The field of the workstation's program.
  enum { IDC_PROGRAMME = 28401 };

  // The longest folder a field takes.
  static constexpr int kMaxChemin = 260;

 protected:
  virtual void Proposer() = 0;
  QLineEdit* Dossier(QWidget* parent, int id, const Chaine& valeur, const char* programme);
  QCheckBox* Case(QWidget* parent, int id, const char* texte, bool coche);
  // The workstation's program field, for an administrator only.
  void Programme(QWidget* parent);
  Chaine Texte(int id) const;
  void Remplir(int id, const Chaine& valeur);
  bool Existe(const char* dossier) const;
  void Activer();

  int m_caseActif;
  const char* m_section;
  programmes_poste::Lien m_lien;
  SDossiersLien m_dossiers;
  std::vector<std::pair<int, const char*>> m_programmes;
};

// "Balance Open-Scale".
class CCaissePrefOpenScale : public CCaissePrefLien {
 public:
  enum { IDD = 28176, IDC_ACTIF = 28320, IDC_CHEMIN = 25944, IDC_UPSCALE = 28285, IDC_TIROIR = 28325, IDC_SLEEP = 28322 };
  static constexpr const char* kDossierDefaut = "C:\\Archivos de programa\\BALANZABPTC";
  explicit CCaissePrefOpenScale(const CRegisterSettings* settings);
  bool EcrireCles(CRegisterSettings::Writer& w) override;

 protected:
  void OnInitDialog() override;
  void Proposer() override;

 private:
  uint8_t m_sleepDisplay = 0;
};

// "CashDro".
class CCaissePrefCashDro : public CCaissePrefLien {
 public:
  enum { IDD = 28177, IDC_ACTIF = 28326, IDC_EXE = 25946, IDC_IMPORT = 25944, IDC_TRAITE = 25945 };
  static constexpr const char* kDossierImport = "C:\\Documents and Settings\\Front\\Desktop\\Echange";
  static constexpr const char* kDossierTraite = "C:\\Documents and Settings\\Front\\Desktop\\Retour";
  static constexpr const char* kDossierExe = "C:\\Program Files\\CashDro";
  explicit CCaissePrefCashDro(const CRegisterSettings* settings);
  bool EcrireCles(CRegisterSettings::Writer& w) override;

 protected:
  void OnInitDialog() override;
  void Proposer() override;
};

// "Textes (Ticket & Accueil)": the welcome text of "Accueil.txt" and the
// ticket's header and footer texts of the company record.
class CCaissePrefTexteAccueil : public CCaissePrefPage {
 public:
  enum { IDD = 4593, IDC_ACCUEIL = 27312, IDC_ENTETE = 26697, IDC_PIED = 26380 };
  enum : uint32_t { kVarEntete = 16998, kVarPied = 16999 };
  // The largest welcome text read.
  static constexpr qint64 kMaxTaille = 64 * 1024;
  CCaissePrefTexteAccueil(void* societe, const Chaine& dossier);

  const Chaine& GetChemin() const { return m_chemin; }
  bool PrendreSaisie() override;
  void ApresEcriture() override;
  // Whether the welcome text was saved at the last OK.
  bool IsEnregistre() const { return m_enregistre; }

 protected:
  void OnInitDialog() override;

 private:
  Chaine m_chemin;
  Chaine m_texte;
  bool m_enregistre = false;
};

// "Périphériques".
class CCaissePrefPeripheriques : public CCaissePrefPage {
 public:
  enum {
    IDD = 4660, IDC_MODELE = 26242, IDC_AFFICHEUR = 26241, IDC_TIROIR = 26507, IDC_TPE = 26508, IDC_SCANNER = 26509,
    IDC_MSR = 26510
  };
  // The devices configured for a class; by default those of the
  // workstation's device store.
  using Liste = std::function<PTableau<DeviceKey>(int64_t classe)>;
  explicit CCaissePrefPeripheriques(const CRegisterSettings* settings, Liste liste = {});

  bool ACles() const override { return IsInitialise(); }
  bool PrendreSaisie() override;
  bool EcrireCles(CRegisterSettings::Writer& w) override;
  const DeviceKey& GetCle(int id) const;

 protected:
  void OnInitDialog() override;

 private:
  struct SRole {
    int id;
    int64_t classe;
    const char* cle;
    DeviceKey courante;
    PTableau<DeviceKey> liste;
  };
  void Remplir(SRole& role);
  void RemplirModeles();
  SRole* Role(int id);

  Liste m_liste;
  std::vector<SRole> m_roles;
  Chaine m_modele;
};

// "Divers".
class CCaissePrefDivers : public CCaissePrefPage {
 public:
  enum { IDD = 4791, IDC_THEME = 28285, IDC_TRI = 27578, IDC_RECHERCHE = 27579, IDC_VIDER = 28145, IDC_IMPRESSIONS = 28149 };
  explicit CCaissePrefDivers(const CRegisterSettings* settings);

  bool IsModifie() const { return m_modifie; }
  bool ACles() const override { return m_modifie; }
  bool EcrireCles(CRegisterSettings::Writer& w) override;
  void ApresEcriture() override;
  // Whether the theme choice written differs from the one shown first.
  bool IsThemeChange() const;

  // The registry values of key "Settings", by box.
  static const std::vector<std::pair<int, const char*>>& Valeurs();

 protected:
  void OnInitDialog() override;

 private:
  bool Coche(int id) const;
  bool m_modifie = false;
  bool m_theme = false;
};
