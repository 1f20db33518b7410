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
constexpr int kCode = dict::FamilleFourn::Code.offset;
constexpr int kTailleCode = 11;
constexpr int kTailleBloc = 708;  // the block a document header copies whole
constexpr int kEntierApresBloc = 708;  // int16
constexpr int kOctetApresBloc = 710;
constexpr int kCodeModeRegl = dict::Fourn::CodeModeRegl.offset;
constexpr int kTailleCodeModeRegl = 7;
constexpr int kRemiseTTC = dict::Fourn::RemiseTTC.offset;
constexpr int kCodeDevise = dict::Fourn::CodeDevise.offset;
constexpr int kTailleCodeDevise = 9;
constexpr int kTailleCodeFamille = 7;
constexpr int kCodeFraisPort = 374;

// Customers.
constexpr int kClientTauxEscompte = 664;  // double
constexpr int kClientTarif = 1520;
constexpr int kClientCodeFamille = 1578;
constexpr int kClientAutoLiquidation = 1869;
constexpr int kClientCodeReglement = 1849;  // payment terms

// Suppliers.
constexpr int kFournDelaiLivraison = 907;  // int16, days
constexpr int kFournCodeFamille = 918;
constexpr int kFournExclureEcoMobilier = 1046;
constexpr int kFournCodeReglement = 1037;  // payment terms

// Families: the transport mode a document of their parties takes.
constexpr int kFamCliModeTransport = 146;   // int32
constexpr int kFamFournModeTransport = 128;  // int32

// Addresses: the unit a party block and a document header hold.
constexpr int kAdresseTypeTiers = 0;
constexpr int kAdresseCodeTiers = 1;
constexpr int kAdresse = dict::Adresses::Adresse.offset;
constexpr int kTailleAdresse = 147;
constexpr int kCleAdressePrincipale = 1;  // kind, code, use, main flag
enum : uint8_t { usageLivraison = 0, usageFacturation = 1 };

// Contacts: the block copied into headers, actions and events, with the
// contact's number after it.
constexpr int kContact = 12;
constexpr int kTailleContact = 460;
constexpr int kTailleBlocContact = 462;
constexpr int kMotDePasseWeb = dict::Contacts::MotDePasseWeb.offset;
constexpr int kTailleMotDePasseWeb = 19;
constexpr int kMotDePasseDansBloc = kMotDePasseWeb - kContact;
constexpr int kCleContactPrincipalFact = 8;  // kind, code, main flag
constexpr int kCleContactPrincipalLiv = 9;
enum : uint8_t { tiersClient = 0, tiersFournisseur = 2 };

// Copies a contact block (kTailleBlocContact bytes at `bloc`) to
// `destination`, the web password's bytes left zero: no copy of a contact
// ever carries it.
void CopierBlocContact(void* destination, const void* bloc);

}  // namespace BlocsTiers
