#include "management/editor/CFactureMsg.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CEcoMobilier.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/CPromo.h"
#include "business/parties/CRepresentant.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "dict/Unite.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridWnd.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureView.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/EEditCombos.h"
#include "framework/ketrine/DRubricTable.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/grid/CGridCtrl.h"
#include "management/editor/FactureDocOutils.h"

namespace {

// Messages of the checks before a line is written.
constexpr unsigned kNonFacturableVente = 5696, kEnSommeil = 5475, kNonFacturableAchatFactureMsg = 4582, kForfaitAchat = 6145,
                   kVentePerte = 6328, kRupture = 5910, kRuptureDepot = 6860, kSupprimerLigne = 7194,
                   kStockAlerte = 7456, kStockAlerteDepot = 7457, kRemplacerFactureMsg = 6129, kConfirmez = 6823,
                   kComposition = 4658;
// Messages of the lines page: the linked articles of a line, the
// sub-totals to recompute once a write or a delete is over.
constexpr int kArticlesLies = 1145, kSousTotaux = CFactureMsg::WM_SOUS_TOTAUX;
// The longest code of a generic article.
constexpr int kLgCodeGenerique = 7;

bool ReglageFactureMsg(int offset) {
  const CSociete* societe = facture::Societe();
  return societe && static_cast<const uint8_t*>(societe->GetBuffer())[offset] != 0;
}

Chaine Code(const uint8_t* record, int offset, int width) { return facture::Texte(record, offset, width); }

// Whether the document's party pays the eco-furniture contribution.
bool PaieEcoMobilier(const uint8_t* e) {
  const uint8_t regime = e[CPiece::kRegimeTaxe];
  return regime == 0 || regime == 5 || regime == 6 || (regime == 1 && e[CPiece::kNumTVAIntra] == 0);
}

// The contribution of one unit of the line `l` from the scale entry `b`:
// per kilogram of the line's unit weight when the scale says so.
double MontantBaremeEco(const uint8_t* b, const uint8_t* l) {
  double montant = RecordGet<double>(b, CEcoMobilier::kMontantBareme);
  if (b[CEcoMobilier::kIndicBareme]) {
    montant *= ArticlePriceCalculator::ConvertPoidsEnKg(RecordGet<float>(l, CLigne::kPoidsUnite), l[CLigne::kUnitePoids]);
    RoundToDecimals(montant, EAppServices::CurrentDecimals().weights);
  }
  return montant;
}

// What is typed in a cell's editor.
Chaine TexteSaisi(QWidget* editeur) {
  QString texte;
  if (auto* ligne = qobject_cast<QLineEdit*>(editeur)) texte = ligne->text();
  else if (auto* combo = qobject_cast<QComboBox*>(editeur)) texte = combo->currentText();
  return Chaine(texte.toStdString().c_str());
}

// Columns never editable.
constexpr uint32_t kJamaisEditables[] = {
    18670, 18672, 18680, 18681, 18682, 18683, 18684, 18685, 18686, 18688, 18692, 18704, 18708, 18709,
    18710, 18946, 18947, 18950, 18951, 18958, 18959, 18960, 19755, 22660, 22898, 22990, 23020, 23197,
    23200, 24303, 24307, 27962, 27965, 27968, 27971, 27974, 27977, dict::Ligne::MontantHT.id,
    dict::Ligne::MontantTTC.id};

bool Contient(std::initializer_list<uint32_t> colonnes, uint32_t colonne) {
  return std::find(colonnes.begin(), colonnes.end(), colonne) != colonnes.end();
}

// The chooser of a value of variant axis `axe` (1 to 3) among `valeurs`.
class CChoixValeurGamme : public CBrowseDlg {
 public:
  CChoixValeurGamme(int axe, std::vector<Chaine>& valeurs, QWidget* parent)
      : CBrowseDlg(axe == 2 ? CGamme2::kTableId : axe == 3 ? CGamme3::kTableId : CGamme1::kTableId, parent),
        m_table(axe == 2 ? std::make_unique<CGamme2>() : axe == 3 ? std::make_unique<CGamme3>() : std::make_unique<CGamme1>()) {
    SetTableFilter(&valeurs, CGamme1::kFiltreListe);
  }
  // The list lets go of the table before the table goes.
  ~CChoixValeurGamme() override { DeleteMethod(); }
  void OnMethodCreated() override { GetMethod()->SetTable(m_table.get()); }

 private:
  std::unique_ptr<CGamme1> m_table;
};

}  // namespace

double CFactureMsg::Disponible(const CArticle& articles, const Chaine& depot) {
  if (CDepot::IsMultiDepots() && !depot.IsEmpty()) return articles.GetStockDepot(depot);
  return RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kStockReel);
}

CFactureMsg::CFactureMsg() = default;
CFactureMsg::~CFactureMsg() = default;

bool CFactureMsg::Init(EGrid& grid, CFactureDoc& document) {
  m_lignes = dynamic_cast<CLigne*>(grid.GetData());
  if (!m_lignes) return false;
  SetGrid(&grid);
  m_document = &document;
  return true;
}

uint8_t* CFactureMsg::Ligne() const { return static_cast<uint8_t*>(m_lignes->GetBuffer()); }
const uint8_t* CFactureMsg::Entete() const { return static_cast<const uint8_t*>(m_document->GetCopie().GetBuffer()); }
bool CFactureMsg::IsVente() const { return !TypePiece::IsAchat(Entete()[CPiece::kTypePiece]); }

bool CFactureMsg::LireArticle() {
  const uint8_t* l = Ligne();
  if (!l[CLigne::kCodeArticle]) return false;
  char code[CArticle::kCodeArtSize] = {};
  std::memcpy(code, l + CLigne::kCodeArticle, std::min<int>(CLigne::kTailleCodeArticle, sizeof code) - 1);
  return m_articles.GetEqual(0, code, sizeof code) >= 0;
}

// --- editability ------------------------------------------------------------

int CFactureMsg::IsEditCol(uint32_t column) {
  const uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  const bool article = l[CLigne::kTypeLigne] == CLigne::kLigneArticle;
  const bool codeArticle = l[CLigne::kCodeArticle] != 0;
  const uint8_t type = e[CPiece::kTypePiece];
  const bool ttc = e[CPiece::kSaisieTTC] != 0;
  if (!article && column != colDesignation && column != colDesignation2) return 0;
  if (column == colDesignation2) return 1;
  if (column == colDesignation) return !codeArticle || m_designationModifiable;
  if (Contient({colRepresentant, colUnite, colValeurA, colValeurB, colValeurC}, column)) return 1;
  if (Contient({colPxUnitHT, colPxNetHT, colRemiseHT}, column)) return !ttc;
  if (Contient({colPxUnitTTC, colPxNetTTC, colRemiseTTC}, column)) return ttc;
  if (column == colTVA) return e[CPiece::kAutoLiquidation] == 0;
  if (column == colTPF) return type >= TypePiece::kFactureAcompte;
  if (column == colPrixRevient) return !TypePiece::IsAchat(type) && LireArticle() && m_articles.IsHorsStock(false);
  if (column == colFraisApproche) return TypePiece::IsAchat(type);
  if (column == colPromo) return !TypePiece::IsAchat(type);
  if (Contient({18690, colNbPieces, colRefFournisseur, 19879}, column)) return 1;
  if (column == colQteParPiece) {
    const char* formule = reinterpret_cast<const char*>(l + dict::Ligne::Formule.offset);
    for (int i = 0; i < dict::Ligne::Formule.width && formule[i]; ++i)
      if (std::strchr("abcABC", formule[i])) return 0;
    return 1;
  }
  if (column == colGamme1 || column == colGamme2 || column == colGamme3) {
    const int axe = column == colGamme1 ? 1 : column == colGamme2 ? 2 : 3;
    return AxeModifiable(axe);
  }
  if (column == colGenerique) {
    const CSociete* societe = facture::Societe();
    return societe && static_cast<const uint8_t*>(societe->GetBuffer())[CSociete::kNbGammes] > 0;
  }
  if (column == colEcoMobilier) {
    // Only a line without components, of a party that pays the
    // contribution, in a document that charges it.
    CLigneComp* composants = m_lignes->GetLignesComp();
    return PaieEcoMobilier(e) && RecordGet<int32_t>(e, CPiece::kModeEcoMobilier) != 0 &&
           !(composants && composants->GetFirstComposant(l) >= 0);
  }
  if (std::find(std::begin(kJamaisEditables), std::end(kJamaisEditables), column) != std::end(kJamaisEditables))
    return 0;
  return 1;
}

// --- placement of a new line ---------------------------------------------------

void CFactureMsg::BeforeInsertLine(const void* previous, const void* next) {
  uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  l[CLigne::kTypeLigne] = m_genreSuivant;
  if (m_genreSuivant == CLigne::kLigneArticle) {
    if (!l[CLigne::kCodeDepot]) std::memcpy(l + CLigne::kCodeDepot, e + CPiece::kCodeDepot, CLigne::kTailleCodeDepot);
    std::memcpy(l + CLigne::kCodeTiers, e + CPiece::kCodeTiers, std::min(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
    std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
                std::min<int>(dict::Ligne::CodeDevise.width, CPiece::kTailleCodeDevise));
  }
  std::memcpy(l + CLigne::kTypePiece, e + CPiece::kTypePiece, 1);
  std::memcpy(l + CLigne::kPrefixe, e + dict::Piece::PrefixePiece.offset, CLigne::kTaillePrefixe);
  std::memcpy(l + CLigne::kNumPiece, e + dict::Piece::NumeroPiece.offset, dict::Ligne::NumPiece.width);
  std::memcpy(l + CLigne::kDatePiece, e + CPiece::kDatePiece, dict::Ligne::DatePiece.width);

  const auto place = [](const void* record, CLigne::Place& out) -> const CLigne::Place* {
    if (!record) return nullptr;
    const auto* r = static_cast<const uint8_t*>(record);
    out = {RecordGet<int32_t>(r, CLigne::kGroupe), RecordGet<double>(r, CLigne::kPosition)};
    return &out;
  };
  CLigne::Place avant, apres;
  CLigne::Place nouvelle = CLigne::PlacerEntre(place(previous, avant), place(next, apres));
  // The halves of a group run out after enough insertions between the
  // same two lines: the group's lines are spread again first.
  const bool suivante = next && (apres.groupe != 0 || apres.position != 0);
  const bool occupee = suivante && (nouvelle.position == apres.position ||
                                    (previous && avant.groupe == apres.groupe && nouvelle.position == avant.position));
  std::vector<std::pair<long, long>> deplacees;
  if (occupee && m_lignes->RenumeroterGroupe(l, apres.groupe, &deplacees)) {
    m_grid->MoveLines(deplacees);
    // The neighbours' records moved: their new places are read again.
    const auto relire = [this](int row, CLigne::Place& out) -> const CLigne::Place* {
      const long line = m_grid->GetLine(row);
      if (line < 0) return nullptr;
      m_lignes->SaveBuffer();
      if (m_lignes->RePos(line) >= 0)
        out = {RecordGet<int32_t>(Ligne(), CLigne::kGroupe), RecordGet<double>(Ligne(), CLigne::kPosition)};
      m_lignes->RestoreBuffer();
      return &out;
    };
    const int row = m_grid->GetFocusRow();
    nouvelle = CLigne::PlacerEntre(previous ? relire(row - 1, avant) : nullptr, relire(row + 1, apres));
  }
  RecordPut<int32_t>(l, CLigne::kGroupe, nouvelle.groupe);
  RecordPut<double>(l, CLigne::kPosition, nouvelle.position);
  RecordPut<int32_t>(l, dict::Ligne::HauteurRang.offset, m_hauteurDefaut);
  m_document->SetModifiedFlag();
}

// --- cell changes ----------------------------------------------------------------

void CFactureMsg::OnModifyControl(uint32_t column, long) {
  uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  l[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
  std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
              std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
  std::memcpy(l + CLigne::kCodeTiers, e + CPiece::kCodeTiers, std::min(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
  if (column == colDesignation || column == colDesignation2) {
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && !l[CLigne::kCodeArticle]) {
      // A designation typed on the empty line makes it a text line.
      std::vector<uint8_t> garde(l + CLigne::kDesignation, l + CLigne::kDesignation + CLigne::kTailleDesignation);
      std::memset(l + CLigne::kTailleCle, 0, m_lignes->GetSizeBuffer() - CLigne::kTailleCle);
      std::memcpy(l + CLigne::kDesignation, garde.data(), garde.size());
      l[CLigne::kTypeLigne] = CLigne::kLigneTexte;
      m_genreSuivant = CLigne::kLigneTexte;
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
    }
    SetModifyLine(true);
    m_cleGardee = true;
    m_lignes->SetLigneEditee(true);
    return;
  }
  LineAmountCalculator& calcul = m_lignes->GetCalcul();
  const auto tarif = [&] {
    ConvertirLigne(*m_lignes, e);
    if (LireArticle()) m_lignes->AppliquerTarif(static_cast<const uint8_t*>(m_articles.GetBuffer()), e);
  };
  const bool achat = !IsVente();
  const bool fraisApproche = ReglageFactureMsg(dict::Societe::PxCout.offset);
  // The steps of a column, each going on with the one it names.
  switch (column) {
    case colValeurA:
    case colValeurB:
    case colValeurC:
      calcul.CalcCoefficient();
      [[fallthrough]];
    case colQteParPiece:
    case colNbPieces:
      calcul.CalcQuantite();
      [[fallthrough]];
    case colArticle:
      if (m_articleApplique) tarif();
      break;
    case colQuantite:
    case colDuree:
      if (m_articleApplique) tarif();
      if (column == colDuree) m_lignes->CalcExtensionsLigne();
      [[fallthrough]];
    case colPxUnitHT:
    case colPxUnitTTC:
      if (column == colPxUnitHT || column == colPxUnitTTC || column == colQuantite || column == colDuree) tarif();
      [[fallthrough]];
    case colTauxRemise:
    case colTVA:
    case colTPF:
      if (achat && !fraisApproche) {
        RecordPut<double>(l, CLigne::kPxAchat, RecordGet<double>(l, CLigne::kPxUnitHT));
      } else if (achat && !e[CPiece::kSaisieTTC] && RecordGet<double>(l, CLigne::kPxAchat) != 0) {
        RecordPut<double>(l, CLigne::kFraisApproche, 0);
        RecordPut<double>(l, CLigne::kPxAchat, RecordGet<double>(l, CLigne::kPxUnitHT));
      }
      break;
    case colFraisApproche:
      if (RecordGet<double>(l, CLigne::kPxAchat) == 0)
        RecordPut<double>(l, CLigne::kPxAchat, RecordGet<double>(l, CLigne::kPxUnitHT));
      [[fallthrough]];
    case colPxAchat:
      calcul.CalcPxUnitAchat();
      if (e[CPiece::kSaisieTTC]) ConvertirLigne(*m_lignes, e);
      SetModifyLine(true);
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      return;
    case colPxNetHT:
    case colPxNetTTC: calcul.CalcTauxRemise(); break;
    case colRemiseHT:
    case colRemiseTTC:
      calcul.CalcTauxDepuisRemise();
      calcul.CalcPoidsTotal();
      break;
    case colPrixRevient: calcul.CalcMarges(); return;
    case colMesure1:
    case colMesure2: calcul.CalcPoidsTotal(); return;
    case colUnitePoids:
    case colPoidsUnite: {
      // A contribution charged by weight follows the unit weight, unless
      // the article has an amount of its own.
      const Chaine code = Code(l, CLigne::kCodeEcoMobilier, dict::Ligne::CodeEcoMobilier.width);
      if (code.IsEmpty() || !PaieEcoMobilier(e) || !LireArticle() ||
          RecordGet<double>(static_cast<const uint8_t*>(m_articles.GetBuffer()), CArticle::kEcoMontant) != 0)
        return;
      CEcoMobilier baremes;
      uint8_t cle[CEcoMobilier::kCleCodeSize] = {};
      code.CopyToBuffer(reinterpret_cast<char*>(cle), CEcoMobilier::kCodeEcoMobilierSize, 0);
      cle[CEcoMobilier::kCodeEcoMobilierSize] = l[CLigne::kCategorieEcoMobilier];
      if (baremes.GetEqual(CEcoMobilier::kCleCode, cle, sizeof cle) < 0) return;
      const auto* b = static_cast<const uint8_t*>(baremes.GetBuffer());
      if (b[CEcoMobilier::kIndicBareme]) RecordPut<double>(l, CLigne::kMontantEcoMobilier, MontantBaremeEco(b, l));
      return;
    }
    case colColisage: calcul.CalcNbColis(); return;
    case colPromo:
      if (LireArticle())
        m_lignes->CalcPromoLigne(e, Code(static_cast<const uint8_t*>(m_articles.GetBuffer()), CArticle::kCodeFam,
                                         CArticle::kCodeFamSize));
      break;
    case colGamme1:
    case colGamme2:
    case colGamme3:
    case colGenerique: ComposerVariante(); return;
    case colDepot:
    case colDEEE:
    case colEcoMobilier: break;
    default: return;
  }
  // The common end.
  SetModifyLine(true);
  ConvertirLigne(*m_lignes, e);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  AfficherStock();
}

bool CFactureMsg::AxeModifiable(int axe) {
  const uint8_t* l = Ligne();
  const Chaine generique = Code(l, CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width);
  if (generique.IsEmpty() || !l[CLigne::kCodeArticle]) return false;
  CArtMaster generiques;
  char cle[CArtMaster::kCodeSize] = {};
  generique.CopyToBuffer(cle, sizeof cle, 0);
  if (generiques.GetEqual(0, cle, sizeof cle) < 0) return false;
  const int32_t masque = RecordGet<int32_t>(static_cast<const uint8_t*>(generiques.GetBuffer()), CArtMaster::kMasqueGammes);
  if (!(masque & (1 << axe))) return false;
  // The values chosen on the axes before this one restrict the variants.
  Chaine valeurs[3];
  for (int i = 0; i < axe - 1; ++i)
    valeurs[i] = Code(l, CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * i, CLigne::kTailleCodeClasse);
  if (!l[CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * (axe - 1)]) return true;
  CArticle articles;
  return CArtMaster::ListerValeursGamme(articles, generique, axe, {Chaine()}, valeurs).size() > 1;
}

bool CFactureMsg::DemanderVariantes(const Chaine& code) {
  if (!m_vue || (IsVente() && !m_vue->IsModeGrossiste())) return false;
  if (code.IsEmpty() || code.GetLength() > kLgCodeGenerique) return false;
  CArtMaster generiques;
  char cle[CArtMaster::kCodeSize] = {};
  code.CopyToBuffer(cle, sizeof cle, 0);
  if (generiques.GetEqual(0, cle, sizeof cle) < 0) return false;
  uint8_t* l = Ligne();
  std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
  std::memcpy(l + CLigne::kCodeClasse4, cle, std::min<int>(CArtMaster::kCodeSize, dict::Ligne::CodeClasse4.width) - 1);
  PostWindowMessage(m_vue, CFactureView::WM_VARIANTES, 0, reinterpret_cast<intptr_t>(new Chaine(cle)));
  return true;
}

bool CFactureMsg::ChoisirGammes(const uint8_t* generique) {
  const CSociete* societe = facture::Societe();
  const int nbAxes =
      societe ? std::clamp<int>(RecordGet<int16_t>(static_cast<const uint8_t*>(societe->GetBuffer()), CSociete::kNbGammes), 0, 3)
              : 0;
  // The generic article's order when it names more than one axis.
  std::vector<int> ordre;
  const std::string liste = Code(generique, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize).GetString();
  for (size_t debut = 0; debut <= liste.size();) {
    const size_t fin = std::min(liste.find(';', debut), liste.size());
    const int axe = std::atoi(liste.substr(debut, fin - debut).c_str());
    if (axe >= 1 && axe <= 3) ordre.push_back(axe);
    debut = fin + 1;
  }
  std::vector<int> axes;
  if (ordre.size() > 1) {
    for (size_t i = 0; i < ordre.size() && static_cast<int>(i) < nbAxes; ++i) axes.push_back(ordre[i]);
  } else {
    for (int axe = 1; axe <= nbAxes; ++axe) axes.push_back(axe);
  }
  const Chaine code = Code(generique, CArtMaster::kCode, CArtMaster::kCodeSize);
  const int32_t masque = RecordGet<int32_t>(generique, CArtMaster::kMasqueGammes);
  Chaine valeurs[3];
  for (const int axe : axes) {
    if (!(masque & (1 << axe))) continue;
    CArticle articles;
    std::vector<Chaine> possibles = CArtMaster::ListerValeursGamme(articles, code, axe, {Chaine()}, valeurs);
    if (possibles.empty()) continue;
    CChoixValeurGamme choix(axe, possibles, m_document->GetParentWindow());
    // The value of the row chosen; none chosen is as Annuler.
    const bool choisi = choix.exec() == QDialog::Accepted && choix.GetTable() &&
                        !choix.GetGrid()->m_SelectedPositions.empty() &&
                        choix.GetTable()->RePos(choix.GetGrid()->m_SelectedPositions.front()) >= 0;
    if (!choisi) {
      m_grid->CancelCurrent();
      return false;
    }
    valeurs[axe - 1] = Code(static_cast<const uint8_t*>(choix.GetTable()->GetBuffer()), CGamme1::kCode, CGamme1::kCodeSize);
  }
  uint8_t* l = Ligne();
  for (int i = 0; i < 3; ++i) {
    std::memset(l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * i, 0, CLigne::kTailleCodeClasse);
    valeurs[i].CopyToBuffer(reinterpret_cast<char*>(l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * i),
                            CLigne::kTailleCodeClasse, 0);
  }
  std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
  std::memcpy(l + CLigne::kCodeClasse4, generique + CArtMaster::kCode,
              std::min<int>(CArtMaster::kCodeSize, dict::Ligne::CodeClasse4.width) - 1);
  return true;
}

void CFactureMsg::ComposerVariante() {
  uint8_t* l = Ligne();
  m_articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(m_articles.GetBuffer());
  std::memcpy(a + CArticle::kCodeArtMaster, l + CLigne::kCodeClasse4,
              std::min<int>(CArticle::kCodeArtMasterSize, dict::Ligne::CodeClasse4.width) - 1);
  for (int i = 0; i < 3; ++i)
    std::memcpy(a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * i,
                l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * i,
                std::min<int>(CArticle::kCodeGammeSize, CLigne::kTailleCodeClasse) - 1);
  const Chaine code = m_articles.AssemblerCodeGamme();
  if (code.GetLength() > CLigne::kTailleCodeArticle - 1) return;
  RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code.GetString());
  AppliquerArticle();
  SetModifyLine(true);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
}

void CFactureMsg::AfficherStock() {
  const uint8_t* l = Ligne();
  if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || !m_document) return;
  m_document->CalcStockArticle(Code(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                               Code(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot));
  if (m_vue) m_vue->RafraichirIndicateurStock();
}

bool CFactureMsg::AppliquerArticle() {
  if (m_grid->GetFocusRow() < 0) return false;
  uint8_t* l = Ligne();
  const uint8_t* e = Entete();
  if (LireArticle()) {
    l[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
    std::memcpy(l + CLigne::kDatePiece, e + CPiece::kDatePiece, dict::Ligne::DatePiece.width);
    std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
                std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
    m_articles.ConvertirPrix(RecordGet<double>(e, CPiece::kTauxDevise));
    m_lignes->SetDescription(std::string());
    m_lignes->InitLigneArticle(m_articles, e);
    TariferLigne(*m_lignes, static_cast<const uint8_t*>(m_articles.GetBuffer()), e, true);
    m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
    m_articleApplique = true;
    SetModifyLine(true);
  }
  AfficherStock();
  return true;
}

void CFactureMsg::TariferLigne(CLigne& lignes, const uint8_t* a, const uint8_t* e, bool promotion) {
  uint8_t* l = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memset(l + CLigne::kCodePromo, 0, dict::Ligne::CodePromo.width);
  if (TypePiece::IsAchat(e[CPiece::kTypePiece])) {
    lignes.AppliquerTarif(a, e);
    return;
  }
  if (promotion) {
    const Chaine famille = Code(a, CArticle::kCodeFam, CArticle::kCodeFamSize);
    CPromo promos;
    promos.RemplirComboPromos(Code(a, CArticle::kCodeArt, CArticle::kCodeArtSize), famille,
                              Code(l, CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width), nullptr, l, true);
    if (l[CLigne::kCodePromo]) lignes.CalcPromoLigne(e, famille);
  }
  if (!l[CLigne::kCodePromo]) lignes.AppliquerTarif(a, e);
  ConvertirLigne(lignes, e);
}

EControl* CFactureMsg::GetControl(uint32_t column, QWidget* parent) {
  EControl* control = EGridMsg::GetControl(column, parent);
  // The document's rates, the weight units, the depots: lists of what the
  // line stores.
  if (column == colTVA || column == colTPF)
    return facture::ListeCellule(column, control, parent, [this, column](QComboBox* liste) {
      m_document->GetCopie().RemplirComboTaux(liste, column == colTPF);
    }, true);
  if (column == colUnitePoids) return facture::ListeCellule(column, control, parent, CSociete::RemplirComboUnitePoids, true);
  if (column == colDepot) return facture::ListeCellule(column, control, parent, facture::RemplirDepots, true);
  if (column != colArticle && column != colUnite && column != colRefFournisseur) return control;
  if (!control || dynamic_cast<EEditCombo*>(control)) return control;
  const EFieldDesc field = control->GetField();
  delete control->GetWidget();
  EEditCombo* combo = nullptr;
  bool pret = false;
  if (column == colArticle) {
    combo = new EEditCombo(static_cast<int>(column), parent);
    combo->Bind(field);
    // A code or a bar code typed is read when the cell is left.
    combo->SetListOnUnknownText(true);
    pret = combo->Init(dict::Article::kTableId, dict::Article::Key0.number, -1, dict::Article::CodeArt.id);
  } else if (column == colUnite) {
    combo = new EEditCombo(static_cast<int>(column), parent);
    combo->Bind(field);
    pret = combo->Init(dict::Unite::kTableId, dict::Unite::Key0.number, -1, dict::Unite::CodeUnite.id);
  } else {
    // The references of the line's article, looked up after its code.
    combo = new EEditComboArtFourn(static_cast<int>(column), parent);
    combo->Bind(field);
    pret = combo->Init(CArtFourn::kTableId, CArtFourn::kCleReference, -1, dict::ArtFourn::RefFournisseur.id);
    if (pret) combo->SetSegment(Ligne() + CLigne::kCodeArticle, CArtFourn::kCodeArticleSize);
  }
  if (pret) return combo;
  delete combo;
  return EGridMsg::GetControl(column, parent);
}

Chaine CFactureMsg::GetTextCell(long, uint32_t column, const Chaine& text) {
  if ((column != colTVA && column != colTPF) || !m_document) return text;
  ListeTaux& liste = m_taux[column == colTPF ? 1 : 0];
  const uint8_t* entete = Entete();
  if (liste.entete.size() != CPiece::kTailleRecord || !std::equal(liste.entete.begin(), liste.entete.end(), entete)) {
    liste.entete.assign(entete, entete + CPiece::kTailleRecord);
    liste.taux.clear();
    QComboBox combo;
    m_document->GetCopie().RemplirComboTaux(&combo, column == colTPF);
    for (int i = 0; i < combo.count(); ++i) liste.taux.emplace_back(combo.itemData(i).toInt(), combo.itemText(i).trimmed());
    if (liste.taux.empty()) liste.taux.emplace_back(-1, QString());
  }
  const int code = text.GetString() ? std::atoi(text.GetString()) : 0;
  for (const auto& [valeur, affiche] : liste.taux)
    if (valeur == code) return FromQString(affiche);
  return text;
}

long CFactureMsg::OnOpenList(uint32_t column, EControl* edit) {
  // The list window of the cell's table, for any other cell and for a
  // text that names no article.
  const auto liste = [this, edit] {
    if (auto* combo = dynamic_cast<EEditCombo*>(edit)) m_document->OuvrirListeFiche(combo);
    return -1L;
  };
  if (column != colArticle) return liste();
  uint8_t* l = Ligne();
  Chaine texte = edit && edit->GetWidget() ? TexteSaisi(edit->GetWidget()) : Chaine();
  if (texte.IsEmpty()) texte = Code(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
  texte.TrimLeftChar(' ');
  texte.TrimRightChar(' ');
  if (texte.IsEmpty()) return liste();
  if (DemanderVariantes(texte)) return -1;
  // Under the weighing scale's pricing the shop's labels are not read here.
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (societe && societe[dict::Societe::ParamBaremeWeighing.offset]) return liste();
  // A code, a bar code, or an in-store label with its price or weight.
  double prix = 0, quantite = 0;
  Chaine code;
  char cle[CArticle::kCodeArtSize] = {};
  texte.CopyToBuffer(cle, sizeof cle, 0);
  if (m_articles.GetEqual(0, cle, sizeof cle) >= 0) {
    code = texte;
  } else {
    Chaine partie = texte;
    code = m_articles.RechercherCodeBarre(partie, prix, quantite);
    if (code.IsEmpty() && m_articles.GetEqual(dict::Article::Key5.number, cle, sizeof cle) >= 0)
      code = Code(static_cast<const uint8_t*>(m_articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize);
  }
  if (code.IsEmpty()) return liste();
  RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, code.GetString());
  AppliquerArticle();
  if (prix != 0) {
    RecordPut<double>(l, CLigne::kPxUnitTTC, prix);
    if (!Entete()[CPiece::kSaisieTTC]) {
      const uint8_t* e = Entete();
      double tva = 0, tpf = 0;
      if (l[CLigne::kCodeTVA] < 10) std::memcpy(&tva, e + CPiece::kTauxTVA + 8 * l[CLigne::kCodeTVA], sizeof tva);
      if (l[CLigne::kCodeTPF] < 10) std::memcpy(&tpf, e + CPiece::kTauxTPF + 8 * l[CLigne::kCodeTPF], sizeof tpf);
      m_lignes->GetCalcul().CalcPxHT(tva, tpf);
    }
  }
  if (quantite != 0) {
    RecordPut<double>(l, CLigne::kQteSaisie, quantite);
    if (RecordGet<double>(l, CLigne::kCoefficient) == 0) RecordPut<double>(l, CLigne::kCoefficient, 1);
    m_lignes->GetCalcul().CalcQuantite();
  }
  if (prix != 0 || quantite != 0) {
    ConvertirLigne(*m_lignes, Entete());
    m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  }
  return -1;
}

void CFactureMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (!combo || !combo->GetData()) return;
  uint8_t* l = Ligne();
  const auto* r = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  switch (column) {
    case colArticle: {
      const bool generique = combo->GetData()->GetRubric() &&
                             combo->GetData()->GetRubric()->GetAccelerator() == static_cast<uint32_t>(CArtMaster::kTableId);
      if (DemanderVariantes(generique ? Code(r, CArtMaster::kCode, CArtMaster::kCodeSize)
                                      : Code(r, CArticle::kCodeArt, CArticle::kCodeArtSize)))
        break;
      // A generic article chosen in a sale: its variant, once its axis
      // values are chosen.
      if (IsVente() && generique) {
        if (ChoisirGammes(r)) ComposerVariante();
        break;
      }
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle,
                    Code(r, CArticle::kCodeArt, CArticle::kCodeArtSize).GetString());
      AppliquerArticle();
      break;
    }
    case colGamme1:
    case colGamme2:
    case colGamme3: {
      // The axis value chosen (the three value tables share their layout),
      // then the variant it makes.
      const int axe = column == colGamme1 ? 0 : column == colGamme2 ? 1 : 2;
      std::memset(l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * axe, 0, CLigne::kTailleCodeClasse);
      std::memcpy(l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * axe, r + CGamme1::kCode,
                  std::min<int>(CGamme1::kCodeSize, CLigne::kTailleCodeClasse) - 1);
      ComposerVariante();
      break;
    }
    case colGenerique:
      std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
      std::memcpy(l + CLigne::kCodeClasse4, r + CArtMaster::kCode,
                  std::min<int>(CArtMaster::kCodeSize, dict::Ligne::CodeClasse4.width) - 1);
      ComposerVariante();
      break;
    case colRepresentant:
      std::memset(l + CLigne::kCodeRepresentant, 0, dict::Ligne::CodeRepresentant.width);
      std::memcpy(l + CLigne::kCodeRepresentant, r + CRepresentant::kCode,
                  std::min<int>(CRepresentant::kCodeSize, dict::Ligne::CodeRepresentant.width) - 1);
      SetModifyLine(true);
      break;
    case colUnite:
      std::memset(l + CLigne::kCodeComplement, 0, dict::Ligne::CodeComplement.width);
      std::memcpy(l + CLigne::kCodeComplement, r + dict::Unite::CodeUnite.offset,
                  std::min<int>(dict::Unite::CodeUnite.width, dict::Ligne::CodeComplement.width) - 1);
      SetModifyLine(true);
      break;
    case colRefFournisseur: {
      // The reference's article, and once it is applied, the reference.
      const Chaine reference = Code(r, CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize);
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle,
                    Code(r, CArtFourn::kCodeArticle, CArtFourn::kCodeArticleSize).GetString());
      m_articleApplique = false;
      if (AppliquerArticle() && m_articleApplique) {
        std::memset(l + CLigne::kRefFournisseur, 0, CLigne::kTailleRefFournisseur);
        RecordPutText(l, CLigne::kRefFournisseur, CLigne::kTailleRefFournisseur, reference.GetString());
        m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      }
      break;
    }
    case colEcoMobilier: {
      // The scale entry chosen, by its number; its amount unless the
      // article has one of its own.
      CEcoMobilier baremes;
      const int16_t id = RecordGet<int16_t>(r, CEcoMobilier::kIdent);
      if (id == 0 || baremes.GetEqual(0, &id, sizeof id) < 0) {
        std::memset(l + CLigne::kCodeEcoMobilier, 0, dict::Ligne::CodeEcoMobilier.width);
        l[CLigne::kCategorieEcoMobilier] = 0;
        RecordPut<int16_t>(l, CLigne::kIdBaremeEcoMobilier, 0);
        RecordPut<double>(l, CLigne::kMontantEcoMobilier, 0);
      } else {
        const auto* b = static_cast<const uint8_t*>(baremes.GetBuffer());
        const Chaine code = Code(b, CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize);
        l[CLigne::kCategorieEcoMobilier] = b[CEcoMobilier::kOrganisme];
        std::memset(l + CLigne::kCodeEcoMobilier, 0, dict::Ligne::CodeEcoMobilier.width);
        code.CopyToBuffer(reinterpret_cast<char*>(l + CLigne::kCodeEcoMobilier), dict::Ligne::CodeEcoMobilier.width, 0);
        RecordPut<int16_t>(l, CLigne::kIdBaremeEcoMobilier, id);
        if (!LireArticle() || code.IsEmpty() ||
            RecordGet<double>(static_cast<const uint8_t*>(m_articles.GetBuffer()), CArticle::kEcoMontant) == 0)
          RecordPut<double>(l, CLigne::kMontantEcoMobilier, MontantBaremeEco(b, l));
      }
      SetModifyLine(true);
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      break;
    }
    case colDEEE: {
      // The scale's amount and label, none for a code that is not there.
      CDEEE baremes;
      const int16_t code = RecordGet<int16_t>(r, CDEEE::kCode);
      const bool existe = code != 0 && baremes.GetEqual(0, &code, sizeof code) >= 0;
      const auto* b = static_cast<const uint8_t*>(baremes.GetBuffer());
      RecordPut<int16_t>(l, CLigne::kCodeDEEE, existe ? code : 0);
      RecordPut<double>(l, CLigne::kMontantDEEE, existe ? RecordGet<double>(b, CDEEE::kMontantContribution) : 0);
      std::memset(l + CLigne::kLibelleDEEE, 0, dict::Ligne::LibelleDEEE.width);
      if (existe)
        std::memcpy(l + CLigne::kLibelleDEEE, b + dict::DEEE::Libelle.offset,
                    std::min<int>(dict::DEEE::Libelle.width, dict::Ligne::LibelleDEEE.width) - 1);
      SetModifyLine(true);
      m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
      break;
    }
    default: break;
  }
}

void CFactureMsg::OnSetFocusLine(long line, uint32_t column) {
  EGridMsg::OnSetFocusLine(line, column);
  AfficherStock();
}

void CFactureMsg::OnSetFocuscontrol(QWidget*) {
  // The empty article line starts on its code; its designation stays
  // open, so that a text line can be typed there.
  const uint8_t* l = Ligne();
  const uint32_t colonne = m_grid->GetFocusCol();
  if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && !l[CLigne::kCodeArticle] && colonne != colArticle &&
      colonne != colDesignation && colonne != colDesignation2)
    m_grid->SetFocusCol(colArticle);
}

namespace {

// The menu of the lines: command, text, menus it is in (1 sales, 2
// purchases), greyed when the document is not validable.
struct ItemLignes {
  int commande;
  const char* texte;
  int menus;
  bool siValidable;
};
constexpr ItemLignes kMenuLignes[] = {
    {20009, "&Insérer", 3, true},
    {5651, "&Supprimer", 3, true},
    {0, nullptr, 3, false},
    {6203, "&Montants", 3, true},
    {6204, "Montants et Quantité", 3, true},
    {6283, "Montants et Nombres", 1, true},
    {6282, "Montants, Quantités et Nombres", 1, true},
    {5618, "T&exte", 3, true},
    {0, nullptr, 3, false},
    {6309, "&Détail de l'article composé", 1, false},
    {20562, "Articles &Liés", 1, true},
    {5619, "Fiche &Article", 3, false},
    {CFactureDoc::ID_FICHE_CLIENT, "Fiche &Client", 1, false},
    {CFactureDoc::ID_FICHE_FOURNISSEUR, "Fiche &Fournisseur", 2, true},
    {CFactureDoc::ID_AFFAIRE, "&Affecter un code affaire...", 1, true},
    {0, nullptr, 3, false},
    {CFactureDoc::ID_VALIDER, "&Valider\tCtrl+S", 3, true},
    {CFactureDoc::ID_VALIDER_NOUVELLE, "Valider et &Nouvelle Pièce\tF2", 3, true},
    {0, nullptr, 3, false},
    {CFactureDoc::ID_IMPRIMER, "&Imprimer...\tCtrl+P", 1, false},
    {CFactureDoc::ID_IMPRIMER, "&Imprimer\tCtrl+P", 2, false},
    {CFactureDoc::ID_TELECOPIER, "&Télécopier...", 1, false},
    {0, nullptr, 3, false},
    {5584, "&Propriétés...", 3, false},
};

}  // namespace

QMenu* CFactureMsg::CreerMenu(QWidget* owner) {
  const bool achat = !IsVente();
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("menu%1").arg(achat ? 4504 : 4494));
  QMenu* sousTotal = nullptr;
  const bool validable = m_document->IsValidable();
  // The detail of the components, for a line that has some.
  CLigneComp* tableComposants = m_lignes->GetLignesComp();
  const bool composants = m_grid->GetFocusLine() >= 0 && tableComposants &&
                          tableComposants->GetFirstComposant(Ligne()) >= 0;
  for (const ItemLignes& item : kMenuLignes) {
    if (!(item.menus & (achat ? 2 : 1))) continue;
    if (!item.commande) {
      menu->addSeparator();
      continue;
    }
    const bool dansSousTotal = item.commande == 6203 || item.commande == 6204 || item.commande == 6282 ||
                               item.commande == 6283;
    if (dansSousTotal && !sousTotal) sousTotal = menu->addMenu(QString::fromUtf8("Sous-&Total"));
    QAction* action = (dansSousTotal ? sousTotal : menu)->addAction(QString::fromUtf8(item.texte));
    action->setData(item.commande);
    action->setEnabled(item.commande == 6309 ? composants : !item.siValidable || validable);
    const int commande = item.commande;
    QObject::connect(action, &QAction::triggered, menu, [this, commande] {
      if (m_vue) m_vue->OnCommande(commande);
    });
  }
  // An invoice not made from register transfers: its due dates and
  // payments, before the validation items.
  if (Entete()[CPiece::kTypePiece] == TypePiece::kFacture && !Entete()[CPiece::kTypeTransfert]) {
    const QList<QAction*> actions = menu->actions();
    QAction* avant = actions.size() >= 6 ? actions[actions.size() - 6] : nullptr;
    menu->insertSeparator(avant);
    for (const auto& [commande, texte] : {std::pair{CFactureDoc::ID_ECHEANCES, "&Echéances"},
                                          std::pair{CFactureDoc::ID_REGLEMENTS, "&Règlements"}}) {
      auto* action = new QAction(QString::fromUtf8(texte), menu);
      action->setData(static_cast<int>(commande));
      QObject::connect(action, &QAction::triggered, menu, [this, c = static_cast<int>(commande)] {
        if (m_vue) m_vue->OnCommande(c);
      });
      menu->insertAction(avant, action);
    }
  }
  return menu;
}

void CFactureMsg::OnMenu(int zone, QPoint point) {
  QWidget* fenetre = m_grid->GetWindow();
  if (!fenetre || !m_vue) return;
  if (zone == 1) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("menu4466"));
    menu.addAction(QString::fromUtf8("&Propriétés..."), [this] { m_vue->OnCommande(5584); });
    menu.exec(fenetre->mapToGlobal(point));
    return;
  }
  bool lignes = false;
  for (int row = 0; row < m_grid->GetNbRows() && !lignes; ++row) lignes = m_grid->GetLine(row) >= 0;
  if (!lignes) return;
  std::unique_ptr<QMenu> menu(CreerMenu(m_vue));
  menu->exec(fenetre->mapToGlobal(point));
}

int CFactureMsg::OnKeyDown(int key, int, unsigned flags) {
  if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) return 0;
  if (flags & Qt::ControlModifier) {
    m_grid->OnMoveFocus(key == Qt::Key_PageUp ? EGrid::movePageUp : EGrid::movePageDown);
  } else if (m_grid->GetWindow() && m_grid->GetWindow()->window()) {
    // The frame turns its tabs.
    QApplication::postEvent(m_grid->GetWindow()->window(),
                            new QKeyEvent(QEvent::KeyPress, key, Qt::KeyboardModifiers(flags)));
  }
  return 1;
}

void CFactureMsg::OnCancel(int) { m_genreSuivant = CLigne::kLigneArticle; }

void CFactureMsg::OnDblClick(int, unsigned) {}

// --- selector and heights ----------------------------------------------------------

int CFactureMsg::GetIDBitmapLine(long) {
  switch (Ligne()[CLigne::kTypeLigne]) {
    case CLigne::kLigneSousTotal: return kBitmapSousTotal;
    case CLigne::kLigneTexte: return kBitmapTexte;
    default: return 0;
  }
}

int CFactureMsg::GetSizeLine(long) {
  uint8_t* l = Ligne();
  int32_t hauteur = RecordGet<int32_t>(l, dict::Ligne::HauteurRang.offset);
  if (hauteur == 0) {
    hauteur = m_hauteurDefaut;
    RecordPut<int32_t>(l, dict::Ligne::HauteurRang.offset, hauteur);
  }
  return hauteur;
}

void CFactureMsg::SetSizeLine(long line, int height) {
  if (line < 0) {
    m_hauteurDefaut = height;
  } else {
    CLigneTemp autre;
    autre.SetEntete(Entete());
    if (autre.RePos(line) >= 0) {
      RecordPut<int32_t>(static_cast<uint8_t*>(autre.GetBuffer()), dict::Ligne::HauteurRang.offset, height);
      autre.Update(line);
    }
    m_document->SetModifiedFlag();
    SetModifyLine(true);
  }
  RecordPut<int32_t>(Ligne(), dict::Ligne::HauteurRang.offset, height);
}

// --- checks before a write ----------------------------------------------------------

bool CFactureMsg::ControlerArticle(bool& descendre) {
  uint8_t* l = Ligne();
  if (!l[CLigne::kCodeArticle]) return false;
  const Chaine code = facture::Texte(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle);
  // An article with linked articles, newly on the line: the lines page
  // proposes them and puts the resulting lines in place of this one.
  const auto* ancienne = static_cast<const uint8_t*>(GetOldBufferLine());
  if (IsVente() && m_vue && !m_proposition &&
      (!ancienne || std::memcmp(ancienne + CLigne::kCodeArticle, l + CLigne::kCodeArticle, CLigne::kTailleCodeArticle)) &&
      CArtLie().HasArticlesLies(code)) {
    m_proposition = true;
    m_lotPropose = m_insertionLot;
    PostWindowMessage(m_vue, kArticlesLies, 0,
                      reinterpret_cast<intptr_t>(new std::vector<uint8_t>(l, l + CLigne::kTailleRecord)));
    return false;
  }
  if (l[CLigne::kCodeRepresentant]) {
    CRepresentant representants;
    char cle[dict::Ligne::CodeRepresentant.width] = {};
    std::memcpy(cle, l + CLigne::kCodeRepresentant, sizeof cle - 1);
    if (representants.GetEqual(0, cle, sizeof cle) < 0) std::memset(l + CLigne::kCodeRepresentant, 0, sizeof cle);
  }
  if (!LireArticle()) return false;
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const int16_t statut = RecordGet<int16_t>(a, CArticle::kStatut);
  QWidget* parent = m_document->GetParentWindow();
  const auto refuser = [&](unsigned message, uint32_t colonne) {
    facture::Message(parent, message, EAppServices::kTaskButtonOk, EAppServices::kTaskIconWarning, code);
    if (!m_insertionLot) m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
    m_grid->SetFocusCol(colonne);
    return false;
  };
  if (IsVente()) {
    if (statut == CArticle::statutNonFacturable) return refuser(kNonFacturableVente, colArticle);
    if (statut == CArticle::statutSommeil && RecordGet<double>(l, CLigne::kQuantite) > 0)
      return refuser(kEnSommeil, colQuantite);
  } else {
    if (statut == CArticle::statutNonFacturable) return refuser(kNonFacturableAchatFactureMsg, colArticle);
    if (a[CArticle::kTypeArt] == CArticle::typeForfait) return refuser(kForfaitAchat, colArticle);
  }
  if (IsVente() && (ReglageFactureMsg(dict::Societe::WarnNegativeStockMakes.offset) ||
                    ReglageFactureMsg(dict::Societe::WarnAtteintStockAlerte.offset))) {
    if (!ControlerStock(descendre)) return false;
    a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  } else if (IsVente() && a[CArticle::kTypeArt] == CArticle::typeCompose &&
             ReglageFactureMsg(dict::Societe::OptionMAJArtCompose.offset) && !ControlerComposition()) {
    facture::Message(parent, kComposition, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return false;
  }
  const double revient = RecordGet<double>(a, CArticle::kPxRevient);
  if (IsVente() && ReglageFactureMsg(dict::Societe::WarnCoutVente.offset) && revient != 0) {
    const int decimales = totaux::DecimalesPrix();
    double cout = revient;
    const double taux = RecordGet<double>(Entete(), CPiece::kTauxDevise);
    if (taux != 0 && taux != 1) MultiplyRounded(revient, cout, taux, decimales);
    if (!VenteAPerte(m_document->GetParentWindow(), Code(a, CArticle::kCodeArt, CArticle::kCodeArtSize),
                     RecordGet<double>(l, CLigne::kPxNetHT), cout))
      return false;
  }
  return true;
}

bool CFactureMsg::VenteAPerte(QWidget* parent, const Chaine& code, double net, double cout) {
  const int decimales = totaux::DecimalesPrix();
  double ecart = net - cout;
  RoundToDecimals(ecart, decimales);
  if (ecart >= 0) return true;
  Chaine texte, prix = FormatAmount(net, decimales, false), montant = FormatAmount(cout, decimales, false);
  prix.TrimLeftChar(' ');
  montant.TrimLeftChar(' ');
  texte.FormatId(kVentePerte, code, prix, montant);
  return Question(parent, texte);
}

bool CFactureMsg::Question(QWidget* parent, const Chaine& texte) {
  Chaine question;
  question.LoadString(kConfirmez);
  return EAppServices::ShowTaskMessage(parent, texte,
                                       EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, question,
                                       EAppServices::kTaskIconInformation, EAppServices::kTaskButtonNo) == EAppServices::kIdYes;
}

bool CFactureMsg::MessageStock(QWidget* parent, const Chaine& code, double disponible, double alerte,
                               const Chaine& depot) {
  const bool rupture = ReglageFactureMsg(dict::Societe::WarnNegativeStockMakes.offset);
  // The depot's own message when the line's depot is one of the cache.
  Chaine libelle;
  bool parDepot = false;
  for (int i = 1; CDepot::IsMultiDepots() && !depot.IsEmpty() && i < CDepot::GetNbCache() && !parDepot; ++i) {
    const uint8_t* entree = CDepot::GetCacheEntry(i);
    if (entree && Code(entree, CDepot::kCacheCode, CDepot::kCacheLibelle) == depot) {
      parDepot = true;
      libelle = Code(entree, CDepot::kCacheLibelle, CDepot::kCachePrincipal - CDepot::kCacheLibelle);
    }
  }
  Chaine texte;
  if (rupture && disponible < 0) {
    if (parDepot) texte.FormatId(kRuptureDepot, code, depot, libelle);
    else texte.FormatId(kRupture, code);
    if (ReglageFactureMsg(dict::Societe::NegativeStockMakesVente.offset)) {
      Chaine suite;
      suite.LoadString(kSupprimerLigne);
      texte += suite;
      EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconInformation, 0);
      return false;
    }
    return Question(parent, texte);
  }
  if (ReglageFactureMsg(dict::Societe::WarnAtteintStockAlerte.offset) && alerte >= disponible) {
    if (parDepot) texte.FormatId(kStockAlerteDepot, code, depot, libelle);
    else texte.FormatId(kStockAlerte, code);
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, EAppServices::kTaskButtonNo);
  }
  return true;
}

bool CFactureMsg::ControlerStock(bool& descendre) {
  uint8_t* l = Ligne();
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const Chaine code = Code(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
  const Chaine depot = Code(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot);
  const double quantite = RecordGet<double>(l, CLigne::kQuantite);
  if (a[CArticle::kTypeArt] == CArticle::typeForfait) {
    // A package: the stock of each of its stock-managed components.
    CComposant composants;
    CArticle article;
    composants.SetRangeCompose(code);
    for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
      const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
      char cle[CArticle::kCodeArtSize] = {};
      std::memcpy(cle, c + CComposant::kCodeComposant, std::min<int>(CComposant::kCodeSize, sizeof cle) - 1);
      if (article.GetEqual(0, cle, sizeof cle) < 0 || article.IsHorsStock(true)) continue;
      const double disponible =
          Disponible(article, Chaine()) - quantite * RecordGet<double>(c, CComposant::kQuantite);
      const double alerte = RecordGet<float>(static_cast<const uint8_t*>(article.GetBuffer()), CArticle::kStockMaxi);
      if (!MessageStock(m_document->GetParentWindow(), Chaine(cle), disponible, alerte, Chaine())) return false;
    }
    return true;
  }
  if (m_articles.IsHorsStock(true)) return true;
  double disponible = Disponible(m_articles, depot) - quantite;
  const double alerte = RecordGet<float>(a, CArticle::kStockMaxi);
  const bool rupture = ReglageFactureMsg(dict::Societe::WarnNegativeStockMakes.offset);
  bool depotChoisi = false;
  if (rupture && disponible < 0 && CDepot::IsMultiDepots() && !m_depotDialogue && m_vue) {
    // The stock of every depot: the line spread over them, or a transfer
    // made to its own.
    m_lignes->SaveBuffer();
    CStockDispoParDepotDlg choix(code, Entete(), depot, quantite, l, m_document->GetParentWindow());
    const bool ok = choix.exec() == QDialog::Accepted;
    m_lignes->RestoreBuffer();
    l = Ligne();
    if (ok && !ReglageFactureMsg(dict::Societe::OptionStockDepot.offset)) {
      PostWindowMessage(m_vue, WM_LIGNES_DEPOTS, 0,
                        reinterpret_cast<intptr_t>(new std::vector<std::vector<uint8_t>>(choix.GetEtat().GetLignesResultat())));
      return false;
    }
    if (ok) {
      depotChoisi = true;
      LireArticle();
      disponible = Disponible(m_articles, depot) - quantite;
      if (disponible >= 0 && alerte > disponible) return true;
    }
  }
  a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const Chaine remplacement = Code(a, dict::Article::CodeArtRemplacement.offset, dict::Article::CodeArtRemplacement.width);
  if (rupture && disponible < 0 && !remplacement.IsEmpty() && !depotChoisi) {
    CArticle autre;
    char cle[CArticle::kCodeArtSize] = {};
    remplacement.CopyToBuffer(cle, sizeof cle, 0);
    if (autre.GetEqual(0, cle, sizeof cle) >= 0 && Disponible(autre, depot) >= quantite) {
      Chaine texte;
      texte.FormatId(kRemplacerFactureMsg, code, remplacement);
      if (EAppServices::ShowTaskMessage(m_document->GetParentWindow(), texte,
                                        EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                        EAppServices::kTaskIconInformation,
                                        EAppServices::kTaskButtonNo) != EAppServices::kIdYes) {
        // Kept as typed; the focus goes down once the line is written.
        descendre = true;
        return true;
      }
      const double remise = RecordGet<double>(l, CLigne::kTauxRemise);
      l[CLigne::kSaisieTTC] = Entete()[CPiece::kSaisieTTC];
      std::memcpy(l + CLigne::kCodeDevise, Entete() + CPiece::kCodeDevise,
                  std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
      RecordPutText(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, remplacement.GetString());
      LireArticle();
      m_lignes->InitLigneArticle(m_articles, Entete());
      RecordPut<double>(l, CLigne::kQuantite, quantite);
      RecordPut<double>(l, CLigne::kTauxRemise, remise);
      ConvertirLigne(*m_lignes, Entete());
      return true;
    }
  }
  return MessageStock(m_document->GetParentWindow(), code, disponible, alerte, depot);
}

bool CFactureMsg::ControlerComposition() {
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const int tarif = std::clamp<int>(Entete()[CPiece::kNumTarif], 0, CArticle::kNbTarifs - 1);
  const int prix = (Entete()[CPiece::kSaisieTTC] ? CArticle::kPxVenteTTC : CArticle::kPxVenteHT) + 8 * tarif;
  const int decimales = totaux::DecimalesPrix();
  CComposant composants;
  CArticle article;
  composants.SetRangeCompose(Code(a, CArticle::kCodeArt, CArticle::kCodeArtSize));
  double somme = 0;
  for (long p = composants.GetFirst(0); p >= 0; p = composants.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(composants.GetBuffer());
    char cle[CArticle::kCodeArtSize] = {};
    std::memcpy(cle, c + CComposant::kCodeComposant, std::min<int>(CComposant::kCodeSize, sizeof cle) - 1);
    if (article.GetEqual(0, cle, sizeof cle) >= 0)
      somme += RecordGet<double>(c, CComposant::kQuantite) *
               RecordGet<double>(static_cast<const uint8_t*>(article.GetBuffer()), prix);
  }
  RoundToDecimals(somme, decimales);
  double ecart = somme - RecordGet<double>(a, prix);
  RoundToDecimals(ecart, decimales);
  return ecart >= 0;
}

bool CFactureMsg::ControlerPromo() {
  const uint8_t* l = Ligne();
  if (!IsVente() || !l[CLigne::kCodePromo]) return true;
  const bool article = LireArticle();
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  CPromo promos;
  return promos.VerifierPromoArticle(nullptr, Code(l, CLigne::kCodePromo, dict::Ligne::CodePromo.width),
                                     article ? Code(a, CArticle::kCodeArt, CArticle::kCodeArtSize) : Chaine(),
                                     article ? Code(a, CArticle::kCodeFam, CArticle::kCodeFamSize) : Chaine(),
                                     Code(l, CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width));
}

int CFactureMsg::BeforeWriteLine() {
  uint8_t* l = Ligne();
  // A line of a batch is written with its values on entry.
  std::vector<uint8_t> entree;
  if (m_insertionLot) entree.assign(l, l + m_lignes->GetSizeBuffer());
  bool descendre = false;
  if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle && !ControlerArticle(descendre)) return 0;
  if (!ControlerPromo()) return 0;
  if (m_insertionLot) std::memcpy(l, entree.data(), entree.size());
  if (m_cleGardee) {
    m_cleGardee = false;
    m_lignes->SetLigneEditee(false);
  }
  if (descendre && m_grid->GetWindow())
    QApplication::postEvent(m_grid->GetWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  return 1;
}

// --- updates after a write or a delete -----------------------------------------------

void CFactureMsg::ConvertirLigne(CLigne& lignes, const uint8_t* entete) {
  lignes.SetEntete(entete);
  // The rate slots are not aligned in the record: copied.
  double tauxTVA[10], tauxTPF[10];
  std::memcpy(tauxTVA, entete + CPiece::kTauxTVA, sizeof tauxTVA);
  std::memcpy(tauxTPF, entete + CPiece::kTauxTPF, sizeof tauxTPF);
  const double taux = RecordGet<double>(entete, CPiece::kTauxDevise);
  lignes.GetCalcul().CalcLigneDevise(tauxTVA, tauxTPF, taux, taux != 0 && taux != 1);
}

void CFactureMsg::MajTotauxPiece(CFactureDoc& document, CLigne& lignes, const uint8_t* ancienne) {
  CPiece& copie = document.GetCopie();
  CLigneTemp avant;
  avant.SetEntete(static_cast<const uint8_t*>(copie.GetBuffer()));
  if (ancienne) std::memcpy(avant.GetBuffer(), ancienne, std::min(avant.GetSizeBuffer(), lignes.GetSizeBuffer()));
  copie.MajTotauxLigne(&lignes, ancienne ? &avant : nullptr);
  copie.CalcTotaux();
  copie.MajFraisPort();
  copie.CalcResteAPayer();
  document.UpdateAllViews(nullptr, 4);
}

void CFactureMsg::AfterWriteLine() {
  m_document->SetModifiedFlag();
  uint8_t* l = Ligne();
  if (l[CLigne::kTypeLigne] != CLigne::kLigneSousTotal) {
    const auto* ancienne = static_cast<const uint8_t*>(GetOldBufferLine());
    const bool existait = ancienne && RecordGet<int32_t>(ancienne, CLigne::kGroupe) != 0;
    MajTotauxPiece(*m_document, *m_lignes, existait && !m_insertionLot ? ancienne : nullptr);
    if (RecordGet<int16_t>(Entete(), CPiece::kCompteurTotaux) > 0 && m_vue)
      PostWindowMessage(m_vue, kSousTotaux);
    CLigneComp* composants = m_lignes->GetLignesComp();
    if (composants && existait &&
        std::memcmp(ancienne + CLigne::kCodeArticle, l + CLigne::kCodeArticle, CLigne::kTailleCodeArticle)) {
      std::vector<long> positions;
      for (long c = composants->GetFirstComposant(ancienne); c >= 0; c = composants->GetNext()) positions.push_back(c);
      for (const long c : positions) composants->DeleteOne(c);
    }
    const uint8_t type = static_cast<const uint8_t*>(m_articles.GetBuffer())[CArticle::kTypeArt];
    if (composants && IsVente() && l[CLigne::kTypeLigne] == CLigne::kLigneArticle && LireArticle() &&
        (type == CArticle::typeCompose || type == CArticle::typeForfait)) {
      composants->GenererComposants(l, existait ? ancienne : nullptr, Entete(), false, true);
      MajTotauxPiece(*m_document, *m_lignes, nullptr);
      if (type == CArticle::typeForfait && m_vue && composants->GetFirstComposant(l) >= 0)
        PostWindowMessage(m_vue, WM_TOTAUX_FORFAIT, 0, m_lignes->GetCurrent());
    }
  }
  m_grid->Redraw(16, m_grid->GetFocusLine());
  m_document->GenererEcheancesReste(false);
  m_genreSuivant = CLigne::kLigneArticle;
  m_articleApplique = false;
}

void CFactureMsg::AfterDeleteLine() {
  m_document->SetModifiedFlag();
  CPiece& copie = m_document->GetCopie();
  uint8_t* e = static_cast<uint8_t*>(copie.GetBuffer());
  const uint8_t* l = Ligne();
  if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) {
    copie.RetirerLigneTotaux(m_lignes);
    copie.CalcTotaux();
    copie.MajFraisPort();
    copie.CalcResteAPayer();
    if (RecordGet<int16_t>(e, CPiece::kCompteurTotaux) > 0 && m_vue) PostWindowMessage(m_vue, kSousTotaux);
    m_document->UpdateAllViews(nullptr, 4);
  } else if (l[CLigne::kTypeLigne] == CLigne::kLigneSousTotal) {
    RecordPut<int16_t>(e, CPiece::kCompteurTotaux,
                       static_cast<int16_t>(std::max(0, RecordGet<int16_t>(e, CPiece::kCompteurTotaux) - 1)));
  }
  m_document->GenererEcheancesReste(false);
}
