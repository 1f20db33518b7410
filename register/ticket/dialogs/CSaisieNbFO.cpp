#include "register/ticket/dialogs/CSaisieNbFO.h"

#include <QKeyEvent>
#include <QPainter>

#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/CXTCaptionCaisse.h"

using namespace dialogues_vente;

namespace {

// The display of the keypad: a caption bar of no pane, its text right
// aligned inside a border of the text's colour.
class CAffichageNombre : public CXTCaptionCaisse {
 public:
  explicit CAffichageNombre(QWidget* parent) : CXTCaptionCaisse(nullptr, parent) {}
  int bordure = 2;
  QString texte;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect().adjusted(bordure + 2, 0, -bordure - 2, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     texte);
    painter.setPen(QPen(palette().color(QPalette::WindowText), bordure));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(bordure / 2.0, bordure / 2.0, -bordure / 2.0, -bordure / 2.0));
  }
};

// Digit keys by row, as the keypad shows them, in dialog units.
struct SPlace {
  int id, x, y, largeur;
  const char* texte;
};
constexpr SPlace kTouches[] = {
    {26617, 13, 29, 40, "7"}, {26618, 58, 29, 40, "8"}, {26619, 103, 29, 40, "9"},
    {26614, 13, 55, 40, "4"}, {26615, 58, 55, 40, "5"}, {26616, 103, 55, 40, "6"},
    {26611, 13, 79, 40, "1"}, {26612, 58, 79, 40, "2"}, {26613, 103, 79, 40, "3"},
    {26610, 13, 104, 40, "0"}, {26626, 58, 104, 40, ","}, {26630, 58, 104, 85, "Eff"},
    {1, 13, 133, 60, "Valider"}, {2, 83, 133, 60, "Annuler"},
};

}  // namespace

CSaisieNbFO::CSaisieNbFO(uint8_t initial, QWidget* parent) : CCaisseDialog(IDD, parent), m_saisie(initial, false) {
  setWindowTitle(QStringLiteral("Prix unitaire"));
  resize(TailleDlu(157, 159));
  m_affichage = new CAffichageNombre(this);
  m_affichage->setObjectName(QStringLiteral("ctl%1").arg(IDC_AFFICHAGE));
  m_affichage->setGeometry(Dlu(13, 7, 130, 20));
  for (const SPlace& place : kTouches) {
    CHoverButtonEx* bouton = Bouton(this, QString::fromUtf8(place.texte), place.id, Dlu(place.x, place.y, place.largeur, 20));
    if (place.id >= IDC_ZERO && place.id <= IDC_ZERO + 9) {
      m_chiffres[place.id - IDC_ZERO] = bouton;
      connect(bouton, &QAbstractButton::clicked, this, [this, id = place.id] { OnChiffre(id); });
    } else if (place.id == IDC_EFFACER) {
      m_effacer = bouton;
      connect(bouton, &QAbstractButton::clicked, this, &CSaisieNbFO::OnEffacer);
    } else if (place.id == IDC_VIRGULE) {
      m_virgule = bouton;
      bouton->hide();
      connect(bouton, &QAbstractButton::clicked, this, &CSaisieNbFO::OnVirgule);
    }
  }
}

void CSaisieNbFO::SetDecimal() { m_saisie = CSaisieNombre(m_saisie.GetValeur(), true); }

Chaine CSaisieNbFO::GetCleLayout() const { return m_strTitre.IsEmpty() ? Chaine(kCleDefaut) : m_strTitre; }

bool CSaisieNbFO::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  RestaurerPlacement(m_layout, GetCleLayout(), this);
  const ERegKey cle = screen_store::PaneKey(Texte(kCleBoitesDialogue).GetString());
  screen_store::LogFont police;
  if (screen_store::ReadFont(cle, "Bouton Police", police)) {
    for (CHoverButtonEx* bouton : m_chiffres) bouton->SetFont(police);
    m_effacer->SetFont(police);
  }
  QFont grand(QStringLiteral("Courier New"));
  grand.setBold(true);
  grand.setPixelSize(qMax(1, m_affichage->height() - 5));
  m_affichage->setFont(grand);
  const QColor couleur = screen_store::ColorFromRef(screen_store::ReadColour(cle, "Bouton Couleur", 0xFFFFFF));
  QPalette palette = m_affichage->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, couleur);
  m_affichage->setPalette(palette);
  m_affichage->setAutoFillBackground(true);
  Afficher();
  if (!m_strTitre.IsEmpty()) setWindowTitle(ToQString(m_strTitre));
  if (m_saisie.IsDecimal()) {
    m_virgule->show();
    // "Eff" gives the separator its place and keeps its right edge.
    const QRect avant = m_effacer->geometry();
    QRect apres(avant.right() - m_virgule->width() + 1, avant.top(), m_virgule->width(), avant.height());
    m_effacer->setGeometry(apres);
    m_effacer->SetButtonSize(apres.width(), apres.height());
    m_effacer->LoadSkin(4803, 400, 50);
  }
  // The keyboard reaches the keypad wherever the focus is.
  installEventFilter(this);
  for (QWidget* enfant : findChildren<QWidget*>()) enfant->installEventFilter(this);
  return true;
}

void CSaisieNbFO::Afficher() {
  static_cast<CAffichageNombre*>(m_affichage)->texte = ToQString(m_saisie.GetAffichage());
  m_affichage->update();
  for (int d = 0; d < 10; ++d) m_chiffres[d]->setEnabled(m_saisie.IsChiffreActif(d));
}

void CSaisieNbFO::OnChiffre(int id) {
  if (m_saisie.Chiffre(id - IDC_ZERO)) Afficher();
}

void CSaisieNbFO::OnEffacer() {
  m_saisie.Effacer();
  Afficher();
}

void CSaisieNbFO::OnVirgule() {
  if (m_saisie.Virgule()) Afficher();
}

bool CSaisieNbFO::Clavier(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Backspace) {
    OnEffacer();
    return true;
  }
  if (key == Qt::Key_Space) return true;
  if (key == Qt::Key_Comma || key == Qt::Key_Period) {
    OnVirgule();
    return false;
  }
  const QString texte = event->text();
  if (texte.size() == 1 && texte[0] >= QLatin1Char('0') && texte[0] <= QLatin1Char('9')) {
    // Taken only while its key is enabled.
    OnChiffre(IDC_ZERO + texte[0].digitValue());
    return true;
  }
  return false;
}

bool CSaisieNbFO::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Clavier(static_cast<QKeyEvent*>(event))) return true;
  return CCaisseDialog::eventFilter(watched, event);
}

void CSaisieNbFO::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}

CSaisiePxUnitaireDlg::CSaisiePxUnitaireDlg(QWidget* parent) : CSaisieNbFO(0, parent) { SetDecimal(); }

CSaisieAcompteDlg::CSaisieAcompteDlg(const Chaine& titre, QWidget* parent) : CSaisieNbFO(0, parent) {
  SetDecimal();
  SetTitre(titre);
}

CNbPartageProduitDlg::CNbPartageProduitDlg(uint8_t initial, const Chaine& produit, QWidget* parent)
    : CSaisieNbFO(initial, parent) {
  SetTitre(Texte(kPartage) + " : " + produit);
}
