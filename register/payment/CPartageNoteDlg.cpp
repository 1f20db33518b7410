#include "register/payment/CPartageNoteDlg.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CPiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CDetailsReglementPartageNote.h"
#include "register/payment/CMultiReglementPartageNote.h"
#include "register/payment/CReglementsDlg.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/till/DevicesCaisse.h"
#include "register/till/TQLineDisplay.h"
#include "device/CCashDrawer.h"

namespace {

// The screen settings' areas the split reads.
constexpr const char kPaneBoitesPartage[] = "Boîtes de dialogue";
constexpr const char kPaneTicketPartage[] = "Ticket";
constexpr const char kPaneArticlesPartage[] = "Articles";
// The titles of the grids' columns.
constexpr unsigned kListeArticlesPartage = 7434, kVentilationPartage = 7108, kMontantPercuPartage = 7139, kRenduPartage = 6649,
                   kMontantPartiePartage = 5975;
// The template's size in dialog units, and the left of the keypad column.
constexpr int kLargeurPartage = 590, kHauteurPartage = 349, kColonnePavePartage = 400;

CPartageNoteDlg::NombrePartage& NombrePartageInstalle() {
  static CPartageNoteDlg::NombrePartage nombre;
  return nombre;
}

QString TextePartageQt(const char* texte) { return ToQString(Chaine(texte)); }

// The grids' headers: a gradient from the light colour down to the dark.
QString EntetePartage(uint32_t clair, uint32_t fonce) {
  return QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
      .arg(screen_store::ColorFromRef(clair).name(), screen_store::ColorFromRef(fonce).name());
}

}  // namespace

// --- the grids ------------------------------------------------------------------------------

QRect CXTPReportPartagePaintManager::RectangleTexte(const QRect& cellule) {
  QRect r = cellule.adjusted(2, 1, -2, 0);
  return r.translated(0, 8);
}

QSize CXTPReportPartagePaintManager::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize taille = QStyledItemDelegate::sizeHint(option, index);
  taille.setHeight(qMax(taille.height(), kHauteurLigne));
  return taille;
}

void CXTPReportPartagePaintManager::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString texte = opt.text;
  opt.text.clear();
  // The background, the selection and the picture as the style draws them.
  const QWidget* vue = option.widget;
  QStyle* style = vue ? vue->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, vue);
  if (texte.isEmpty()) return;
  QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, vue);
  zone.setTop(option.rect.top());
  zone.setBottom(option.rect.bottom());
  const QRect rect = RectangleTexte(zone);
  painter->save();
  painter->setFont(opt.font);
  const bool choisi = opt.state & QStyle::State_Selected;
  painter->setPen(opt.palette.color(choisi ? QPalette::HighlightedText : QPalette::Text));
  const QString ligne = opt.fontMetrics.elidedText(texte, Qt::ElideRight, rect.width());
  const Qt::Alignment horizontal = opt.displayAlignment & Qt::AlignHorizontal_Mask;
  painter->setClipRect(option.rect);
  painter->drawText(rect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), ligne);
  painter->restore();
}

CXTPReportControlPartage::CXTPReportControlPartage(QWidget* parent) : CXTPReportControlCaisse(parent) {
  setItemDelegate(new CXTPReportPartagePaintManager(this));
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(32, 32));
  setSortingEnabled(false);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(false);
}

void CXTPReportControlPartage::SetCouleursSelection(const QColor& fond, const QColor& texte) {
  m_fond = fond;
  m_texte = texte;
  AppliquerCouleurs(fond, texte);
}

void CXTPReportControlPartage::AppliquerCouleurs(const QColor& fond, const QColor& texte) {
  QPalette p = palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Highlight, fond);
    p.setColor(g, QPalette::HighlightedText, texte);
  }
  setPalette(p);
  viewport()->update();
}

void CXTPReportControlPartage::Appui(bool enfonce) {
  if (!m_surbrillanceAppui || !model() || model()->rowCount() == 0) return;
  if (enfonce) {
    const QPalette systeme = QApplication::palette();
    AppliquerCouleurs(systeme.color(QPalette::Active, QPalette::Highlight),
                      systeme.color(QPalette::Active, QPalette::HighlightedText));
  } else if (m_fond.isValid()) {
    AppliquerCouleurs(m_fond, m_texte);
  } else {
    setPalette(QPalette());
    viewport()->update();
  }
}

void CXTPReportControlPartage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (!event->isAutoRepeat()) Appui(true);
    return;
  }
  CXTPReportControlCaisse::keyPressEvent(event);
}

void CXTPReportControlPartage::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (event->isAutoRepeat()) return;
    Appui(false);
    if (currentIndex().isValid()) emit toucheEspace(currentIndex());
    return;
  }
  CXTPReportControlCaisse::keyReleaseEvent(event);
}

void CXTPReportControlPartage::mousePressEvent(QMouseEvent* event) {
  CXTPReportControlCaisse::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Appui(true);
}

void CXTPReportControlPartage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Appui(false);
  CXTPReportControlCaisse::mouseReleaseEvent(event);
}

// --- the look -------------------------------------------------------------------------------

SLookPartage SLookPartage::Lire() {
  SLookPartage look;
  const ERegKey boites = screen_store::PaneKey(kPaneBoitesPartage);
  screen_store::ReadFont(boites, "Bouton Police", look.police);
  look.clair = screen_store::ReadColour(boites, "Couleur Fond 1", screen_store::kOrange);
  look.fonce = screen_store::ReadColour(boites, "Couleur Fond 2", screen_store::kCream);
  look.affichage = screen_store::ReadColour(boites, "Bouton Couleur", 0xFFFFFF);
  look.ligne = screen_store::ReadColour(screen_store::PaneKey(kPaneTicketPartage), "Couleur ligne", 0x0986E6);
  return look;
}

QFont SLookPartage::Police(int32_t graisse) const {
  screen_store::LogFont f = police;
  f.weight = graisse;
  return screen_store::FontFromLogFont(f);
}

void SLookPartage::AppliquerGrille(CXTPReportControlPartage* grille) const {
  grille->header()->setFont(Police(800));
  grille->setFont(Police(700));
  grille->header()->setStyleSheet(EntetePartage(clair, fonce));
  grille->SetCouleursSelection(screen_store::ColorFromRef(ligne), Qt::white);
}

void SLookPartage::AppliquerAffichage(QLabel* affichage) const {
  QFont courier(ToQString(screen_store::SubstituteFace("Courier New")));
  courier.setWeight(QFont::Bold);
  courier.setPixelSize(qMax(1, affichage->height() - 5));
  affichage->setFont(courier);
  QPalette p = affichage->palette();
  p.setColor(QPalette::WindowText, screen_store::ColorFromRef(this->affichage));
  p.setColor(QPalette::Window, Qt::black);
  affichage->setPalette(p);
}

bool SLookPartage::AfficherCode() {
  return ERegValue(screen_store::PaneKey(kPaneBoitesPartage), "Afficher Code").Get(0u) != 0;
}

void SLookPartage::PoserModes(const QWidget* dialogue, const CPagesModesPartage::PageModes& page) {
  const ERegKey boites = screen_store::PaneKey(kPaneBoitesPartage);
  const uint32_t face = screen_store::ReadColour(boites, "Bouton Couleur", screen_store::kOrange);
  const uint32_t texte = screen_store::ReadColour(boites, "Bouton Couleur Police", 0);
  screen_store::LogFont police;
  screen_store::ReadFont(boites, "Bouton Police", police);
  for (int k = 0; k < CPagesModesPartage::kModesParPage; ++k) {
    auto* bouton =
        dialogue->findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(CPagesModesPartage::kModeRegl1 + k));
    if (!bouton) continue;
    bouton->SetFont(police, false);
    bouton->SetTextColor(texte, false);
    bouton->SetFaceColor(face, false);
    bouton->SetToolTipText(QString(), true);
    const CPagesModesPartage::Touche& t = page.touches[k];
    if (!t.visible) {
      bouton->hide();
      bouton->setText(QString());
      continue;
    }
    bouton->setText(ToQString(t.texte));
    bouton->SetToolTipText(ToQString(t.infobulle), true);
    bouton->show();
  }
}

// --- the dialog -----------------------------------------------------------------------------

void CPartageNoteDlg::SetNombrePartage(NombrePartage nombre) { NombrePartageInstalle() = std::move(nombre); }

CPartageNoteDlg::CPartageNoteDlg(CPiece& piece, const Contexte& contexte, QWidget* parent)
    : CCaisseDialog(IDD, parent), m_piece(piece), m_ctx(contexte) {
  setWindowTitle(QStringLiteral("Partage"));
  if (!m_ctx.nombrePartage) m_ctx.nombrePartage = NombrePartageInstalle();
  const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
  const double reste = e ? RecordGet<double>(e, dict::Piece::ResteAPayer.offset) : 0;
  // The ticket's currency symbol.
  Chaine symbole;
  if (e) {
    CDevises devises;
    char code[dict::Piece::CodeDevise.width] = {};
    std::memcpy(code, e + dict::Piece::CodeDevise.offset, sizeof code - 1);
    if (devises.GetEqual(0, code, sizeof code) >= 0) {
      const auto* d = static_cast<const char*>(devises.GetBuffer()) + CDevises::kSymbole;
      symbole = Chaine(d, static_cast<int>(strnlen(d, CDevises::kTailleSymbole)));
    }
  }
  m_modele = std::make_unique<CPartageNoteModele>(reste, EAppServices::CurrentDecimals().amounts, symbole);
  m_couleurMarque =
      screen_store::ReadColour(screen_store::PaneKey(kPaneTicketPartage), "Couleur Partage Note", 0xFF);
  SReglesPartage regles;
  if (m_ctx.settings) {
    m_bMonnaieTR = m_ctx.settings->GetBoolean(register_settings::kReglements, "MonnaieTR");
    m_bTropPercu = m_ctx.settings->GetBoolean(register_settings::kReglements, "TropPercu");
    regles.tiroirEspeces = m_ctx.settings->GetOuvrirTiroirEspeces();
    regles.tiroirTR = m_ctx.settings->GetOuvrirTiroirTR();
    regles.tiroirChequeVacances = m_ctx.settings->GetOuvrirTiroirChequeVacances();
  }
  regles.monnaieTR = m_bMonnaieTR;
  regles.tropPercu = m_bTropPercu;
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    regles.chequeSuperieur = societe[dict::Societe::Param.offset] != 0;
    regles.carteSuperieur = societe[dict::Societe::Param2.offset] != 0;
  }
  m_modele->SetRegles(regles);
  m_modele->SetHote(this);
  m_timerInit.setSingleShot(true);
  m_timerInit.setInterval(kDelaiInit);
  connect(&m_timerInit, &QTimer::timeout, this, [this] { OnTimer(kTimerInit); });
  Construire();
}

CPartageNoteDlg::~CPartageNoteDlg() {
  // The views go before the rows they show.
  delete m_unites;
  delete m_parties;
}

CHoverButtonEx* CPartageNoteDlg::Bouton(int id) const {
  return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id));
}

QWidget* CPartageNoteDlg::GetControle(int id) const { return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)); }

CHoverButtonEx* CPartageNoteDlg::AjouterBouton(int id, const char* legende, const QRect& place,
                                               std::function<void()> action) {
  auto* bouton = new CHoverButtonEx(this);
  bouton->Create(TextePartageQt(legende), false, place, this, id);
  bouton->setFocusPolicy(Qt::NoFocus);
  if (action) connect(bouton, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
  return bouton;
}

void CPartageNoteDlg::Construire() {
  m_tailleBase = DluSize(kLargeurPartage, kHauteurPartage);
  resize(m_tailleBase);
  auto nommer = [](QWidget* w, int id) { w->setObjectName(QStringLiteral("ctl%1").arg(id)); };

  // The units, their arrows above them, the parts and theirs below.
  AjouterBouton(IDC_UNITE_PRECEDENTE, "<<", Dlu(290, 2, 50, 20),
                [this] { CXTPReportControlCaisse::ReportSelectPreviousRow(m_unites); });
  AjouterBouton(IDC_UNITE_SUIVANTE, ">>", Dlu(345, 2, 50, 20),
                [this] { CXTPReportControlCaisse::ReportSelectNextRow(m_unites); });
  m_unites = new CXTPReportControlPartage(this);
  m_unites->SetSurbrillanceAppui(true);
  nommer(m_unites, IDC_UNITES);
  m_unites->setGeometry(Dlu(5, 24, 390, 168));
  m_unites->setModel(&m_modele->Unites());
  m_unites->hide();
  connect(m_unites, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { OnToucheUnite(i); });
  connect(m_unites, &CXTPReportControlPartage::toucheEspace, this, [this](const QModelIndex& i) { OnToucheUnite(i); });
  m_traitGrilles = new QFrame(this);
  nommer(m_traitGrilles, IDC_TRAIT_GRILLES);
  m_traitGrilles->setFrameShape(QFrame::HLine);
  m_traitGrilles->setGeometry(Dlu(5, 195, 390, 1));
  m_parties = new CXTPReportControlPartage(this);
  nommer(m_parties, IDC_PARTIES);
  m_parties->setGeometry(Dlu(5, 199, 390, 84));
  m_parties->setModel(&m_modele->Parties());
  m_parties->hide();
  connect(m_parties, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { OuvrirDetailsPartie(i.row()); });
  connect(m_parties, &CXTPReportControlPartage::toucheEspace, this,
          [this](const QModelIndex& i) { OuvrirDetailsPartie(i.row()); });
  AjouterBouton(IDC_PARTIE_PRECEDENTE, "<<", Dlu(290, 286, 50, 20),
                [this] { CXTPReportControlCaisse::ReportSelectPreviousRow(m_parties); });
  AjouterBouton(IDC_PARTIE_SUIVANTE, ">>", Dlu(345, 286, 50, 20),
                [this] { CXTPReportControlCaisse::ReportSelectNextRow(m_parties); });

  auto libelle = [this, &nommer](int id, const char* texte, const QRect& place, Qt::Alignment alignement) {
    auto* l = new QLabel(TextePartageQt(texte), this);
    if (id != -1) nommer(l, id);
    l->setGeometry(place);
    l->setAlignment(alignement | Qt::AlignVCenter);
    return l;
  };
  m_libelleNet = libelle(-1, "Net à payer :", Dlu(5, 288, 70, 14), Qt::AlignLeft);
  m_net = libelle(IDC_NET_A_PAYER, "", Dlu(75, 288, 100, 14), Qt::AlignLeft);
  QFont gras = m_net->font();
  gras.setBold(true);
  m_net->setFont(gras);

  // The keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . Eff, then "Qté" and "Calc".
  auto noir = [](QLabel* l) {
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
  };
  m_affichage = libelle(IDC_SAISIE, "0", Dlu(kColonnePavePartage + 5, 3, 180, 22), Qt::AlignRight);
  noir(m_affichage);
  static const int kTouches[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -2}};
  for (int rangee = 0; rangee < 4; ++rangee)
    for (int colonne = 0; colonne < 3; ++colonne) {
      const int t = kTouches[rangee][colonne];
      const QRect place = Dlu(kColonnePavePartage + 5 + colonne * 61, 28 + rangee * 30, 58, 27);
      if (t >= 0) {
        const QByteArray legende = QByteArray::number(t);
        AjouterBouton(IDC_CHIFFRE_0 + t, legende.constData(), place, [this, t] { OnTouche(IDC_CHIFFRE_0 + t); });
      } else {
        const int id = t == -1 ? IDC_VIRGULE : IDC_EFFACER;
        AjouterBouton(id, t == -1 ? "." : "Eff", place, [this, id] { OnTouche(id); });
      }
    }
  AjouterBouton(IDC_QUANTITE, "Qté", Dlu(kColonnePavePartage + 5, 148, 58, 27), [this] { OnTouche(IDC_QUANTITE); });
  AjouterBouton(IDC_CALC, "Calc", Dlu(kColonnePavePartage + 127, 148, 58, 27), [this] { OnCalculatrice(); });

  // The payment modes, four to a page.
  noir(libelle(IDC_TITRE_MODES, " Règlements", Dlu(kColonnePavePartage + 5, 180, 180, 11), Qt::AlignCenter));
  AjouterBouton(IDC_PAGE_PRECEDENTE, "<<", Dlu(kColonnePavePartage + 5, 193, 40, 22), [this] { OnPage(-1); });
  AjouterBouton(IDC_PAGE_SUIVANTE, ">>", Dlu(kColonnePavePartage + 145, 193, 40, 22), [this] { OnPage(1); });
  static const int kPlacesModes[4][2] = {{95, 218}, {5, 218}, {5, 246}, {95, 246}};
  for (int k = 0; k < CPartageNoteModele::kModesParPage; ++k)
    AjouterBouton(IDC_MODE_1 + k, "", Dlu(kColonnePavePartage + kPlacesModes[k][0], kPlacesModes[k][1], 85, 25),
                  [this, k] { OnTouche(IDC_MODE_1 + k); })
        ->hide();
  AjouterBouton(IDC_MULTI_REGLEMENTS, "Multi-règlements", Dlu(kColonnePavePartage + 5, 272, 85, 24),
                [this] { OnTouche(IDC_MULTI_REGLEMENTS); });
  AjouterBouton(IDC_PARTAGE_PRODUIT, "Partage Produit", Dlu(kColonnePavePartage + 95, 272, 85, 24),
                [this] { PartagerProduit(); });
  libelle(IDC_LIBELLE_TROP_PERCU, "Trop perçu :", Dlu(kColonnePavePartage + 5, 297, 85, 11), Qt::AlignRight);
  m_tropPercu = libelle(IDC_TROP_PERCU, "", Dlu(kColonnePavePartage + 95, 297, 90, 11), Qt::AlignLeft);

  m_traitBas = new QFrame(this);
  nommer(m_traitBas, IDC_TRAIT_BAS);
  m_traitBas->setFrameShape(QFrame::HLine);
  m_traitBas->setGeometry(Dlu(5, 310, 580, 1));
  AjouterBouton(1, "Valider", Dlu(205, 316, 85, 30), [this] { OnValider(); })->setEnabled(false);
  AjouterBouton(2, "Annuler", Dlu(300, 316, 85, 30), [this] { reject(); });
  const Chaine commande = CReglementsDlg::CommandeCalculatrice(m_ctx.settings);
  Bouton(IDC_CALC)->setVisible(!commande.IsEmpty());
}

// Everything right of the grids keeps its place against the right edge,
// "Valider" and "Annuler" stay centred at the bottom, the parts grid keeps
// its height and the units grid takes what is left.
void CPartageNoteDlg::Disposer() {
  if (!m_unites || m_tailleBase.isEmpty()) return;
  const int dx = width() - m_tailleBase.width(), dy = height() - m_tailleBase.height();
  const int colonne = Dlu(kColonnePavePartage, 0, 0, 0).left();
  auto id = [](const QWidget* w) {
    bool ok = false;
    const int n = w->objectName().mid(3).toInt(&ok);
    return ok ? n : -1;
  };
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QVariant base = w->property("placeBase");
    if (!base.isValid()) {
      base = w->geometry();
      w->setProperty("placeBase", base);
    }
    QRect r = base.toRect();
    const int n = id(w);
    if (w == m_unites) {
      r.setRight(r.right() + dx);
      r.setBottom(r.bottom() + dy);
    } else if (w == m_parties || w == m_traitGrilles || w == m_traitBas) {
      r.setRight(r.right() + dx);
      r.translate(0, dy);
    } else if (n == 1 || n == 2) {
      r.translate(dx / 2, dy);
    } else if (n == IDC_UNITE_PRECEDENTE || n == IDC_UNITE_SUIVANTE || r.left() >= colonne) {
      r.translate(dx, 0);
    } else if (n == IDC_PARTIE_PRECEDENTE || n == IDC_PARTIE_SUIVANTE) {
      r.translate(dx, dy);
    } else if (w == m_net || w == m_libelleNet) {
      r.translate(0, dy);
    }
    w->setGeometry(r);
  }
}

void CPartageNoteDlg::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  Disposer();
}

bool CPartageNoteDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  Disposer();
  update();
  m_timerInit.start();
  return true;
}

void CPartageNoteDlg::OnTimer(int id) {
  if (id != kTimerInit) return;
  m_timerInit.stop();
  const SLookPartage look = SLookPartage::Lire();
  const screen_store::LogFont& police = look.police;
  m_unites->header()->setFont(look.Police(800));
  m_parties->header()->setFont(look.Police(800));
  const QFont policeGrilles = look.Police(700);
  if (look.AvecPolice()) {
    for (int id : {IDC_VIRGULE, IDC_QUANTITE, IDC_EFFACER, IDC_PAGE_PRECEDENTE, IDC_PAGE_SUIVANTE, IDC_MULTI_REGLEMENTS,
                   IDC_UNITE_PRECEDENTE, IDC_UNITE_SUIVANTE, IDC_PARTIE_PRECEDENTE, IDC_PARTIE_SUIVANTE, IDC_CALC})
      if (CHoverButtonEx* b = Bouton(id)) b->SetFont(police, false);
    for (int c = 0; c <= 9; ++c) Bouton(IDC_CHIFFRE_0 + c)->SetFont(police, false);
  }
  look.AppliquerAffichage(m_affichage);
  AfficherSaisie();
  AfficherModesReglement();
  // A loyalty discount as a rate on the whole ticket that is more than the
  // ticket: nothing may be paid here.
  const auto* e = static_cast<const uint8_t*>(m_piece.GetBuffer());
  if (e && m_ctx.hote && m_ctx.hote->GenreFidelite() == kEtatRemiseFidelite &&
      RecordGet<double>(e, dict::Piece::TotalTTCBrut.offset) < RecordGet<double>(e, dict::Piece::MontantRemiseTTC.offset))
    for (int id : {int(IDC_MODE_1), IDC_MODE_1 + 1, IDC_MODE_1 + 2, IDC_MODE_1 + 3, int(IDC_MULTI_REGLEMENTS)})
      Bouton(id)->setEnabled(false);
  m_couleurLigne = look.ligne;
  RemplirArticles(policeGrilles);
  if (m_modele->Unites().GetSize() > 0) m_unites->setCurrentIndex(m_modele->Unites().index(0, 0));
  MAJBoutonsReglement();
  AfficherResteAPayer();
  m_unites->show();
  m_parties->show();
  update();
}

void CPartageNoteDlg::RemplirArticles(const QFont& police) {
  const std::vector<SLignePartage> lignes = CPartageNoteModele::LireLignes(m_piece);
  const ERegKey articles = screen_store::PaneKey(kPaneArticlesPartage);
  if (ERegValue(articles, "Afficher Image").Get(0u) != 0)
    m_modele->ChargerImages(lignes, ERegValue(articles, "Image Transparente").GetBool(false));
  const ERegKey boites = screen_store::PaneKey(kPaneBoitesPartage);
  const uint32_t clair = screen_store::ReadColour(boites, "Couleur Fond 1", screen_store::kOrange);
  const uint32_t fonce = screen_store::ReadColour(boites, "Couleur Fond 2", screen_store::kCream);
  InitialiserGrilles(police, fonce, clair);
  m_modele->RemplirUnites(lignes);
  if (m_modele->Unites().GetSize() > 0)
    m_unites->setCurrentIndex(m_modele->Unites().index(m_modele->Unites().GetSize() - 1, 0));
}

void CPartageNoteDlg::InitialiserGrilles(const QFont& police, uint32_t fonce, uint32_t clair) {
  const QString entete = EntetePartage(clair, fonce);
  m_modele->Unites().SetTitres({ToQString(Texte(kListeArticlesPartage)), ToQString(Texte(kMontantPartiePartage))});
  m_modele->Parties().SetTitres({ToQString(Texte(kVentilationPartage)), ToQString(Texte(kMontantPercuPartage)),
                                 ToQString(Texte(kRenduPartage)), ToQString(Texte(kMontantPartiePartage))});
  const struct {
    CXTPReportControlPartage* grille;
    std::vector<int> largeurs;
  } grilles[] = {{m_unites, {120, 20}}, {m_parties, {100, 40, 40, 40}}};
  for (const auto& g : grilles) {
    g.grille->setFont(police);
    g.grille->header()->setStyleSheet(entete);
    g.grille->SetCouleursSelection(screen_store::ColorFromRef(m_couleurLigne), Qt::white);
    // The widths in that proportion of the grid's width.
    int total = 0;
    for (int l : g.largeurs) total += l;
    const int disponible = qMax(1, g.grille->viewport()->width());
    g.grille->header()->setStretchLastSection(false);
    for (size_t c = 0; c < g.largeurs.size(); ++c) {
      g.grille->header()->setSectionResizeMode(static_cast<int>(c), c == 0 ? QHeaderView::Stretch : QHeaderView::Interactive);
      // Never narrower than its title.
      if (c > 0)
        g.grille->setColumnWidth(static_cast<int>(c), qMax(disponible * g.largeurs[c] / total,
                                                          g.grille->header()->sectionSizeHint(static_cast<int>(c))));
    }
  }
}

// --- the displays ---------------------------------------------------------------------------

void CPartageNoteDlg::AfficherSaisie() { m_affichage->setText(ToQString(m_modele->GetAffichage())); }

void CPartageNoteDlg::RestaurerSaisie(double saisie, double montantPartie) {
  m_modele->RestaurerSaisie(saisie, montantPartie);
  AfficherSaisie();
}

// After a key: every display the split's state shows.
void CPartageNoteDlg::Rafraichir() {
  AfficherSaisie();
  AfficherResteAPayer();
  m_tropPercu->setText(ToQString(m_modele->TexteTropPercu()));
  MAJBoutonsReglement();
  ColorerSelectionUnites();
}

void CPartageNoteDlg::OnTouche(int id) {
  const int parties = m_modele->Parties().GetSize();
  if (!m_modele->OnTouche(id)) return;
  Rafraichir();
  const int n = m_modele->Parties().GetSize();
  if (n > parties) {
    m_parties->setCurrentIndex(m_modele->Parties().index(n - 1, 0));
    AfficherPartieClient();
  }
}

void CPartageNoteDlg::OuvrirDetailsPartie(int ligne) {
  m_unites->setFocus();
  if (CPartageRecord* partie = m_modele->Parties().Get(ligne)) {
    for (QColor& fond : partie->m_fond) fond = screen_store::ColorFromRef(m_couleurLigne);
    m_modele->Parties().Actualiser(ligne);
  }
  m_parties->SetCouleursSelection(screen_store::ColorFromRef(m_couleurLigne), Qt::white);
  const int unites = m_modele->Unites().GetSize();
  if (!m_modele->OuvrirDetailsPartie(ligne)) return;
  if (m_modele->Unites().GetSize() > unites) m_unites->setCurrentIndex(m_modele->Unites().index(m_modele->Unites().GetSize() - 1, 0));
  Rafraichir();
}

// --- what paying a part asks ----------------------------------------------------------------

bool CPartageNoteDlg::Demander(const Chaine& texte) {
  return MessageBoxCaisse(this, texte, Chaine(), int(EMessageBoxDlg::kYesNo) | EMessageBoxDlg::kIconQuestion) ==
         EMessageBoxDlg::kIdYes;
}

void CPartageNoteDlg::Avertir(const Chaine& texte) {
  MessageBoxCaisse(this, texte, Chaine(), int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconWarning);
}

double CPartageNoteDlg::EspecesEnCaisse() {
  if (m_ctx.hote) return m_ctx.hote->EspecesEnCaisse();
  IReglementsHote registre;
  return registre.EspecesEnCaisse();
}

// The register's cash drawer, else the one wired to the scale.
void CPartageNoteDlg::OuvrirTiroir() {
  if (CCashDrawer* tiroir = m_ctx.settings ? GetCashDrawer(*m_ctx.settings, true) : nullptr)
    tiroir->OpenDrawer();
  else if (m_ctx.hote)
    m_ctx.hote->OuvrirTiroirBalance();
}

int CPartageNoteDlg::AutoriserCarte(double montant) {
  const int caisse = EAppServices::Get() ? EAppServices::Get()->GetCodeCaisse().ToInt() : 0;
  return CReglementsDlg::AttendreCarte(m_ctx.terminal, m_ctx.settings, montant, caisse, this);
}

bool CPartageNoteDlg::MultiReglements(double total, double montant, int quantite, const Chaine& code,
                                      std::vector<sReglementMultiple>& lignes) {
  CMultiReglementPartageNote multi(m_modele->GetDevise(), total, this, m_modele->GetRegles(), m_ctx.settings);
  if (montant > 0) multi.PreRemplir(montant, quantite, code);
  if (multi.exec() != QDialog::Accepted) return false;
  lignes = multi.GetReglements();
  return true;
}

bool CPartageNoteDlg::DetailsPartie(const sDetailsVentilation& details, int annulationPossible) {
  CDetailsReglementPartageNote detail(details, m_modele->GetDevise(), annulationPossible, m_modele->GetDecimales(), this);
  return detail.exec() == QDialog::Accepted;
}

void CPartageNoteDlg::AfficherResteAPayer() {
  m_net->setText(ToQString(
      CPartageRecord::TexteMontant(m_modele->m_dResteAPartager, m_modele->GetDecimales(), m_modele->GetDevise())));
  m_net->hide();
  m_net->show();
  Bouton(1)->setEnabled(m_modele->ValiderPossible());
}

void CPartageNoteDlg::AfficherPartieClient() {
  if (!m_ctx.settings) return;
  SReglementAfficheur reglement;
  reglement.SetTotal(m_modele->m_dResteAPartager);
  reglement.SetMontant(m_modele->m_dMontantPartie);
  TQLineDisplay afficheur(*m_ctx.settings);
  afficheur.AfficherPartage(reglement);
}

// --- the payment-mode keys ------------------------------------------------------------------

void CPartageNoteDlg::AfficherModesReglement() {
  CPartageNoteModele::PageModes page;
  if (!m_modele->AfficherModesReglement(SLookPartage::AfficherCode(), page)) return;
  SLookPartage::PoserModes(this, page);
  AfficherFlechesModes();
}

void CPartageNoteDlg::AfficherFlechesModes() {
  const int etat = m_modele->GetFleches();
  if (etat < CPartageNoteModele::kSansFleche || etat > CPartageNoteModele::kPrecedente) return;
  Bouton(IDC_PAGE_PRECEDENTE)->setVisible(etat == CPartageNoteModele::kDeuxFleches || etat == CPartageNoteModele::kPrecedente);
  Bouton(IDC_PAGE_SUIVANTE)->setVisible(etat == CPartageNoteModele::kSuivante || etat == CPartageNoteModele::kDeuxFleches);
}

void CPartageNoteDlg::OnPage(int sens) {
  m_modele->SetPage(m_modele->GetPage() + sens);
  AfficherModesReglement();
  MAJBoutonsReglement();
}

void CPartageNoteDlg::MAJBoutonsReglement() {
  const CPartageNoteModele::EtatBoutons etat = m_modele->MAJBoutonsReglement();
  for (int k = 0; k < CPartageNoteModele::kCodesModes; ++k)
    if (CHoverButtonEx* b = Bouton(IDC_MODE_1 + k)) b->setEnabled(etat.modes[k]);
  Bouton(IDC_MULTI_REGLEMENTS)->setEnabled(etat.multiReglements);
  Bouton(IDC_PARTAGE_PRODUIT)->setEnabled(etat.partageProduit);
}

// --- the units ------------------------------------------------------------------------------

void CPartageNoteDlg::OnToucheUnite(const QModelIndex& index) {
  CPartageRecord* unite = m_modele->Unites().Get(index.row());
  if (!unite) return;
  m_modele->BasculerArticle(index.row());
  const QColor couleur = screen_store::ColorFromRef(unite->m_bMarque ? m_couleurMarque : m_couleurLigne);
  unite->m_fond[0] = unite->m_fond[1] = unite->m_bMarque ? couleur : QColor();
  m_modele->Unites().Actualiser(index.row());
  AfficherSaisie();
  AfficherPartieClient();
  MAJBoutonsReglement();
  ColorerSelectionUnites();
}

// A selected unit shows the marking colour when it is marked, the line
// colour when not, with white text.
void CPartageNoteDlg::ColorerSelectionUnites() {
  const CPartageRecord* unite = m_modele->Unites().Get(m_unites->currentIndex().row());
  const uint32_t couleur = unite && unite->m_bMarque ? m_couleurMarque : m_couleurLigne;
  m_unites->SetCouleursSelection(screen_store::ColorFromRef(couleur), Qt::white);
}

void CPartageNoteDlg::PartagerProduit() {
  const int ligne = m_modele->UnitePartageable();
  if (ligne < 0 || !m_ctx.nombrePartage) return;
  const CPartageRecord* unite = m_modele->Unites().Get(ligne);
  int nombre = 0;
  if (!m_ctx.nombrePartage(m_ctx.couverts, unite->GetLibelle(), this, nombre)) return;
  // The number as one byte.
  if (!m_modele->PartagerProduit(static_cast<uint8_t>(nombre))) return;
  const int n = static_cast<uint8_t>(nombre);
  for (int k = 0; k < n; ++k) m_unites->setCurrentIndex(m_modele->Unites().index(ligne + k, 0));
  ColorerSelectionUnites();
  MAJBoutonsReglement();
}

// --- ending ---------------------------------------------------------------------------------

void CPartageNoteDlg::OnValider() {
  if (!m_modele->ValiderPossible()) return;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const bool cheque = societe && societe[dict::Societe::Param.offset] != 0;
  const bool carte = societe && societe[dict::Societe::Param2.offset] != 0;
  m_modele->OrdonnerReglements(cheque, carte);
  accept();
}

void CPartageNoteDlg::OnCalculatrice() { CReglementsDlg::LancerCalculatrice(m_ctx.settings); }

bool CPartageNoteDlg::Partager(CPiece& piece, const Contexte& contexte, std::vector<SReglementPartage>& entrees) {
  CPartageNoteDlg dialogue(piece, contexte);
  if (dialogue.exec() != QDialog::Accepted) return false;
  const CReglementsPartage reglements = dialogue.GetReglements();
  entrees.clear();
  for (int i = 0; i < reglements.GetSize(); ++i) {
    const sReglementPartage& r = reglements[i];
    entrees.push_back({r.GetCode(), r.montantRecu, r.rendu, r.quantite});
  }
  return true;
}
