#pragma once
// CFacturationPeriodique: periodic invoicing. The preparation queues each
// due date of every customer schedule entry in the list of invoices to
// generate (a table of the dossier) and moves the entry on, one
// transaction per entry; the dialog "Génération de factures périodiques"
// lists the queue, where the user checks the invoices to make, removes
// some and confirms; the generation then copies each checked invoice from
// its template document, numbers it and gives it its due dates, saving it
// with its queue line's removal in one transaction. In simulation the same
// copy runs inside a savepoint that is always rolled back: only the
// amount of each queued invoice is kept. A forecast does both in memory
// (PrevoirFactures): the same invoices and amounts, nothing written.
// User-interface thread.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CPiece.h"
#include "business/parties/CFactPeriode.h"
#include "dict/FPeriode.h"
#include "framework/orvasse/EDate.h"
#include "ui/GDialog.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class IProgressDlg;

class CFacturationPeriodique : public GDialog {
 public:
  enum {
    IDD = 4042, IDC_LISTE = 25675, IDC_TOUT = 25693, IDC_RIEN = 25696, IDC_SUPPRIMER = 25676, IDC_AIDE = 25628,
  };
  enum {
    kTitre = 5121,            // "Facturation périodique"
    kAucuneFacture = 5937,    // "Il n'existe aucune facture à générer !"
    kPiecesGenerees = 5940,   // "%d pièce(s) générée(s)"
    kConfirmerSuppression = 5653,
    kConfirmerGeneration = 6132,
    kFactureNonCreee = 6133,  // "La facture du %s pour le client %s n'a pas été créée..."
  };

  explicit CFacturationPeriodique(QWidget* parent = nullptr);
  ~CFacturationPeriodique() override;

  // Queues the invoices due up to `limite` (empty: today) of the customer
  // entries from `premier` to `dernier` (both empty: every customer) into
  // `queue` (null: the dialog's own), each entry with its queued dates and
  // its moved schedule in one transaction; with `garderEcheancier` the
  // schedule is left as it is (a forecast). 0 when no entry was looked at,
  // else the position of the last queued or already queued invoice, or -1
  // when a write failed (that entry left as it was, the preparation
  // stopped). `progression` (may be null) is stepped per entry and its
  // Cancel stops between two entries.
  long PrepareDueInvoices(GDataTable* queue, EDate limite, const Chaine& premier, const Chaine& dernier,
                          bool garderEcheancier, IProgressDlg* progression = nullptr);
  // Recomputes the next invoice date of every customer entry from its
  // settings, in one transaction: false with nothing changed when one
  // failed.
  bool RecalculerDates();
  // Makes the checked invoices of `queue` (null: the dialog's own); with
  // `simulation`, only writes into each queued invoice the amount its
  // invoice would have. The number of invoices made.
  int GenerateInvoicesFromPeriodicEntries(GDataTable* queue, bool simulation, IProgressDlg* progression = nullptr);
  // The invoices a forecast would make: records of the list of invoices to
  // generate (dict::FPeriode) in the order of its first key (customer,
  // date, template), each with the amount its invoice would have.
  using Prevision = std::vector<std::array<uint8_t, dict::FPeriode::kSize>>;
  // The forecast up to `limite` of the customer entries from `premier` to
  // `dernier` (both empty: every customer): the invoices the preparation
  // would queue into an empty list with the schedules kept, each priced as
  // the simulated generation prices it, into `lignes`; nothing is written
  // anywhere. False (`lignes` empty) when the list's key is unknown.
  bool PrevoirFactures(Prevision& lignes, EDate limite, const Chaine& premier, const Chaine& dernier);
  // The record positions of the invoices the last generation made.
  const std::vector<long>& GetFacturesCreees() const { return m_creees; }

  int DoModal() { return exec(); }
  QListWidget* GetListe() const { return m_liste; }
  QPushButton* GetTout() const { return m_tout; }
  QPushButton* GetRien() const { return m_rien; }
  QPushButton* GetSupprimer() const { return m_supprimer; }
  QPushButton* GetOK() const { return m_ok; }
  int GetNbCoches() const { return m_coches; }
  CFPeriode& GetQueue() { return m_queue; }

  void OnTout();
  void OnRien();
  void OnSupprimer();

  // The customer is dormant (its status "Inactif").
  static bool IsClientEnSommeil(const uint8_t* client);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  // Creates one invoice: the copy of the template `modele` into the header
  // `c.cible` (overridden by tests to make a creation fail). The new
  // invoice's position, or -1.
  virtual long CreerFacture(CPiece& modele, CPiece::CopiePiece& c);

 private:
  void OnCoche(QListWidgetItem* item);
  void OnSelection();
  void MajBoutons();
  // Checks (or unchecks) and highlights (or not) every line.
  void CocherTout(bool coche);
  void EcrireSelection(QListWidgetItem* item);
  bool ConstruireEntete(const uint8_t* fiche, const uint8_t* file, CPiece& modele, CPiece& cible);
  // Where a preparation queues its invoices: a table, or a forecast's
  // list in memory.
  class File;
  class FileTable;
  class FileMemoire;
  long Preparer(File& file, EDate limite, const Chaine& premier, const Chaine& dernier, bool garderEcheancier,
                IProgressDlg* progression);
  // Reads into `modele` the template of the queued invoice `q` and sets
  // `c` to copy it into `cible` for the customer `fiche`: false when the
  // template is missing.
  bool PreparerCopie(const uint8_t* fiche, const uint8_t* q, CPiece& modele, CPiece& cible, bool simulation,
                     CPiece::CopiePiece& c);
  // The simulated pricing of the selected `lignes` (records of the list):
  // one rolled-back copy per template, its amount written into each of its
  // lines. With `clientsLus` the lines come from a preparation that read
  // their customers: a customer is read again only for a copy. Whether
  // each line was priced.
  std::vector<bool> Simuler(const std::vector<uint8_t*>& lignes, bool clientsLus, IProgressDlg* progression);

  CFPeriode m_queue;
  CFactPeriode m_echeancier;
  CPiece m_pieces;
  QListWidget* m_liste;
  QPushButton* m_tout;
  QPushButton* m_rien;
  QPushButton* m_supprimer;
  QPushButton* m_ok;
  std::vector<long> m_creees;
  int m_coches = 0;
  int m_surlignees = 0;
};
