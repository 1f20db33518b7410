#include "register/payment/CPaveNum.h"

#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdio>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/ScreenSettingsNames.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/SkinImage.h"

namespace {

constexpr unsigned kClePave = 6532;
// The smallest caption height of the function keys, in pixels.
constexpr int kPoliceMinimale = 6;

// The pad's key, or one of its sub-keys ("Chiffres", "Fonctions",
// "Afficheur").
ERegKey ClePave(const char* sous = nullptr) {
  const ERegKey pave = screen_settings::ParametrageKey().SubKey(Texte(kClePave));
  return sous ? pave.SubKey(sous) : pave;
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// The display: its border, background and the keyed text, right-aligned.
class CAfficheurPave : public QWidget {
 public:
  explicit CAfficheurPave(CPaveNum* pave) : QWidget(pave), m_pave(pave) {
    setObjectName(QStringLiteral("ctl%1").arg(CPaveNum::IDC_AFFICHEUR));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const CPaveNum::Couleurs& c = m_pave->GetCouleursAfficheur();
    painter.fillRect(rect(), screen_store::ColorFromRef(c.cadre));
    const QRect interieur = rect().adjusted(2, 2, -2, -2);
    painter.fillRect(interieur, screen_store::ColorFromRef(c.fond));
    painter.setPen(screen_store::ColorFromRef(c.texte));
    painter.setFont(font());
    painter.drawText(interieur.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_pave->GetAffichage(), Qt::ElideLeft, interieur.width() - 8));
  }

 private:
  CPaveNum* m_pave;
};

}  // namespace

CPaveNum::CPaveNum(IHotePaveNum* hote, QWidget* parent) : QWidget(parent), m_hote(hote) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  m_afficheur = new CAfficheurPave(this);
  for (int i = 0; i < 10; ++i) m_chiffres[size_t(i)] = CreerTouche(QString::number(i), IDC_CHIFFRE0 + i);
  m_virgule = CreerTouche(QStringLiteral(","), IDC_VIRGULE);
  m_signe = CreerTouche(QStringLiteral("+/-"), IDC_SIGNE);
  const std::pair<const char*, int> fonctions[] = {{"Qté", IDC_QUANTITE},         {"Nbr", IDC_NOMBRE},
                                                    {"P.U.", IDC_PRIX},           {"Rem %", IDC_REMISE_TAUX},
                                                    {"Rem €", IDC_REMISE_MONTANT}, {"Eff", IDC_EFFACER}};
  for (size_t i = 0; i < 6; ++i) m_fonctions[i] = CreerTouche(ToQString(Chaine(fonctions[i].first)), fonctions[i].second);
  // The initial update: the display's own font until the pad is laid out.
  m_policeAfficheur = QFont(QStringLiteral("Courier New"));
  m_policeAfficheur.setPixelSize(30);
  m_policeAfficheur.setBold(true);
  m_afficheur->setFont(m_policeAfficheur);
  AppliquerCouleurs();
  Effacer();
}

CHoverButtonEx* CPaveNum::CreerTouche(const QString& legende, int id) {
  auto* touche = new CHoverButtonEx(this);
  touche->Create(legende, false, QRect(0, 0, 10, 10), this, id);
  touche->setFocusPolicy(Qt::NoFocus);
  // A double click is a press too: two quick taps give two clicks.
  connect(touche, &QAbstractButton::clicked, this, [this, id] { OnTouche(id); });
  return touche;
}

CHoverButtonEx* CPaveNum::GetTouche(int id) const { return findChild<CHoverButtonEx*>(QStringLiteral("ctl%1").arg(id)); }

QString CPaveNum::GetAffichage() const { return ToQString(m_modele.GetAffichage()); }

void CPaveNum::Montrer() { m_afficheur->update(); }

double CPaveNum::SetValeur(double valeur) {
  m_modele.SetValeur(valeur);
  Montrer();
  if (m_hote) m_hote->MAJBoutonsPave();
  return valeur;
}

void CPaveNum::Effacer() {
  m_modele.Effacer();
  Montrer();
  if (m_hote) m_hote->MAJBoutonsPave();
}

void CPaveNum::AjouterCaractere(char c) {
  m_modele.AjouterCaractere(c);
  Montrer();
  if (m_hote) m_hote->MAJBoutonsPave();
}

void CPaveNum::ArrondirValeur() {
  if (m_modele.Arrondir(EAppServices::CurrentDecimals().amounts)) Montrer();
}

void CPaveNum::RestaurerValeur() { SetValeur(m_modele.GetValeurMemorisee()); }

void CPaveNum::AppliquerOperationEnAttente(bool oublier) {
  if (!m_modele.HasOperationEnAttente()) return;
  RestaurerValeur();
  CommandeLigne(m_modele.GetOperationEnAttente());
  if (oublier) AnnulerOperationEnAttente();
}

void CPaveNum::OnTouche(int id) {
  if (id >= IDC_CHIFFRE0 && id <= IDC_CHIFFRE0 + 9) {
    AjouterCaractere(static_cast<char>('0' + (id - IDC_CHIFFRE0)));
    return;
  }
  switch (id) {
    case IDC_VIRGULE:
      if (m_modele.Virgule()) Montrer();
      return;
    case IDC_SIGNE:
      if (m_modele.ChangerSigne()) Montrer();
      return;
    case IDC_EFFACER: Effacer(); return;
    case IDC_QUANTITE: CommandeLigne(kOpQuantite); return;
    case IDC_NOMBRE: CommandeLigne(kOpNombre); return;
    case IDC_PRIX: CommandeLigne(kOpPrixUnitaire); return;
    case IDC_REMISE_TAUX: CommandeLigne(kOpTauxRemise); return;
    case IDC_REMISE_MONTANT: CommandeLigne(kOpMontantRemise); return;
    default: return;
  }
}

void CPaveNum::CommandeLigne(int operation) {
  if (m_hote && m_hote->IsLignesVerrouillees()) return;
  if (m_hote) m_hote->AppliquerAuxLignes(operation, GetValeur(), GetNbDecimales());
  Effacer();
}

// --- look --------------------------------------------------------------------------

QSize CPaveNum::minimumSizeHint() const {
  // A key is its cell less 4 pixels.
  const int cellule = CHoverButtonEx::kTouchMinimum + 4;
  return QSize(4 * cellule, (6 * cellule * 10 + 8) / 9 + 1);
}

void CPaveNum::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  const int t = h / 10;
  m_afficheur->setGeometry(0, 0, w, t);
  const int c = w / 4;
  const int r = (h - t) / 4;
  // From the top: 7 8 9, 4 5 6, 1 2 3, +/- 0 ,
  CHoverButtonEx* grille[4][3] = {{m_chiffres[7], m_chiffres[8], m_chiffres[9]},
                                  {m_chiffres[4], m_chiffres[5], m_chiffres[6]},
                                  {m_chiffres[1], m_chiffres[2], m_chiffres[3]},
                                  {m_signe, m_chiffres[0], m_virgule}};
  for (int ligne = 0; ligne < 4; ++ligne)
    for (int colonne = 0; colonne < 3; ++colonne) {
      CHoverButtonEx* touche = grille[ligne][colonne];
      touche->setGeometry(colonne * c + 2, t + ligne * r + 2, c - 4, r - 4);
      touche->SetButtonSize(c - 4, r - 4);
    }
  const int s = (h - t) / 6;
  for (int k = 0; k < 6; ++k) {
    m_fonctions[size_t(k)]->setGeometry(3 * c + 2, t + 2 + k * s, c - 4, s - 4);
    m_fonctions[size_t(k)]->SetButtonSize(c - 4, s - 4);
  }
  // Fonts once the keys have their sizes: the function keys' captions
  // must fit them.
  AppliquerPolices();
  AppliquerCouleurs();
}

void CPaveNum::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient degrade(QPointF(0, 0), QPointF(0, height()));
  degrade.setColorAt(0, screen_store::ColorFromRef(GetCouleurFond1()));
  degrade.setColorAt(1, screen_store::ColorFromRef(GetCouleurFond2()));
  painter.fillRect(rect(), degrade);
}

void CPaveNum::contextMenuEvent(QContextMenuEvent* event) {
  if (m_hote) m_hote->ClicDroitPave(event->globalPos());
  event->accept();
}

void CPaveNum::AppliquerCouleurs() {
  const ERegKey chiffres = ClePave("Chiffres"), fonctions = ClePave("Fonctions"), afficheur = ClePave("Afficheur");
  const uint32_t faceChiffres = screen_store::ReadColour(chiffres, "Bouton Couleur", Rgb(244, 168, 83));
  const uint32_t texteChiffres = screen_store::ReadColour(chiffres, "Bouton Couleur Police", 0);
  const uint32_t faceFonctions = screen_store::ReadColour(fonctions, "Bouton Couleur", Rgb(244, 168, 83));
  const uint32_t texteFonctions = screen_store::ReadColour(fonctions, "Bouton Couleur Police", 0);
  auto habiller = [](CHoverButtonEx* touche, uint32_t face, uint32_t texte, bool haute) {
    touche->SetHorizontal(true);
    if (haute)
      touche->LoadSkin(4833, 400, 100);
    else
      touche->LoadSkin(4803, 400, 50);
    touche->SetFaceColor(face, false);
    touche->SetTextColor(texte, false);
    touche->update();
  };
  for (CHoverButtonEx* touche : m_chiffres) habiller(touche, faceChiffres, texteChiffres, true);
  habiller(m_virgule, faceChiffres, texteChiffres, false);
  habiller(m_signe, faceChiffres, texteChiffres, false);
  for (CHoverButtonEx* touche : m_fonctions) habiller(touche, faceFonctions, texteFonctions, false);
  m_couleurs.cadre = screen_store::ReadColour(afficheur, "Couleur Afficheur Cadre", Rgb(233, 97, 31));
  m_couleurs.fond = screen_store::ReadColour(afficheur, "Couleur Afficheur Fond", Rgb(247, 167, 62));
  m_couleurs.texte = screen_store::ReadColour(afficheur, "Bouton Couleur Police", Rgb(128, 0, 0));
  // The keys take what lies under them again (their capture paints the
  // pad: never from the pad's own paint).
  for (CHoverButtonEx* touche : findChildren<CHoverButtonEx*>()) touche->ResetBackground();
  m_afficheur->update();
  update();
}

void CPaveNum::AppliquerPolices() {
  // Half the display's height, scaled from the screen's resolution.
  const int h = m_afficheur->height();
  const int hauteur = -((h / 2) * logicalDpiY() / 86);
  screen_store::LogFont defaut;
  defaut.weight = 400;
  defaut.outPrecision = 3;
  defaut.clipPrecision = 2;
  defaut.quality = 1;
  defaut.pitchAndFamily = 34;
  std::snprintf(defaut.faceName, sizeof defaut.faceName, "%s", "Verdana");
  auto lire = [&](const char* sous) {
    screen_store::LogFont police = defaut;
    screen_store::ReadFont(ClePave(sous), "Bouton Police", police);
    police.height = hauteur;
    return police;
  };
  m_policeAfficheur = screen_store::FontFromLogFont(lire("Afficheur"));
  m_afficheur->setFont(m_policeAfficheur);
  const screen_store::LogFont chiffres = lire("Chiffres");
  for (CHoverButtonEx* touche : m_chiffres) touche->SetFont(chiffres, false);
  m_virgule->SetFont(chiffres, false);
  m_signe->SetFont(chiffres, false);
  screen_store::LogFont fonctions = lire("Fonctions");
  // The display's height sets the size; on a narrow pad the function
  // keys' captions would wrap or be cut at it, so it comes down until
  // each caption holds on one line of its key.
  const auto tient = [&] {
    const QFontMetrics mesures(screen_store::FontFromLogFont(fonctions), this);
    for (const CHoverButtonEx* touche : m_fonctions) {
      const QRect place = touch_skin::ContentRect(QRect(QPoint(0, 0), touche->size()));
      if (mesures.horizontalAdvance(touche->text()) > place.width() - 1 || mesures.height() > place.height()) return false;
    }
    return true;
  };
  while (fonctions.height < -kPoliceMinimale && !tient()) ++fonctions.height;
  for (CHoverButtonEx* touche : m_fonctions) touche->SetFont(fonctions, false);
}

uint32_t CPaveNum::GetCouleurFond1() const { return screen_store::ReadColour(ClePave(), "Couleur Fond 1", Rgb(244, 168, 83)); }
uint32_t CPaveNum::GetCouleurFond2() const { return screen_store::ReadColour(ClePave(), "Couleur Fond 2", Rgb(248, 243, 196)); }
uint32_t CPaveNum::GetCouleurPolice() const { return screen_store::ReadColour(ClePave(), "Bouton Couleur Police", 0); }
uint32_t CPaveNum::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(ClePave(), "Couleur Bouton Navigation", Rgb(244, 168, 83));
}
