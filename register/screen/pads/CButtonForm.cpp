#include "register/screen/pads/CButtonForm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

#include "framework/nardel/EXMLElement.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CParamBtnsXML.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/touch/CXTPDockingPaneCaisse.h"

QString LibelleBouton(const Chaine& texte) { return ToQString(texte).replace(u'&', QStringLiteral("&&")); }

Chaine ChampTexte(const uint8_t* r, int offset, int taille) {
  return Chaine(reinterpret_cast<const char*>(r + offset),
                static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
}

const uint8_t* LireRecordParCode(EDataTable& table, const Chaine& code, int taille) {
  if (code.IsEmpty() || taille <= 1) return nullptr;
  std::vector<char> cle(size_t(taille), 0);
  std::memcpy(cle.data(), code.GetString(), std::min<size_t>(size_t(taille) - 1, size_t(code.GetLength())));
  return table.GetEqual(0, cle.data(), taille) >= 0 ? RecordCourant(table) : nullptr;
}

const uint8_t* LireSelection(EDataTable& table, const std::vector<Chaine>& codes, int index, int taille) {
  return index >= 0 && index < int(codes.size()) ? LireRecordParCode(table, codes[size_t(index)], taille) : nullptr;
}

Chaine LireParCode(EDataTable& table, const Chaine& code, int taille, int offset, int largeur) {
  const uint8_t* record = LireRecordParCode(table, code, taille);
  return record ? ChampTexte(record, offset, largeur) : Chaine();
}

CButtonForm::CButtonForm(CEcranVenteFrame* frame, CXTPDockingPaneCaisse* pane, int premierId)
    : QWidget(pane), m_frame(frame), m_pane(pane), m_premierId(premierId) {
  setMinimumSize(10, 10);
  m_horlogeTouche.invalidate();
  LireReglages();
}

void CButtonForm::LireReglages() {
  ERegBatch lecture;
  const ERegKey cle = Cle();
  SReglages& r = m_reglages;
  m_largeur = int(std::min(cle["Bouton Largeur"].Get(70u), 4000u));
  m_hauteur = int(std::min(cle["Bouton Hauteur"].Get(40u), 4000u));
  r.afficherCode = cle["Afficher Code"].Get(0u) != 0;
  r.afficherImage = cle["Afficher Image"].Get(0u) != 0;
  r.imageTransparente = cle["Image Transparente"].GetBool(false);
  r.masquerTexte = cle["Masquer Texte"].GetBool(false);
  r.triDesignation = cle["Tri Design Article"].Get(0u) != 0;
  r.style = SBoutonCaisse();
  r.style.faceColour = screen_store::ReadColour(cle, "Bouton Couleur", screen_store::kOrange);
  r.style.captionColour = screen_store::ReadColour(cle, "Bouton Couleur Police", 0);
  // Without a font of their own, the keys take the default key font.
  if (!screen_store::ReadFont(cle, "Bouton Police", r.style.font) || !r.style.font.faceName[0])
    r.style.font = screen_store::DefaultKeyLogFont();
  r.skin = cle["ImageRaw"].Get(Chaine());
  if (!r.skin.IsEmpty() && !r.skin.FileExists()) r.skin.Empty();
  r.skinLargeur = int(std::min(cle["Largeur"].Get(0u), 65535u));
  r.skinHauteur = int(std::min(cle["Hauteur"].Get(0u), 65535u));
  r.redimensionnement = int(std::min(cle["Redimraw"].Get(0u), 255u));
}

void CButtonForm::Refiltrer() {
  LireReglages();
  Table();
  m_pagination.Reinitialiser(Suivant(true));
}

CButtonForm::~CButtonForm() = default;

ERegKey CButtonForm::Cle() const { return m_pane ? m_pane->StoreKey() : ERegKey(); }

uint32_t CButtonForm::GetCouleurFond1() const { return screen_store::ReadColour(Cle(), "Couleur Fond 1", screen_store::kOrange); }
uint32_t CButtonForm::GetCouleurFond2() const { return screen_store::ReadColour(Cle(), "Couleur Fond 2", screen_store::kCream); }
uint32_t CButtonForm::GetCouleurPolice() const { return screen_store::ReadColour(Cle(), "Bouton Couleur Police", 0); }
uint32_t CButtonForm::GetCouleurBoutonNavigation() const {
  return screen_store::ReadColour(Cle(), "Couleur Bouton Navigation", screen_store::kOrange);
}

CHoverButtonEx* CButtonForm::GetBouton(int i) const {
  return i >= 0 && i < int(m_boutons.size()) ? m_boutons[size_t(i)] : nullptr;
}

bool CButtonForm::EcranParametre() const { return m_frame && m_frame->IsEcranParametre(); }
bool CButtonForm::ModeParametrage() const { return m_frame && m_frame->IsModeParametrage(); }

void CButtonForm::SetTitre(const Chaine& titre) {
  if (m_pane && !m_pane->isHidden()) m_pane->setWindowTitle(ToQString(titre));
}

void CButtonForm::CalculerDisposition(int cx, int cy) {
  LireReglages();
  if (cx == 0 && cy == 0) {
    cx = width();
    cy = height();
  }
  m_disposition = pad_grid::Calculer(cx, cy, m_largeur, m_hauteur);
  // Never more buttons than a pad has identifiers.
  while (m_disposition.Cellules() > kMaxBoutons) {
    if (m_disposition.lignes > 1)
      --m_disposition.lignes;
    else
      --m_disposition.colonnes;
  }
}

void CButtonForm::Initialiser() { m_initialise = true; }

void CButtonForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  CalculerDisposition(event->size().width(), event->size().height());
  if (m_initialise) CreerBoutons(true);
  repaint();
}

void CButtonForm::paintEvent(QPaintEvent*) {
  if (m_construction) return;
  QPainter painter(this);
  QLinearGradient gradient(QPointF(0, 0), QPointF(0, height()));
  gradient.setColorAt(0, screen_store::ColorFromRef(GetCouleurFond1()));
  gradient.setColorAt(1, screen_store::ColorFromRef(GetCouleurFond2()));
  painter.fillRect(rect(), gradient);
}

void CButtonForm::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (!ModeParametrage()) return;
  QWidget* sous = childAt(event->pos());
  for (int i = 0; i < int(m_boutons.size()); ++i)
    if (sous && (sous == m_boutons[size_t(i)] || m_boutons[size_t(i)]->isAncestorOf(sous)) && OnClicDroitBouton(i))
      return;
  if (std::unique_ptr<QMenu> menu = m_frame->MenuPanes()) menu->exec(event->globalPos());
}

void CButtonForm::Vider(CHoverButtonEx& b) {
  b.hide();
  b.SetBitmap(QImage(), false);
  b.setText(QString());
  b.SetCheck(0);
  b.setEnabled(false);
  b.SetToolTipText(QString());
}

bool CButtonForm::ToucheRepetee(int i, const Chaine& contenu) {
  const bool repetee = i == m_derniereTouche && contenu == m_contenuTouche && m_horlogeTouche.isValid() &&
                       m_horlogeTouche.elapsed() < QApplication::doubleClickInterval();
  if (!repetee) {
    m_derniereTouche = i;
    m_contenuTouche = contenu;
    m_horlogeTouche.start();
  }
  return repetee;
}

bool CButtonForm::OnClicDroitBouton(int i) {
  if (!Selection() || !EcranParametre()) return false;
  if (CHoverButtonEx* bouton = GetBouton(i); bouton && !bouton->GetCheck()) OnBouton(i);
  return true;
}

void CButtonForm::OnPaneCommand(int id, QWidget*) {
  if (id != CXTCaptionCaisse::kCmdPrevious && id != CXTCaptionCaisse::kCmdNext) return;
  if (EcranParametre()) return;
  if (int* selection = Selection()) *selection = -1;
  const bool bouge = id == CXTCaptionCaisse::kCmdPrevious ? m_pagination.Precedente() : m_pagination.Suivante();
  if (bouge) CreerBoutons(false);
}

void CButtonForm::MAJCoches() {
  for (int i = 0; i < int(m_boutons.size()); ++i) m_boutons[size_t(i)]->SetCheck(EstCoche(i) ? 1 : 0);
}

void CButtonForm::MAJNavigation() {
  if (!m_pane || !m_pane->isEnabled() || m_pane->isHidden()) return;
  CXTCaptionCaisse* caption = m_pane->GetCaption();
  if (!caption || !caption->EnsureNavigationButtons()) return;
  CHoverButtonEx* precedent = caption->GetPreviousButton();
  CHoverButtonEx* suivant = caption->GetNextButton();
  if (EcranParametre()) {
    const QImage coche(QStringLiteral(":/pads/%1.png").arg(kBitmapCoche));
    for (CHoverButtonEx* b : {precedent, suivant}) {
      b->SetBitmap(coche, true);
      b->setText(QString());
    }
  } else {
    precedent->SetBitmap(QImage(), false);
    suivant->SetBitmap(QImage(), false);
    precedent->setText(QStringLiteral("<<"));
    suivant->setText(QStringLiteral(">>"));
  }
  if (m_pagination.Etat() == CPaginationPad::kInconnu) return;
  precedent->setEnabled(m_pagination.PrecedentActif());
  suivant->setEnabled(m_pagination.SuivantActif());
}

void CButtonForm::CreerBouton(int i, const QRect& rect) {
  auto* bouton = new CHoverButtonEx(this);
  bouton->Create(QString(), !EstArticles(), rect, this, m_premierId + i);
  bouton->SetHorizontal(true);
  const SReglages& r = m_reglages;
  // A skin file of another size than its settings say gives no skin.
  if (!r.skin.IsEmpty())
    bouton->LoadSkinFromFile(r.skin, r.skinLargeur, r.skinHauteur);
  else
    bouton->LoadSkin(4807, 400, 50);
  if (r.redimensionnement >= touch_skin::kNineSlice && r.redimensionnement <= touch_skin::kCentre)
    bouton->SetDrawMode(r.redimensionnement);
  bouton->SetButtonSize(rect.width(), rect.height());
  if (EstArticles()) bouton->setEnabled(false);
  connect(bouton, &QAbstractButton::clicked, this, [this, i] { OnBouton(i); });
  m_boutons.push_back(bouton);
}

SBoutonCaisse CButtonForm::BoutonDefaut() const {
  SBoutonCaisse b;
  b.faceColour = m_reglages.style.faceColour;
  return b;
}

void CButtonForm::AppliquerStyle(CHoverButtonEx& bouton, const SBoutonCaisse& b) {
  bouton.SetFaceColor(b.faceColour, false);
  bouton.SetFont(b.font, false);
  bouton.SetTextColor(b.captionColour, false);
  bouton.SetBitmap(QImage(), false);
}

void CButtonForm::EcrireBoutons(EXMLElement holder, const std::vector<Chaine>& codes) {
  CParamBtnsXML boutons;
  boutons.ReadFromElement(holder);
  for (int i = 0; i < int(m_boutons.size()); ++i) {
    CBouton* element = boutons.GetBouton("Bouton", i);
    if (!element) element = boutons.AddBouton();
    if (!element) return;
    SBoutonCaisse b;
    b.code = i < int(codes.size()) ? codes[size_t(i)] : Chaine();
    b.faceColour = m_boutons[size_t(i)]->GetFaceColor();
    b.font = m_boutons[size_t(i)]->GetFont();
    b.captionColour = m_boutons[size_t(i)]->GetTextColor();
    element->WriteElement(b);
  }
}

void CButtonForm::ChargerBoutons(EXMLElement holder, std::vector<Chaine>& codes, bool vider) {
  m_pagination.Bloquer();
  CParamBtnsXML boutons;
  boutons.ReadFromElement(holder);
  const int n = boutons.GetNbBoutons("Bouton");
  if (vider) codes.clear();
  if (codes.size() < m_boutons.size()) codes.resize(m_boutons.size());
  for (int i = 0; i < int(m_boutons.size()); ++i) {
    SBoutonCaisse b = BoutonDefaut();
    if (i < n) boutons.GetBouton("Bouton", i)->ReadElement(b);
    codes[size_t(i)] = b.code;
    CHoverButtonEx& bouton = *m_boutons[size_t(i)];
    AppliquerStyle(bouton, b);
    bouton.setProperty("donnee", ToQString(b.code));
    LegenderParametre(bouton, b.code);
    if (!EstArticles()) bouton.SetCheck(EstCoche(i) ? 1 : 0);
    const bool visible = !b.code.IsEmpty() || ModeParametrage();
    bouton.setEnabled(visible);
    bouton.setVisible(visible);
  }
}

void CButtonForm::CreerBoutons(bool raz) {
  if (m_construction) return;
  m_construction = true;
  const bool parametre = EcranParametre();
  Table();
  const int cellules = m_disposition.Cellules();
  bool creer = false;
  if (m_boutons.empty() || int(m_boutons.size()) != cellules) {
    const bool existaient = !m_boutons.empty();
    for (CHoverButtonEx* bouton : m_boutons) delete bouton;
    m_boutons.clear();
    creer = true;
    if (!existaient || !EstRayons()) {
      m_construction = false;
      repaint();
      m_construction = true;
    }
  }
  // The recorded start of the page (a record gone since shows nothing);
  // the first record shown when none was recorded.
  long courant = -1;
  if (m_pagination.Page() < int(m_pagination.Debuts().size())) {
    const long debut = m_pagination.DebutCourant();
    courant = debut >= 0 && Table().RePos(debut) >= 0 && Table().IsInRange() ? debut : -1;
  } else {
    courant = Suivant(true);
  }
  m_pagination.Commencer();
  const bool rien = cellules == 0 || (courant < 0 && !parametre);
  if ((raz || rien) && !EstRayons())
    for (CHoverButtonEx* bouton : m_boutons) Vider(*bouton);
  if (rien) {
    m_pagination.Bloquer();
    MAJNavigation();
    m_construction = false;
    return;
  }
  const SBoutonCaisse& style = m_reglages.style;
  for (int ligne = 0; ligne < m_disposition.lignes; ++ligne) {
    for (int colonne = 0; colonne < m_disposition.colonnes; ++colonne) {
      const int i = colonne + ligne * m_disposition.colonnes;
      const QRect rect = pad_grid::Cellule(m_disposition, colonne, ligne);
      if (creer) {
        CreerBouton(i, rect);
      } else if (!EstArticles() || m_boutons[size_t(i)]->geometry() != rect) {
        m_boutons[size_t(i)]->setGeometry(rect);
        m_boutons[size_t(i)]->SetButtonSize(rect.width(), rect.height());
      }
      CHoverButtonEx& bouton = *m_boutons[size_t(i)];
      AppliquerStyle(bouton, style);
      // The skins blend over the pad's gradient, which a build may change.
      if (!EstArticles()) bouton.ResetBackground();
      if (!EstRayons()) bouton.SetToolTipText(QString());
      if (!EstArticles()) bouton.SetCheck(EstCoche(i) ? 1 : 0);
      if (parametre) continue;
      if (courant < 0) {
        bouton.setText(QString());
        bouton.setEnabled(false);
        if (!EstRayons()) bouton.hide();
        continue;
      }
      courant = Remplir(i, bouton);
    }
  }
  if (parametre) {
    ChargerParametrage();
    m_pagination.Bloquer();
  } else {
    m_pagination.Terminer(courant);
  }
  MAJNavigation();
  m_construction = false;
}
