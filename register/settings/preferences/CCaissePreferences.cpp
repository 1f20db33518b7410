#include "register/settings/preferences/CCaissePreferences.h"

#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/VerifierDonneesCaisse.h"
#include "register/settings/preferences/CCaissePrefImpr.h"
#include "register/settings/preferences/CCaissePrefLiens.h"
#include "register/settings/preferences/CCaissePrefPages.h"

using namespace caisse_prefs;

namespace {

// The company record's settings end where its working depot begins.
constexpr int kFinReglages = dict::Societe::DepotDefaut.offset;

}  // namespace

CCaissePreferences::CCaissePreferences(const SDossier& dossier, QWidget* parent, uint32_t aujourdhui)
    : CTreePropSheetEx(parent), m_dossier(dossier) {
  setObjectName(QStringLiteral("CCaissePreferences"));
  setWindowTitle(ToQString(Texte(IDS_TITRE)));
  void* record = m_dossier.societe ? m_dossier.societe->GetBuffer() : nullptr;
  if (record) {
    const auto* bytes = static_cast<const uint8_t*>(record);
    m_copie.assign(bytes, bytes + std::min(kFinReglages, m_dossier.societe->GetSizeBuffer()));
  }
  SetTreeWidth(kLargeurArbre);
  SetPageCaptionShown(true);
  m_ventes = new CCaissePrefVentes(record, m_dossier.settings, m_dossier.numeroCaisse, aujourdhui);
  m_caisse = new CCaissePrefCaisse(m_dossier.settings);
  m_regl = new CCaissePrefRegl(record, m_dossier.settings);
  ObjLib* modeles = m_dossier.modeles;
  auto* impressions = new CCaissePrefImpressions;
  m_imprTicket = new CCaissePrefImprTicket(m_dossier.settings, modeles);
  m_imprEchange = new CCaissePrefImprEchange(m_dossier.settings, modeles);
  m_imprCheque = new CCaissePrefImprCheque(m_dossier.settings, modeles);
  m_imprCoupon = new CCaissePrefImprCoupon(m_dossier.settings, modeles);
  m_imprBonAchat = new CCaissePrefImprBonAchat(m_dossier.settings, modeles);
  m_peripheriques = new CCaissePrefPeripheriques(m_dossier.settings);
  if (LireVariable(record, kVarBalanceOpenScale) != 0) m_openScale = new CCaissePrefOpenScale(m_dossier.settings);
  m_cashDro = new CCaissePrefCashDro(m_dossier.settings);
  m_textes = new CCaissePrefTexteAccueil(
      record, m_dossier.dossierDonnees.IsEmpty() ? m_dossier.dossierTheme : m_dossier.dossierDonnees);
  m_formats = new CCaissePrefFormats(m_dossier.formats);
  m_divers = new CCaissePrefDivers(m_dossier.settings);
  std::vector<CCaissePrefPage*> arbre = {m_ventes,      m_caisse,       m_regl,          impressions,
                                         m_imprTicket,  m_imprEchange,  m_imprCheque,    m_imprCoupon,
                                         m_imprBonAchat, m_peripheriques};
  if (m_openScale) arbre.push_back(m_openScale);
  arbre.push_back(m_cashDro);
  arbre.push_back(m_textes);
  arbre.push_back(m_formats);
  arbre.push_back(m_divers);
  for (CCaissePrefPage* page : arbre) AddPage(page, page->GetCaption());
  m_autres = {m_imprTicket, m_imprCheque, m_imprCoupon, m_imprBonAchat, m_imprEchange};
  if (m_openScale) m_autres.push_back(m_openScale);
  m_autres.push_back(m_cashDro);
  m_autres.push_back(m_peripheriques);
  m_autres.push_back(m_textes);
  m_autres.push_back(m_divers);
  // The first page is made with the sheet.
  SetActivePage(m_ventes);
}

CCaissePreferences::~CCaissePreferences() = default;

CCaissePrefPage* CCaissePreferences::GetPage(Page page) const {
  switch (page) {
    case Page::kVentes: return m_ventes;
    case Page::kCaisse: return m_caisse;
    case Page::kReglements: return m_regl;
  }
  return nullptr;
}

void CCaissePreferences::OnPageActivating(QWidget* page) {
  auto* p = dynamic_cast<CCaissePrefPage*>(page);
  if (!p || p->IsInitialise()) return;
  p->EnsureInitialised();
  // A page made while the sheet shows may make it grow: it stays on the
  // screen.
  if (!isVisible()) return;
  QScreen* ecran = screen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  const QSize voulue = sizeHint().expandedTo(size()).boundedTo(zone.size() - (frameGeometry().size() - size()));
  resize(voulue);
  QRect cadre = frameGeometry();
  cadre.moveRight(std::min(cadre.right(), zone.right()));
  cadre.moveBottom(std::min(cadre.bottom(), zone.bottom()));
  cadre.moveLeft(std::max(cadre.left(), zone.left()));
  cadre.moveTop(std::max(cadre.top(), zone.top()));
  move(cadre.topLeft());
}

bool CCaissePreferences::Demander(unsigned message) {
  return EAppServices::ShowTaskMessage(this, Texte(message), EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconWarning, 0) == EAppServices::kIdYes;
}

void CCaissePreferences::Afficher(const Chaine& texte, int icone) {
  EAppServices::ShowTaskMessage(this, texte, EAppServices::kTaskButtonOk, Chaine(), icone, 0);
}

void CCaissePreferences::MontrerChamp(Page page, int champ) {
  CCaissePrefPage* p = GetPage(page);
  if (!p) return;
  SetActivePage(p);
  p->EnsureInitialised();
  if (QWidget* w = p->GetControl(champ)) {
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
  }
}

bool CCaissePreferences::PrendreValeurs() {
  m_valeursVentes.reset();
  m_valeursCaisse.reset();
  m_valeursRegl.reset();
  if (m_ventes->IsInitialise()) {
    SVentes v;
    if (!m_ventes->Prendre(v)) {
      SetActivePage(m_ventes);
      return false;
    }
    m_valeursVentes = v;
  }
  if (m_caisse->IsInitialise()) {
    SCaisse c;
    m_caisse->Prendre(c);
    m_valeursCaisse = c;
  }
  if (m_regl->IsInitialise()) {
    SReglements r;
    m_regl->Prendre(r);
    m_valeursRegl = r;
  }
  for (CCaissePrefPage* page : m_autres)
    if (page->IsInitialise() && !page->PrendreSaisie()) {
      SetActivePage(page);
      return false;
    }
  return true;
}

std::optional<bool> CCaissePreferences::OpenScaleCoche() const {
  if (!m_openScale || !m_openScale->IsInitialise()) return std::nullopt;
  return m_openScale->IsActif();
}

bool CCaissePreferences::FormatsModifies() const { return m_formats->IsFormatsModifies(); }

bool CCaissePreferences::SauverFormats() { return m_formats->Sauvegarder(); }

bool CCaissePreferences::AutresCles() const {
  for (const CCaissePrefPage* page : m_autres)
    if (page->IsInitialise() && page->ACles()) return true;
  return false;
}

bool CCaissePreferences::EcrireAutresCles(CRegisterSettings::Writer& w) {
  for (CCaissePrefPage* page : m_autres)
    if (page->IsInitialise() && page->ACles() && !page->EcrireCles(w)) return false;
  return true;
}

void CCaissePreferences::ApresEcriture() {
  for (CCaissePrefPage* page : m_autres)
    if (page->IsInitialise()) page->ApresEcriture();
  if (m_divers->IsInitialise() && m_divers->IsThemeChange() && m_dossier.reappliquerApparence)
    m_dossier.reappliquerApparence();
}

const SVentes* CCaissePreferences::Ventes() const { return m_valeursVentes ? &*m_valeursVentes : nullptr; }
const SCaisse* CCaissePreferences::Caisse() const { return m_valeursCaisse ? &*m_valeursCaisse : nullptr; }
const SReglements* CCaissePreferences::Reglements() const { return m_valeursRegl ? &*m_valeursRegl : nullptr; }

bool CCaissePreferences::OnOK() {
  COkPreferences ok(m_dossier, *this);
  if (!ok.Executer()) return false;
  QDialog::accept();
  return true;
}

void CCaissePreferences::OnCancel() {
  void* record = m_dossier.societe ? m_dossier.societe->GetBuffer() : nullptr;
  if (record && !m_copie.empty()) std::memcpy(record, m_copie.data(), m_copie.size());
  // The list of formats is the application's: its changes are dropped.
  m_formats->Annuler();
  QDialog::reject();
}

bool OuvrirPreferencesCaisse(const SDossier& dossier, QWidget* parent, bool pageCaisse,
                             const std::function<bool()>& prerequis) {
  if (!EWistral::HasRight(CCaissePreferences::kDroit)) {
    EAppServices::ShowTaskMessage(parent, Texte(CCaissePreferences::IDS_PAS_LE_DROIT), EAppServices::kTaskButtonOk,
                                  Chaine(), EAppServices::kTaskIconError, 0);
    return false;
  }
  if (!dossier.societe || !dossier.settings) return false;
  if (prerequis && !prerequis()) return false;
  if (VerifierDonneesCaisse(*dossier.societe, dossier.settings, dossier.caisse) < 0) return false;
  EDate jour;
  jour.Today();
  const auto aujourdhui =
      static_cast<uint32_t>((jour.GetYear() % 100) * 10000 + jour.GetMonth() * 100 + jour.GetDay());
  CCaissePreferences sheet(dossier, parent, aujourdhui);
  if (pageCaisse) sheet.SetActivePage(sheet.GetCaissePage());
  return sheet.exec() == QDialog::Accepted;
}
