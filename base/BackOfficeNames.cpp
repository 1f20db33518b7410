#include "base/BackOfficeNames.h"

const char kVariantLabelPath[] = "%s>Gamme%d.Libelle";
const char kVariantAxisName[] = "Gamme%d";

const char* const kExchangeNodeNames[EXCHANGE_NODE_COUNT] = {
    "piece",    "Ligne",     "Lignes",   "PieceTxt", "PieceTxts", "FraisPort", "FraisPorts", "Paiement",
    "Paiements", "SubLine",  "SubLines", "Promo",    "Promos",    "LigDesc",   "LigDescs",
};

const char* const kRegisterParameterNames[REGISTER_PARAM_COUNT] = {
    "IDCaisse",   "LibelléCaisse", "HardwareID", "DecimalesMontant",     "DecimalesPrix",
    "DecimalesQuantite", "TVA",    "TPF",        "bPrioriteRemiseTiers", "Civilites",
    "Devise",     "ResetPromo",    "ResetTarif", "IntituleTarif",
};
