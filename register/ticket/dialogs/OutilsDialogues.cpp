#include "register/ticket/dialogs/OutilsDialogues.h"

#include <QDialog>
#include <QWidget>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "framework/wistral/ELogin2.h"
#include "register/ticket/CUserCommercial.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/dialogs/CGrilleTactile.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/CHoverButtonEx.h"
#include "ui/controls/GEditCombo.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

IEcranVente* g_ecran = nullptr;

}  // namespace

IEcranVente* IEcranVente::Get() { return g_ecran; }
void IEcranVente::Set(IEcranVente* ecran) { g_ecran = ecran; }

namespace dialogues_vente {

void Message(QWidget* parent, unsigned id, const Chaine& texte, Icone icone) {
  if (IEcranVente* ecran = IEcranVente::Get()) {
    const ITicketHost::Icone i = icone == iErreur          ? ITicketHost::iErreur
                                 : icone == iAvertissement ? ITicketHost::iAvertissement
                                                           : ITicketHost::iInformation;
    ecran->GetHote().MessageBoxCaisse(id, texte, i);
    return;
  }
  const int i = icone == iErreur          ? EAppServices::kTaskIconError
                : icone == iAvertissement ? EAppServices::kTaskIconWarning
                                          : EAppServices::kTaskIconInformation;
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), i, 0);
}

void Message(QWidget* parent, unsigned id, Icone icone) { Message(parent, id, Texte(id), icone); }

QString Legende(const Chaine& texte) { return ToQString(texte).replace(QLatin1Char('&'), QStringLiteral("&&")); }

QRect Dlu(int x, int y, int largeur, int hauteur) { return CCaisseDialog::Dlu(x, y, largeur, hauteur); }

QSize TailleDlu(int largeur, int hauteur) { return CCaisseDialog::DluSize(largeur, hauteur); }

CHoverButtonEx* Bouton(QWidget* dialog, const QString& legende, int id, const QRect& place) {
  auto* bouton = new CHoverButtonEx(dialog);
  bouton->Create(legende, false, place, dialog, id);
  if (auto* d = qobject_cast<QDialog*>(dialog)) {
    if (id == 1) QObject::connect(bouton, &QAbstractButton::clicked, d, &QDialog::accept);
    if (id == 2) QObject::connect(bouton, &QAbstractButton::clicked, d, &QDialog::reject);
  }
  return bouton;
}

void RestaurerPlacement(GLayoutSettings& layout, const Chaine& cle, QWidget* window) {
  layout.Load(cle);
  layout.RestoreWindowPlacement(window, Chaine(kPosition));
  // A placement saved on another screen still opens where it can be reached.
  GLayoutSettings::KeepOnScreen(window);
}

void SauverPlacement(GLayoutSettings& layout, QWidget* window) {
  layout.SaveWindowPlacement(window, Chaine(kPosition));
}

namespace {
ERegKey CleStyle(unsigned cle) { return screen_store::PaneKey(Texte(cle).GetString()); }
}  // namespace

SStyleBoutons LireStyleBoutons(unsigned cle, uint32_t faceDefaut, uint32_t texteDefaut) {
  const ERegKey key = CleStyle(cle);
  SStyleBoutons style;
  style.face = screen_store::ReadColour(key, "Bouton Couleur", faceDefaut);
  style.texte = screen_store::ReadColour(key, "Bouton Couleur Police", texteDefaut);
  screen_store::ReadFont(key, "Bouton Police", style.police);
  return style;
}

bool LireOption(unsigned cle, const char* valeur, bool defaut) {
  return ERegValue(CleStyle(cle), Chaine(valeur)).Get(defaut ? 1u : 0u) != 0;
}

std::vector<CHoverButtonEx*> CreerBoutons(QWidget* dialog, const CGrilleTactile& grille, int premierId,
                                          const SStyleBoutons& style,
                                          const std::function<CHoverButtonEx*(QWidget*)>& creer) {
  std::vector<CHoverButtonEx*> boutons;
  for (int i = 0; i < grille.GetNbCellules(); ++i) {
    CHoverButtonEx* bouton = creer(dialog);
    bouton->Create(QString(), false, grille.GetRectCellule(i), dialog, premierId + i);
    if (style.police.faceName[0]) bouton->SetFont(style.police, false);
    bouton->SetHorizontal(true);
    bouton->LoadSkin(4807, 400, 50);
    bouton->SetFaceColor(style.face, false);
    bouton->SetTextColor(style.texte, false);
    bouton->show();
    boutons.push_back(bouton);
  }
  return boutons;
}

bool SaisirCodeVendeurOuverture() {
  CUserListCommerciaux* liste = CContexteConnexion::Courante();
  return liste && liste->IsLoginRequired();
}

Chaine CodeVendeurCourant() { return SaisirCodeVendeurOuverture() ? GetELogin().GetCurrentUser() : Chaine(); }

bool LireVendeur(CRepresentant& table, const Chaine& code) {
  char cle[CRepresentant::kCodeSize] = {};
  const Chaine c = code.Left(CRepresentant::kCodeSize - 1);
  std::memcpy(cle, c.GetString(), static_cast<size_t>(c.GetLength()));
  if (table.GetEqual(0, cle, sizeof cle) >= 0) return true;
  // The codes of the salespersons differ whatever their case.
  if (c.IsEmpty()) return false;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext())
    if (CodeVendeur(table.Record()).EqualsNoCase(c)) return true;
  return false;
}

namespace {
Chaine TexteVendeur(const uint8_t* r, int offset, int taille) {
  return r ? Chaine(reinterpret_cast<const char*>(r + offset), taille, true) : Chaine();
}
}  // namespace

bool IsVendeurRefuse(const uint8_t* r) {
  return r[CRepresentant::kAccesInterdit] || RecordGet<int16_t>(r, CRepresentant::kEtat) == CRepresentant::etatInactif;
}

Chaine CodeVendeur(const uint8_t* r) { return TexteVendeur(r, CRepresentant::kCode, CRepresentant::kCodeSize); }
Chaine PrenomVendeur(const uint8_t* r) { return TexteVendeur(r, CRepresentant::kPrenom, CRepresentant::kPrenomSize); }
Chaine NomVendeur(const uint8_t* r) { return TexteVendeur(r, CRepresentant::kNom, CRepresentant::kNomSize); }

long OuvrirListeCaisse(EEditCombo* combo, QWidget* dialog) {
  if (auto* g = dynamic_cast<GEditCombo*>(combo)) {
    CBrowseDlgCaisse liste(g, dialog);
    liste.exec();
  }
  return -1;
}

}  // namespace dialogues_vente
