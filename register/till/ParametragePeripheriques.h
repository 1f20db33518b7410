#pragma once
// Keeps the register's device settings and the peripheral configuration
// consistent, and makes a new configuration take effect.
#include <functional>

class CRegisterSettings;

// Reads the settings file again and empties each device setting of the
// register whose device the peripheral configuration no longer has. The
// number of settings emptied, -1 when the file could not be written.
int VerifierPeripheriques(CRegisterSettings& settings);

// Closes and deletes every device and port the factories hold, and forgets
// the devices that failed to open: the next use opens each one again. Run
// when the dossier closes and around the peripheral configuration.
void ViderFabriquesPeripheriques();

// The peripheral configuration command: empties the factories, shows the
// configuration (`afficher` gives its result, 1 for OK), checks the
// settings after OK, and empties the factories again whatever the answer.
// No registration batch is run, and nothing is run with raised rights.
int ParametragePeripheriques(CRegisterSettings& settings, const std::function<int()>& afficher);
