#pragma once
// The till's two period prints: the cash journal (cash movements, the
// payments of the tickets with the change given, the due dates settled at
// the register and the breakdown by payment mode) and the cash movements
// alone. The chosen period is cut at the Z closings: one report per till
// period met, all gathered into one output.
//
// Sections of the movements (and the start of the journal): 0 header, 1
// movement, 2 total. Journal, ticket payments: 3 header, 4 payment (or
// change given), 5 group total (sorted by payment mode), 6 total; due
// dates settled: 7 header, 8 payment, 9 group total, 10 total; 11 grand
// total; breakdown: 12 header, 13 row, 14 total.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "base/Chaine.h"
#include "base/ETimeStamp.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class QObject;

// A provider of the till prints: the moments the report covers.
// The values of the prints' option rubric, in the order the rubric holds
// them.
#pragma pack(push, 1)
struct SOptionsImpressionCaisse {
  EDate debut;
  EDate fin;
  int32_t valeur1 = 0;
  int32_t valeur2 = 0;
  char texte1[11] = {};
  char texte2[11] = {};
  uint8_t tri = 0;
};
#pragma pack(pop)

// A provider of the till prints: the moments the report covers, then the
// option rubric's values (the sort flag stays 0 for the movements).
class SPrintOptionCaisse : public SPrintOption {
 public:
  ETimeStamp m_debut;
  ETimeStamp m_fin;
  SOptionsImpressionCaisse m_options;
};

class SPrintMvtCaisse : public SPrintOptionCaisse {};

class SPrintJalCaisse : public SPrintOptionCaisse {
 public:
  // By payment mode: the payments grouped (credit notes, gift vouchers,
  // then the modes by code), each group with its total.
  bool EstTrie() const { return m_options.tri != 0; }
};

// The movements' period page: the period and the print model.
class COptionPeriodeMvtCaisse : public COptionPeriode1 {
 public:
  enum { IDD = 28238 };
  explicit COptionPeriodeMvtCaisse(QWidget* parent = nullptr) : COptionPeriode1(IDD, parent) {}
};

// The two dialogs: the cash-movement table, one period page bound to the
// provider's dates under the report's name, the advanced export off.
class CPrintCaisseDlg : public CPrintDlg {
 public:
  bool OnInitDialog() override;

 protected:
  CPrintCaisseDlg(SPrintOptionCaisse* provider, COptionPeriode* page, const char* rapport, unsigned titre,
                  QWidget* parent);
  COptionPeriode* GetPeriode() const { return m_periode; }

 private:
  SPrintOptionCaisse* m_provider;
  COptionPeriode* m_periode;
  const char* m_rapport;
  unsigned m_titre;
};

class CPrintJalCaisseDlg : public CPrintCaisseDlg {
 public:
  enum { kTitre = 6734 };
  explicit CPrintJalCaisseDlg(SPrintJalCaisse* provider, QWidget* parent = nullptr);
  COptionPeriodeJalCaisse* GetPage() const { return m_page; }

 private:
  COptionPeriodeJalCaisse* m_page;
};

class CPrintMvtCaisseDlg : public CPrintCaisseDlg {
 public:
  enum { kTitre = 64445 };
  explicit CPrintMvtCaisseDlg(SPrintMvtCaisse* provider, QWidget* parent = nullptr);
  COptionPeriodeMvtCaisse* GetPage() const { return m_page; }

 private:
  COptionPeriodeMvtCaisse* m_page;
};

// One of the two prints, for one command: its provider, its dialog, and
// the run of one report per till period of the chosen period.
class CImpressionsCaisse {
 public:
  // How the dialog is run: modally by default; tests answer in its place.
  // The output command the dialog ended with.
  using Executeur = std::function<int(CPrintDlg& dialog)>;

  explicit CImpressionsCaisse(ReportCallback generateur);
  virtual ~CImpressionsCaisse();

  virtual SPrintOptionCaisse* CreerOption() = 0;
  virtual CPrintDlg* CreerDialogue(SPrintOptionCaisse* option, QWidget* parent) = 0;
  virtual void RecupererOptions(CPrintDlg& dialog, SPrintOptionCaisse& option) = 0;
  // The provider's start and end dates.
  virtual void GetPeriode(const SPrintOptionCaisse& option, EDate& debut, EDate& fin) const;
  virtual SPrintOptionCaisse* DupliquerOption(const SPrintOptionCaisse& option) = 0;
  // The provider's dates become the local dates of its two moments.
  virtual void MajDates(SPrintOptionCaisse& option);

  // Runs the dialog and prints; false when nothing was printed (cancelled,
  // no output, or a failure).
  bool Imprimer(QObject* application, QWidget* parent = nullptr);
  void SetExecuteur(Executeur executeur) { m_executeur = std::move(executeur); }
  // Reports printed by the last Imprimer.
  int GetNbRapports() const { return m_rapports; }

 protected:
  // A new provider of the report `rapport` (its name, model family and
  // option rubric), titled with string `apercu`.
  static SPrintOptionCaisse* InitialiserOption(SPrintOptionCaisse* option, const char* rapport, unsigned apercu);
  // The report parameters of the engine's side, copied to a clone.
  static void CopierParametres(const SPrintOptionCaisse& source, SPrintOptionCaisse& copie);

 private:
  ReportCallback m_generateur;
  Executeur m_executeur;
  int m_rapports = 0;
};

class CImpressionJournalCaisse : public CImpressionsCaisse {
 public:
  enum { kApercu = 6733 };
  CImpressionJournalCaisse();
  SPrintOptionCaisse* CreerOption() override;
  CPrintDlg* CreerDialogue(SPrintOptionCaisse* option, QWidget* parent) override;
  void RecupererOptions(CPrintDlg& dialog, SPrintOptionCaisse& option) override;
  SPrintOptionCaisse* DupliquerOption(const SPrintOptionCaisse& option) override;
};

class CImpressionMouvementsCaisse : public CImpressionsCaisse {
 public:
  enum { kApercu = 64446 };
  CImpressionMouvementsCaisse();
  SPrintOptionCaisse* CreerOption() override;
  CPrintDlg* CreerDialogue(SPrintOptionCaisse* option, QWidget* parent) override;
  void RecupererOptions(CPrintDlg& dialog, SPrintOptionCaisse& option) override;
  SPrintOptionCaisse* DupliquerOption(const SPrintOptionCaisse& option) override;
};

// The report generators: what one report of each print plays.
int ImprimerJournalCaisse(SReport* handle);
int ImprimerMouvementsCaisse(SReport* handle);

// The commands "Journal de Caisse..." (20253) and "Mouvements de Caisse..."
// (20350).
enum { ID_JOURNAL_CAISSE = 20253, ID_MOUVEMENTS_CAISSE = 20350 };
bool CommandeJournalCaisse(QObject* application, QWidget* parent = nullptr);
bool CommandeMouvementsCaisse(QObject* application, QWidget* parent = nullptr);
