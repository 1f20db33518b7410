#include "management/editor/CReglementsPieceMsg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "data/Rounding.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/EditeursReglements.h"

using namespace totaux;

namespace {

namespace PReglementsPieceMsg = dict::Paiement;

// The types up to this one pay suppliers.
constexpr uint8_t kDernierTypeAchat = 18;
// The mark of a payment pointed on a statement.
constexpr int kPointe = PReglementsPieceMsg::TickDialogValidation.offset;

bool MemeCode(const uint8_t* p, int a, int b, int taille) { return facture::MemeTexte(p + a, p + b, taille); }

}  // namespace

CReglementsPieceMsg::CReglementsPieceMsg() = default;
CReglementsPieceMsg::~CReglementsPieceMsg() = default;

bool CReglementsPieceMsg::Init(EGrid& grid, CFactureDoc& document) {
  if (!dynamic_cast<CPaiement*>(grid.GetData())) return false;
  m_grid = &grid;
  m_document = &document;
  m_modes.SetReadLinks(false);
  m_devises.SetReadLinks(false);
  return true;
}

uint8_t* CReglementsPieceMsg::Paiement() const { return static_cast<uint8_t*>(m_grid->GetBuffer()); }

const uint8_t* CReglementsPieceMsg::Entete() const {
  return static_cast<const uint8_t*>(m_document->GetCopie().GetBuffer());
}

bool CReglementsPieceMsg::IsVente() const { return !TypePiece::IsAchat(Entete()[CPiece::kTypePiece]); }

bool CReglementsPieceMsg::IsVerrouille(const uint8_t* p) {
  return p[CPaiement::kRemisEnBanque] || p[kPointe] ||
         (p[CPaiement::kAvecFactureAcompte] &&
          (p[CPaiement::kPrefixeAcompte] || RecordGet<int32_t>(p, CPaiement::kNumeroAcompte) != 0));
}

bool CReglementsPieceMsg::IsPrelevement() {
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, Paiement() + CPaiement::kCodeModeRegl, sizeof code - 1);
  return code[0] && m_modes.GetEqual(0, code, sizeof code) >= 0 &&
         static_cast<const uint8_t*>(m_modes.GetBuffer())[CModeRegl::kNature] == CModeRegl::natPrelevement;
}

int CReglementsPieceMsg::IsEditCol(uint32_t column) {
  const uint8_t* p = Paiement();
  if (IsVerrouille(p)) return 0;
  const bool commande = Entete()[CPiece::kTypePiece] == TypePiece::kCommandeClient;
  switch (column) {
    case colRum:
    case colDateSignature: return IsVente() && IsPrelevement();
    case colAcompte: return commande;
    case colTauxTVA: return commande && p[CPaiement::kAvecFactureAcompte];
    case colPrefixeAcompte:
    case colNumeroAcompte:
    case colLectureSeule1:
    case colLectureSeule2:
    case colLectureSeule3:
    case colLectureSeule4: return 0;
    default: return 1;
  }
}

int CReglementsPieceMsg::BeforeDeleteLine() { return IsVerrouille(Paiement()) ? 0 : 1; }

void CReglementsPieceMsg::BeforeInsertLine(const void* previous, const void* next) {
  uint8_t* p = Paiement();
  const uint8_t* c = Entete();
  std::memcpy(p + CPaiement::kTypePiece, c, CPiece::kTailleIdentite);
  std::memcpy(p + CPaiement::kCodeTiers, c + CPiece::kCodeTiers, CPaiement::kTailleCodeTiers);
  p[CPaiement::kOrigine] = c[CPiece::kTypePiece] <= kDernierTypeAchat ? CPaiement::origineAchat : CPaiement::origineVente;
  facture::NumeroterNouvelleLigne(p, static_cast<const uint8_t*>(previous), static_cast<const uint8_t*>(next),
                                  CPaiement::kNumPaiement, CPaiement::kPosPaiement);
  if (!RecordGet<EDate>(p, CPaiement::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(p, CPaiement::kDatePaiement, aujourdhui);
  }
  for (const int champ : {CPaiement::kCodeDevise, PReglementsPieceMsg::CodeDevisePiece.offset})
    if (!p[champ]) std::memcpy(p + champ, c + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
}

bool CReglementsPieceMsg::LireDevise() {
  char code[CDevises::kTailleCode] = {};
  std::memcpy(code, Paiement() + CPaiement::kCodeDevise, std::min<int>(CPaiement::kTailleCodeDevise, sizeof code) - 1);
  return code[0] && m_devises.GetEqual(0, code, sizeof code) >= 0;
}

bool CReglementsPieceMsg::IsConversionMultiplie() {
  return LireDevise() && static_cast<const uint8_t*>(m_devises.GetBuffer())[CDevises::kDeviseIN] != 0;
}

double CReglementsPieceMsg::TauxPaiement() {
  const uint8_t* p = Paiement();
  const bool differ = !MemeCode(p, CPaiement::kCodeDevise, PReglementsPieceMsg::CodeDevisePiece.offset, CPaiement::kTailleCodeDevise);
  return m_devises.GetTauxConversion(reinterpret_cast<const char*>(p + CPaiement::kCodeDevise),
                                     reinterpret_cast<const char*>(p + PReglementsPieceMsg::CodeDevisePiece.offset),
                                     RecordGet<EDate>(p, CPaiement::kDatePaiement), differ);
}

void CReglementsPieceMsg::ConvertirVersPiece() {
  uint8_t* p = Paiement();
  const int n = DecimalesMontant();
  const double b = Lire(p, CPaiement::kMontantDevise), r = Lire(p, CPaiement::kTaux);
  const bool differ = !MemeCode(p, CPaiement::kCodeDevise, PReglementsPieceMsg::CodeDevisePiece.offset, CPaiement::kTailleCodeDevise);
  double a = 0;
  if (!differ && IsConversionMultiplie())
    MultiplyRounded(b, a, r, n);
  else
    DivideRounded(b, a, r, n);
  Ecrire(p, CPaiement::kMontant, a);
}

void CReglementsPieceMsg::EffacerAcompte() {
  uint8_t* p = Paiement();
  p[CPaiement::kAvecFactureAcompte] = 0;
  p[CPaiement::kCodeTVAAcompte] = 0;
  Ecrire(p, CPaiement::kTauxTVAAcompte, 0);
}

void CReglementsPieceMsg::OnModifyControl(uint32_t column, long) {
  uint8_t* p = Paiement();
  const uint8_t* c = Entete();
  const int n = DecimalesMontant();
  std::memcpy(p + PReglementsPieceMsg::CodeDevisePiece.offset, c + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
  if (!p[CPaiement::kCodeDevise]) std::memcpy(p + CPaiement::kCodeDevise, c + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
  const auto codeDevise = [&](int offset) { return reinterpret_cast<const char*>(p + offset); };
  const bool differ = !MemeCode(p, CPaiement::kCodeDevise, PReglementsPieceMsg::CodeDevisePiece.offset, CPaiement::kTailleCodeDevise);
  if (Lire(p, CPaiement::kTaux) == 0)
    Ecrire(p, CPaiement::kTaux,
           m_devises.GetTauxConversion(codeDevise(PReglementsPieceMsg::CodeDevisePiece.offset), codeDevise(CPaiement::kCodeDevise),
                                       RecordGet<EDate>(p, CPaiement::kDatePaiement), differ));
  else
    LireDevise();
  const double a = Lire(p, CPaiement::kMontant), b = Lire(p, CPaiement::kMontantDevise);
  double resultat = 0;
  switch (column) {
    case colMode:
      if (IsVente() && IsPrelevement()) {
        CClient clients;
        clients.SetReadLinks(false);
        if (facture::LireTiers(clients, c) >= 0)
          facture::CopierMandatClient(p, static_cast<const uint8_t*>(clients.GetBuffer()));
      }
      break;
    case colDate:
      Ecrire(p, CPaiement::kTaux, TauxPaiement());
      ConvertirVersPiece();
      break;
    case colMontantDevise:
      if (differ) {
        DivideRounded(b, resultat, Lire(p, CPaiement::kTaux), n);
        Ecrire(p, CPaiement::kMontant, resultat);
      } else {
        ConvertirVersPiece();
      }
      break;
    case colMontant: {
      const double r = Lire(p, CPaiement::kTaux);
      if (differ || !IsConversionMultiplie())
        MultiplyRounded(a, resultat, r, n);
      else
        DivideRounded(a, resultat, r, n);
      Ecrire(p, CPaiement::kMontantDevise, resultat);
      break;
    }
    case colDevise: {
      const double r = TauxPaiement();
      Ecrire(p, CPaiement::kTaux, r);
      if (differ && m_document->GetCopie().IsEnDevise() && IsConversionMultiplie())
        MultiplyRounded(b, resultat, r, n);
      else
        DivideRounded(b, resultat, r, n);
      Ecrire(p, CPaiement::kMontant, resultat);
      if (c[CPiece::kRegimeTaxe] != 0) EffacerAcompte();
      break;
    }
    case colTaux:
      MultiplyRounded(b, resultat, Lire(p, CPaiement::kTaux), n);
      Ecrire(p, CPaiement::kMontant, resultat);
      break;
    case colTauxTVA: {
      const int index = p[CPaiement::kCodeTVAAcompte];
      if (index < CPiece::kNbCodesTaxe)
        Ecrire(p, CPaiement::kTauxTVAAcompte, RecordGet<double>(c, CPiece::kTauxTVA + index * static_cast<int>(sizeof(double))));
      break;
    }
    default: break;
  }
  m_grid->Redraw();
  m_document->SetModifiedFlag(true);
}

bool CReglementsPieceMsg::IsColonneAffichee(uint32_t column) const {
  for (int n = 0; n < m_grid->GetNbCols(); ++n)
    if (m_grid->GetColId(n) == column) return true;
  return false;
}

void CReglementsPieceMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column == colDevise && !combo && m_deviseDifferee) {
    m_deviseDifferee = false;
    if (m_grid->GetFocusLine() == m_ligneDevise && LireDevise()) AppliquerDevise();
    return;
  }
  if (!combo || !combo->GetData()) return;
  const auto* choisi = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  uint8_t* p = Paiement();
  if (column == colMode) {
    std::memcpy(p + CPaiement::kCodeModeRegl, choisi + CModeRegl::kCode, CPaiement::kTailleCodeModeRegl);
    SetModifyLine(true);
  } else if (column == colDevise) {
    std::memcpy(p + CPaiement::kCodeDevise, choisi + CDevises::kCode,
                std::min<int>(CPaiement::kTailleCodeDevise, CDevises::kTailleCode));
    if (!LireDevise()) return;
    if (!IsColonneAffichee(colDevise)) {
      // Once the grid has settled; the combo may be gone by then.
      m_deviseDifferee = true;
      m_ligneDevise = m_grid->GetFocusLine();
      if (m_grid->GetWindow()) PostWindowMessage(m_grid->GetWindow(), EEditCombo::WM_VALUE_FROM_TABLE, colDevise, 0);
      return;
    }
    AppliquerDevise();
  }
}

void CReglementsPieceMsg::AppliquerDevise() {
  uint8_t* p = Paiement();
  SetModifyLine(true);
  const double r = TauxPaiement();
  Ecrire(p, CPaiement::kTaux, r);
  const bool differ = !MemeCode(p, CPaiement::kCodeDevise, PReglementsPieceMsg::CodeDevisePiece.offset, CPaiement::kTailleCodeDevise);
  double a = 0;
  if (differ || !IsConversionMultiplie())
    DivideRounded(Lire(p, CPaiement::kMontantDevise), a, r, DecimalesMontant());
  else
    MultiplyRounded(Lire(p, CPaiement::kMontantDevise), a, r, DecimalesMontant());
  Ecrire(p, CPaiement::kMontant, a);
  if (Entete()[CPiece::kRegimeTaxe] != 0) EffacerAcompte();
  m_grid->Redraw();
}

EControl* CReglementsPieceMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column == colSequence)
    return editeurs_reglements::SequenceMandat(static_cast<int>(column), parent,
                                               PReglementsPieceMsg::FinalRecurrentPremierOFF, true);
  if (column != colTauxTVA) return EGridMsg::GetControl(column, parent);
  // The item's index is the value of the byte bound.
  auto* liste = new EComboDepart(static_cast<int>(column), parent);
  const uint8_t* c = Entete();
  for (int n = 0; n < CPiece::kNbCodesTaxe; ++n) {
    double taux = RecordGet<double>(c, CPiece::kTauxTVA + n * static_cast<int>(sizeof(double)));
    liste->addItem(ToQString(FormatAmount(taux, EAppServices::CurrentDecimals().taxes, false)));
  }
  liste->Bind(FieldDesc(PReglementsPieceMsg::CodeTVAAcompte));
  return liste;
}

int CReglementsPieceMsg::BeforeWriteLine() {
  m_montantNul = false;
  uint8_t* p = Paiement();
  if (!RecordGet<EDate>(p, CPaiement::kDatePaiement).IsValid()) {
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(p, CPaiement::kDatePaiement, aujourdhui);
  }
  QWidget* parent = m_document->GetParentWindow();
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, p + CPaiement::kCodeModeRegl, sizeof code - 1);
  if (!code[0] || m_modes.GetEqual(0, code, sizeof code) < 0) {
    facture::Message(parent, kModeIncorrect, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return 0;
  }
  if (ArrondiMontant(Lire(p, CPaiement::kMontant)) == 0) {
    m_montantNul = true;
    return 0;
  }
  if (!LireDevise()) {
    facture::Message(parent, kDeviseIncorrecte, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return 0;
  }
  m_devises.CheckDeviseZoneEuro(parent);
  if (Lire(p, CPaiement::kTaux) == 0) {
    facture::Message(parent, kCoursManquant, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError,
                     facture::Texte(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise));
    return 0;
  }
  // The grid takes the written row as its old one before AfterWriteLine.
  const auto* ancien = static_cast<const uint8_t*>(m_grid->GetOldBuffer());
  m_ancien.assign(ancien, ancien + m_grid->GetSizeBuffer());
  return 1;
}

void CReglementsPieceMsg::MajDocument() {
  m_document->RefreshTotauxReglements();
  m_document->RecalcReglements(true);
  m_document->GenererEcheancesReste(false);
  m_document->UpdateAllViews(nullptr, 2);
  if (m_rafraichir) m_rafraichir();
}

void CReglementsPieceMsg::AfterWriteLine() {
  if (m_ancien.size() >= static_cast<size_t>(CPaiement::kTailleRecord) &&
      RecordGet<int32_t>(m_ancien.data(), CPaiement::kNumPaiement) != 0)
    m_document->MajTotauxReglement(m_ancien.data(), false);
  m_ancien.clear();
  uint8_t* p = Paiement();
  uint8_t* c = static_cast<uint8_t*>(m_document->GetCopie().GetBuffer());
  std::memcpy(c + CPiece::kCodeReglement, p + CPaiement::kCodeModeRegl, CPiece::kTailleCodeReglement);
  if (EDataTable* table = m_grid->GetData()) table->CalcExtensions();
  m_document->MajTotauxReglement(p, true);
  // The due dates rebuilt walk the payments in the buffer the grid shows
  // its row from: the row written is put back for the grid, which may stay
  // on it (the document saved or closed from the cell).
  const std::vector<uint8_t> ecrit(p, p + CPaiement::kTailleRecord);
  MajDocument();
  std::memcpy(Paiement(), ecrit.data(), ecrit.size());
}

void CReglementsPieceMsg::AfterDeleteLine() {
  m_document->SetModifiedFlag(true);
  m_document->MajTotauxReglement(Paiement(), false);
  MajDocument();
}

int CReglementsPieceMsg::OnKeyDown(int key, int, unsigned flags) {
  if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) return 0;
  if (!(flags & Qt::ControlModifier)) {
    if (QWidget* frame = m_document->GetFrame()) {
      QKeyEvent appui(QEvent::KeyPress, key, Qt::NoModifier);
      QCoreApplication::sendEvent(frame, &appui);
    }
    return 1;
  }
  m_grid->OnMoveFocus(key == Qt::Key_PageUp ? EGrid::movePageUp : EGrid::movePageDown);
  return 1;
}

void CReglementsPieceMsg::OnMenu(int, QPoint point) {
  if (m_menu) m_menu(point);
}
