#pragma once
// The dictionary ids of the tables whose lists have rules of their own.
#include <cstdint>

#include "dict/AbtDesc.h"
#include "dict/Adresses.h"
#include "dict/Affaire.h"
#include "dict/ArbreRepartition.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Avoirs.h"
#include "dict/Banque.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/BonAchats.h"
#include "dict/CNC8.h"
#include "dict/Client.h"
#include "dict/Collection.h"
#include "dict/CondLiv.h"
#include "dict/Connexions.h"
#include "dict/Contacts.h"
#include "dict/CouponSupp.h"
#include "dict/DEEE.h"
#include "dict/Depart.h"
#include "dict/Depot.h"
#include "dict/DetailsEtatDevis.h"
#include "dict/Devises.h"
#include "dict/EcoMobilier.h"
#include "dict/EtatAffaire.h"
#include "dict/FamCli.h"
#include "dict/Famille.h"
#include "dict/FamilleFourn.h"
#include "dict/Fidelite.h"
#include "dict/Fourn.h"
#include "dict/FraisPort.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/GrilleTarifs.h"
#include "dict/HistoTransfertsCompta.h"
#include "dict/Localisation.h"
#include "dict/ModeRegl.h"
#include "dict/ModeTransport.h"
#include "dict/NAF.h"
#include "dict/NatTrans.h"
#include "dict/NaturesOffres.h"
#include "dict/Objet.h"
#include "dict/Pays.h"
#include "dict/Promo.h"
#include "dict/Raccourcis.h"
#include "dict/Remise.h"
#include "dict/Representant.h"
#include "dict/ReservArt.h"
#include "dict/Textes.h"
#include "dict/TypeMvtCaisse.h"
#include "dict/Unite.h"
#include "dict/Villes.h"

namespace browse_tables {

enum : uint32_t {
  kTablesResto = 25760, kZones = 26914,
  kArticles = dict::Article::kTableId, kBanques = dict::Banque::kTableId, kClients = dict::Client::kTableId, kCondLiv = dict::CondLiv::kTableId, kDepart = dict::Depart::kTableId, kDepots = dict::Depot::kTableId,
  kFamilles = dict::Famille::kTableId, kFourn = dict::Fourn::kTableId, kFraisPort = dict::FraisPort::kTableId, kLocalisations = dict::Localisation::kTableId, kModeRegl = dict::ModeRegl::kTableId, kPays = dict::Pays::kTableId,
  kRemises = dict::Remise::kTableId, kRepresentants = dict::Representant::kTableId, kUnites = dict::Unite::kTableId, kCP = dict::Villes::kTableId, kFamCli = dict::FamCli::kTableId, kDevises = dict::Devises::kTableId,
  kTextes = dict::Textes::kTableId, kModeTransport = dict::ModeTransport::kTableId, kNatTrans = dict::NatTrans::kTableId, kFamFourn = dict::FamilleFourn::kTableId, kNaf = dict::NAF::kTableId, kConnexions = dict::Connexions::kTableId,
  kContacts = dict::Contacts::kTableId, kPromos = dict::Promo::kTableId, kNc8 = dict::CNC8::kTableId, kAffaires = dict::Affaire::kTableId, kEtatsAffaire = dict::EtatAffaire::kTableId, kObjets = dict::Objet::kTableId,
  kRaccourcis = dict::Raccourcis::kTableId, kTypeMvtCaisse = dict::TypeMvtCaisse::kTableId, kFidelite = dict::Fidelite::kTableId, kGrilles = dict::GrilleTarifs::kTableId, kBons = dict::BonAchats::kTableId,
  kAvoirs = dict::Avoirs::kTableId, kNaturesOffres = dict::NaturesOffres::kTableId, kArtMaster = dict::ArtMaster::kTableId, kGamme1 = dict::Gamme1::kTableId, kGamme2 = dict::Gamme2::kTableId, kGamme3 = dict::Gamme3::kTableId,
  kCollections = dict::Collection::kTableId, kArbres = dict::ArbreRepartition::kTableId, kDeee = dict::DEEE::kTableId, kAdresses = dict::Adresses::kTableId, kEtatsDevis = dict::DetailsEtatDevis::kTableId, kAbtDesc = dict::AbtDesc::kTableId,
  kReservArt = dict::ReservArt::kTableId, kCoupons = dict::CouponSupp::kTableId, kEcoMobilier = dict::EcoMobilier::kTableId, kBaremesEco = dict::BaremeEcoMobilier::kTableId, kHistoTransferts = dict::HistoTransfertsCompta::kTableId,
};

}  // namespace browse_tables
