#include "register/screen/CAfficheurForm.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTime>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/StringText.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/PositionAfficheur.h"
#include "register/settings/preferences/TexteAccueil.h"
#include "register/touch/CScrollTxt.h"

namespace {

// The lines' names in the settings, their label strings and their
// samples in layout-edit mode.
struct SLigneAfficheur {
  const char* nom;
  unsigned libelle;
  bool afficheDefaut;
  int commande;    // the menu command that shows or hides it
  const char* item;  // its caption in the menu
};
constexpr SLigneAfficheur kLignesAfficheur[CAfficheurForm::kNbLignes] = {
    {"Client", 4559, true, 20300, "Client"},
    {"Vendeur", 4560, true, 20283, "Vendeur"},
    {"Quantité", 5959, true, 20284, "Quantité"},
    {"Désignation", 4561, true, 20285, "Désignation"},
    {"Montant", 5975, true, 20286, "Montant"},
    {"Sous-total", 6551, true, 20287, "Sous-total"},
    {"Tarif", 5534, true, 20302, "Tarif"},
    {"Date", 5877, true, 20317, "Date"},
    {"Heure", 5372, true, 20318, "Heure"},
    {"Chiffre d'affaires du jour", 7478, false, 20817, "Chiffre d'affaires du jour"},
    {"Chiffre d'affaires", 4723, true, 20381, "Chiffre d'affaires"},
    {"Nombre de Passage", 4614, true, 20351, "Nombre de passages en caisse"},
    {"Nombre d'articles", 6928, false, 20545, "Nombre d'Articles"},
};
// The lines in the order of the menu.
constexpr int kOrdreMenuAfficheur[CAfficheurForm::kNbLignes] = {
    CAfficheurForm::kClient,     CAfficheurForm::kVendeur, CAfficheurForm::kQuantite, CAfficheurForm::kDesignation,
    CAfficheurForm::kMontant,    CAfficheurForm::kSousTotal, CAfficheurForm::kTarif,  CAfficheurForm::kCAJour,
    CAfficheurForm::kCA,         CAfficheurForm::kNbPassages, CAfficheurForm::kDate,  CAfficheurForm::kHeure,
    CAfficheurForm::kNbArticles,
};

constexpr int kFormatAfficheurDroite = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kFormatAfficheurCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// The five lines that turn with the inverted display.
bool LigneAfficheurTournante(int ligne) {
  return ligne == CAfficheurForm::kQuantite || ligne == CAfficheurForm::kDesignation ||
         ligne == CAfficheurForm::kMontant || ligne == CAfficheurForm::kSousTotal || ligne == CAfficheurForm::kTarif;
}

screen_store::LogFont PoliceAfficheurDefaut() {
  screen_store::LogFont f;
  f.height = -13;
  f.weight = 400;
  f.outPrecision = 3;
  f.clipPrecision = 2;
  f.quality = 1;
  f.pitchAndFamily = 34;
  std::strcpy(f.faceName, "Verdana");
  return f;
}

ERegKey CleAfficheur() { return screen_store::PaneKey("Afficheur"); }

QString TexteAfficheur(unsigned id) { return ToQString(Texte(id)); }

}  // namespace

// --- the line ---------------------------------------------------------------------

CXTCaptionAfficheur::CXTCaptionAfficheur(const Chaine& libelle, QWidget* parent)
    : QLabel(parent), m_libelle(libelle), m_logFont(PoliceAfficheurDefaut()) {
  setAlignment(Qt::Alignment(kFormatAfficheurDroite));
  setFont(screen_store::FontFromLogFont(m_logFont));
  m_couleurBordure = screen_store::BorderColour(m_fond);
}

void CXTCaptionAfficheur::SetCaptionColors(uint32_t bordure, uint32_t fond, uint32_t texte) {
  m_couleurBordure = bordure;
  m_fond = fond;
  m_texte = texte;
  update();
}

void CXTCaptionAfficheur::ModifyCaptionStyle(int bordure, const QString& texte) {
  m_bordure = bordure;
  setText(texte);
  update();
}

void CXTCaptionAfficheur::SetLogFont(const screen_store::LogFont& font) {
  m_logFont = font;
  setFont(screen_store::FontFromLogFont(font));
}

void CXTCaptionAfficheur::SetInverse(bool inverse) {
  if (m_inverse == inverse) return;
  m_inverse = inverse;
  update();
}

void CXTCaptionAfficheur::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), screen_store::ColorFromRef(m_fond));
  if (m_bordure > 0) {
    QPen pen(screen_store::ColorFromRef(m_couleurBordure), m_bordure);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    const int demi = m_bordure / 2;
    p.drawRect(rect().adjusted(demi, demi, -demi - (m_bordure % 2 ? 1 : 0), -demi - (m_bordure % 2 ? 1 : 0)));
  }
  if (text().isEmpty()) return;
  if (m_inverse) {
    p.translate(width(), height());
    p.rotate(180);
  }
  p.setFont(font());
  p.setPen(screen_store::ColorFromRef(m_texte));
  const QRect zone = rect().adjusted(10, 0, -10, 0);
  const int format = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
  const QString montre =
      wordWrap() ? text() : p.fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, zone.width()));
  p.drawText(zone, format, montre);
}

void CXTCaptionAfficheur::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clique(this);
  QLabel::mousePressEvent(event);
}

// --- the pane ---------------------------------------------------------------------

CAfficheurForm::CAfficheurForm(CEcranVenteFrame* frame, const Chaine& dossier, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_dossier(dossier) {
  setObjectName(QStringLiteral("CAfficheurForm"));
  setMinimumSize(10, 10);
  for (int i = 0; i < kNbLignes; ++i) {
    auto* c = new CXTCaptionAfficheur(Texte(kLignesAfficheur[i].libelle), this);
    c->setObjectName(ToQString(Chaine(kLignesAfficheur[i].nom)));
    connect(c, &CXTCaptionAfficheur::clique, this, [this](CXTCaptionAfficheur* caption) {
      if (m_parametrage) Selectionner(caption);
    });
    m_captions[size_t(i)] = c;
    m_afficher[size_t(i)] = kLignesAfficheur[i].afficheDefaut;
  }
  m_scroll = new CScrollTxt(this);
  m_timer.setInterval(1000);
  connect(&m_timer, &QTimer::timeout, this, &CAfficheurForm::OnTimer);
  if (m_frame) {
    m_parametrage = m_frame->IsModeParametrage();
    connect(m_frame, &CEcranVenteFrame::modeParametrage, this, &CAfficheurForm::SetModeParametrage);
  }
  // The initial update: the layout, the welcome text and the clock.
  m_initialise = true;
  ChargerParametrage(false);
  if (!m_parametrage) PreparerAccueil();
  m_timer.start();
}

CAfficheurForm::~CAfficheurForm() { m_timer.stop(); }

const char* CAfficheurForm::NomLigne(int ligne) { return kLignesAfficheur[ligne].nom; }

bool CAfficheurForm::TicketOuvert() const { return m_frame && m_frame->GetEtat().ticketOuvert; }

void CAfficheurForm::SetAffiche(int ligne, bool oui) {
  m_afficher[size_t(ligne)] = oui;
  AppliquerVisibilite();
}

QRect CAfficheurForm::RectDefaut(int ligne, int w, int h) {
  switch (ligne) {
    case kClient: return QRect(0, 0, w / 5, h / 2);
    case kVendeur: return QRect(0, h / 2, w / 10, h / 2);
    case kQuantite: return QRect(w / 5, 0, w / 10, h / 4);
    case kTarif: return QRect(w / 5, h / 4, w / 10, h / 4);
    case kDate: return QRect(w / 10, h / 2, w / 5, h / 4);
    case kHeure: return QRect(w / 10, 3 * h / 4, w / 5, h / 4);
    case kDesignation: return QRect(3 * w / 10, 0, 5 * w / 10, h);
    case kMontant: return QRect(4 * w / 5, 0, w / 5, h / 5);
    case kSousTotal: return QRect(4 * w / 5, h / 6, w / 5, h / 6);
    case kNbArticles: return QRect(4 * w / 5, 2 * h / 6, w / 5, h / 6);
    case kCA: return QRect(4 * w / 5, 3 * h / 6, w / 5, h / 6);
    case kNbPassages: return QRect(4 * w / 5, 4 * h / 6, w / 5, h / 6);
    case kCAJour: return QRect(4 * w / 5, 5 * h / 6, w / 5, h / 6);
    default: return QRect();
  }
}

void CAfficheurForm::ChargerParametrage(bool positions) {
  const int w = width(), h = height();
  if (w == 0 || h == 0) return;
  DeselectionnerLigne();
  for (int i = 0; i < kNbLignes; ++i) m_captions[size_t(i)]->setGeometry(RectDefaut(i, w, h));
  const ERegKey cle = CleAfficheur();
  m_inverse = cle["Ecran Inverse"].GetBool(false);
  for (int i = 0; i < kNbLignes; ++i)
    m_afficher[size_t(i)] = cle[kLignesAfficheur[i].nom].GetBool(kLignesAfficheur[i].afficheDefaut);
  m_couleurFond = screen_store::ReadColour(cle, "Couleur Fond 1", screen_store::kOrange);
  for (int i = 0; i < kNbLignes; ++i) {
    CXTCaptionAfficheur* c = m_captions[size_t(i)];
    const ERegKey sous = cle.SubKey(kLignesAfficheur[i].nom);
    std::vector<unsigned char> position;
    QRect place;
    if (sous["Position"].GetBinary(position) &&
        position_afficheur::RectDePosition(position.data(), position.size(), w, h, place))
      c->setGeometry(place);
    if (!positions) {
      screen_store::LogFont police = PoliceAfficheurDefaut();
      screen_store::ReadFont(sous, "Bouton Police", police);
      c->SetLogFont(police);
      const uint32_t fond = screen_store::ReadColour(sous, "Bouton Couleur", screen_store::kOrange);
      const uint32_t texte = screen_store::ReadColour(sous, "Bouton Couleur Police", 0x80);
      c->SetCaptionColors(screen_store::BorderColour(fond), fond, texte);
      c->ModifyCaptionStyle(0, QString());
      c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      c->setWordWrap(true);
    }
  }
  for (int i : {kQuantite, kMontant, kSousTotal, kDate, kHeure}) {
    m_captions[size_t(i)]->setWordWrap(false);
    m_captions[size_t(i)]->setAlignment(Qt::Alignment(i == kDate || i == kHeure ? kFormatAfficheurCentre : kFormatAfficheurDroite));
  }
  AppliquerVisibilite();
  update();
}

void CAfficheurForm::EnregistrerParametrage() {
  const int w = width(), h = height();
  if (w == 0 || h == 0) return;
  const ERegKey cle = CleAfficheur();
  ERegBatch lot;
  cle["Ecran Inverse"].SetBool(m_inverse);
  for (int i = 0; i < kNbLignes; ++i) cle[kLignesAfficheur[i].nom].SetBool(m_afficher[size_t(i)]);
  cle["Couleur Fond 1"].Set(m_couleurFond);
  for (int i = 0; i < kNbLignes; ++i) {
    const CXTCaptionAfficheur* c = m_captions[size_t(i)];
    const ERegKey sous = cle.SubKey(kLignesAfficheur[i].nom);
    screen_store::WriteFont(sous, "Bouton Police", c->GetLogFont());
    float p[4];
    position_afficheur::PositionDeRect(c->geometry(), w, h, p);
    sous["Position"].Set(p, int(sizeof p));
    sous["Bouton Couleur"].Set(c->GetFaceColour());
    sous["Bouton Couleur Police"].Set(c->GetTextColour());
  }
  lot.Close();
}

void CAfficheurForm::Exemples() {
  const int decimales = 2;
  const QString symbole = QStringLiteral("€");
  auto format = [](unsigned id) { return TexteAfficheur(id); };
  auto montant = [&](unsigned id, double v) {
    QString s = format(id);
    s.replace(QStringLiteral("%.*f"), QString::number(v, 'f', decimales));
    s.replace(QStringLiteral("%s"), symbole);
    return s;
  };
  const QString exemples[kNbLignes] = {
      TexteAfficheur(4559),
      TexteAfficheur(4560),
      QStringLiteral("2"),
      TexteAfficheur(4561),
      QStringLiteral("12.34 €"),
      QStringLiteral("123.45€"),
      TexteAfficheur(6613),
      QString(),
      QString(),
      montant(64443, 9999.999),
      montant(6822, 7509.121),
      format(6821).replace(QStringLiteral("%d"), QStringLiteral("79")),
      format(6949).replace(QStringLiteral("%.0f"), QStringLiteral("12")),
  };
  for (int i = 0; i < kNbLignes; ++i)
    if (i != kDate && i != kHeure) m_captions[size_t(i)]->ModifyCaptionStyle(2, exemples[i]);
}

void CAfficheurForm::UpdateCaptions() {
  if (m_parametrage) {
    Exemples();
    return;
  }
  for (int i = 0; i < kNbLignes; ++i)
    if (i != kDate && i != kHeure) m_captions[size_t(i)]->ModifyCaptionStyle(0, ToQString(textes[size_t(i)]));
  // A ticket opened or closed since: its lines in place of the welcome
  // text, or the welcome text again.
  if (m_scroll->isHidden() != TicketOuvert()) AppliquerVisibilite();
}

void CAfficheurForm::AfficherTotal(double resteAPayer, const Chaine& symbole, long articles) {
  textes[kDesignation] = Texte(4668);
  textes[kMontant] = FromQString(QString::number(resteAPayer, 'f', 2) + QLatin1Char(' ') + ToQString(symbole));
  textes[kNbArticles] = FromQString(QStringLiteral("%1").arg(articles, 2, 10, QLatin1Char('0')));
  textes[kSousTotal] = Chaine();
  textes[kQuantite] = Chaine();
  textes[kTarif] = Chaine();
  UpdateCaptions();
  update();
}

void CAfficheurForm::SetModeParametrage(bool parametrage) {
  m_parametrage = parametrage;
  if (!parametrage)
    for (CXTCaptionAfficheur* c : m_captions) c->ModifyCaptionStyle(0, c->text());
  ChargerParametrage(false);
  if (parametrage) Exemples();
  OnTimer();
  AppliquerVisibilite();
}

void CAfficheurForm::OnTimer() {
  // A line being dragged holds the mouse: the clock waits.
  if (QWidget::mouseGrabber() || m_glisse) return;
  const int bordure = m_parametrage ? 2 : 0;
  m_captions[kDate]->ModifyCaptionStyle(bordure, QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("dd/MM/yyyy")));
  m_captions[kHeure]->ModifyCaptionStyle(bordure, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

void CAfficheurForm::AppliquerVisibilite() {
  for (int i = 0; i < kNbLignes; ++i) {
    CXTCaptionAfficheur* c = m_captions[size_t(i)];
    c->SetInverse(m_inverse && LigneAfficheurTournante(i));
  }
  m_scroll->upsideDown = m_inverse;
  const bool lignes = TicketOuvert() || m_parametrage;
  for (int i = 0; i < kNbLignes; ++i) m_captions[size_t(i)]->setVisible(lignes && m_afficher[size_t(i)]);
  m_scroll->setVisible(!lignes);
  if (!lignes) m_scroll->raise();
}

void CAfficheurForm::PreparerAccueil() {
  Chaine chemin = m_dossier;
  chemin.AppendPath("Accueil.txt");
  Chaine texte;
  // A file too long or unread shows the default text, left as it is.
  if (m_dossier.IsEmpty() || !caisse_prefs::LireAccueil(chemin, texte, kMaxAccueil)) texte = Texte(5535);
  m_scroll->SetText(ToQString(texte));
  const CXTCaptionAfficheur* date = m_captions[kDate];
  m_scroll->SetBackColor(date->GetFaceColour());
  m_scroll->SetTextColor(date->GetTextColour());
  m_scroll->SetFont(date->GetLogFont());
  m_scroll->Create(rect(), this, 1);
}

void CAfficheurForm::Selectionner(CXTCaptionAfficheur* caption) {
  DeselectionnerLigne();
  m_selection = caption;
  m_tracker = new QRubberBand(QRubberBand::Rectangle, this);
  m_tracker->setGeometry(caption->geometry());
  m_tracker->show();
}

void CAfficheurForm::DeselectionnerLigne() {
  if (m_glisse) releaseMouse();
  m_glisse = false;
  delete m_tracker;
  m_tracker = nullptr;
  m_selection = nullptr;
}

void CAfficheurForm::paintEvent(QPaintEvent*) {
  AppliquerVisibilite();
  if (m_parametrage) Exemples();
  QPainter p(this);
  p.fillRect(rect(), screen_store::ColorFromRef(m_couleurFond));
}

void CAfficheurForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_initialise) ChargerParametrage(true);
  m_scroll->setGeometry(rect());
  update();
}

void CAfficheurForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  AppliquerVisibilite();
}

void CAfficheurForm::mousePressEvent(QMouseEvent* event) {
  if (m_tracker && m_selection && event->button() == Qt::LeftButton) {
    // A press inside the tracker moves the line; the lower right corner
    // resizes it.
    const QRect r = m_tracker->geometry();
    if (r.contains(event->position().toPoint())) {
      m_origine = event->position().toPoint();
      m_depart = r;
      m_glisse = true;
      grabMouse();
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

void CAfficheurForm::mouseMoveEvent(QMouseEvent* event) {
  if (!m_glisse || !m_tracker) return QWidget::mouseMoveEvent(event);
  const QPoint d = event->position().toPoint() - m_origine;
  const bool coin = (m_depart.bottomRight() - m_origine).manhattanLength() <= 8;
  QRect r = coin ? QRect(m_depart.topLeft(), m_depart.size() + QSize(d.x(), d.y())) : m_depart.translated(d);
  if (r.width() < 1) r.setWidth(1);
  if (r.height() < 1) r.setHeight(1);
  m_tracker->setGeometry(r);
}

void CAfficheurForm::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_glisse) return QWidget::mouseReleaseEvent(event);
  m_glisse = false;
  releaseMouse();
  if (m_tracker && m_selection) m_selection->setGeometry(m_tracker->geometry());
  if (m_parametrage) EnregistrerParametrage();
}

int CAfficheurForm::CommandeLigne(int ligne) { return kLignesAfficheur[ligne].commande; }

std::unique_ptr<QMenu> CAfficheurForm::MenuAfficheur() {
  if (!m_parametrage) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  auto item = [&](const char* texte, int commande, bool coche) {
    QAction* a = menu->addAction(ToQString(Chaine(texte)));
    a->setData(commande);
    a->setCheckable(true);
    a->setChecked(coche);
  };
  for (int ligne : kOrdreMenuAfficheur)
    item(kLignesAfficheur[ligne].item, kLignesAfficheur[ligne].commande, m_afficher[size_t(ligne)]);
  menu->addSeparator();
  item("Inverser l'afficheur", kCmdInverser, m_inverse);
  menu->addAction(QStringLiteral("Couleur de fond"))->setData(int(kCmdCouleurFond));
  return menu;
}

void CAfficheurForm::OnCommande(int commande) {
  if (!m_parametrage) return;
  if (commande == kCmdInverser) {
    m_inverse = !m_inverse;
  } else if (commande == kCmdCouleurFond) {
    const QColor couleur = QColorDialog::getColor(screen_store::ColorFromRef(m_couleurFond),
                                                  m_frame ? static_cast<QWidget*>(m_frame) : this);
    if (!couleur.isValid()) return;
    m_couleurFond = screen_store::RefFromColor(couleur);
  } else {
    int ligne = 0;
    while (ligne < kNbLignes && kLignesAfficheur[ligne].commande != commande) ++ligne;
    if (ligne == kNbLignes) return;
    m_afficher[size_t(ligne)] = !m_afficher[size_t(ligne)];
  }
  AppliquerVisibilite();
  EnregistrerParametrage();
  update();
  // Every pane takes the new background colour.
  if (commande == kCmdCouleurFond && m_frame)
    QMetaObject::invokeMethod(m_frame, &CEcranVenteFrame::OnParametresModifies, Qt::QueuedConnection);
}

void CAfficheurForm::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu = MenuAfficheur();
  if (!menu) return event->ignore();
  // On a line, its properties too.
  auto* ligne = qobject_cast<CXTCaptionAfficheur*>(childAt(event->pos()));
  if (ligne) AjouterProprietes(*menu, ligne);
  QAction* choisi = menu->exec(event->globalPos());
  if (!choisi) return;
  if (choisi->data().toInt() == kCmdProprietes)
    ProprietesLigne(ligne);
  else
    OnCommande(choisi->data().toInt());
}

uint32_t CAfficheurForm::GetCouleurFond1() const {
  return screen_store::ReadColour(CleAfficheur(), "Couleur Fond 1", screen_store::kOrange);
}
uint32_t CAfficheurForm::GetCouleurFond2() const { return GetCouleurFond1(); }
uint32_t CAfficheurForm::GetCouleurPolice() const {
  return screen_store::ReadColour(CleAfficheur(), "Bouton Couleur Police", 0);
}
uint32_t CAfficheurForm::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(CleAfficheur(), "Couleur Bouton Navigation", screen_store::kOrange);
}
