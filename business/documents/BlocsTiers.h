#pragma once
// What the documents read of the party tables: the places of the customer
// and supplier fields, of the addresses and of the contacts. The documents
// take these records as bytes (the party tables sit above them); the party
// tables check their own layouts against these. Any thread.
#include <cstdint>
#include "dict/Adresses.h"
#include "dict/Client.h"
#include "dict/Contacts.h"
#include "dict/FamCli.h"
#include "dict/FamilleFourn.h"
#include "dict/Fourn.h"

namespace BlocsTiers {

constexpr int kTableClients = dict::Client::kTableId;
constexpr int kTableFournisseurs = dict::Fourn::kTableId;
constexpr int kTableAdresses = dict::Adresses::kTableId;
constexpr int kTableContacts = dict::Contacts::kTableId;
constexpr int kTableFamillesClients = dict::FamCli::kTableId;
constexpr int kTableFamillesFournisseurs = dict::FamilleFourn::kTableId;

// Fields shared by customer and supplier records.
constexpr int kCode = dict::Client::Code.offset;
constexpr int kTailleCode = dict::Client::Code.width;
constexpr int kTailleBloc = 708;  // the block a document header copies whole
constexpr int kEntierApresBloc = 708;  // int16
constexpr int kOctetApresBloc = 710;
constexpr int kCodeModeRegl = dict::Fourn::CodeModeRegl.offset;
constexpr int kTailleCodeModeRegl = dict::Client::CodeModeRegl.width;
constexpr int kRemiseTTC = dict::Fourn::RemiseTTC.offset;
constexpr int kCodeDevise = dict::Fourn::CodeDevise.offset;
constexpr int kTailleCodeDevise = dict::Client::CodeDevise.width;
constexpr int kTailleCodeFamille = dict::Client::CodeFamille.width;
constexpr int kCodeFraisPort = dict::Client::CodeCoutPort.offset;

// Customers.
constexpr int kClientTauxEscompte = dict::Client::TauxRemiseReglAnticipe.offset;  // double
constexpr int kClientTarif = dict::Client::Tarif.offset;
constexpr int kClientCodeFamille = dict::Client::CodeFamille.offset;
constexpr int kClientAutoLiquidation = dict::Client::AutoLiquidation.offset;
constexpr int kClientCodeReglement = dict::Client::CodeModeReglConditions.offset;  // payment terms

// Suppliers.
constexpr int kFournDelaiLivraison = dict::Fourn::DelaiLivraison.offset;  // int16, days
constexpr int kFournCodeFamille = dict::Fourn::CodeFamille.offset;
constexpr int kFournExclureEcoMobilier = dict::Fourn::Fourn.offset;
constexpr int kFournCodeReglement = dict::Fourn::CodeModeRegl2.offset;  // payment terms

// Families: the transport mode a document of their parties takes.
constexpr int kFamCliModeTransport = dict::FamCli::DefautSociete5.offset;                          // int32
constexpr int kFamFournModeTransport = dict::FamilleFourn::ModeTransportDefautDeclaration.offset;  // int32

// Addresses: the unit a party block and a document header hold.
constexpr int kAdresseTypeTiers = 0;
constexpr int kAdresseCodeTiers = dict::Adresses::CodeTiers.offset;
constexpr int kAdresse = dict::Adresses::Adresse.offset;
constexpr int kTailleAdresse = dict::Adresses::Incomplete.End() - dict::Adresses::Adresse.offset;
constexpr int kCleAdressePrincipale = 1;  // kind, code, use, main flag
enum : uint8_t { usageLivraison = 0, usageFacturation = 1 };

// Contacts: the block copied into headers, actions and events, with the
// contact's number after it.
constexpr int kContact = dict::Contacts::Civilite.offset;
constexpr int kTailleContact = dict::Contacts::Court472.offset - dict::Contacts::Civilite.offset;
constexpr int kTailleBlocContact = dict::Contacts::Court472.End() - dict::Contacts::Civilite.offset;
constexpr int kMotDePasseWeb = dict::Contacts::MotDePasseWeb.offset;
constexpr int kTailleMotDePasseWeb = dict::Contacts::MotDePasseWeb.width;
constexpr int kMotDePasseDansBloc = kMotDePasseWeb - kContact;
constexpr int kCleContactPrincipalFact = 8;  // kind, code, main flag
constexpr int kCleContactPrincipalLiv = 9;
enum : uint8_t { tiersClient = 0, tiersFournisseur = 2 };

// Copies a contact block (kTailleBlocContact bytes at `bloc`) to
// `destination`, the web password's bytes left zero: no copy of a contact
// ever carries it.
void CopierBlocContact(void* destination, const void* bloc);

}  // namespace BlocsTiers
