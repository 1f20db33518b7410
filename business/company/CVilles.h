#pragma once
// CVilles: the cities and their postal codes, by country (key 0: country,
// then the postal code).
#include <cstdint>

#include "data/EAuxImport.h"
#include "data/GDataTable.h"
#include "dict/Villes.h"

// The options of an import of postcodes: the country of the postcodes it
// creates, the dossier's country unless the user chose another.
class EVillesAuxImport : public EAuxImport {
 public:
  EVillesAuxImport();
  uint16_t PaysDefaut = 0;
};

class CVilles : public GDataTable {
 public:
  static constexpr int kTableId = dict::Villes::kTableId;
  static constexpr int kCode = dict::Villes::CodePostal.offset;
  static constexpr int kTailleCode = dict::Villes::CodePostal.width;
  static constexpr int kNom = dict::Villes::NomVille.offset;
  static constexpr int kPays = dict::Villes::Pays.offset;  // int16

  CVilles();

  // The framework's initialisation, then the company's country.
  void InitBuffer() override;
  // Whether the country holds a city of that postal code.
  bool Existe(const char* code, int16_t country);
  // The framework's copy of an imported row; a postcode the row creates
  // then takes the import's default country, whatever country the row
  // gave. A postcode updated keeps the framework's copy.
  bool OnImporteFieldsInBuffer(ErFieldComposite& fields, EAuxImport* aux, bool existing) override;
};
