#include "management/editor/EnteteNouvellePiece.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GEditCombo.h"

namespace nouvellepiece {

namespace {

constexpr unsigned kNumeroExiste = 5571, kConfirmer = 5654;
constexpr int kProchain = 26309, kNumero = 25450;

}  // namespace

void ProposerDate(uint8_t* entete, CDateEdit* date) {
  EDate today;
  today.Today();
  const EDate proposee =
      CDepot::GetDateMiniPiece(today, facture::Texte(entete, CPiece::kCodeDepot, CPiece::kTailleCodeDepot));
  RecordPut<EDate>(entete, CPiece::kDatePiece, proposee);
  date->SetDate(proposee);
}

bool DateAcceptee(QWidget* parent, const uint8_t* entete, const EDate& date) {
  const Chaine depot = facture::Texte(entete, CPiece::kCodeDepot, CPiece::kTailleCodeDepot);
  if (CDepot::CheckDatePiece(parent, depot, date, true)) return true;
  Chaine question;
  question.LoadString(kConfirmer);
  return EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                       Chaine(), EAppServices::kTaskIconInformation,
                                       EAppServices::kIdNo) == EAppServices::kIdYes;
}

void InitTiers(GEditCombo* combo, QLabel* libelle, const uint8_t* entete, bool achat, bool unSeul) {
  if (!unSeul) {
    combo->hide();
    libelle->hide();
    return;
  }
  if (achat)
    combo->Init(dict::Fourn::kTableId, 0, -1, dict::Fourn::Code.id);
  else
    combo->Init(dict::Client::kTableId, 0, -1, dict::Client::Code.id);
  combo->SetValidate(false);
  combo->setText(ToQString(facture::Texte(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers)));
}

void AjouterNumero(QWidget* parent, QBoxLayout* layout, QPushButton*& prochain, EEditNoPiece*& numero) {
  auto* ligne = new QHBoxLayout;
  prochain = new QPushButton(ToQString(Chaine("N° de Pièce :")), parent);
  prochain->setObjectName(QStringLiteral("ctl%1").arg(kProchain));
  prochain->setFlat(true);
  numero = new EEditNoPiece(kNumero, parent);
  ligne->addWidget(prochain);
  ligne->addWidget(numero);
  layout->addLayout(ligne);
}

bool NumerotationManuelle(bool achat) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  if (!societe) return false;
  return societe[achat ? dict::Societe::FacturesEtReceptionBons.offset : dict::Societe::LivraisonBonsEtCommandes.offset] !=
         0;
}

bool SuivantDuDernier(uint8_t type, SNoPiece& numero) {
  CPiece pieces;
  pieces.SetReadLinks(false);
  const uint8_t cle[1] = {type};
  pieces.SetKeyRange(0, cle, sizeof cle, cle, sizeof cle);
  if (pieces.GetLast() < 0) return false;
  const auto* r = static_cast<const uint8_t*>(pieces.GetBuffer());
  std::memcpy(numero.prefixe, r + CPiece::kPrefixePiece, sizeof numero.prefixe);
  numero.numero = RecordGet<int32_t>(r, CPiece::kNumeroPiece) + 1;
  return true;
}

bool Reserver(QWidget* parent, CPiece& entete, SNoPiece& numero, const char* contexte) {
  CSociete* societe = facture::Societe();
  if (!societe) return true;
  auto* h = static_cast<uint8_t*>(entete.GetBuffer());
  const uint8_t type = h[CPiece::kTypePiece];
  // The company record held while the number is checked and kept.
  if (societe->InitSociete() < 0 || societe->LockSociete(societe->GetCurrent(), true) < 0) return false;
  CPiece existante;
  existante.SetReadLinks(false);
  if (existante.GetPiece(type, numero.prefixe, numero.numero) < 0) {
    std::memcpy(h + CPiece::kPrefixePiece, numero.prefixe, sizeof numero.prefixe);
    RecordPut<int32_t>(h, CPiece::kNumeroPiece, numero.numero);
    const bool ok = societe->SetNumeroPiece(type, h + CPiece::kPrefixePiece, true);
    societe->UnlockMultiple(-1);
    return ok;
  }
  societe->UnlockMultiple(-1);
  Chaine format, question;
  format.LoadString(kNumeroExiste);
  question.Format(format.GetString(), existante.GetTitrePiece(false).GetString());
  if (EAppServices::ShowTaskMessage(parent, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation,
                                    EAppServices::kIdNo) != EAppServices::kIdYes)
    return false;
  if (!societe->NumeroterPiece(parent, &entete, contexte, false)) return false;
  std::memcpy(numero.prefixe, h + CPiece::kPrefixePiece, sizeof numero.prefixe);
  numero.numero = RecordGet<int32_t>(h, CPiece::kNumeroPiece);
  return true;
}

bool TiersRefuse(QWidget* parent, const uint8_t* entete, bool achat) {
  const Chaine code = facture::Texte(entete, CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
  if (code.IsEmpty()) return false;
  std::vector<char> cle(static_cast<size_t>(CPiece::kTailleCodeTiers), '\0');
  std::memcpy(cle.data(), code.GetString(), std::min(cle.size() - 1, static_cast<size_t>(code.GetLength())));
  if (achat) {
    CFourn fournisseurs;
    fournisseurs.SetReadLinks(false);
    return fournisseurs.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0 &&
           fournisseurs.IsAdresseIncomplete(parent);
  }
  CClient clients;
  clients.SetReadLinks(false);
  return clients.GetEqual(0, cle.data(), static_cast<int>(cle.size())) >= 0 && clients.IsNonFacturable(parent);
}

bool DepotsMultiples() {
  CDepot depots;
  depots.SetReadLinks(false);
  int count = 0;
  for (long p = depots.GetFirst(); p >= 0 && count < 2; p = depots.GetNext()) ++count;
  return count >= 2;
}

}  // namespace nouvellepiece
