#pragma once
// CCopieDossierDlg: the window the dossier copy runs under ("Copie des
// données en cours..."): its steps, a bar and a status line; it owns the
// tables through which documents are read from the source dossier (opened
// for reading only, in the source's own layout) and written into the open
// one. The copy of documents lives here: each document of the chosen
// types and period that the open dossier does not hold yet, with its
// lines, their components and descriptions, its texts and its due dates,
// in one transaction of its own. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/CPieceTxt.h"
#include "management/maintenance/copy/CopieDossierOptions.h"
#include "ui/controls/CProgressDlg.h"

class DDicoHandler;
class DRubricTable;
class EDataTable;
class EStepCtrl;

class CCopieDossierDlg : public CProgressDlg {
 public:
  enum { IDD = 4047, ctlEtapes = 25715 };
  // `options` are the wizard's (read, and its counters raised); `source`
  // the source dossier's dictionary, loaded.
  CCopieDossierDlg(CopieDossierOptions& options, const DDicoHandler& source);
  ~CCopieDossierDlg() override;

  // The source dictionary's table of the id of `cible` (a table of the
  // open dossier's dictionary); null when the source has none.
  DRubricTable* GetRubriqueSource(const DRubricTable* cible) const;
  // The source folder, joined with `fichier` when given.
  Chaine GetCheminSource(const char* fichier = nullptr) const;
  // A new table of the source dossier for table `id` of the open
  // dossier's dictionary, opened for reading in the source's layout; null
  // when the source has no such table.
  std::unique_ptr<EDataTable> OuvrirSource(uint32_t id) const;
  // Opens the six source tables of the documents; false when one of them
  // cannot be opened (nothing of the documents is then copied).
  bool OuvrirSourcesPieces();

  // The documents of `type` within the period of their kind (the stock
  // one for 9, 13, 25, 26, 27, the purchase one for 10, 11, 12, the sales
  // one for the others).
  bool CopierPiecesType(uint8_t type);
  // The documents of `type` dated `debut`..`fin` (both included) that the
  // open dossier does not hold. False at the first document that could not
  // be written whole: that document is left out entirely, those before it
  // stay, and GetErreur names it.
  bool CopierPieces(uint8_t type, const EDate& debut, const EDate& fin);
  const Chaine& GetErreur() const { return m_erreur; }

  // The customer (`origine` 0) or supplier (2) payments of their period
  // that the open dossier does not hold, each with its links to due dates
  // in one transaction; a payment whose key is taken there by another one
  // comes under its party's next free number. True when the source has no
  // such tables.
  bool CopierPaiements(uint8_t origine);
  // Gives the payment in `paiement`'s buffer its party's next free number
  // in the open dossier, at the last position.
  static void NumeroterPaiement(EDataTable& paiement);

  // The trade declarations dated within their period that the open
  // dossier does not hold, each with its lines in one transaction. True
  // (nothing copied) when the source has no such tables.
  bool CopierDEB();
  // The customer-relation actions dated within their period that the
  // open dossier does not hold. True when the source has no such table.
  bool CopierRelationClient();

  // Moves the current record of `source` into the buffer of `cible`
  // (after its InitBuffer), field by field by dictionary id, with its
  // variable-length values.
  static void CopierEnregistrement(EDataTable& source, EDataTable& cible);

  // The whole copy the wizard's options ask for, table after table, then
  // the purge of the records it brought that nothing uses, in one
  // transaction of the open dossier: false at the first write refused,
  // the open dossier then as it was before, GetEchec naming the step and
  // the record. Writes the event "RAD" either way.
  bool RecopierDossier();
  // What the event of the last run said, and why it failed.
  const Chaine& GetJournal() const { return m_journal; }
  const Chaine& GetEchec() const { return m_echec; }
  // The titles of the steps, in the list's order.
  static std::vector<Chaine> TitresEtapes();

  EStepCtrl* GetEtapes() const { return m_etapes; }
  // Hides the bar, or shows it with the range 0..100.
  void AfficherProgression(bool afficher);

 protected:
  void BuildTemplate() override;

 private:
  bool CopierPiece(uint8_t type);
  bool CopierLignes();
  bool CopierTextes();
  bool CopierEcheances(uint8_t type);
  // What the register ticket just inserted from the current source header
  // brings along: its time of day, its payments, gift vouchers and credit
  // notes. False at the first failed write.
  bool CopierTicket();
  void Compter(uint8_t type);

  // The steps of RecopierDossier (CCopieDossierProcedure.cpp).
  struct RegleTable;
  bool Etapes();
  bool CopierSociete();
  bool CopierTable(const RegleTable& regle);
  bool CopierClients();
  bool CopierArticles();
  bool CopierFournisseurs();
  bool CopierDepots();
  bool CopierAbonnementsDesc();
  bool CopierBaremesDEEE();
  bool CopierObjets();
  bool CopierFactPeriodiques();
  bool CopierContactsAutres();
  bool CopierGammes();
  bool CopierFiltres();
  // The purchase filters live in a database of their own: their copy is
  // a transaction of its own, ended with the copy's.
  std::unique_ptr<EDataTable> m_filtresAchat;
  bool CopierPiecesGroupes();
  bool Purger();
  // The source records of table `id` whose `largeur` bytes at `offset`
  // hold `parent` (read on key `cle` from that value), each written into
  // the open dossier (class insert when `classe`); those whose unique key
  // `cleUnique` the open dossier holds already are left (-1: none).
  // `changer` may alter each before it is written.
  bool CopierDependants(uint32_t id, int cle, int offset, int largeur, const void* parent, bool classe,
                        int cleUnique = -1, const std::function<void(uint8_t*)>& changer = {});
  // The record of table `id` of key 0 `cle` (`n` bytes) when the source
  // has it and the open dossier does not.
  bool CopierSiAbsent(uint32_t id, const void* cle, int n);
  bool Refus(const Chaine& quoi);
  // Step `titre` shown, and the source of table `id` opened; null (the
  // step skipped) when either dossier lacks the table.
  std::unique_ptr<EDataTable> DebutEtape(const Chaine& titre, uint32_t id);
  // The step being run, for a failure's message.
  Chaine m_etapeCourante;
  Chaine m_journal, m_echec;
  // The codes of the records of each purged kind that this copy brought.
  std::vector<std::string> m_apportes[kNbCopiePurges];
  // Shows step `titre` of the list; Terminer marks it done.
  bool Etape(const char* titre);
  void Terminer(bool montree);

  CopieDossierOptions& m_options;
  const DDicoHandler& m_dicoSource;
  EStepCtrl* m_etapes = nullptr;
  std::unique_ptr<EDataTable> m_pSrcPieces, m_pSrcTextes, m_pSrcEcheances, m_pSrcLignes, m_pSrcLignesComp,
      m_pSrcLigDesc;
  // The tickets' payments, gift vouchers and credit notes, opened with the
  // first ticket (none when the dictionary lacks the table).
  std::unique_ptr<EDataTable> m_pSrcPaiementsTicket, m_pSrcBons, m_pSrcAvoirs;
  bool m_sourcesTicketOuvertes = false;
  CPiece m_piece;
  CLigne m_ligne;
  CLigneComp m_ligneComp;
  CGEcheance m_echeance;
  CPieceTxt m_pieceTxt;
  Chaine m_erreur;
};
