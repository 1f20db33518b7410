#pragma once
// "GenerateBT": whether the box of the stock-shortage warning that asks to
// change the quantities by the stock of the depots is ticked; a boolean of
// the key "Settings" under the program's root, false when missing. The
// warning reads it when it opens and writes it back on Yes only.
bool ReadGenerateBT();
// False when it could not be written.
bool WriteGenerateBT(bool ticked);
