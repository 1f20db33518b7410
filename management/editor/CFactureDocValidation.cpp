// Validation of a document in its window: the question asked before the
// save, the checks that refuse it, the number of a new document and the
// write of the stored document from the working copy, then the next
// document of validate-and-new.
#include <QCoreApplication>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/CLock.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/CGenererFA.h"
#include "management/editor/CMajTarifsAchatDlg.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/FactureDocOutils.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/documents/SPrintPiece.h"
#include "reports/framework/ReportKeys.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersView.h"
#include "framework/ketrine/DRubricTable.h"

using facture::EstFacture;
using facture::Information;
using facture::Societe;
using facture::Question;

namespace {

constexpr unsigned kEnregistrerModifications = 4649, kEnregistrerPiece = 5684, kVerifierClient = 6255,
                   kVerifierFournisseur = 6256, kVerifierEcheances = 5683, kNumeroExiste = 5571,
                   kDateLivraisonLignes = 6069, kCommercialLignes = 6094, kVerrouillee = 6804,
                   kNouvelleValiditeDevis = 7005;
// "The document was not saved": its header could not be written.
constexpr unsigned kNonEnregistree = 64993, kRaisonEntete = 64997;
constexpr unsigned kFicheClient = 4646, kFicheFournisseur = 4645, kFicheArticle = 4647, kFicheFamille = 4648;
constexpr unsigned kInventaireFactureFactureDocValidation = 6099, kInventaireFactureFournisseurFactureDocValidation = 6100, kInventaireAutre = 6101;

// Company record: documents numbered when they are created.
constexpr int kNumeroVentesCreation = dict::Societe::LivraisonBonsEtCommandes.offset;
constexpr int kNumeroAchatsCreation = dict::Societe::FacturesEtReceptionBons.offset;

// The record windows whose changes a save would miss: their table, the
// message that names them and whether they matter to sales (1), to
// purchases (2) or to both (3), and whether the party code must match.
struct FicheLue {
  uint32_t table;
  unsigned message;
  int cote;
  bool tiers;
  int libelle;  // where the label follows the code
};
constexpr FicheLue kFiches[] = {
    {dict::Client::kTableId, kFicheClient, 1, true, dict::Client::Nom.offset},
    {dict::Fourn::kTableId, kFicheFournisseur, 2, true, dict::Fourn::Nom.offset},
    {dict::Article::kTableId, kFicheArticle, 3, false, dict::Article::Designation.offset},
    {dict::Famille::kTableId, kFicheFamille, 3, false, dict::Famille::Libelle.offset},
    {dict::FamCli::kTableId, kFicheFamille, 1, false, dict::FamCli::Libelle.offset},
    {dict::FamilleFourn::kTableId, kFicheFamille, 2, false, dict::FamilleFourn::Libelle.offset},
};

// The main window stays disabled while the save runs; the closing and
// re-entry flags are cleared on every way out.
class SaisieBloquee {
 public:
  SaisieBloquee(uint8_t& fermeture) : m_fermeture(fermeture) {
    m_fermeture = 1;
    QWidget* main = CPieceEditorApp::Get().m_mainWindow;
    if (main) main->setEnabled(false);
  }
  ~SaisieBloquee() {
    m_fermeture = 0;
    QWidget* main = CPieceEditorApp::Get().m_mainWindow;
    if (!main) return;
    main->setEnabled(true);
    main->activateWindow();
    main->setFocus();
  }
  SaisieBloquee(const SaisieBloquee&) = delete;
  SaisieBloquee& operator=(const SaisieBloquee&) = delete;

 private:
  uint8_t& m_fermeture;
};

}  // namespace

bool CFactureDoc::IsNumeroPropose() const {
  const uint8_t type = Copie()[CPiece::kTypePiece];
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe || type == TypePiece::kFacture) return false;
  return societe[TypePiece::IsAchat(type) ? kNumeroAchatsCreation : kNumeroVentesCreation] != 0;
}

void CFactureDoc::ProposerNumero() {
  CSociete* societe = Societe();
  const uint8_t type = Copie()[CPiece::kTypePiece];
  if (!societe || !IsNumeroPropose()) return;
  uint8_t numero[PieceIdentite::kTaille] = {type};
  if (!societe->GetNumeroPiece(nullptr, type, numero + PieceIdentite::kPrefixe, false, false)) return;
  m_numeroDemande = PieceIdentite::DepuisCle(numero);
  UpdateAllViews(nullptr, 1);
}

bool CFactureDoc::Valider(bool nouvelle) {
  m_validation = true;
  const bool enregistre = SaveModified();
  m_validation = false;
  if (!enregistre) return false;
  CPieceEditorApp& app = CPieceEditorApp::Get();
  if (nouvelle && m_droitModif) {
    if (m_locked) m_piece.Unlock();
    m_locked = false;
    app.LibererClientEnAttente();
    app.LibererFournisseurEnAttente();
    SupprimerEnteteCopie();
    m_stored = false;
    ImprimerSiDemande();
    CommencerNouvellePiece();
    UpdateAllViews(nullptr, 7);
    SelectFirstTab();
    UpdateAllViews(nullptr, 8);
    SetValidable(false, IDC_CODE_TIERS);
    m_texte.SetTexte(std::string());
    m_fermeture = 0;
  } else if (m_stored) {
    m_piece.CreerCopieTravail(*m_copie, nullptr, 0);
    PositionnerDevise();
    PostToPages({CFactureTabbedView::pgEcheances, CFactureTabbedView::pgReglements}, WM_REFRESH_DUE_DATES);
  }
  return true;
}

bool CFactureDoc::ValiderPage() {
  if (!Valider(false)) return false;
  if (!m_stored) {
    SetModifiedFlag(false);
    if (QWidget* frame = m_frame) QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
  }
  return true;
}

void CFactureDoc::ImprimerSiDemande() {
  const auto* r = static_cast<const uint8_t*>(m_piece.GetBuffer());
  SPrintBase modele;
  const SPrintPiece::StoredModels stockes = ReadStoredModels(r);
  DocumentModelName(r[CPiece::kTypePiece], r[CPiece::kSaisieTTC] != 0, modele, &stockes, false);
  if (ReportKey(modele.GetModelFamily())["Print Fact"].Get(0u) != 0)
    PrintDocuments(GetParentWindow(), r, nullptr, this, kPrintModeDialog);
}

bool CFactureDoc::SaveModified() {
  // What the grids show and hold in edition is part of the document: the
  // rows are written first, or the save stops on the one refused.
  if (!m_fermeture && !TerminerSaisiesGrilles()) return false;
  if (!m_modified) return true;
  // An event pumped below may ask again (a second Ctrl+S, the window's
  // close): the save under way answers for both.
  if (m_fermeture) return false;
  SaisieBloquee bloquee(m_fermeture);
  // An edit in progress reaches the working copy first.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  if (!m_modified) return true;
  QWidget* parent = GetParentWindow();
  const uint8_t* c = Copie();
  // A document that cannot be validated goes unasked only while nothing
  // was typed in it: lines or payments are not dropped without the save
  // question.
  if (!m_validable && (m_stored || !APartiesSaisies())) return true;
  int reponse;
  if (m_stored) {
    Chaine titre = m_title;
    if (titre.GetLength() >= 2 && titre.Right(1) == "*") titre = titre.Left(titre.GetLength() - 2);
    Chaine question;
    question.FormatId(kEnregistrerModifications, titre);
    question += " ?";
    reponse = EAppServices::ShowTaskMessage(
        parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel,
        Chaine(), EAppServices::kTaskIconInformation, 0);
  } else {
    reponse = facture::Message(parent, kEnregistrerPiece,
                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo | EAppServices::kTaskButtonCancel,
                      EAppServices::kTaskIconInformation);
  }
  if (reponse == EAppServices::kIdCancel) return false;
  if (reponse != EAppServices::kIdYes) return true;
  // A quote whose date moved: its validity may follow.
  if (c[CPiece::kTypePiece] == TypePiece::kDevis && m_dateModifiee) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    const EDate validite = RecordGet<EDate>(c, CPiece::kDatePiece) +
                           (societe ? societe[dict::Societe::ValiditeDevisJours.offset] : 0);
    if (!(validite == RecordGet<EDate>(c, dict::Piece::DateFollow.offset))) {
      Chaine format, question;
      format.LoadString(kNouvelleValiditeDevis);
      question.Format(format.GetString(), validite.DateToString(EDate::formatFull).GetString());
      if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                        Chaine(), EAppServices::kTaskIconInformation, 0) == EAppServices::kIdYes) {
        RecordPut<EDate>(Copie(), dict::Piece::DateFollow.offset, validite);
        UpdateAllViews(nullptr, 1);
      }
    }
  }
  m_dateModifiee = false;
  if (!CheckFichesEnCours()) return false;

  const uint8_t type = c[CPiece::kTypePiece];
  {
    EDataTable tiers(static_cast<int>(facture::TableTiers(type)), nullptr);
    tiers.SetReadLinks(false);
    // A party refused by its checks (a blocked account) is no party.
    if (!m_validable || facture::LireTiers(tiers, c) < 0) {
      if (TypePiece::IsAchat(type))
        Information(parent, kVerifierFournisseur);
      else
        facture::Message(parent, kVerifierClient, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      SelectFirstTab();
      return false;
    }
  }
  SaveGridEdits();
  c = Copie();
  if (EstFacture(type)) {
    CGEcheance& echeances = *m_copie->GetEcheances();
    m_copie->SetKeyRangeEcheances();
    const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
    for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext()) {
      const EDate echeance = RecordGet<EDate>(static_cast<const uint8_t*>(echeances.GetBuffer()), CGEcheance::kDateEcheance);
      if (echeance.IsValid() && echeance < date) {
        Information(parent, CGEcheance::kDateAvantPiece);
        return false;
      }
    }
  }
  const EDate date = RecordGet<EDate>(c, CPiece::kDatePiece);
  if (!m_stored) {
    CSociete* societe = Societe();
    if (societe && !societe->CheckChronologiePiece(parent, type, date, "NEW", m_copie.get(), false)) return false;
  }
  // Dated before the depot's last inventory: told for every type, then
  // once more for the types that move stock at that date (not orders).
  const bool commande = type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur;
  {
    const Chaine depot = facture::Texte(c, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
    if (!CDepot::CheckDatePiece(parent, depot, date, true) && !commande)
      facture::Message(parent,
                       type == TypePiece::kFacture               ? kInventaireFactureFactureDocValidation
                       : type == TypePiece::kFactureFournisseur ? kInventaireFactureFournisseurFactureDocValidation
                                                                 : kInventaireAutre,
                       EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning);
  }
  const auto ecart = [&] {
    m_copie->CalcResteAPayer();
    const uint8_t* r = Copie();
    double valeur = RecordGet<double>(r, CPiece::kTotalEcheances) - RecordGet<double>(r, CPiece::kResteAPayer) -
                    RecordGet<double>(r, CPiece::kTotalRegle);
    RoundToDecimals(valeur, EAppServices::CurrentDecimals().amounts);
    return valeur;
  };
  double reste = ecart();
  if (EstFacture(type) && reste != 0) {
    m_copie->GenererEcheances(0, false);
    reste = ecart();
  }
  CheckDateLivraison();
  CheckCommercial();
  if (EstFacture(type) && reste != 0) {
    Information(parent, kVerifierEcheances);
    SendFooterCommand(ID_ECHEANCES, true);
    return false;
  }
  m_enregistrement = 1;
  const bool ok = DoFileSave();
  m_enregistrement = 0;
  return ok;
}

bool CFactureDoc::APartiesSaisies() {
  m_copie->SetKeyRangeLignes();
  if (m_copie->GetLignes()->GetFirst(0) >= 0) return true;
  m_copie->SetKeyRangePaiements();
  return m_copie->GetPaiements()->GetFirst(CPaiement::kCleDocument) >= 0;
}

QWidget* CFactureDoc::GetParentWindow() const {
  return m_owner ? m_owner->GetParentWindow() : CPieceEditorApp::Get().m_mainWindow;
}

bool CFactureDoc::CheckFichesEnCours() {
  CFichiersDocTemplate* fiches = CPieceEditorApp::Get().m_fiches;
  if (!fiches) return true;
  const uint8_t* c = Copie();
  const int cote = TypePiece::IsAchat(c[CPiece::kTypePiece]) ? 2 : 1;
  for (const auto& document : fiches->GetDocuments()) {
    CFichiersView* vue = document->FindView<CFichiersView>();
    GDataTable* table = document->GetTable();
    if (!vue || !table || !vue->IsModified() || !table->GetBuffer()) continue;
    const auto* r = static_cast<const uint8_t*>(table->GetBuffer());
    for (const FicheLue& fiche : kFiches) {
      if (!table->GetRubric() || fiche.table != table->GetRubric()->GetAccelerator() || !(fiche.cote & cote)) continue;
      if (fiche.tiers && !facture::MemeTexte(r, c + CPiece::kCodeTiers, CPiece::kTailleCodeTiers)) continue;
      Chaine texte;
      texte.FormatId(fiche.message, facture::Texte(r, 0, fiche.libelle), facture::Texte(r, fiche.libelle, 33));
      EAppServices::ShowTaskMessage(GetParentWindow(), texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      if (QWidget* fenetre = vue->window()) fenetre->activateWindow();
      return false;
    }
  }
  return true;
}

void CFactureDoc::CheckDateLivraison() {
  const EDate date = RecordGet<EDate>(Copie(), CPiece::kDateLivraison);
  if (!m_dateLivraisonConfirmee.IsValid()) {
    m_dateLivraisonConfirmee = date;
    return;
  }
  if (m_dateLivraisonConfirmee == date) return;
  m_dateLivraisonConfirmee = date;
  if (Question(GetParentWindow(), kDateLivraisonLignes)) ModifTarifLignes(CPiece::mtDateLivraison);
}

void CFactureDoc::CheckCommercial() {
  const uint8_t* c = Copie();
  constexpr int decalage = CPiece::kCodeRepresentant - CPiece::kCodeTiers;
  static_assert(decalage >= 0 && decalage + CPiece::kTailleCodeRepresentant <= CPiece::kTailleBlocTiers);
  uint8_t* instantane = m_instantane.data() + decalage;
  if (m_instantane.size() < static_cast<size_t>(CPiece::kTailleBlocTiers) ||
      facture::MemeTexte(instantane, c + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant))
    return;
  if (!TypePiece::IsAchat(c[CPiece::kTypePiece]) && !Question(GetParentWindow(), kCommercialLignes)) return;
  std::memcpy(instantane, c + CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant);
  ModifTarifLignes(CPiece::mtRepresentant);
}

void CFactureDoc::MajTotalReglements() {
  uint8_t* c = Copie();
  const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
  double regle = 0;
  m_copie->SetKeyRangePaiements();
  CPaiement& paiements = *m_copie->GetPaiements();
  for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext())
    regle += RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kMontant);
  std::memcpy(c, entete.data(), entete.size());
  RoundToDecimals(regle, EAppServices::CurrentDecimals().amounts);
  RecordPut<double>(c, CPiece::kTotalRegle, regle);
  m_copie->CalcTotaux();
  m_copie->CalcResteAPayer();
  UpdateAllViews(nullptr, 2);
}

void CFactureDoc::SendFooterCommand(int command, bool changerOnglet) {
  for (CFacturePage* page : m_views) {
    if (page->GetPageKind() != CFactureTabbedView::pgPied) continue;
    if (changerOnglet) SelectOnglet(5);
    PostWindowMessage(page->GetWidget(), command, 0, 0);
  }
}

bool CFactureDoc::CheckNumeroPiece(bool ecrire) {
  CSociete* societe = Societe();
  const uint8_t type = Copie()[CPiece::kTypePiece];
  CPiece autres;
  const long pos = autres.GetPiece(type, m_numeroDemande.prefixe, m_numeroDemande.numero);
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  if (pos < 0) {
    if (!ecrire) return true;
    m_numeroDemande.type = type;
    m_numeroDemande.VersCle(r);
    r[CPiece::kTypePiece] = type;
    return societe && societe->SetNumeroPiece(type, r + PieceIdentite::kPrefixe, false);
  }
  if (!Question(GetParentWindow(), kNumeroExiste, autres.GetTitrePiece(false))) return false;
  if (!ecrire) return true;
  r[CPiece::kTypePiece] = type;
  if (!societe || !societe->GetNumeroPiece(GetParentWindow(), type, r + PieceIdentite::kPrefixe, true, false)) return false;
  m_numeroDemande = PieceIdentite::DepuisCle(r);
  return true;
}

bool CFactureDoc::NumeroterNouvelle() {
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  const uint8_t type = r[CPiece::kTypePiece];
  if (IsNumeroPropose()) {
    if (!CheckNumeroPiece(true)) {
      SelectFirstTab();
      return false;
    }
    UpdateAllViews(nullptr, 1);
    return true;
  }
  // The number the save gives: the transaction keeps the counter from
  // moving until the document is written under it.
  CSociete* societe = Societe();
  return societe && societe->GetNumeroPiece(GetParentWindow(), type, r + PieceIdentite::kPrefixe, false, false);
}

bool CFactureDoc::EnregistrerPiece() {
  if (!m_modified) return true;
  CheckDateLivraison();
  CheckCommercial();
  facture::WaitCursor attente;
  const bool nouvelle = !m_stored;
  QWidget* parent = GetParentWindow();

  MajTotalReglements();
  if (!CheckEcheances()) GenererEcheancesReste(false);
  uint8_t* r = static_cast<uint8_t*>(m_piece.GetBuffer());
  const std::vector<uint8_t> avant(r, r + CPiece::kTailleRecord);
  const PieceIdentite copie = GetIdentite();
  std::memcpy(r, Copie(), CPiece::kTailleRecord);

  // Numbering, lock, lines, payments, due dates and text: all of it, or
  // nothing and the number not taken.
  CLock verrous;
  long verrou = -1, pos = -1;
  bool verrouillee = false;
  bool ok;
  {
    const CGenererFA::Choix choixAcomptes;
    TransactionPiece transaction(m_piece);
    ok = !nouvelle || NumeroterNouvelle();
    // A new document is held before anything of it is written, under the
    // number it is written with.
    PieceIdentite identite;
    const auto verrouiller = [&] {
      if (verrou >= 0 && !verrous.DeleteOne(verrou)) verrous.UnlockMultiple(verrou);
      identite = PieceIdentite::DepuisCle(r);
      verrou = verrous.FindLock(r) >= 0 ? -1 : verrous.AddLock(r);
      if (verrou >= 0) return true;
      facture::Message(parent, kVerrouillee, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError,
                       m_piece.GetTitrePiece(false));
      return false;
    };
    const auto refuser = [&] {
      char prefixe[CPiece::kTaillePrefixe + 1] = {};
      int32_t numero = 0;
      m_piece.GetPrefixeNumero(prefixe, numero);
      Chaine nom, raison, texte;
      nom.Format("%s %ld", prefixe, static_cast<long>(numero));
      raison.LoadString(kRaisonEntete);
      texte.FormatId(kNonEnregistree, nom, raison);
      EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
      return false;
    };
    if (ok && nouvelle) ok = verrouiller();
    // A stored document gives up what it moved (stock, the order lines it
    // delivers, its party's figures) before it is written with its new
    // lines, which move them again.
    if (ok && !nouvelle) {
      const std::vector<uint8_t> entete(r, r + CPiece::kTailleRecord);
      const PieceIdentite stockee = PieceIdentite::DepuisCle(avant.data());
      ok = m_piece.GetPiece(stockee.type, stockee.prefixe, stockee.numero) >= 0 && m_piece.AnnulerEffetsPiece();
      if (!ok)
        EAppServices::ShowTaskMessage(parent, m_piece.GetErreurStock(), EAppServices::kTaskButtonOk, Chaine(),
                                      EAppServices::kTaskIconError, 0);
      std::memcpy(r, entete.data(), entete.size());
    }
    if (ok && !m_piece.EnregistrerCopieTravail(!nouvelle, *m_copie)) {
      EAppServices::ShowTaskMessage(parent, m_piece.GetErreurEnregistrement(), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      ok = false;
    }
    // Another station took the number meanwhile: the one given is held.
    if (ok && nouvelle && PieceIdentite::DepuisCle(r) != identite) ok = verrouiller();
    if (ok) {
      pos = m_piece.EnregistrerEntete();
      ok = pos >= 0 || refuser();
    }
    if (ok && nouvelle) {
      verrouillee = m_piece.GDataTable::Lock(pos, false) >= 0;
      ok = verrouillee || refuser();
    }
    if (ok) {
      uint8_t cle[PieceIdentite::kTaille];
      PieceIdentite::DepuisCle(r).VersCle(cle);
      ok = m_texte.SavePieceTxt(cle) >= 0 || refuser();
    }
    ok = ok && (transaction.Valider() || refuser());
  }
  if (!ok) {
    if (verrouillee) m_piece.GDataTable::Unlock();
    if (verrou >= 0) verrous.UnlockMultiple(verrou);
    std::memcpy(r, avant.data(), avant.size());
    PostToPages({CFactureTabbedView::pgCorps}, WM_VALIDATION_CHANGED);
    return false;
  }
  if (nouvelle) m_locked = true;

  // The working copy made again from what was stored.
  EffacerCopie(copie);
  const std::vector<uint8_t> entete(r, r + CPiece::kTailleRecord);
  m_piece.CreerCopieTravail(*m_copie, nullptr, 0);
  m_piece.RePosPiece(pos);
  std::memcpy(r, entete.data(), entete.size());
  m_numeroEfface = GetIdentite();
  PositionnerDevise();
  PrendreInstantane();
  UpdateAllViews(nullptr, 8);
  m_stored = true;
  m_modified = false;
  m_caption = m_piece.GetTitrePiece(false);
  SetTitle();
  if (m_owner) m_owner->OnPieceEnregistree(r, pos);

  const uint8_t type = r[CPiece::kTypePiece];
  // Purchase prices the saved lines bring are offered to the articles.
  if (type == TypePiece::kBonReception || type == TypePiece::kFactureFournisseur) {
    uint8_t cle[PieceIdentite::kTaille];
    PieceIdentite::DepuisCle(r).VersCle(cle);
    CMajTarifsAchatDlg::ProposerApresEnregistrement(cle, parent);
  }
  if (type == TypePiece::kDevis && r[CPiece::kEtatDevis] != CPiece::kDevisEnPreparation)
    SetValidable(m_piece.IsModifiable(), 0);
  if (!CheckEcheances()) GenererEcheancesReste(false);
  PostToPages({CFactureTabbedView::pgEcheances}, WM_REFRESH_DUE_DATES);
  return true;
}
