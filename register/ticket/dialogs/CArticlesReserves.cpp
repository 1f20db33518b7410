#include "register/ticket/dialogs/CArticlesReserves.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CReservArt.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "register/ticket/TicketRecord.h"
#include "register/ticket/dialogs/OutilsDialogues.h"

using namespace dialogues_vente;

namespace {

constexpr const char* kCleLayoutReserves = "ArticlesReserves";

// The article's designation, else its code.
QString InfoBulleReservation(const Chaine& code) {
  CArticle articles;
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (articles.GetEqual(0, cle, 0) >= 0) {
    const Chaine designation =
        Texte(static_cast<const uint8_t*>(articles.GetBuffer()), CArticle::kDesignation, CArticle::kDesignationSize);
    if (!designation.IsEmpty()) return ToQString(designation);
  }
  return ToQString(code);
}

}  // namespace

CArticlesReserves::CArticlesReserves(const Chaine& client, const std::vector<long>& reprises, QWidget* parent)
    : CCaisseDialog(IDD, parent) {
  setWindowTitle(QStringLiteral("Liste des articles réservés"));
  resize(TailleDlu(339, 206));
  m_zone = new QWidget(this);
  m_zone->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_GRILLE)));
  m_zone->setGeometry(Dlu(7, 7, 325, 160));
  m_zone->lower();
  CHoverButtonEx* valider = Bouton(this, QStringLiteral("Valider"), 1, Dlu(100, 178, 60, 20));
  valider->hide();
  Bouton(this, QStringLiteral("Fermer"), 2, Dlu(140, 178, 60, 20));
  // The customer's open reservations in key order, less those taken back
  // (each by its own record position).
  CReservArt reservations;
  reservations.SetOuvertesSeulement(true);
  std::vector<char> cle(static_cast<size_t>(CReservArt::kTailleCodeTiers), 0);
  std::strncpy(cle.data(), client.GetString(), cle.size() - 1);
  reservations.SetKeyRange(CReservArt::kCleClient, cle.data(), static_cast<int>(cle.size()), cle.data(),
                           static_cast<int>(cle.size()));
  for (long p = reservations.GetFirst(CReservArt::kCleClient);
       p >= 0 && static_cast<int>(m_reservations.size()) < kMaxReservations; p = reservations.GetNext()) {
    if (std::find(reprises.begin(), reprises.end(), p) != reprises.end()) continue;
    const auto* r = static_cast<const uint8_t*>(reservations.GetBuffer());
    m_reservations.push_back({Texte(r, CReservArt::kCodeArticle, CReservArt::kTailleCodeArticle), p,
                              RecordGet<double>(r, CReservArt::kQuantite),
                              RecordGet<EDate>(r, CReservArt::kDateLivraison)});
  }
}

QString CArticlesReserves::Legende(const SReservation& reservation) {
  Chaine texte = reservation.code;
  if (reservation.quantite != 1) {
    Chaine quantite;
    quantite.SetDouble(reservation.quantite, EAppServices::CurrentDecimals().quantities);
    texte += " X " + quantite;
  }
  if (reservation.date.IsValid()) texte += "\r\n" + reservation.date.DateToString(EDate::formatFull);
  return dialogues_vente::Legende(texte);
}

bool CArticlesReserves::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  RestaurerPlacement(m_layout, Chaine(kCleLayoutReserves), this);
  m_grille.CalculerGrille(true, m_zone->geometry());
  RemplirGrille();
  return true;
}

void CArticlesReserves::RemplirGrille() {
  if (m_bRemplissage) return;
  m_bRemplissage = true;
  if (static_cast<int>(m_boutons.size()) != m_grille.GetNbCellules()) {
    for (CHoverButtonEx* bouton : m_boutons) delete bouton;
    m_boutons.clear();
    const SStyleBoutons style = LireStyleBoutons(kCleArticles, screen_store::kOrange, 0);
    m_boutons = CreerBoutons(this, m_grille, kPremierBouton, style, [](QWidget* parent) { return new CHoverButtonEx(parent); });
    for (size_t i = 0; i < m_boutons.size(); ++i)
      connect(m_boutons[i], &QAbstractButton::clicked, this,
              [this, i] { OnChoixReservation(kPremierBouton + static_cast<int>(i)); });
  }
  m_grille.RemplirPageAvecCellules(GetNbReservations());
  m_elements.assign(m_boutons.size(), -1);
  for (size_t k = 0; k < m_boutons.size(); ++k) {
    CHoverButtonEx* bouton = m_boutons[k];
    const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(static_cast<int>(k));
    bouton->show();
    switch (cellule.genre) {
      case CGrilleTactile::kPrecedent:
        bouton->setText(QStringLiteral("<<"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kSuivant:
        bouton->setText(QStringLiteral(">>"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kElement: {
        const SReservation& reservation = m_reservations[static_cast<size_t>(cellule.element)];
        m_elements[k] = cellule.element;
        bouton->setText(Legende(reservation));
        bouton->SetToolTipText(InfoBulleReservation(reservation.code));
        break;
      }
      default:
        // Cells after the last reservation are not shown.
        bouton->setText(QString());
        bouton->SetToolTipText(QString());
        bouton->hide();
        break;
    }
  }
  m_bRemplissage = false;
}

void CArticlesReserves::OnChoixReservation(int id) {
  const int index = id - kPremierBouton;
  if (index < 0 || index >= static_cast<int>(m_boutons.size())) return;
  const int element = m_elements[static_cast<size_t>(index)];
  if (element >= 0) {
    // A reservation whose record has gone: the touch is ignored.
    CReservArt reservations;
    const long position = m_reservations[static_cast<size_t>(element)].position;
    if (reservations.RePos(position, true) < 0) return;
    const auto* r = static_cast<const uint8_t*>(reservations.GetBuffer());
    m_reservation.assign(r, r + dict::ReservArt::kSize);
    m_positionChoisie = position;
    const Chaine observation = Texte(r, CReservArt::kTexte, CReservArt::kTailleTexte);
    if (!observation.IsEmpty()) Message(this, 0, observation, iInformation);
    done(Accepted);
    return;
  }
  const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(index);
  if (cellule.genre == CGrilleTactile::kSuivant) {
    m_grille.PageSuivante();
  } else if (cellule.genre == CGrilleTactile::kPrecedent) {
    m_grille.PagePrecedente();
  } else {
    return;
  }
  RemplirGrille();
}

void CArticlesReserves::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  m_grille.CalculerGrille(true, m_zone->geometry());
  RemplirGrille();
}

void CArticlesReserves::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}
