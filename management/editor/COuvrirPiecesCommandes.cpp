// The batch commands of the sales document list, on the selected documents.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "base/StringText.h"
#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "business/documents/CGEcheance.h"
#include "business/parties/CFactPeriode.h"
#include "ui/browse/CCliSearchPanel.h"
#include "management/editor/CCopiePieceDlg.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "ui/browse/CSearchDateDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/EnteteNouvellePiece.h"
#include "reports/documents/PrintDocuments.h"
#include "ui/browse/CBrowseGridPiecesMethod.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

// The string texts, beside the record texts of the library's other files.
using ::Texte;

enum {
  IDS_AUCUNE_A_VALIDER = 6768, IDS_VALIDER = 6762, IDS_DEJA_TRAITEES = 6058, IDS_DEVIS_REFUSES = 7006,
  IDS_PLUSIEURS = 5796, IDS_CLOTURE_UNE = 5798, IDS_CLOTURE_PLUSIEURS = 5799, IDS_TRAITEMENT = 6006,
  IDS_SUPPRESSION_IMPOSSIBLE = 5843, IDS_ORDRE_SUPPRESSION = 4664, IDS_CONFIRMER_SUPPRESSION = 5653,
  IDS_DEJA_REGLEE = 5214, IDS_BASCULE_MAIL = 6807, IDS_COPIE = 64409, IDS_COPIE_IMPOSSIBLE = 62402,
  IDS_MODELE_FAMILLE = 62403, IDS_MODELE_CLIENT = 62404, IDS_ACOMPTES_LIES = 62405,
};
enum { kDroitRegroupementDevis = 6320, kDroitRegroupementCommandes = 20133, kDroitRegroupementBL = 20132 };
constexpr int kLigneArticle = 1;
// The order was closed by hand.
constexpr int kCommandeClose = dict::Piece::EffacePiece.offset;

struct Lu {
  const uint8_t* r;
  explicit Lu(const EDataTable& t) : r(static_cast<const uint8_t*>(t.GetBuffer())) {}
  uint8_t Type() const { return r[CPiece::kTypePiece]; }
  Chaine Prefixe() const {
    const auto* p = reinterpret_cast<const char*>(r + CPiece::kPrefixePiece);
    return Chaine(std::string(p, strnlen(p, CPiece::kTaillePrefixe)).c_str());
  }
  int32_t Numero() const { return RecordGet<int32_t>(r, CPiece::kNumeroPiece); }
};

constexpr int kDeleteKey = 0;

// The number of the last document of `type` and `prefix`; 0 when none.
int32_t DernierNumero(uint8_t type, const Chaine& prefix) {
  CPiece pieces;
  pieces.SetReadLinks(false);
  uint8_t key[CPiece::kTailleIdentite - sizeof(int32_t)] = {type};
  std::memcpy(key + CPiece::kPrefixePiece, prefix.GetString(), static_cast<size_t>(std::min(prefix.GetLength(), 3)));
  pieces.SetKeyRange(kDeleteKey, key, sizeof key, key, sizeof key);
  const long last = pieces.GetLast();
  return last >= 0 ? Lu(pieces).Numero() : 0;
}

// Of the periodic invoicing whose model is the document read in `piece`:
// the question 5946 (a customer family's) or 5947 (a customer's) with
// the document and the party; true when the document is no model or the
// user goes on, `modele` then telling whether it is one.
bool ModelePeriodiqueAccepte(QWidget* parent, CPiece& piece, bool& modele) {
  const Lu lu(piece);
  CFactPeriode reglages;
  reglages.SetReadLinks(false);
  modele = false;
  for (const auto& [genre, question] : {std::pair{CFactPeriode::genreFamille, IDS_MODELE_FAMILLE},
                                        std::pair{CFactPeriode::genreClient, IDS_MODELE_CLIENT}}) {
    if (reglages.RechercherParPiece(genre, lu.r + CPiece::kTypePiece) < 0) continue;
    modele = true;
    Chaine texte;
    texte.Format(Texte(question).GetString(), lu.Prefixe().GetString(), static_cast<int>(lu.Numero()),
                 facture::Texte(static_cast<const uint8_t*>(reglages.GetBuffer()), CFactPeriode::kCodeTiers,
                                CFactPeriode::kCodeTiersSize)
                     .GetString());
    return EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                         Chaine(), EAppServices::kTaskIconInformation,
                                         EAppServices::kIdNo) == EAppServices::kIdYes;
  }
  return true;
}

// A down-payment invoice among the payments of the delivery note or
// invoice read in `piece` carries the down payment of an order.
bool AcomptesLies(CPiece& piece) {
  const uint8_t type = Lu(piece).Type();
  if (type != TypePiece::kBonLivraison && type != TypePiece::kFacture) return false;
  piece.SetKeyRangePaiements();
  std::vector<std::vector<uint8_t>> acomptes;
  piece.GetPaiements()->ListerFacturesAcompte(acomptes);
  CLiensPieces liens;
  liens.SetReadLinks(false);
  for (const std::vector<uint8_t>& acompte : acomptes) {
    uint8_t identite[CPiece::kTailleIdentite] = {TypePiece::kFactureAcompte};
    std::memcpy(identite + CPiece::kPrefixePiece, acompte.data(), acompte.size());
    liens.SetKeyRange(0, identite, sizeof identite, identite, sizeof identite);
    for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) {
      const auto* lien = static_cast<const uint8_t*>(liens.GetBuffer());
      if (lien[CLiensPieces::kIdentiteTransfert] == TypePiece::kCommandeClient) return true;
    }
  }
  return false;
}

}  // namespace

// --- validation of invoices -----------------------------------------------------------

void COuvrirPiecesView::OnValiderFactures() {
  // The validation cannot be undone: it needs its own right beyond the
  // one that opens documents.
  if (!EWistral::HasRight(kDroitOuvrir) || !EWistral::HasRight(kDroitValider)) {
    ShowRefus();
    return;
  }
  const std::vector<long> selection = GetSelection();
  if (selection.empty()) return;
  bool aValider = false;
  for (long p : selection)
    if (m_lecteur.RePos(p) >= 0 && !Lu(m_lecteur).r[CPiece::kValide]) {
      aValider = true;
      break;
    }
  if (!aValider) {
    Message(IDS_AUCUNE_A_VALIDER, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return;
  }
  if (Message(IDS_VALIDER, Chaine(), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
              EAppServices::kTaskIconInformation, EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  for (long p : selection) {
    CPiece piece;
    if (piece.RePos(p) < 0 || Lu(piece).r[CPiece::kValide]) continue;
    // An invoice open in its window stops the validation there.
    if (m_editeur && m_editeur->ActivateOpen(PieceIdentite::DepuisCle(Lu(piece).r), nullptr)) return;
    if (piece.IsPieceVerrouillee(this, p, true, true)) return;
    static_cast<uint8_t*>(piece.GetBuffer())[CPiece::kValide] = 1;
    piece.Update(p);
    piece.Unlock();
  }
  m_rows.Refresh(-1, true);
}

// --- closing orders --------------------------------------------------------------------

void COuvrirPiecesView::OnCloturerCommandes() {
  if (!Droit(DroitCloture())) return;
  const std::vector<long> selection = GetSelection();
  int ouvertes = 0;
  long derniere = -1;
  for (long p : selection)
    if (m_lecteur.RePos(p) >= 0 && !Lu(m_lecteur).r[CPiece::kCloture]) {
      ++ouvertes;
      derniere = p;
    }
  if (ouvertes == 0) {
    Message(IDS_DEJA_TRAITEES, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    return;
  }
  Chaine question;
  if (ouvertes == 1 && m_lecteur.RePos(derniere) >= 0) {
    question.Format(Texte(IDS_CLOTURE_UNE).GetString(), m_lecteur.GetTitrePiece(false).GetString());
  } else {
    question = Texte(IDS_CLOTURE_PLUSIEURS);
  }
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  CProgressClient progress(Texte(IDS_TRAITEMENT));
  progress.Create(this);
  ArticleStockTables stocks;
  for (long p : selection) {
    CPiece piece;
    if (piece.IsPieceVerrouillee(this, p, true, true)) break;
    if (piece.RePos(p) < 0) continue;
    progress.SetActionText(piece.GetTitrePiece(false) + " " +
                           RecordGet<EDate>(Lu(piece).r, CPiece::kDatePiece).DateToString(EDate::formatFull));
    if (!Lu(piece).r[CPiece::kCloture]) {
      // The order and the reservations of what it had left to deliver go
      // together.
      piece.StartTransaction();
      bool ok = true;
      piece.SetKeyRangeLignes();
      CLigne& lignes = *piece.GetLignes();
      for (long l = lignes.GetFirst(); l >= 0 && ok; l = lignes.GetNext()) {
        const auto* ligne = static_cast<const uint8_t*>(lignes.GetBuffer());
        const double reste = RecordGet<double>(ligne, CLigne::kQuantite) - RecordGet<double>(ligne, CLigne::kQteLivree);
        if (ligne[CLigne::kTypeLigne] == kLigneArticle && reste != 0) ok = piece.MajStockLigne(stocks, false, false);
      }
      auto* r = static_cast<uint8_t*>(piece.GetBuffer());
      r[CPiece::kCloture] = 1;
      r[CPiece::kEtatLivraisonPartielle] = 0;
      if (MarqueCloture()) r[kCommandeClose] = 1;
      ok = ok && piece.Update(p) >= 0;
      if (ok)
        piece.CloseTransaction();
      else
        piece.AbortTransaction();
    }
    piece.Unlock();
  }
  progress.DestroyWindow();
  m_rows.Refresh(-1, true);
}

// --- grouping ----------------------------------------------------------------------------

int COuvrirPiecesView::DroitRegroupement() const {
  switch (m_type) {
    case TypePiece::kDevis: return kDroitRegroupementDevis;
    case TypePiece::kCommandeClient: return kDroitRegroupementCommandes;
    case TypePiece::kBonLivraison: return kDroitRegroupementBL;
    default: return 0;
  }
}

void COuvrirPiecesView::OnRegrouper() {
  const CListePiecesServices& services = CListePiecesServices::Get();
  const int right = DroitRegroupement();
  if (!services.regroupement || (right && !EWistral::HasRight(right))) return;
  const std::vector<long> selection = GetSelection();
  if (selection.size() < 2) {
    Message(IDS_PLUSIEURS, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    return;
  }
  std::vector<std::unique_ptr<CPiece>> verrouillees;
  const auto liberer = [&] {
    for (auto& piece : verrouillees) piece->Unlock();
    verrouillees.clear();
  };
  std::vector<std::vector<uint8_t>> entetes;
  bool refuse = false, transfere = false;
  for (long p : selection) {
    auto piece = std::make_unique<CPiece>();
    if (piece->IsPieceVerrouillee(this, p, true, true)) {
      liberer();
      return;
    }
    if (piece->RePos(p) < 0) continue;
    const Lu lu(*piece);
    if (lu.Type() == TypePiece::kDevis && lu.r[CPiece::kEtatDevis] == 3) {
      if (!transfere) refuse = true;
    } else if (lu.r[CPiece::kCloture]) {
      transfere = true;
      refuse = false;
    } else {
      entetes.emplace_back(lu.r, lu.r + piece->GetSizeBuffer());
    }
    verrouillees.push_back(std::move(piece));
  }
  if (entetes.empty())
    Message(refuse ? IDS_DEVIS_REFUSES : IDS_DEJA_TRAITEES, Chaine(), EAppServices::kTaskButtonOk,
            EAppServices::kTaskIconInformation);
  else
    services.regroupement(static_cast<uint8_t>(m_type + 1), m_type, entetes, this);
  liberer();
  if (EDataTable* societe = EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr)
    societe->UnlockMultiple(-1);
}

// --- copy ----------------------------------------------------------------------------------

bool CListePiecesServices::Copier(const std::vector<long>& selection, Copie& copie, QWidget* parent) {
  if (selection.empty()) return false;
  const auto* liste = dynamic_cast<const IListePieces*>(parent);
  CCopiePieceDlg dialogue(liste && TypePiece::IsAchat(liste->GetTypePiece()), parent);
  dialogue.m_selection = &selection;
  if (dialogue.DoModal() != QDialog::Accepted) return false;
  const uint8_t* h = dialogue.Entete();
  copie.type = h[CPiece::kTypePiece];
  copie.date = RecordGet<EDate>(h, CPiece::kDatePiece);
  copie.client = facture::Texte(h, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  copie.numeroChoisi = dialogue.IsNumeroChoisi();
  if (copie.numeroChoisi) {
    std::memcpy(copie.numero.prefixe, h + CPiece::kPrefixePiece, CPiece::kTaillePrefixe);
    copie.numero.numero = RecordGet<int32_t>(h, CPiece::kNumeroPiece);
  }
  copie.lignesTexte = dialogue.GetCopierTextes();
  copie.inverser = dialogue.GetTransformer();
  copie.depotTiers = dialogue.GetDepotTiers();
  return true;
}

void COuvrirPiecesView::OnCopier() {
  const CListePiecesServices& services = CListePiecesServices::Get();
  if (!services.copie) return;
  if (const int right = DroitCreationType(m_type); right && !Droit(right)) return;
  const std::vector<long> selection = GetSelection();
  if (selection.empty()) return;
  CListePiecesServices::Copie copie;
  if (!services.copie(selection, copie, this)) return;
  CopierSelection(copie);
}

void COuvrirPiecesView::CopierSelection(const CListePiecesServices::Copie& copie) {
  const std::vector<long> selection = GetSelection();
  if (selection.empty()) return;
  const uint8_t type = copie.type ? copie.type : m_type;
  const bool achat = TypePiece::IsAchat(type);
  const bool unSeul = selection.size() == 1;
  auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr);
  if (!achat && societe && !societe->CheckChronologiePiece(this, type, copie.date, "COP", &m_lecteur, false)) return;
  CProgressClient progress(Texte(IDS_COPIE));
  progress.Create(this);
  long derniere = -1;
  for (long p : selection) {
    CPiece source;
    if (source.RePos(p) < 0) continue;
    progress.SetActionText(source.GetTitrePiece(false) + " " +
                           RecordGet<EDate>(Lu(source).r, CPiece::kDatePiece).DateToString(EDate::formatFull));
    CPiece cible;
    cible.InitBuffer();
    auto* h = static_cast<uint8_t*>(cible.GetBuffer());
    std::memcpy(h, source.GetBuffer(), static_cast<size_t>(cible.GetSizeBuffer()));
    h[CPiece::kTypePiece] = type;
    RecordPut<EDate>(h, CPiece::kDatePiece, copie.date);
    if (unSeul && !copie.client.IsEmpty())
      RecordPutText(h, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, copie.client.GetString());
    // The party of the copy must be able to take it.
    if (nouvellepiece::TiersRefuse(this, h, achat)) break;
    if (source.IsPieceVerrouillee(this, p, true, true)) break;
    if (!source.CheckOperationsEnCours(this, -1)) {
      source.Unlock();
      break;
    }
    CPiece::CopiePiece c;
    c.mode = 0;
    c.cible = &cible;
    c.inverser = copie.inverser;
    c.lignesTexte = copie.lignesTexte;
    c.depotTiers = copie.depotTiers;
    c.changerTiers =
        std::memcmp(h + CPiece::kCodeTiers, Lu(source).r + CPiece::kCodeTiers, CPiece::kTailleCodeTiers) != 0;
    c.dateCible = true;
    // One document keeps the number typed in the dialog.
    c.numeroter = !(unSeul && copie.numeroChoisi);
    if (!c.numeroter) {
      std::memcpy(h + CPiece::kPrefixePiece, copie.numero.prefixe, CPiece::kTaillePrefixe);
      RecordPut<int32_t>(h, CPiece::kNumeroPiece, copie.numero.numero);
    }
    c.contexte = "COP";
    c.parent = this;
    const Chaine titre = source.GetTitrePiece(false);
    // The copy and the number it takes go together.
    long copiee = source.StartTransaction() ? source.CopierPiece(c) : -1;
    if (copiee >= 0 && !source.CloseTransaction()) copiee = -1;
    if (copiee < 0 && source.IsInTransaction()) source.AbortTransaction();
    source.Unlock();
    if (copiee < 0) {
      if (!c.numeroter && societe) societe->RendreNumeroPiece(type, copie.numero.prefixe, copie.numero.numero, false);
      Chaine instruction;
      instruction.Format(Texte(IDS_COPIE_IMPOSSIBLE).GetString(), titre.GetString());
      EAppServices::ShowTaskMessage(this, instruction, EAppServices::kTaskButtonOk, cible.GetErreurEnregistrement(),
                                    EAppServices::kTaskIconError, EAppServices::kIdOk);
      break;
    }
    derniere = copiee;
    // A copy dated past the end of a period chosen by hand widens it.
    CSearchDateDlg* dates = m_panel ? m_panel->GetDates() : nullptr;
    const EDate date = RecordGet<EDate>(static_cast<const uint8_t*>(cible.GetBuffer()), CPiece::kDatePiece);
    if (dates && dates->GetCombo()->currentIndex() == 0 && dates->m_fin.IsValid() && date > dates->m_fin) {
      dates->m_fin = date;
      dates->GetEndEdit()->SetDate(date);
      m_method->m_fin = date;
      RefreshList(false, false, false);
    }
  }
  progress.DestroyWindow();
  if (derniere >= 0) {
    m_rows.Refresh(derniere, true);
    UpdateNonVide();
  }
  m_table.SetReadLinks(true);
}

// --- deletion ------------------------------------------------------------------------------

void COuvrirPiecesView::OnSupprimer() {
  if (const int right = DroitSuppressionType(m_type); right && !Droit(right)) return;
  m_grid->GetSelectedRows();
  struct Choisie {
    long position;
    int row;
    PieceIdentite id;
  };
  std::vector<Choisie> choisies;
  for (size_t i = 0; i < m_grid->m_SelectedPositions.size(); ++i) {
    const long p = m_grid->m_SelectedPositions[i];
    if (p < 0 || m_lecteur.RePos(p) < 0) continue;
    choisies.push_back({p, m_grid->m_SelectedRows[i], PieceIdentite::DepuisCle(Lu(m_lecteur).r)});
  }
  if (m_type == TypePiece::kFacture) {
    // Invoices go from the last number down, whatever the order of the
    // selection; every invoice numbered above the lowest one selected of a
    // prefix must be among them.
    std::sort(choisies.begin(), choisies.end(), [](const Choisie& a, const Choisie& b) {
      const int prefix = std::strncmp(a.id.prefixe, b.id.prefixe, 4);
      return prefix != 0 ? prefix > 0 : a.id.numero > b.id.numero;
    });
    std::set<std::pair<std::string, int32_t>> selected;
    for (const Choisie& c : choisies) selected.insert({c.id.prefixe, c.id.numero});
    for (auto c = choisies.rbegin(); c != choisies.rend(); ++c) {
      const int32_t last = DernierNumero(TypePiece::kFacture, Chaine(c->id.prefixe));
      bool complete = true;
      for (int32_t n = c->id.numero + 1; n <= last && complete; ++n) {
        CPiece autre;
        autre.SetReadLinks(false);
        complete = autre.GetPiece(TypePiece::kFacture, c->id.prefixe, n) < 0 || selected.count({c->id.prefixe, n});
      }
      if (!complete) {
        Chaine contenu;
        contenu.Format(Texte(IDS_ORDRE_SUPPRESSION).GetString(), c->id.prefixe, static_cast<unsigned long>(c->id.numero),
                       c->id.prefixe, static_cast<unsigned long>(last));
        Message(IDS_SUPPRESSION_IMPOSSIBLE, contenu, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
        return;
      }
    }
  }
  std::vector<int> rows;
  bool deleted = false;
  PieceIdentite lowest;
  for (const Choisie& c : choisies) {
    CPiece piece;
    if (piece.RePos(c.position) < 0 || piece.IsPieceVerrouillee(this, c.position, true, true)) continue;
    if (!piece.CheckOperationsEnCours(this, -1)) {
      piece.Unlock();
      break;
    }
    if (piece.AcompteRemisEnBanque(this) || SuppressionRefusee(piece) || !piece.PeutSupprimer(this)) {
      piece.Unlock();
      break;
    }
    if (c.id.type == TypePiece::kFacture && piece.IsNumeroAvantDernier(Lu(piece).r)) {
      Chaine contenu;
      const int32_t last = DernierNumero(TypePiece::kFacture, Chaine(c.id.prefixe));
      piece.RePos(c.position);
      contenu.Format(Texte(IDS_ORDRE_SUPPRESSION).GetString(), c.id.prefixe, static_cast<unsigned long>(c.id.numero),
                     c.id.prefixe, static_cast<unsigned long>(last));
      Message(IDS_SUPPRESSION_IMPOSSIBLE, contenu, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
      piece.Unlock();
      break;
    }
    bool modele = false;
    if (!ModelePeriodiqueAccepte(this, piece, modele)) {
      piece.Unlock();
      break;
    }
    const bool acomptes = AcomptesLies(piece);
    const auto question = [&](const Chaine& contenu) {
      return Message(IDS_CONFIRMER_SUPPRESSION, contenu, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                     EAppServices::kTaskIconInformation, EAppServices::kIdNo) == EAppServices::kIdYes;
    };
    if (question(piece.GetTitrePiece(false)) && (!acomptes || question(Texte(IDS_ACOMPTES_LIES)))) {
      piece.SetCascade(true);
      // A model goes with its periodic invoicing settings.
      bool supprimee = piece.StartTransaction() && piece.DeleteOne(c.position);
      if (supprimee && modele) {
        facture::WaitCursor attente;
        uint8_t cle[PieceIdentite::kTaille];
        c.id.VersCle(cle);
        supprimee = CFactPeriode().SupprimerParPiece(cle);
      }
      if (supprimee) supprimee = piece.CloseTransaction();
      if (!supprimee && piece.IsInTransaction()) piece.AbortTransaction();
      if (supprimee) {
        const int prefix = std::strncmp(c.id.prefixe, lowest.prefixe, 4);
        if (!deleted || prefix < 0 || (prefix == 0 && c.id.numero < lowest.numero)) lowest = c.id;
        deleted = true;
        rows.push_back(c.row);
      }
    }
    piece.Unlock();
  }
  // The rows go by their numbers at the start, the highest first.
  m_rows.RemoveRows(rows);
  UpdateNonVide();
  if (!deleted) return;
  if (auto* societe = dynamic_cast<CSociete*>(EAppServices::Get() ? EAppServices::Get()->GetSociete() : nullptr))
    societe->RendreNumeroPiece(lowest.type, lowest.prefixe, lowest.numero, false);
}

// --- quotes, orders, invoices ---------------------------------------------------------------

void COuvrirPiecesView::OnEtatDevis(uint8_t etat) {
  if (!Droit(kDroitEtatDevis)) return;
  const std::vector<long> selection = GetSelection();
  for (long p : selection) {
    CPiece piece;
    if (piece.RePos(p) < 0 || Lu(piece).r[CPiece::kEtatDevis] >= etat) continue;
    if (piece.IsPieceVerrouillee(this, p, true, true)) continue;
    if (piece.SetEtatDevis(etat)) piece.Update(p);
    piece.Unlock();
  }
  m_rows.Refresh(-1, true);
}

void COuvrirPiecesView::OnLivraison(bool globale) {
  if (!Droit(kDroitLivraison) || !CListePiecesServices::Get().livraison) return;
  const std::vector<PieceIdentite> commandes = CommandesOuvertes(TypePiece::kCommandeClient);
  if (!commandes.empty()) CListePiecesServices::Get().livraison(commandes, globale, this);
}

std::vector<PieceIdentite> COuvrirPiecesView::CommandesOuvertes(uint8_t type) {
  std::vector<PieceIdentite> commandes;
  for (long p : GetSelection())
    if (m_lecteur.RePos(p) >= 0 && Lu(m_lecteur).Type() == type && !Lu(m_lecteur).r[CPiece::kCloture])
      commandes.push_back(PieceIdentite::DepuisCle(Lu(m_lecteur).r));
  return commandes;
}

void COuvrirPiecesView::OnRegler() {
  if (!Droit(DroitReglement()) || !CListePiecesServices::Get().reglement) return;
  const std::vector<long> selection = GetSelection();
  if (selection.size() != 1) return;
  CPiece facture;
  if (facture.RePos(selection.front()) < 0 || facture.IsPieceVerrouillee(this, selection.front(), true, true)) return;
  facture.SetKeyRangeEcheances();
  CGEcheance* echeances = facture.GetEcheances();
  facture.RePos(selection.front());
  const bool premiere = echeances && echeances->GetFirst() >= 0;
  const bool sansReglement =
      premiere && RecordGet<double>(static_cast<const uint8_t*>(echeances->GetBuffer()), CGEcheance::kMontantRegle) == 0;
  const double reste = RecordGet<double>(Lu(facture).r, CPiece::kResteAPayer);
  if (sansReglement && reste != 0) {
    if (CListePiecesServices::Get().reglement(facture, this)) m_rows.Refresh(selection.front(), true);
  } else {
    Message(IDS_DEJA_REGLEE, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
  }
  facture.Unlock();
}

// --- print, fax, e-mail -------------------------------------------------------------------

void COuvrirPiecesView::OnImprimer(int mode) {
  const std::vector<long> selection = GetSelection();
  std::vector<int32_t> positions(selection.begin(), selection.end());
  std::vector<uint8_t> entete(static_cast<size_t>(m_lecteur.GetSizeBuffer()), 0);
  if (!selection.empty() && m_lecteur.RePos(selection.front()) >= 0)
    std::memcpy(entete.data(), m_lecteur.GetBuffer(), entete.size());
  else
    entete[CPiece::kTypePiece] = m_type;
  if (mode == kPrintModeMail) {
    ERegValue ancienne(ERegKey("Settings"), "Envoyer les mails par l'anciènne méthode");
    bool valeur = ancienne.Get(0u) != 0;
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
      valeur = !valeur;
      ancienne.Set(static_cast<uint32_t>(valeur));
      Message(IDS_BASCULE_MAIL, Chaine(), EAppServices::kTaskButtonOk, EAppServices::kTaskIconInformation);
    }
    if (valeur && m_document) {
      m_document->SendDocumentsByMail(selection, this);
      return;
    }
  }
  PrintDocuments(this, entete.data(), selection.empty() ? nullptr : &positions, nullptr, mode);
}
