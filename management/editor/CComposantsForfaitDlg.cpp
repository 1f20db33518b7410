#include "management/editor/CComposantsForfaitDlg.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/LigneComp.h"
#include "dict/Societe.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/FactureDocOutils.h"
#include "management/variants/CStockDispoParDepotDlg.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersView.h"

namespace {

namespace LC = dict::LigneComp;

constexpr unsigned kNonFacturableAchat = 4582, kTypeInterdit = 6144, kRemplacer = 6129;
constexpr const char* kTitreForfait = "Composants de l'article 'Forfait' : ";
constexpr const char* kTitreCompose = "Composants de l'article : ";
// The component's own figures, never typed.
constexpr uint32_t kCalculees[] = {LC::MontantBrutHT.id, LC::MontantHT.id,  LC::PxNetHT.id,      LC::PxNetTTC.id,
                                   LC::MargeHT.id,       LC::MargeNette.id, LC::CoutTotal.id,    LC::QteRestante.id,
                                   LC::MontantHTNet.id,  LC::MontantTTCNet.id, LC::MontantTTC.id};

bool Reglage(int offset) {
  const CSociete* societe = facture::Societe();
  return societe && static_cast<const uint8_t*>(societe->GetBuffer())[offset] != 0;
}

// "<caption> <article code> <designation>" of a document line.
QString Titre(const char* legende, const std::vector<uint8_t>& ligne) {
  Chaine titre;
  titre.Format("%s %s %s", legende,
               static_cast<const char*>(facture::Texte(ligne.data(), CLigne::kCodeArticle, CLigne::kTailleCodeArticle)),
               static_cast<const char*>(facture::Texte(ligne.data(), CLigne::kDesignation, CLigne::kTailleDesignation)));
  return ToQString(titre);
}

// The component in the buffer of `composants` in the document's currency,
// with the header's tax rates.
void ConvertirComposant(CLigneComp& composants, const uint8_t* entete) {
  composants.SetEntete(entete);
  double tauxTVA[10], tauxTPF[10];
  std::memcpy(tauxTVA, entete + CPiece::kTauxTVA, sizeof tauxTVA);
  std::memcpy(tauxTPF, entete + CPiece::kTauxTPF, sizeof tauxTPF);
  const double taux = RecordGet<double>(entete, CPiece::kTauxDevise);
  composants.CalcLigneCompDevise(tauxTVA, tauxTPF, taux, taux != 0 && taux != 1);
}

// The component takes the header's price basis and currency.
void PrendreEntete(uint8_t* c, const uint8_t* entete) {
  c[CLigneComp::kSaisieTTC] = entete[CPiece::kSaisieTTC];
  std::memset(c + CLigneComp::kCodeDevise, 0, CLigneComp::kTailleCodeDevise);
  std::memcpy(c + CLigneComp::kCodeDevise, entete + CPiece::kCodeDevise,
              std::min<int>(CLigneComp::kTailleCodeDevise, CPiece::kTailleCodeDevise) - 1);
}

void PosterDescente(EGrid* grille) {
  if (grille && grille->GetWindow())
    QApplication::postEvent(grille->GetWindow(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

GGridWnd* CreerFenetres(GDialog& dialogue, int idGrille, QVBoxLayout*& principal) {
  dialogue.setSizeGripEnabled(true);
  principal = new QVBoxLayout(&dialogue);
  auto* fenetre = new GGridWnd(&dialogue);
  fenetre->setObjectName(QStringLiteral("ctl%1").arg(idGrille));
  principal->addWidget(fenetre, 1);
  auto* separateur = new QFrame(&dialogue);
  separateur->setObjectName(QStringLiteral("ctl26802"));
  separateur->setFrameShape(QFrame::HLine);
  principal->addWidget(separateur);
  return fenetre;
}

// A command of a grid's menu, run by `executer`.
void AjouterCommande(QMenu& menu, const char* texte, int commande, const std::function<void(int)>& executer) {
  QAction* action = menu.addAction(ToQString(texte));
  action->setData(commande);
  QObject::connect(action, &QAction::triggered, &menu, [executer, commande] { executer(commande); });
}

void MontrerMenu(QMenu* menu, EGrid* grille, QPoint point) {
  std::unique_ptr<QMenu> garde(menu);
  if (garde && grille && grille->GetWindow()) garde->exec(grille->GetWindow()->mapToGlobal(point));
}

void Proprietes(GLayoutSettings& layout, EGrid& grille, QWidget* parent) {
  EGridPropSheet feuille(&layout, &grille, parent);
  feuille.exec();
}

void SauverDisposition(GLayoutSettings& layout, EGrid& grille, GDialog& dialogue, bool ouvert) {
  if (!layout.HasKey()) return;
  if (ouvert) layout.SaveGrid(ShapeOfGrid(grille), 0);
  layout.SaveWindowPlacement(&dialogue);
}


}  // namespace

// --- package components ----------------------------------------------------------

int CComposantsForfaitMsg::IsEditCol(uint32_t column) {
  const bool ttc = static_cast<const uint8_t*>(m_dialogue.GetComposants().GetBuffer())[CLigneComp::kSaisieTTC] != 0;
  if (column == LC::PxUnitHT.id) return !ttc;
  if (column == LC::PxUnitTTC.id) return ttc;
  return std::find(std::begin(kCalculees), std::end(kCalculees), column) == std::end(kCalculees);
}

void CComposantsForfaitMsg::BeforeInsertLine(const void* previous, const void* next) {
  // The next number after the previous component; when that one is taken
  // (a row opened between two components, or before the first), the
  // number after the last, so that no two components share a key.
  const auto* avant = static_cast<const uint8_t*>(previous);
  const auto* apres = static_cast<const uint8_t*>(next);
  const bool pris = apres && (avant || RecordGet<int32_t>(apres, CLigneComp::kGroupe) != 0 ||
                              RecordGet<double>(apres, CLigneComp::kPosition) != 0);
  const int16_t numero = pris ? m_dialogue.NumeroSuivant()
                              : avant ? static_cast<int16_t>(RecordGet<int16_t>(avant, CLigneComp::kNumComposant) + 1)
                                      : int16_t{1};
  m_dialogue.PreparerComposant(static_cast<uint8_t*>(m_dialogue.GetComposants().GetBuffer()), numero);
  m_dialogue.GetDocument().SetModifiedFlag();
}

int CComposantsForfaitMsg::BeforeWriteLine() {
  const auto* c = static_cast<const uint8_t*>(m_dialogue.GetComposants().GetBuffer());
  return c[CLigneComp::kCodeArticle] && m_dialogue.ControlerLigne(m_grid);
}

void CComposantsForfaitMsg::OnSetFocusLine(long, uint32_t) { m_dialogue.AfficherStock(); }

void CComposantsForfaitMsg::OnModifyControl(uint32_t column, long) {
  CLigneComp& table = m_dialogue.GetComposants();
  auto* c = static_cast<uint8_t*>(table.GetBuffer());
  const uint8_t* e = m_dialogue.Entete();
  PrendreEntete(c, e);
  if (column == LC::CodeArticle.id) {
    // A code typed takes its article; one chosen in the list filled the
    // component already.
    if (m_articleChoisi) ConvertirComposant(table, e);
    else m_dialogue.RemplirComposant();
    m_articleChoisi = false;
    m_dialogue.AfficherStock();
  } else if (column == LC::PxUnitHT.id || column == LC::PxUnitTTC.id || column == LC::Quantite.id) {
    ConvertirComposant(table, e);
  } else if (column == LC::CodeDepot.id) {
    m_dialogue.AfficherStock();
  }
  SetModifyLine(true);
  if (m_grid) m_grid->Redraw(16, m_grid->GetFocusLine());
}

EControl* CComposantsForfaitMsg::GetControl(uint32_t column, QWidget* parent) {
  if (column == LC::CodeDepot.id)
    return facture::ListeCellule(column, EGridMsg::GetControl(column, parent), parent, facture::RemplirDepots, true);
  if (column == LC::UnitePoids.id)
    return facture::ListeCellule(column, EGridMsg::GetControl(column, parent), parent, CSociete::RemplirComboUnitePoids,
                                 true);
  if (column != LC::CodeArticle.id) return EGridMsg::GetControl(column, parent);
  auto* combo = new GEditCombo(static_cast<int>(column), parent);
  combo->Bind(FieldDesc(LC::CodeArticle));
  if (combo->Init(dict::Article::kTableId, dict::Article::Key0.number, -1, dict::Article::CodeArt.id)) return combo;
  delete combo;
  return EGridMsg::GetControl(column, parent);
}

long CComposantsForfaitMsg::OnOpenList(uint32_t column, EControl* edit) {
  auto* combo = dynamic_cast<GEditCombo*>(edit);
  if (column != LC::CodeArticle.id || !combo) return -1;
  CBrowseDlgTralon choix(combo, &m_dialogue);
  choix.SetTableFilter(nullptr, CArticle::filtreSimpleAutreCode);
  choix.exec();
  return -1;
}

void CComposantsForfaitMsg::OnSetData(uint32_t column, EEditCombo* combo) {
  if (column != LC::CodeArticle.id || !combo || !combo->GetData() || m_grid->GetFocusRow() < 0) return;
  auto* c = static_cast<uint8_t*>(m_dialogue.GetComposants().GetBuffer());
  const auto* a = static_cast<const uint8_t*>(combo->GetData()->GetBuffer());
  std::memset(c + CLigneComp::kCodeArticle, 0, CLigneComp::kTailleCodeArticle);
  RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle,
                facture::Texte(a, CArticle::kCodeArt, CArticle::kCodeArtSize).GetString());
  if (m_dialogue.RemplirComposant()) {
    m_articleChoisi = true;
    SetModifyLine(true);
    m_grid->Redraw(16, m_grid->GetFocusLine());
  }
  m_dialogue.AfficherStock();
}

void CComposantsForfaitMsg::OnSetFocuscontrol(QWidget*) {
  const auto* c = static_cast<const uint8_t*>(m_dialogue.GetComposants().GetBuffer());
  if (!c[CLigneComp::kCodeArticle] && m_grid->GetFocusCol() != LC::CodeArticle.id) m_grid->SetFocusCol(LC::CodeArticle.id);
}

void CComposantsForfaitMsg::OnMenu(int zone, QPoint point) { MontrerMenu(m_dialogue.CreerMenu(zone), m_grid, point); }

CComposantsForfaitDlg::CComposantsForfaitDlg(CFactureDoc& document, const uint8_t* ligne, QWidget* parent)
    : GDialog(IDD, parent),
      m_document(document),
      m_ligne(ligne, ligne + CLigne::kTailleRecord),
      m_composants(document.GetCopie().GetLignesComp()),
      m_msg(*this),
      m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(Titre(kTitreForfait, m_ligne));
  QVBoxLayout* principal = nullptr;
  m_fenetre = CreerFenetres(*this, IDC_GRILLE, principal);
  auto* bas = new QHBoxLayout;
  principal->addLayout(bas);
  auto* libelle = new QLabel(ToQString("Stock Actuel :"), this);
  libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIB_STOCK));
  m_stock = new QLabel(this);
  m_stock->setObjectName(QStringLiteral("ctl%1").arg(IDC_STOCK));
  bas->addWidget(libelle);
  bas->addWidget(m_stock);
  bas->addStretch(1);
  auto* ok = new QPushButton(ToQString("OK"), this);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  auto* annuler = new QPushButton(ToQString("Annuler"), this);
  annuler->setObjectName(QStringLiteral("ctl2"));
  bas->addWidget(ok);
  bas->addWidget(annuler);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(annuler, &QPushButton::clicked, this, [this] { reject(); });
  if (!m_composants) return;
  m_composants->SetEntete(Entete());
  for (long p = m_composants->GetFirstComposant(m_ligne.data()); p >= 0; p = m_composants->GetNext()) {
    const auto* c = static_cast<const uint8_t*>(m_composants->GetBuffer());
    m_sauvegarde.emplace_back(c, c + m_composants->GetSizeBuffer());
  }
}

CComposantsForfaitDlg::~CComposantsForfaitDlg() = default;

const uint8_t* CComposantsForfaitDlg::Entete() const {
  return static_cast<const uint8_t*>(m_document.GetCopie().GetBuffer());
}

uint8_t* CComposantsForfaitDlg::Composant() const { return static_cast<uint8_t*>(m_composants->GetBuffer()); }

bool CComposantsForfaitDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  if (!m_composants) return true;
  m_composants->GetFirstComposant(m_ligne.data());
  m_grille->Init(m_fenetre, &m_msg, m_composants);
  const uint8_t* e = Entete();
  Chaine cle = TypePiece::GetNom(e[CPiece::kTypePiece]);
  cle += m_ligne[CLigne::kSaisieTTC] ? "TTC" : "HT";
  cle += "-Lignes Forfait";
  facture::ColonnesGardees(m_layout, *m_grille, *m_composants, cle,
           {LC::CodeArticle.id, LC::Designation.id, LC::Quantite.id,
            m_ligne[CLigne::kSaisieTTC] ? LC::PxUnitTTC.id : LC::PxUnitHT.id});
  m_layout.RestoreWindowPlacement(this);
  const bool validable = m_document.IsValidable();
  m_grille->SetModeEdit(validable, validable);
  m_grille->SetModeInsert(validable);
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  AfficherStock();
  m_ouvert = true;
  m_fenetre->setFocus();
  return true;
}

bool CComposantsForfaitDlg::LireArticle() {
  const uint8_t* c = Composant();
  char code[CArticle::kCodeArtSize] = {};
  std::memcpy(code, c + CLigneComp::kCodeArticle, std::min<int>(CLigneComp::kTailleCodeArticle, sizeof code) - 1);
  return code[0] && m_articles.GetEqual(0, code, sizeof code) >= 0;
}

bool CComposantsForfaitDlg::RemplirComposant() {
  if (!m_composants || !LireArticle()) return false;
  // The component takes the article's data, under its own key.
  uint8_t* c = Composant();
  const uint8_t* e = Entete();
  const std::vector<uint8_t> cle(c, c + CLigneComp::kTailleCle);
  PrendreEntete(c, e);
  m_composants->InitComposant(m_articles, e);
  std::memcpy(c, cle.data(), cle.size());
  PrendreEntete(c, e);
  ConvertirComposant(*m_composants, e);
  return true;
}

void CComposantsForfaitDlg::PreparerComposant(uint8_t* c, int16_t numero) const {
  const uint8_t* e = Entete();
  if (!c[CLigneComp::kCodeDepot] && e[CPiece::kCodeDepot])
    std::memcpy(c + CLigneComp::kCodeDepot, e + CPiece::kCodeDepot,
                std::min<int>(CLigneComp::kTailleCodeDepot, dict::Piece::CodeDepot.width) - 1);
  std::memcpy(c + LC::CodeTiers.offset, e + CPiece::kCodeTiers,
              std::min<int>(LC::CodeTiers.width, CPiece::kTailleCodeTiers) - 1);
  std::memcpy(c, m_ligne.data(), CLigneComp::kTailleCleLigne);
  RecordPut<EDate>(c, CLigneComp::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  RecordPut<int16_t>(c, CLigneComp::kNumComposant, numero);
}

int16_t CComposantsForfaitDlg::NumeroSuivant() {
  int16_t numero = 1;
  if (!m_composants) return numero;
  m_composants->SaveBuffer();
  for (long p = m_composants->GetFirstComposant(m_ligne.data()); p >= 0; p = m_composants->GetNext())
    numero = std::max<int16_t>(numero, static_cast<int16_t>(RecordGet<int16_t>(Composant(), CLigneComp::kNumComposant) + 1));
  m_composants->RestoreBuffer();
  return numero;
}

int CComposantsForfaitDlg::InsererArticles(const std::vector<int32_t>& positions) {
  if (!m_composants || !m_document.IsValidable()) return 0;
  const uint8_t* e = Entete();
  int inserees = 0;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (m_articles.RePos(*it) < 0) continue;
    const int16_t numero = NumeroSuivant();
    m_composants->SaveBuffer();
    m_composants->InitBuffer();
    uint8_t* c = Composant();
    PreparerComposant(c, numero);
    c[CLigneComp::kSaisieTTC] = m_ligne[CLigne::kSaisieTTC];
    std::memset(c + CLigneComp::kCodeDevise, 0, CLigneComp::kTailleCodeDevise);
    std::memcpy(c + CLigneComp::kCodeDevise, m_ligne.data() + CLigne::kCodeDevise,
                std::min<int>(CLigneComp::kTailleCodeDevise, CLigne::kTailleCodeDevise) - 1);
    m_composants->InitComposant(m_articles, e);
    PreparerComposant(c, numero);
    RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle,
                  facture::Texte(static_cast<const uint8_t*>(m_articles.GetBuffer()), CArticle::kCodeArt,
                                 CArticle::kCodeArtSize).GetString());
    ConvertirComposant(*m_composants, e);
    const std::vector<uint8_t> composant(c, c + m_composants->GetSizeBuffer());
    m_composants->RestoreBuffer();
    if (m_grille->NewData(composant.data(), false) >= 0) ++inserees;
  }
  if (inserees) m_document.SetModifiedFlag();
  m_grille->Redraw();
  AfficherStock();
  return inserees;
}

QMenu* CComposantsForfaitDlg::CreerMenu(int zone) {
  bool lignes = false;
  for (int row = 0; row < m_grille->GetNbRows() && !lignes; ++row) lignes = m_grille->GetLine(row) >= 0;
  if (zone != 1 && !lignes) return nullptr;
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu%1").arg(zone == 1 ? 4466 : 4641));
  const auto executer = [this](int commande) { OnCommande(commande); };
  if (zone != 1) {
    AjouterCommande(*menu, "&Supprimer", 5651, executer);
    menu->actions().back()->setEnabled(m_document.IsValidable() && m_grille->GetFocusLine() >= 0);
  }
  AjouterCommande(*menu, "&Propriétés...", 5584, executer);
  return menu;
}

bool CComposantsForfaitDlg::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (auto* choisis = dynamic_cast<EChosenRecords*>(message)) {
      InsererArticles(choisis->positions);
      return true;
    }
    if (message->message == CFichiersView::WM_LISTE_CLOSED) {
      m_grille->Redraw(16, m_grille->GetFocusLine());
      m_fenetre->setFocus();
      return true;
    }
  }
  return GDialog::event(event);
}

void CComposantsForfaitDlg::AfficherStock() {
  if (!m_composants) return;
  const uint8_t* c = Composant();
  m_stockAffiche = LireArticle() ? CFactureMsg::Disponible(
                                       m_articles, facture::Texte(c, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot))
                                 : 0;
  double valeur = m_stockAffiche;
  Chaine texte = FormatAmount(valeur, EAppServices::CurrentDecimals().quantities, false);
  texte.TrimLeftChar(' ');
  m_stock->setText(ToQString(texte));
  const uint32_t couleur = CSociete::GetCouleurMontant(-m_stockAffiche);
  m_stock->setStyleSheet(QStringLiteral("color: #%1").arg(couleur, 6, 16, QLatin1Char('0')));
}

bool CComposantsForfaitDlg::ControlerLigne(EGrid* grille) {
  if (!m_composants || !LireArticle()) return false;
  const uint8_t* c = Composant();
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const uint8_t type = Entete()[CPiece::kTypePiece];
  const Chaine code = facture::Texte(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle);
  const auto retour = [this, grille] {
    if (grille && m_fenetre) m_fenetre->setFocus();
    return false;
  };
  if (type < TypePiece::kDevis && !a[dict::Article::Option1.offset]) {
    facture::Message(this, kNonFacturableAchat, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError, code);
    return false;
  }
  const uint8_t genre = a[CArticle::kTypeArt];
  if (genre == CArticle::typeCompose || genre == CArticle::typeForfait || genre == CArticle::typeHorsStock) {
    facture::Message(this, kTypeInterdit, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    return retour();
  }
  const bool rupture = Reglage(dict::Societe::WarnNegativeStockMakes.offset);
  const bool alerte = Reglage(dict::Societe::WarnAtteintStockAlerte.offset);
  if ((rupture || alerte) && type >= TypePiece::kDevis && !m_articles.IsHorsStock(false)) {
    const Chaine depot = facture::Texte(c, CLigneComp::kCodeDepot, CLigneComp::kTailleCodeDepot);
    const double quantite = RecordGet<double>(c, CLigneComp::kQuantite);
    double reste = CFactureMsg::Disponible(m_articles, depot) - quantite;
    const double seuil = RecordGet<float>(a, dict::Article::SeuilReappro.offset);
    if (rupture && reste < 0 && CDepot::IsMultiDepots() && Reglage(dict::Societe::OptionStockDepot.offset)) {
      // Short in its depot: the stock of the others, from which a transfer
      // to it may be made; then its stock there again.
      CStockDispoParDepotDlg choix(code, Entete(), depot, quantite, nullptr, this);
      if (choix.exec() == QDialog::Accepted && LireArticle()) reste = CFactureMsg::Disponible(m_articles, depot) - quantite;
    }
    if ((rupture && reste < 0) || (!(rupture && reste < 0) && alerte && reste <= seuil)) {
      const Remplacement remplacement = rupture && reste < 0 ? ProposerRemplacement(depot, quantite, code) : kSansRemplacement;
      // Kept as typed: accepted at once; replaced: on to the price rule.
      if (remplacement == kGarde) return true;
      if (remplacement == kSansRemplacement && !CFactureMsg::MessageStock(this, code, reste, seuil, Chaine()))
        return retour();
      PosterDescente(grille);
    }
  }
  const double revient = RecordGet<double>(a, CArticle::kPxRevient);
  if (Reglage(dict::Societe::WarnCoutVente.offset) && revient != 0) {
    const double cout = m_composants->IsDeviseEtrangereComp() ? RecordGet<double>(a, CArticle::kPxRevientConv) : revient;
    if (!CFactureMsg::VenteAPerte(this, facture::Texte(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle),
                                  RecordGet<double>(c, CLigneComp::kPxNetHT), cout))
      return false;
  }
  return true;
}

CComposantsForfaitDlg::Remplacement CComposantsForfaitDlg::ProposerRemplacement(const Chaine& depot, double quantite,
                                                                              const Chaine& code) {
  const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
  const Chaine remplacement =
      facture::Texte(a, dict::Article::CodeArtRemplacement.offset, dict::Article::CodeArtRemplacement.width);
  if (remplacement.IsEmpty()) return kSansRemplacement;
  CArticle autre;
  char cle[CArticle::kCodeArtSize] = {};
  remplacement.CopyToBuffer(cle, sizeof cle, 0);
  if (autre.GetEqual(0, cle, sizeof cle) < 0 || CFactureMsg::Disponible(autre, depot) < quantite) return kSansRemplacement;
  Chaine texte;
  texte.FormatId(kRemplacer, code, remplacement);
  if (EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation, EAppServices::kTaskButtonNo) != EAppServices::kIdYes)
    return kGarde;
  // The replacement's data under the component's own key, with the
  // quantity and discount typed.
  uint8_t* c = Composant();
  const uint8_t* e = Entete();
  const double remise = RecordGet<double>(c, CLigneComp::kTauxRemise);
  std::vector<uint8_t> cleComposant(c, c + CLigneComp::kTailleCle);
  std::memset(c + CLigneComp::kCodeArticle, 0, CLigneComp::kTailleCodeArticle);
  RecordPutText(c, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, remplacement.GetString());
  LireArticle();
  m_composants->InitComposant(m_articles, e);
  std::memcpy(c, cleComposant.data(), cleComposant.size());
  PrendreEntete(c, e);
  RecordPut<double>(c, CLigneComp::kQuantite, quantite);
  RecordPut<double>(c, CLigneComp::kTauxRemise, remise);
  ConvertirComposant(*m_composants, e);
  return kRemplace;
}

void CComposantsForfaitDlg::CalculerTotaux() {
  m_totalPrix = m_totalRevient = 0;
  if (!m_composants) return;
  const bool ttc = Entete()[CPiece::kSaisieTTC] != 0;
  for (long p = m_composants->GetFirstComposant(m_ligne.data()); p >= 0; p = m_composants->GetNext()) {
    const uint8_t* c = Composant();
    const double quantite = RecordGet<double>(c, CLigneComp::kQuantite);
    m_totalPrix += quantite * RecordGet<double>(c, ttc ? CLigneComp::kPxUnitTTC : CLigneComp::kPxUnitHT);
    m_totalRevient += RecordGet<double>(c, CLigneComp::kPxRevient) * quantite;
  }
  const int decimales = totaux::DecimalesPrix();
  RoundToDecimals(m_totalPrix, decimales);
  RoundToDecimals(m_totalRevient, decimales);
}

bool CComposantsForfaitDlg::OnCommande(int commande) {
  switch (commande) {
    case 20009: return m_grille->OnInsert();
    case 5651: return m_grille->OnDelete();
    case 5584: Proprietes(m_layout, *m_grille, this); return true;
    default: return false;
  }
}

void CComposantsForfaitDlg::OnOK() {
  if (!m_composants) return GDialog::OnCancel();
  if (m_grille->GetFocusRow() >= 0 && !m_grille->SaveCurrent()) return;
  std::vector<long> positions;
  for (long p = m_composants->GetFirstComposant(m_ligne.data()); p >= 0; p = m_composants->GetNext())
    positions.push_back(p);
  for (const long p : positions) {
    if (m_composants->RePos(p) < 0 || !ControlerLigne(nullptr)) {
      m_grille->Reset(0xFFFF, p);
      m_fenetre->setFocus();
      return;
    }
  }
  CalculerTotaux();
  done(Accepted);
}

void CComposantsForfaitDlg::OnCancel() {
  if (m_composants) {
    m_grille->CancelCurrent();
    // The components as they were when the dialog opened, in one step.
    if (m_composants->StartTransaction()) {
      bool ok = true;
      std::vector<long> positions;
      for (long p = m_composants->GetFirstComposant(m_ligne.data()); p >= 0; p = m_composants->GetNext())
        positions.push_back(p);
      for (const long p : positions) ok = ok && m_composants->DeleteOne(p);
      for (const auto& r : m_sauvegarde) {
        if (!ok) break;
        std::memcpy(m_composants->GetBuffer(), r.data(), r.size());
        ok = m_composants->Insert() >= 0;
      }
      if (ok) m_composants->CloseTransaction();
      else m_composants->AbortTransaction();
    }
  }
  done(Rejected);
}

void CComposantsForfaitDlg::done(int result) {
  SauverDisposition(m_layout, *m_grille, *this, m_ouvert);
  GDialog::done(result);
}

// --- composed-article components -------------------------------------------------

int CComposantsMsg::IsEditCol(uint32_t column) {
  const auto* c = static_cast<const uint8_t*>(m_grid->GetBuffer());
  if (!c[CLigneComp::kCodeArticle]) return 0;
  return column == LC::PoidsUnite.id || column == LC::UnitePoids.id || static_cast<int32_t>(column) < 0;
}

int CComposantsMsg::OnDelete() { return 1; }

void CComposantsMsg::OnModifyControl(uint32_t column, long) {
  if (column == LC::PoidsUnite.id || column == LC::UnitePoids.id) m_dialogue.SetModifie();
}

EControl* CComposantsMsg::GetControl(uint32_t column, QWidget* parent) {
  EControl* control = EGridMsg::GetControl(column, parent);
  if (column != LC::UnitePoids.id) return control;
  return facture::ListeCellule(column, control, parent, CSociete::RemplirComboUnitePoids, true);
}

void CComposantsMsg::OnMenu(int, QPoint point) { MontrerMenu(m_dialogue.CreerMenu(), m_grid, point); }

CPieceComposantsDlg::CPieceComposantsDlg(CFactureDoc& document, const uint8_t* ligne, QWidget* parent)
    : GDialog(IDD, parent),
      m_document(document),
      m_ligne(ligne, ligne + CLigne::kTailleRecord),
      m_msg(*this),
      m_grille(std::make_unique<EGrid>()) {
  setWindowTitle(Titre(kTitreCompose, m_ligne));
  QVBoxLayout* principal = nullptr;
  m_fenetre = CreerFenetres(*this, IDC_GRILLE, principal);
  auto* bas = new QHBoxLayout;
  principal->addLayout(bas);
  bas->addStretch(1);
  auto* fermer = new QPushButton(ToQString("Fermer"), this);
  fermer->setObjectName(QStringLiteral("ctl1"));
  fermer->setDefault(true);
  bas->addWidget(fermer);
  connect(fermer, &QPushButton::clicked, this, [this] { accept(); });
}

CPieceComposantsDlg::~CPieceComposantsDlg() = default;

bool CPieceComposantsDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  CLigneComp* composants = m_document.GetCopie().GetLignesComp();
  if (!composants) return true;
  composants->GetFirstComposant(m_ligne.data());
  m_grille->Init(m_fenetre, &m_msg, composants);
  facture::ColonnesGardees(m_layout, *m_grille, *composants, "Grilles/Lignes Composants",
           {LC::CodeArticle.id, LC::Designation.id, LC::Quantite.id});
  m_layout.RestoreWindowPlacement(this);
  const bool validable = m_document.IsValidable();
  m_grille->SetModeEdit(validable, validable);
  m_grille->SetModeInsert(false);
  m_grille->Reset();
  m_grille->OnMoveFocus(EGrid::moveFirst);
  m_ouvert = true;
  m_fenetre->setFocus();
  return true;
}

QMenu* CPieceComposantsDlg::CreerMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("menu4466"));
  AjouterCommande(*menu, "&Propriétés...", 5584, [this](int) { Proprietes(m_layout, *m_grille, this); });
  return menu;
}

void CPieceComposantsDlg::done(int result) {
  if (m_ouvert && m_grille->GetFocusRow() >= 0) m_grille->SaveCurrent();
  SauverDisposition(m_layout, *m_grille, *this, m_ouvert);
  GDialog::done(result);
}
