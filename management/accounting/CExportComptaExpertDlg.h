#pragma once
// The options an accounting package's export asks before a transfer:
// CExportComptaExpertCEGIDDlg for the CEGID packages (the target dossier's
// number, its account length, the fiscal year and the target's customer
// and supplier account roots), CExportComptaExpertCoalaExpertDlg for the
// Coala Expert package (the fiscal year). Their values live under
// "Transfert en comptabilité" of the settings store: each opening starts
// from what was stored (today's dates and the defaults otherwise), "OK"
// stores them back; closing otherwise stores nothing and the values loaded
// stand. User-interface thread.
#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/GDialog.h"

class GDateEdit;
class QGroupBox;
class QLineEdit;
class QVBoxLayout;

// What both dialogs share: the group "Exercice comptable" and the dates'
// storage.
class CExportComptaExpertExerciceDlg : public GDialog {
 public:
  enum { IDC_DEBUT = 25677, IDC_FIN = 25267, IDOK = 1 };

  const EDate& GetDebut() const { return m_debut; }
  const EDate& GetFin() const { return m_fin; }

  // The settings key of the values.
  static constexpr const char* kCle = "Transfert en comptabilité";

 protected:
  // `titre`: the number of the caption's text.
  CExportComptaExpertExerciceDlg(unsigned idd, unsigned titre, QWidget* parent);
  // Lays the fiscal year's group and "OK" after what `layout` holds.
  void AjouterExercice(QVBoxLayout* layout);
  void DoDataExchange(EDataExchange& dx) override;
  // Stores the values once the exchange took them.
  void OnOK() override;
  virtual void Enregistrer() const;

 private:
  EDate m_debut;
  EDate m_fin;
  GDateEdit* m_debutEdit = nullptr;
  GDateEdit* m_finEdit = nullptr;
};

class CExportComptaExpertCEGIDDlg : public CExportComptaExpertExerciceDlg {
 public:
  enum { IDD = 4489, IDC_DOSSIER = 26371, IDC_LONGUEUR = 26019, IDC_RACINE_CLIENT = 27608,
         IDC_RACINE_FOURNISSEUR = 27609 };
  explicit CExportComptaExpertCEGIDDlg(QWidget* parent);

  const Chaine& GetDossier() const { return m_dossier; }
  int GetLongueur() const { return m_longueur; }
  const Chaine& GetRacineClient() const { return m_racineClient; }
  const Chaine& GetRacineFournisseur() const { return m_racineFournisseur; }

 protected:
  void DoDataExchange(EDataExchange& dx) override;
  void Enregistrer() const override;

 private:
  Chaine m_dossier = "1";
  int m_longueur = 10;
  Chaine m_racineClient;
  Chaine m_racineFournisseur;
};

class CExportComptaExpertCoalaExpertDlg : public CExportComptaExpertExerciceDlg {
 public:
  enum { IDD = 4564 };
  explicit CExportComptaExpertCoalaExpertDlg(QWidget* parent);
};
