#include "register/payment/CTitresReglement.h"

#include <cstring>
#include <limits>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "register/payment/CCaisseMessageBox.h"
#include "register/payment/CReglementsModele.h"
#include "register/payment/NumeroTitre.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "ui/grid/CGridCtrl.h"

namespace {

// A text field of a record, without its trailing zeros and blanks.
Chaine ChampTitre(const uint8_t* r, int offset, int taille) {
  Chaine texte(reinterpret_cast<const char*>(r + offset),
               static_cast<int>(strnlen(reinterpret_cast<const char*>(r + offset), static_cast<size_t>(taille))));
  texte.TrimRightChar(' ');
  return texte;
}

// A reference (prefix, number) that names no document.
bool SansDocument(const uint8_t* r, int prefixe, int taille, int numero) {
  return ChampTitre(r, prefixe, taille).IsEmpty() && RecordGet<int32_t>(r, numero) == 0;
}

void EcrireReference(uint8_t* r, int offset, int taille, int total, int numeroOffset, const Chaine& prefixe,
                     int32_t numero) {
  std::memset(r + offset, 0, static_cast<size_t>(total));
  prefixe.CopyToBuffer(reinterpret_cast<char*>(r + offset), taille, 0);
  RecordPut<int32_t>(r, numeroOffset, numero);
}

}  // namespace

CTitresReglement::CTitresReglement(CPiece& piece, CReglementsModele& modele) : m_piece(piece), m_modele(modele) {}

bool CTitresReglement::PerimesAcceptes(bool bons) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  return societe[bons ? dict::Societe::AccepteBonsAchatExpire.offset : dict::Societe::AccepteChequesCadeauExpire.offset] != 0;
}

Chaine CTitresReglement::CodeClient() const {
  return ChampTitre(static_cast<const uint8_t*>(m_piece.GetBuffer()), CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
}

std::vector<long> CTitresReglement::Choisir(uint32_t table, int famille, const Chaine& client) {
  CBrowseDlgCaisse liste(table, m_fenetre);
  if (table == CBrowseDlgCaisse::kTableBonsAchat) liste.SetFiltre(famille, CBonAchats::kFiltrePayables);
  if (!client.IsEmpty()) liste.SetRechercheInitiale(client);
  if (liste.exec() != QDialog::Accepted || !liste.GetGrid()) return {};
  liste.GetGrid()->GetSelectedRows();
  return std::vector<long>(liste.GetGrid()->m_SelectedPositions.begin(), liste.GetGrid()->m_SelectedPositions.end());
}

bool CTitresReglement::ChoisirAvoirs() {
  bool ajoute = false;
  CAvoirs avoirs;
  for (long position : Choisir(CBrowseDlgCaisse::kTableAvoirs, 0, CodeClient())) {
    if (avoirs.RePos(position) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(avoirs.GetBuffer());
    ajoute |= AjouterAvoir(RecordGet<uint32_t>(r, CAvoirs::kNumAvoir));
  }
  return ajoute;
}

bool CTitresReglement::ChoisirBons(bool bons) {
  const int famille = bons ? CBonAchats::kBonAchat : CBonAchats::kChequeCadeau;
  const std::vector<long> positions = Choisir(CBrowseDlgCaisse::kTableBonsAchat, famille, bons ? CodeClient() : Chaine());
  if (positions.empty()) return false;
  const bool perimes = ConfirmerBonsPerimes(bons, positions);
  bool ajoute = false;
  CBonAchats table;
  for (long position : positions) {
    if (table.RePos(position) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    if (r[CBonAchats::kTypeBon] != famille) continue;
    if (!perimes && RecordGet<int32_t>(r, CBonAchats::kEtatBon) == CBonAchats::kPerime) continue;
    ajoute |= AjouterBon(RecordGet<int32_t>(r, CBonAchats::kNumBon), bons, false);
  }
  return ajoute;
}

bool CTitresReglement::ConfirmerBonsPerimes(bool bons, const std::vector<long>& positions) {
  if (!PerimesAcceptes(bons)) return true;
  CBonAchats table;
  Chaine liste;
  for (long position : positions) {
    if (table.RePos(position) < 0) continue;
    const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
    if (RecordGet<int32_t>(r, CBonAchats::kEtatBon) != CBonAchats::kPerime) continue;
    Chaine numero;
    numero.Format("N°%d", RecordGet<int32_t>(r, CBonAchats::kNumBon));
    if (!liste.IsEmpty()) liste += ", ";
    liste += numero;
  }
  if (liste.IsEmpty()) return true;
  Chaine texte;
  texte.Format(Texte(bons ? kMsgBonsPerimes : kMsgChequesPerimes).GetString(), liste.GetString());
  return MessageBoxCaisse(m_fenetre, texte, Chaine(), int(EMessageBoxDlg::kYesNo) | EMessageBoxDlg::kIconWarning) ==
         EMessageBoxDlg::kIdYes;
}

bool CTitresReglement::AjouterBon(int64_t numero, bool bons, bool verifier) {
  if (numero <= 0 || numero > std::numeric_limits<int32_t>::max()) return false;
  const uint8_t famille = bons ? CBonAchats::kBonAchat : CBonAchats::kChequeCadeau;
  uint8_t cle[CBonAchats::kTailleCle] = {famille};
  RecordPut<int32_t>(cle, CBonAchats::kNumBon, static_cast<int32_t>(numero));
  CBonAchats table;
  const long pos = table.GetEqual(0, cle, sizeof cle);
  if (pos < 0) return false;
  table.Unlock();
  if (verifier && !ConfirmerBonsPerimes(bons, {pos})) return false;

  const bool perimes = PerimesAcceptes(bons);
  const Chaine client = CodeClient();
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  int32_t numeroPiece = 0;
  m_piece.GetPrefixeNumero(prefixe, numeroPiece);
  int32_t etatAvant = CBonAchats::kVendu;
  std::vector<uint8_t> lu;
  const bool pris = ChangerUneFois(table, cle, sizeof cle, false, [&](uint8_t* r) {
    const int32_t etat = RecordGet<int32_t>(r, CBonAchats::kEtatBon);
    if (etat != CBonAchats::kVendu && !(etat == CBonAchats::kPerime && perimes)) return false;
    // A voucher pays only the sales of its own customer.
    if (bons && ChampTitre(r, CBonAchats::kCodeClient, CBonAchats::kTailleCodeClient) != client) return false;
    if (!SansDocument(r, CBonAchats::kReglPrefixe, dict::BonAchats::ReglPrefixe.width, CBonAchats::kReglNumero))
      return false;
    etatAvant = etat;
    EcrireReference(r, CBonAchats::kReglPrefixe, dict::BonAchats::ReglPrefixe.width, CBonAchats::kTailleRegl,
                    CBonAchats::kReglNumero, Chaine(prefixe), numeroPiece);
    RecordPut<int32_t>(r, CBonAchats::kEtatBon, CBonAchats::kReglementEnCours);
    lu.assign(r, r + CBonAchats::kTailleRecord);
    return true;
  });
  if (!pris) return false;
  m_etatsAvant[{famille, static_cast<int32_t>(numero)}] = etatAvant;
  CReglementRecord ligne(Chaine(), ChampTitre(lu.data(), CBonAchats::kLibelleBon, CBonAchats::kTailleLibelleBon),
                         RecordGet<double>(lu.data(), CBonAchats::kMontant), EAppServices::CurrentDecimals().amounts,
                         CReglementsModele::kBonAchat, famille, static_cast<int32_t>(numero), Chaine(), -1);
  LigneAjoutee(ligne);
  return true;
}

bool CTitresReglement::AjouterAvoir(int64_t numero) {
  if (numero <= 0 || numero > std::numeric_limits<uint32_t>::max()) return false;
  const auto cle = static_cast<uint32_t>(numero);
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  int32_t numeroPiece = 0;
  m_piece.GetPrefixeNumero(prefixe, numeroPiece);
  CAvoirs table;
  std::vector<uint8_t> lu;
  const bool pris = ChangerUneFois(table, &cle, sizeof cle, false, [&](uint8_t* r) {
    // Read again with its state computed: neither in use, used nor expired.
    if (RecordGet<int32_t>(r, CAvoirs::kEtatAvoir) != CAvoirs::kEmis) return false;
    if (!SansDocument(r, CAvoirs::kUtilPrefixe, dict::Avoirs::UtilPrefixe.width, CAvoirs::kUtilNumero)) return false;
    EcrireReference(r, CAvoirs::kUtilPrefixe, dict::Avoirs::UtilPrefixe.width, CAvoirs::kTailleReference,
                    CAvoirs::kUtilNumero, Chaine(prefixe), numeroPiece);
    RecordPut<int32_t>(r, CAvoirs::kEtatAvoir, CAvoirs::kReglementEnCours);
    lu.assign(r, r + CAvoirs::kTailleRecord);
    return true;
  });
  if (!pris) return false;
  CReglementRecord ligne(Chaine(), ChampTitre(lu.data(), CAvoirs::kLibelleAvoir, CAvoirs::kTailleLibelleAvoir),
                         RecordGet<double>(lu.data(), CAvoirs::kMontant), EAppServices::CurrentDecimals().amounts,
                         CReglementsModele::kAvoir, 0, static_cast<int32_t>(cle), Chaine(), -1);
  LigneAjoutee(ligne);
  return true;
}

void CTitresReglement::LigneAjoutee(const CReglementRecord& ligne) {
  m_modele.AjouterLigne(ligne);
  m_modele.Selectionner({static_cast<int>(m_modele.GetReglements().size()) - 1});
  m_modele.Effacer();
}

bool CTitresReglement::AjouterTitreParNumero(int64_t numero) {
  return AjouterBon(numero, false, true) || AjouterBon(numero, true, true) || AjouterAvoir(numero);
}

bool CTitresReglement::OnCodeBarre(int notification, const Chaine& code) {
  if (notification != kNotificationCode) return false;
  int64_t numero = 0;
  if (!numero_titre::Lire(std::string_view(code.GetString(), static_cast<size_t>(code.GetLength())), numero))
    return true;
  if (AjouterTitreParNumero(numero)) return true;
  Chaine texte;
  texte.Format(Texte(kMsgCodeBarre).GetString(), code.GetString());
  MessageBoxCaisse(m_fenetre, texte, Chaine(), int(EMessageBoxDlg::kOk) | EMessageBoxDlg::kIconWarning);
  return true;
}

void CTitresReglement::Liberer(const CReglementRecord& ligne) {
  char prefixe[CPiece::kTaillePrefixe + 1] = {};
  int32_t numeroPiece = 0;
  m_piece.GetPrefixeNumero(prefixe, numeroPiece);
  if (ligne.m_nType == CReglementsModele::kBonAchat) {
    const auto avant = m_etatsAvant.find({ligne.m_nFamilleBon, ligne.m_nNumero});
    const int32_t etat = avant != m_etatsAvant.end() ? avant->second : CBonAchats::kVendu;
    CBonAchats table;
    // Only a voucher this ticket holds is given back.
    if (table.RendreReglement(static_cast<uint8_t>(ligne.m_nFamilleBon), ligne.m_nNumero, prefixe, numeroPiece, etat) &&
        avant != m_etatsAvant.end())
      m_etatsAvant.erase(avant);
  } else if (ligne.m_nType == CReglementsModele::kAvoir) {
    CAvoirs table;
    table.RendreReglement(static_cast<uint32_t>(ligne.m_nNumero), prefixe, numeroPiece);
  }
}
