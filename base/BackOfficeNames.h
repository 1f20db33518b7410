#pragma once
// Names shared by several subsystems of the back office: the variant tree,
// the documents exchanged between installations and the register export.

// The label of a variant axis ("%s>Gamme%d.Libelle": parent path, axis
// number) and the name of an axis ("Gamme%d").
extern const char kVariantLabelPath[];
extern const char kVariantAxisName[];

// Nodes of the documents exchanged between installations; the writer and
// the reader use the same names.
enum EExchangeNode {
  EXCHANGE_NODE_PIECE, EXCHANGE_NODE_LIGNE, EXCHANGE_NODE_LIGNES, EXCHANGE_NODE_PIECE_TXT,
  EXCHANGE_NODE_PIECE_TXTS, EXCHANGE_NODE_FRAIS_PORT, EXCHANGE_NODE_FRAIS_PORTS,
  EXCHANGE_NODE_PAIEMENT, EXCHANGE_NODE_PAIEMENTS, EXCHANGE_NODE_SUB_LINE, EXCHANGE_NODE_SUB_LINES,
  EXCHANGE_NODE_PROMO, EXCHANGE_NODE_PROMOS, EXCHANGE_NODE_LIG_DESC, EXCHANGE_NODE_LIG_DESCS,
  EXCHANGE_NODE_COUNT
};
extern const char* const kExchangeNodeNames[EXCHANGE_NODE_COUNT];

// Parameters of the register export document.
enum ERegisterParameter {
  REGISTER_PARAM_ID_CAISSE, REGISTER_PARAM_LIBELLE_CAISSE, REGISTER_PARAM_HARDWARE_ID,
  REGISTER_PARAM_DECIMALES_MONTANT, REGISTER_PARAM_DECIMALES_PRIX, REGISTER_PARAM_DECIMALES_QUANTITE,
  REGISTER_PARAM_TVA, REGISTER_PARAM_TPF, REGISTER_PARAM_PRIORITE_REMISE_TIERS, REGISTER_PARAM_CIVILITES,
  REGISTER_PARAM_DEVISE, REGISTER_PARAM_RESET_PROMO, REGISTER_PARAM_RESET_TARIF,
  REGISTER_PARAM_INTITULE_TARIF,
  REGISTER_PARAM_COUNT
};
extern const char* const kRegisterParameterNames[REGISTER_PARAM_COUNT];
