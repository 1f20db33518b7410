#pragma once
// CEpurationDlg: the window the data purge runs under ("Epuration des
// données en cours..."): its four steps (sales, purchase and stock
// documents, payments), the caption of the document being deleted and a
// bar. The purge deletes what the selection chose, before its limit date,
// and only what may go: a sales or purchase document, or an inventory,
// once transferred (transfer state not 0), a ticket once closed too; stock
// entries, exits, transfers and manufacturing orders whatever their state;
// customer or supplier payments carrying an accounting-transfer mark.
//
// Each group (sales, purchases, stock, payments) is one transaction: its
// documents are read once in key order, each one's PDF copy is written and
// checked (a file, not empty) before the document is deleted; the first
// document that cannot be copied or deleted stops the purge with that
// document named, and every document of its group comes back (with its
// counters and copies), those of the groups before staying deleted. The
// stock group ends with the articles' last inventory in line with the
// inventories left: an article whose last inventory was deleted takes the
// last one left of that inventory's depot, or none (empty date, empty
// prefix, number 0). "Annuler" stops the purge as a failure does.
// User-interface thread.
#include <QDateTime>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "management/maintenance/purge/EpurationCopiesPdf.h"
#include "management/maintenance/purge/EpurationSelection.h"
#include "ui/controls/CProgressDlg.h"

class CPiece;
class EStepCtrl;

class CEpurationDlg : public CProgressDlg {
 public:
  // What the purge command calls beside the purge; tests and the
  // benchmark put theirs. `ecrirePdf` (empty: the document print to PDF)
  // writes each copy; `recalcul` (empty: the data recalculation in its
  // window) rebuilds the stocks and statistics afterwards, true when done.
  struct Services {
    std::function<Chaine(long position, const Chaine& folder)> ecrirePdf;
    std::function<bool(QWidget* parent)> recalcul;
    static Services& Get();
  };

  enum { IDD = 4325, ctlEtapes = 25715, ctlIcone = 25416 };
  // Writes the PDF copy of the document at `position` of the document
  // table into `folder`: the file's path, empty when none was written.
  using EcrirePdf = std::function<Chaine(long position, const Chaine& folder)>;

  // `selection`: read, and its results filled.
  explicit CEpurationDlg(EpurationSelection& selection);
  ~CEpurationDlg() override;

  // Makes the private folder of the PDF copies in data folder
  // `dataFolder`. False when it cannot be made (nothing may be deleted).
  bool Prepare(const Chaine& dataFolder);
  // The whole purge (after Prepare). False when it stopped: GetErreur says
  // why.
  bool Run();
  // One pass over document types `from`..`to` dated `du`..`au`, inside the
  // caller's transaction. False at the first document not copied or not
  // deleted.
  bool PurgeDocuments(uint8_t from, uint8_t to, const EDate& du, const EDate& au);
  // The payments dated `du`..`au` of the kinds chosen, inside the
  // caller's transaction; a payment that cannot be deleted is skipped.
  bool PurgePaiements(const EDate& du, const EDate& au);
  // The articles whose last inventory was deleted by this purge, inside
  // the caller's transaction.
  bool UpdateInventoryDates();
  // The zip of the PDF copies (see EpurationCopiesPdf), once Run succeeded.
  Chaine ZipPdfCopies(const QDateTime& when) { return m_copies.ZipPdfCopies(when); }

  // The document lists open (sales, purchases, stock) read their
  // documents again, the purged ones gone.
  static void RafraichirListes();

  const Chaine& GetErreur() const { return m_erreur; }
  const Chaine& GetPdfFolder() const { return m_copies.GetFolder(); }
  // The copies' writer (the document print to PDF unless set).
  void SetEcrirePdf(EcrirePdf ecrire) { m_ecrire = std::move(ecrire); }

 protected:
  void BuildTemplate() override;

 private:
  // Runs `travail` in one transaction: on failure the group's deletions,
  // counters, lists and copies are taken back.
  bool Groupe(const std::function<bool()>& travail);
  bool EtapeCourante(unsigned titre);
  bool Annule();

  EpurationSelection& m_selection;
  EpurationCopiesPdf m_copies;
  std::unique_ptr<CPiece> m_pieces;
  EStepCtrl* m_etapes = nullptr;
  EcrirePdf m_ecrire;
  Chaine m_erreur;
  // The copies written in the group running.
  std::vector<Chaine> m_copiesGroupe;
  // The inventories deleted: prefix and number, with their depot's code.
  std::map<std::pair<std::string, int32_t>, Chaine> m_inventaires;
};
