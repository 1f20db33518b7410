#include "management/stock/CStockView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/CLockDossier.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/stock/CStockFigures.h"
#include "management/stock/CStockMDIChildWnd.h"
#include "management/stock/CStockMultiDepotDlg.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include <QShowEvent>
#include <QTimer>
#include "reports/documents/PrintDocumentLabels.h"
#include "reports/documents/PrintDocuments.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr int kMessageEtat = 2328;

Chaine ChampStockView(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
}

void PoserTexteStockView(uint8_t* r, int offset, int taille, const Chaine& valeur) {
  std::memset(r + offset, 0, static_cast<size_t>(taille));
  std::strncpy(reinterpret_cast<char*>(r + offset), valeur.GetString(), static_cast<size_t>(taille - 1));
}

int Demander(QWidget* parent, unsigned id, int boutons, int icone, int defaut) {
  Chaine texte;
  texte.LoadString(id);
  return EAppServices::ShowTaskMessage(parent, texte, boutons, Chaine(), icone, defaut);
}

}  // namespace

CStockView::CStockView(CStockDoc* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_grille(std::make_unique<EGrid>()) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  auto* principal = new QVBoxLayout(this);
  auto* entete = new QHBoxLayout;
  principal->addLayout(entete);
  const auto ctl = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("ctl%1").arg(id));
    return w;
  };
  entete->addWidget(new QLabel(ToQString("&Date :"), this));
  m_date = new QDateEdit(this);
  m_date->setCalendarPopup(true);
  entete->addWidget(ctl(m_date, IDC_DATE));
  entete->addWidget(new QLabel(ToQString("&N° :"), this));
  m_numero = new EEditNoPiece(IDC_NUMERO, this);
  m_numero->InitMask();
  entete->addWidget(ctl(m_numero, IDC_NUMERO), 1);
  m_tournant = new QCheckBox(ToQString("&Tournant"), this);
  m_tournant->setEnabled(false);
  m_tournant->hide();
  entete->addWidget(ctl(m_tournant, IDC_TOURNANT));
  m_libelleDepot = new QLabel(ToQString("D&épôt :"), this);
  entete->addWidget(ctl(m_libelleDepot, IDC_LIBELLE_DEPOT));
  m_depot = new QComboBox(this);
  entete->addWidget(ctl(m_depot, IDC_DEPOT));
  m_libelleDest = new QLabel(ToQString("Dé&pôt de destination :"), this);
  entete->addWidget(ctl(m_libelleDest, IDC_LIBELLE_DEST));
  m_depotDest = new QComboBox(this);
  entete->addWidget(ctl(m_depotDest, IDC_DEPOT_DEST));

  m_fenetre = new GGridWnd(this);
  principal->addWidget(ctl(m_fenetre, IDC_GRILLE), 1);

  m_figures = new CStockFigures(this);
  principal->addWidget(m_figures);

  // The window's commands.
  const struct {
    int id;
    const char* texte;
  } commandes[] = {{ID_INSERER, "&Insérer"}, {ID_SUPPRIMER, "&Supprimer"}, {ID_VALIDER, "&Valider"},
                   {ID_ENREGISTRER, "Enregistrer"}, {ID_IMPRIMER, "&Imprimer..."}, {ID_PROPRIETES, "&Propriétés..."},
                   {ID_RECHERCHER, "&Rechercher"}};
  for (const auto& c : commandes) {
    auto* action = new QAction(ToQString(c.texte), this);
    action->setData(c.id);
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommande(id); });
    addAction(action);
  }

  m_document->AddPage(this);
  m_msg.SetDocument(m_document);
  m_msg.SetParent(this);
  m_msg.SetAfficheur([this](const CStockGridMsg::Figures& f) { AfficherFigures(f); });
  m_msg.SetDepotChoisi([this] { return !DepotChoisi(m_depot).IsEmpty(); });
  m_msg.SetRepartition([this](const uint8_t* article) {
    std::vector<uint8_t> copie(article, article + dict::Article::kSize);
    QTimer::singleShot(0, this, [this, copie] { RepartirDepots(copie); });
  });
  m_msg.SetVariantes([this] { QTimer::singleShot(0, this, [this] { SaisirVariantes(); }); });
  m_msg.SetMenu([this](int zone, QPoint point) {
    std::unique_ptr<QMenu> menu(CreerMenu(zone == 1));
    if (menu) menu->exec(m_fenetre->mapToGlobal(point));
  });
  CPiece& copie = m_document->GetCopie();
  copie.SetKeyRangeLignes();
  m_grille->Init(m_fenetre, &m_msg, copie.GetLignes());
  CreerColonnes();
  m_grille->SetModeEdit(true, true);
  m_grille->SetModeInsert(true);

  connect(m_date, &QDateEdit::dateChanged, this, [this] {
    if (!m_majCombos) ChangerDate();
  });
  connect(m_depot, qOverload<int>(&QComboBox::activated), this, [this](int) { ChangerDepot(false); });
  connect(m_depotDest, qOverload<int>(&QComboBox::activated), this, [this](int) { ChangerDepot(true); });
  RemplirDepots();
  RemplirEntete();
  m_verrou = TypeLockHeld(m_document->GetType());
  // A document that can be saved opens as modified.
  m_document->SetModifiedFlag(m_document->IsEnregistrable());
  OnEtat(0);
  m_grille->Reset();
}

CStockView::~CStockView() {
  if (m_layout.HasKey() && m_grille) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
  m_grille.reset();
  if (m_document) m_document->RemovePage(this);
}

Chaine CStockView::GetCleLayout() const {
  Chaine cle = "Grilles/";
  cle += CStockDoc::GetTitreType(m_document->GetType());
  return cle;
}

void CStockView::CreerColonnes() {
  m_grille->RemoveAllCols();
  m_layout.Load(GetCleLayout(), m_grille.get());
  std::vector<GLayoutColumn> gardees;
  std::vector<uint32_t> tri;
  if (m_layout.GetColumnCount() > 0)
    m_layout.AddColumnsToGrid(gardees, m_document->GetCopie().GetLignes()->GetRubric(), false, nullptr, tri);
  for (const GLayoutColumn& c : gardees)
    if (c.links.empty()) m_grille->AddCol(c.field, Chaine(), c.width, c.flags);
  if (m_grille->GetNbCols() > 0) return;
  std::vector<uint32_t> colonnes = {CStockGridMsg::colArticle, CStockGridMsg::colDesignation};
  const uint8_t type = m_document->GetType();
  if (type == TypePiece::kInventaire) {
    colonnes.push_back(CStockGridMsg::colStockTheorique);
    colonnes.push_back(CStockGridMsg::colEcart);
  }
  colonnes.push_back(CStockGridMsg::colQuantite);
  if (type == TypePiece::kEntreeStock) colonnes.push_back(CStockGridMsg::colPxRevient);
  colonnes.push_back(CStockGridMsg::colLibelle);
  for (const uint32_t c : colonnes) m_grille->AddCol(c, Chaine(), 80);
}

void CStockView::RemplirDepots() {
  m_majCombos = true;
  const uint8_t* e = m_document->Entete();
  const bool transfert = m_document->GetType() == TypePiece::kTransfertDepots;
  m_depot->clear();
  m_depotDest->clear();
  if (!transfert) m_depot->addItem(QTexte(kTousDepots), 0);
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* depot = CDepot::GetCacheEntry(i);
    const QString texte = QString::fromUtf8(reinterpret_cast<const char*>(depot + CDepot::kCacheCode)) +
                          QStringLiteral(" ") +
                          QString::fromUtf8(reinterpret_cast<const char*>(depot + CDepot::kCacheLibelle));
    m_depot->addItem(texte, i);
    m_depotDest->addItem(texte, i);
  }
  SelectionnerDepot(m_depot, ChampStockView(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot));
  if (transfert) {
    // The destination: the user's depot when none, never the depot itself.
    uint8_t* h = m_document->Entete();
    Chaine dest = ChampStockView(h, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot);
    if (dest.IsEmpty() && EAppServices::Get()) dest = EAppServices::Get()->GetCurrentDepot();
    CDepot::ChoisirAutreDepot(dest, ChampStockView(h, CPiece::kCodeDepot, CPiece::kTailleCodeDepot));
    PoserTexteStockView(h, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot, dest);
    SelectionnerDepot(m_depotDest, dest);
  }
  const bool multi = CDepot::IsMultiDepots();
  m_depot->setVisible(multi);
  m_libelleDepot->setVisible(multi);
  m_depotDest->setVisible(transfert);
  m_libelleDest->setVisible(transfert);
  m_majCombos = false;
}

void CStockView::SelectionnerDepot(QComboBox* combo, const Chaine& code) {
  for (int i = 0; i < combo->count(); ++i) {
    const int entree = combo->itemData(i).toInt();
    const Chaine item = entree > 0 ? Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(entree) +
                                                                          CDepot::kCacheCode))
                                   : Chaine();
    if (item == code) {
      combo->setCurrentIndex(i);
      return;
    }
  }
}

Chaine CStockView::DepotChoisi(const QComboBox* combo) const {
  const int entree = combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
  if (entree <= 0 || entree >= CDepot::GetNbCache()) return Chaine();
  return Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(entree) + CDepot::kCacheCode));
}

void CStockView::RemplirEntete() {
  m_majCombos = true;
  const uint8_t* e = m_document->Entete();
  const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
  if (date.IsValid()) m_date->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
  std::memcpy(m_noPiece.prefixe, e + CPiece::kPrefixePiece, sizeof m_noPiece.prefixe);
  m_noPiece.prefixe[3] = 0;
  m_noPiece.numero = RecordGet<int32_t>(e, CPiece::kNumeroPiece);
  m_numero->SetNoPiece(&m_noPiece);
  const bool inventaire = m_document->IsInventaire();
  m_tournant->setVisible(inventaire);
  m_tournant->setChecked(inventaire && e[dict::Piece::Tournant.offset]);
  m_majCombos = false;
}

void CStockView::OnUpdate(long hint) {
  if (!(hint & 8)) return;
  m_grille->Reset();
  RemplirDepots();
  RemplirEntete();
  AfficherFigures({});
  m_fenetre->setFocus();
}

void CStockView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_document && m_document->IsEnregistrable() && m_fenetre) m_fenetre->setFocus();
}

void CStockView::OnEtat(int garde) {
  const bool actif = m_document->IsEnregistrable();
  for (QWidget* w : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_numero),
                     static_cast<QWidget*>(m_depot), static_cast<QWidget*>(m_depotDest)})
    if (GetControlId(w) != garde) w->setEnabled(actif);
  // A counted inventory keeps its date and number; with several depots
  // its depot too.
  if (m_document->IsInventaire() && m_document->GetPositionEnregistree() >= 0) {
    m_date->setEnabled(false);
    m_numero->setEnabled(false);
    if (CDepot::IsMultiDepots()) m_depot->setEnabled(false);
  }
  m_grille->SetModeEdit(actif, true);
  m_grille->SetModeInsert(actif);
  m_grille->Reset();
}

bool CStockView::ValiderLigne() {
  if (!m_grille || !m_grille->IsModeEdit()) return true;
  if (m_grille->SaveCurrent()) return true;
  // A new row left without an article is given up.
  const auto* l = static_cast<const uint8_t*>(m_grille->GetBuffer());
  if (m_grille->GetFocusLine() < 0 && !l[CLigne::kCodeArticle]) {
    m_grille->CancelCurrent();
    return true;
  }
  return false;
}

bool CStockView::IsGrilleVide() const { return m_msg.GetNbLignes() == 0; }

void CStockView::OnValider() {
  CStockDoc* document = m_document;
  if (!document->OnFileSave()) return;
  // A counted inventory saved closes its window.
  if (document->IsInventaire() && document->GetModeInventaire() == CStockDoc::kModeGarder)
    if (auto* frame = qobject_cast<QWidget*>(window())) frame->close();
}

bool CStockView::OnCommande(int commande) {
  switch (commande) {
    case ID_INSERER: return m_document->IsEnregistrable() && m_grille->OnInsert();
    case ID_SUPPRIMER: return m_document->IsEnregistrable() && m_grille->OnDelete();
    case ID_VALIDER:
    case ID_ENREGISTRER:
      if (!m_document->IsEnregistrable() || !m_document->IsModified()) return false;
      OnValider();
      return true;
    case ID_IMPRIMER:
      // The document as stored: printing never saves it (a save moves stock
      // and starts the next document).
      return PrintDocuments(this, m_document->Entete(), nullptr, nullptr, kPrintModeDialog) != 0;
    case ID_ETIQUETTES:
      // The labels of the stored document's lines.
      PrintDocumentLabels(m_document->Entete(), nullptr, this);
      return true;
    case ID_TRI_CODE:
    case ID_TRI_DESIGNATION:
    case ID_TRI_FAMILLE:
    case ID_TRI_LOCALISATION:
    case ID_TRI_CODE_BARRE:
    case ID_TRI_DEPOT:
    case ID_AVEC_DEPOT:
    case ID_SANS_DEPOT:
      return IsCommandeActive(commande) && TrierLignes(commande);
    case ID_RECHERCHER: {
      CDlgSearchArtMvt dialogue(m_recherche, m_critere, this);
      if (dialogue.exec() == QDialog::Accepted) RechercherLigne(dialogue.GetTexte(), dialogue.GetCritere());
      return true;
    }
    case ID_PROPRIETES: {
      // The line fields that mean nothing in a stock document.
      static const std::vector<uint32_t> champs = {
          18662, 18663, 18665, 18666, 18664, 18675, 18676, 18677, 18944, 18945, 18680, 18682, 18681, 18683, 18684,
          18685, 18686, 18672, 18653, 18654, 18690, 18692, 18955, 18952, 18959, 18960, 18958, 18950, 18951, 18696,
          18697, 18700, 19682, 19755, 18668, 18703, 18961, 18695, 18688, 18707, 18704, 18705, 18706, 18946, 18947,
          18972, 18708, 19765, 19736, 19739, 19742, 18971, 18709, 18710, 22634, 22660, 22641, 22688, 27971, 27962,
          29334};
      static const std::vector<uint32_t> tables = {2118, 1190, 15023, 7392, 16654, 1097, 1427, 2132, 22613, 27941};
      std::vector<uint32_t> exclus = champs;
      if (m_document->GetType() != TypePiece::kInventaire) exclus.push_back(CStockGridMsg::colStockTheorique);
      if (m_document->GetType() != TypePiece::kTransfertDepots) exclus.push_back(CStockGridMsg::colDepotDest);
      EGridPropSheet feuille(&m_layout, m_grille.get(), this);
      feuille.SetRubricList(&exclus);
      feuille.SetTableList(&tables);
      feuille.exec();
      return true;
    }
    default: return false;
  }
}

long CStockView::RechercherLigne(const Chaine& texte, CDlgSearchArtMvt::Critere critere) {
  m_recherche = texte;
  m_critere = critere;
  if (texte.IsEmpty()) return -1;
  CArticle articles;
  articles.SetReadLinks(false);
  // The article field compared and the article key that gives the code to
  // start from.
  int cle = 0, offset = 0, taille = 0;
  bool surArticle = false;
  switch (critere) {
    case CDlgSearchArtMvt::critDesignation: cle = 1, offset = CLigne::kDesignation, taille = CLigne::kTailleDesignation; break;
    case CDlgSearchArtMvt::critFamille: cle = 2, offset = CArticle::kCodeFam, taille = CArticle::kCodeFamSize, surArticle = true; break;
    case CDlgSearchArtMvt::critLocalisation: cle = 6, offset = dict::Ligne::CodeComplement2.offset, taille = dict::Ligne::CodeComplement2.width; break;
    case CDlgSearchArtMvt::critCodeBarre: cle = 5, offset = CArticle::kCodeSecondaire, taille = dict::Article::CodeSecondaire.width, surArticle = true; break;
    default: break;
  }
  Chaine debut = texte.Left(CLigne::kTailleCodeArticle - 1);
  if (cle) {
    const std::string t = static_cast<const char*>(texte);
    debut = articles.GetGreaterEqual(cle, t.data(), static_cast<int>(std::min<size_t>(t.size(), taille))) >= 0
                ? ChampStockView(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize)
                : Chaine();
  }
  const auto commence = [&](const uint8_t* r) {
    const int n = std::min(texte.GetLength(), taille);
    for (int i = 0; i < n; ++i)
      if (std::toupper(static_cast<unsigned char>(r[offset + i])) != std::toupper(static_cast<unsigned char>(texte[i])))
        return false;
    return true;
  };
  // The lines of the document in the order of their article codes.
  CLigne& lignes = *m_document->GetCopie().GetLignes();
  std::vector<std::pair<Chaine, long>> ordre;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext())
    ordre.emplace_back(ChampStockView(static_cast<const uint8_t*>(lignes.GetBuffer()), CLigne::kCodeArticle,
                             CLigne::kTailleCodeArticle),
                       pos);
  std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) {
    return std::strcmp(a.first.GetString(), b.first.GetString()) < 0;
  });
  long trouvee = -1;
  for (const auto& [code, pos] : ordre) {
    if (std::strcmp(code.GetString(), debut.GetString()) < 0) continue;
    if (critere == CDlgSearchArtMvt::critCode) {
      trouvee = pos;
      break;
    }
    const uint8_t* r = nullptr;
    if (surArticle) {
      char cleArticle[CArticle::kCodeArtSize] = {};
      std::strncpy(cleArticle, code.GetString(), sizeof cleArticle - 1);
      if (articles.GetEqual(0, cleArticle, sizeof cleArticle) >= 0) r = static_cast<const uint8_t*>(articles.GetBuffer());
    } else if (lignes.RePos(pos) >= 0) {
      r = static_cast<const uint8_t*>(lignes.GetBuffer());
    }
    if (r && commence(r)) {
      trouvee = pos;
      break;
    }
  }
  m_document->GetCopie().SetKeyRangeLignes();
  m_grille->Reset(0xFFFF, trouvee >= 0 ? trouvee : m_grille->GetFocusLine());
  return trouvee;
}

bool CStockView::IsCommandeActive(int commande) const {
  const bool multi = CDepot::IsMultiDepots();
  switch (commande) {
    case ID_TRI_DEPOT: return multi;
    case ID_AVEC_DEPOT: return multi && !m_triDepot;
    case ID_SANS_DEPOT: return multi && m_triDepot;
    default: return true;
  }
}

bool CStockView::IsCommandeCochee(int commande) const {
  return commande == ID_TRI_DEPOT && CDepot::IsMultiDepots() && m_triDepot;
}

bool CStockView::TrierLignes(int commande) {
  switch (commande) {
    case ID_TRI_DEPOT: m_triDepot = !m_triDepot; break;
    case ID_AVEC_DEPOT: m_triDepot = true; break;
    case ID_SANS_DEPOT: m_triDepot = false; break;
    default: m_tri = commande; break;
  }
  m_grille->CancelCurrent();
  CLigne& lignes = *m_document->GetCopie().GetLignes();
  CArticle articles;
  articles.SetReadLinks(false);
  struct Ligne {
    Chaine depot, critere, code;
    int32_t groupe;
    double position;
    std::vector<uint8_t> record;
    std::string description;
    long pos;
  };
  std::vector<Ligne> tri;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    Ligne ligne{m_triDepot ? ChampStockView(l, CLigne::kCodeDepot, CLigne::kTailleCodeDepot) : Chaine(),
                Chaine(),
                ChampStockView(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle),
                RecordGet<int32_t>(l, CLigne::kGroupe),
                RecordGet<double>(l, CLigne::kPosition),
                std::vector<uint8_t>(l, l + lignes.GetSizeBuffer()),
                lignes.GetDescription(),
                pos};
    char cle[CArticle::kCodeArtSize] = {};
    std::strncpy(cle, ligne.code.GetString(), sizeof cle - 1);
    const uint8_t* a = articles.GetEqual(0, cle, sizeof cle) >= 0 ? static_cast<const uint8_t*>(articles.GetBuffer())
                                                                   : nullptr;
    switch (m_tri) {
      case ID_TRI_DESIGNATION: ligne.critere = ChampStockView(l, CLigne::kDesignation, CLigne::kTailleDesignation); break;
      case ID_TRI_FAMILLE: if (a) ligne.critere = ChampStockView(a, CArticle::kCodeFam, CArticle::kCodeFamSize); break;
      case ID_TRI_LOCALISATION: if (a) ligne.critere = ChampStockView(a, CArticle::kCodeClassement, CArticle::kCodeClassementSize); break;
      case ID_TRI_CODE_BARRE: if (a) ligne.critere = ChampStockView(a, CArticle::kCodeSecondaire, dict::Article::CodeSecondaire.width); break;
      default: break;
    }
    // Designations that differ by case alone sort together.
    ligne.critere.MakeUpper();
    tri.push_back(std::move(ligne));
  }
  std::stable_sort(tri.begin(), tri.end(), [](const Ligne& a, const Ligne& b) {
    const auto cle = [](const Ligne& l) {
      return std::make_tuple(std::string(l.depot.GetString()), std::string(l.critere.GetString()),
                             std::string(l.code.GetString()), l.groupe, l.position);
    };
    return cle(a) < cle(b);
  });
  // Written anew in that order, in one transaction of the working copy.
  bool ok = lignes.StartTransaction();
  for (const Ligne& l : tri) ok = ok && lignes.DeleteOne(l.pos);
  int32_t groupe = 0;
  for (Ligne& l : tri) {
    if (!ok) break;
    if (l.code.IsEmpty()) continue;
    RecordPut<int32_t>(l.record.data(), CLigne::kGroupe, ++groupe);
    RecordPut<double>(l.record.data(), CLigne::kPosition, CLigne::kPositionFin);
    std::memcpy(lignes.GetBuffer(), l.record.data(), l.record.size());
    lignes.SetDescription(l.description);
    ok = lignes.Insert() >= 0;
  }
  if (ok)
    ok = lignes.CloseTransaction();
  else
    lignes.AbortTransaction();
  m_document->GetCopie().SetKeyRangeLignes();
  m_grille->Reset();
  return ok;
}

void CStockView::RepartirDepots(const std::vector<uint8_t>& article) {
  m_msg.SetDialoguePrevu(false);
  CStockMultiDepotDlg dialogue(m_document->GetTitle(), m_document->Entete(), article.data(), m_msg.IsStockReel(), this);
  if (dialogue.exec() == QDialog::Accepted && !dialogue.GetResultat().empty())
    AjouterLignes(dialogue.GetResultat());
  else
    m_grille->CancelCurrent();
}

int CStockView::SaisirVariantes() {
  m_msg.SetDialoguePrevu(false);
  const uint8_t* e = m_document->Entete();
  const auto* l = static_cast<const uint8_t*>(m_grille->GetBuffer());
  const auto texte = [](const uint8_t* r, int offset, int taille) {
    return Chaine(reinterpret_cast<const char*>(r + offset), taille, true);
  };
  CSelectionAchatPieceGeneriqueDlg dialogue(texte(l, CLigne::kCodeClasse4, dict::Ligne::CodeClasse4.width), e,
                                            m_document->GetTitle(), this);
  if (e[CPiece::kTypePiece] == TypePiece::kTransfertDepots)
    dialogue.RetirerDepot(texte(e, CPiece::kCodeDepotDest, CPiece::kTailleCodeDepot));
  dialogue.SetDepotCourant(texte(e, CPiece::kCodeDepot, CPiece::kTailleCodeDepot));
  // The figures of the variants shown, added up.
  auto* figures = new CStockFigures(nullptr);
  const uint8_t type = e[CPiece::kTypePiece];
  dialogue.SetTotauxStock(figures, [figures, type](const CSelectionAchatPieceGeneriqueDlg::Variantes& variantes) {
    CArticle articles;
    articles.SetReadLinks(false);
    CStockGridMsg::Figures total;
    for (const auto& [article, ligne] : variantes) {
      std::memcpy(articles.GetBuffer(), article, static_cast<size_t>(articles.GetSizeBuffer()));
      total += CStockGridMsg::CalcFigures(articles, ligne, type, false);
    }
    figures->Afficher(total);
  });
  if (dialogue.exec() == QDialog::Accepted && !dialogue.GetResultat().empty()) return AjouterLignes(dialogue.GetResultat());
  m_grille->CancelCurrent();
  return 0;
}

int CStockView::AjouterLignes(const std::vector<std::vector<uint8_t>>& lignes) {
  const long ancienne = m_grille->GetFocusLine();
  m_grille->CancelCurrent();
  const uint8_t* e = m_document->Entete();
  CLigne& table = *m_document->GetCopie().GetLignes();
  int32_t groupe = 0;
  table.SaveBuffer();
  for (long pos = table.GetFirst(CLigne::kCleLigne); pos >= 0; pos = table.GetNext())
    groupe = std::max(groupe, RecordGet<int32_t>(static_cast<const uint8_t*>(table.GetBuffer()), CLigne::kGroupe));
  table.RestoreBuffer();
  int ecrites = 0;
  for (std::vector<uint8_t> ligne : lignes) {
    ligne.resize(static_cast<size_t>(m_grille->GetSizeBuffer()));
    std::memcpy(ligne.data(), e, CPiece::kTailleIdentite);
    RecordPut<EDate>(ligne.data(), CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
    RecordPut<int32_t>(ligne.data(), CLigne::kGroupe, groupe + 1);
    RecordPut<double>(ligne.data(), CLigne::kPosition, CLigne::kPositionFin);
    if (m_grille->NewData(ligne.data(), true) >= 0) ++ecrites, ++groupe;
  }
  // The stored line the article was chosen on gives its place.
  if (ecrites > 0 && ancienne >= 0 && table.DeleteOne(ancienne)) m_grille->Reset();
  m_grille->SetFocusCol(CStockGridMsg::colArticle);
  return ecrites;
}

QMenu* CStockView::CreerMenu(bool titres) {
  auto* menu = new QMenu(this);
  const auto ajouter = [this, menu](int commande, const char* texte, bool actif) {
    QAction* action = menu->addAction(ToQString(texte));
    action->setData(commande);
    action->setEnabled(actif);
    connect(action, &QAction::triggered, this, [this, commande] { OnCommande(commande); });
  };
  if (titres) {
    menu->setObjectName(QStringLiteral("menu4466"));
    ajouter(ID_PROPRIETES, "&Propriétés...", true);
    return menu;
  }
  if (IsGrilleVide()) {
    delete menu;
    return nullptr;
  }
  menu->setObjectName(QStringLiteral("menu4478"));
  const bool actif = m_document->IsEnregistrable();
  ajouter(ID_INSERER, "&Insérer", actif);
  ajouter(ID_SUPPRIMER, "&Supprimer", actif);
  ajouter(ID_TRI_DEPOT, "Trier par &dépôt", IsCommandeActive(ID_TRI_DEPOT));
  menu->actions().back()->setCheckable(CDepot::IsMultiDepots());
  menu->actions().back()->setChecked(IsCommandeCochee(ID_TRI_DEPOT));
  QMenu* trier = menu->addMenu(ToQString("&Trier"));
  for (const auto& [commande, texte] : {std::pair{ID_TRI_CODE, "&Code Article"}, std::pair{ID_TRI_DESIGNATION, "&Désignation"},
                                         std::pair{ID_TRI_FAMILLE, "Code &Famille"},
                                         std::pair{ID_TRI_LOCALISATION, "&Localisation/Rayon"},
                                         std::pair{ID_TRI_CODE_BARRE, "Code &Barre"}}) {
    QAction* action = trier->addAction(ToQString(texte));
    action->setData(static_cast<int>(commande));
    connect(action, &QAction::triggered, this, [this, c = static_cast<int>(commande)] { OnCommande(c); });
  }
  ajouter(ID_RECHERCHER, "&Rechercher", true);
  menu->addSeparator();
  ajouter(ID_VALIDER, "&Valider", actif);
  ajouter(ID_IMPRIMER, "&Imprimer...", true);
  ajouter(ID_ETIQUETTES, "&Etiquettes...", true);
  menu->addSeparator();
  ajouter(ID_PROPRIETES, "&Propriétés...", true);
  return menu;
}

void CStockView::AfficherFigures(const CStockGridMsg::Figures& f) { m_figures->Afficher(f); }

QString CStockView::GetTexteFigure(int index) const { return m_figures->GetTexte(index); }

// --- header changes -----------------------------------------------------------------------

void CStockView::MajLignes(const std::function<void(uint8_t*)>& changer) {
  CLigne& lignes = *m_document->GetCopie().GetLignes();
  lignes.SaveBuffer();
  std::vector<long> positions;
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) positions.push_back(pos);
  for (const long pos : positions) {
    if (lignes.RePos(pos) < 0) continue;
    changer(static_cast<uint8_t*>(lignes.GetBuffer()));
    lignes.GDataTable::Update(pos);
  }
  lignes.RestoreBuffer();
  m_document->GetCopie().SetKeyRangeLignes();
  m_grille->Reset();
}

void CStockView::ChangerNumero() {
  const PieceIdentite& reserve = m_document->GetNumeroReserve();
  uint8_t* e = m_document->Entete();
  const PieceIdentite demande(m_document->GetType(), m_noPiece.prefixe, m_noPiece.numero);
  if (demande != reserve) {
    CPiece autres;
    if (autres.GetPiece(demande.type, demande.prefixe, demande.numero) >= 0) {
      Chaine texte;
      texte.FormatId(kNumeroExiste, autres.GetTitrePiece(false).GetString());
      EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                    0);
      m_document->SetEnregistrable(false);
      m_grille->SetModeEdit(false);
      m_grille->SetModeInsert(false);
      return;
    }
    m_document->SetEnregistrable(true);
    // The lines follow the header under the new number (read under the
    // old one first).
    uint8_t cle[CPiece::kTailleIdentite];
    demande.VersCle(cle);
    m_grille->CancelCurrent();
    std::vector<long> positions;
    CLigne& lignes = *m_document->GetCopie().GetLignes();
    for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext()) positions.push_back(pos);
    std::memcpy(e, cle, sizeof cle);
    // A line's key changes by its writing anew under it.
    for (const long pos : positions) {
      if (lignes.RePos(pos) < 0) continue;
      const std::string description = lignes.GetDescription();
      std::vector<uint8_t> ligne(static_cast<uint8_t*>(lignes.GetBuffer()),
                                 static_cast<uint8_t*>(lignes.GetBuffer()) + lignes.GetSizeBuffer());
      if (!lignes.DeleteOne(pos)) continue;
      std::memcpy(ligne.data(), cle, sizeof cle);
      std::memcpy(lignes.GetBuffer(), ligne.data(), ligne.size());
      lignes.SetDescription(description);
      lignes.Insert();
    }
    m_document->GetCopie().SetKeyRangeLignes();
    m_grille->Reset();
    m_document->SetNumeroReserve(demande);
  }
  OnEtat(IDC_NUMERO);
}

void CStockView::ChangerDate() {
  const QDate q = m_date->date();
  const EDate date(q.year(), q.month(), q.day());
  uint8_t* e = m_document->Entete();
  RecordPut<EDate>(e, CPiece::kDatePiece, date);
  MajLignes([&](uint8_t* l) { RecordPut<EDate>(l, CLigne::kDatePiece, date); });
  m_document->SetModifiedFlag(m_document->IsEnregistrable() && !IsGrilleVide());
}

void CStockView::ChangerDepot(bool destination) {
  if (m_majCombos) return;
  QComboBox* combo = destination ? m_depotDest : m_depot;
  uint8_t* e = m_document->Entete();
  const int champ = destination ? CPiece::kCodeDepotDest : CPiece::kCodeDepot;
  const int champLigne = destination ? CLigne::kCodeDepotDest : CLigne::kCodeDepot;
  const Chaine code = DepotChoisi(combo);
  bool lignes = false;
  if (!code.IsEmpty() && !m_document->IsInventaire() && CDepot::IsMultiDepots() && !IsGrilleVide() &&
      Demander(this, kModifierDepotLignes, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
               EAppServices::kTaskIconWarning, EAppServices::kTaskButtonNo) == EAppServices::kIdYes) {
    // Two lines of one article would meet in the same depots.
    CLigne& table = *m_document->GetCopie().GetLignes();
    table.SaveBuffer();
    std::set<std::pair<Chaine, Chaine>> vus;
    bool double_ = false;
    for (long pos = table.GetFirst(CLigne::kCleLigne); pos >= 0 && !double_; pos = table.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(table.GetBuffer());
      const Chaine autre = ChampStockView(l, destination ? CLigne::kCodeDepot : CLigne::kCodeDepotDest, CLigne::kTailleCodeDepot);
      double_ = !vus.emplace(ChampStockView(l, CLigne::kCodeArticle, CLigne::kTailleCodeArticle), autre).second;
      if (ChampStockView(l, champLigne, CLigne::kTailleCodeDepot) != code) lignes = true;
    }
    table.RestoreBuffer();
    m_document->GetCopie().SetKeyRangeLignes();
    if (double_) {
      Demander(this, kLignesEnDouble, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError, 0);
      m_majCombos = true;
      SelectionnerDepot(combo, ChampStockView(e, champ, CPiece::kTailleCodeDepot));
      m_majCombos = false;
      return;
    }
  }
  PoserTexteStockView(e, champ, CPiece::kTailleCodeDepot, code);
  if (m_document->GetType() == TypePiece::kTransfertDepots) {
    // The other end of the transfer moves when it met this one.
    const int autreChamp = destination ? CPiece::kCodeDepot : CPiece::kCodeDepotDest;
    Chaine autre = ChampStockView(e, autreChamp, CPiece::kTailleCodeDepot);
    CDepot::ChoisirAutreDepot(autre, code);
    PoserTexteStockView(e, autreChamp, CPiece::kTailleCodeDepot, autre);
    m_majCombos = true;
    SelectionnerDepot(destination ? m_depot : m_depotDest, autre);
    m_majCombos = false;
  }
  if (lignes) MajLignes([&](uint8_t* l) { PoserTexteStockView(l, champLigne, CLigne::kTailleCodeDepot, code); });
  m_document->SetModifiedFlag(m_document->IsEnregistrable() && !IsGrilleVide());
}

bool CStockView::event(QEvent* event) {
  if (EWindowMessage* m = EWindowMessage::From(event)) {
    if (m->message == EControl::WM_CONTROL_MODIFIED && m->wParam == IDC_NUMERO) {
      ChangerNumero();
      return true;
    }
    if (m->message == kMessageEtat) {
      OnEtat(static_cast<int>(m->wParam));
      return true;
    }
  }
  return QWidget::event(event);
}
