#include "exchange/bo2fo/CBO2FOElements.h"

// A price grid leaves none of its fields out.
CBO2FOGrilleTarif::~CBO2FOGrilleTarif() { RemoveGTFamArts(); }

CBO2FOGTFamArt* CBO2FOGrilleTarif::AddGTFamArt() { return static_cast<CBO2FOGTFamArt*>(AddChild(CBO2FOGTFamArt::kElement)); }

void CBO2FOGrilleTarif::RemoveGTFamArts() { RemoveChildren(CBO2FOGTFamArt::kElement); }
