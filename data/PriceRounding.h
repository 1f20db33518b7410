#pragma once
// Rounding of sale prices by a method code 0-12, with the current methods
// (to a step: down, up or to the nearest) or the former ones (the decimal
// part against fixed thresholds). Every result is rounded to the dossier's
// unit-price decimals. Plain arithmetic; any thread once the dossier's
// decimals are set.

// Modes of ArrondirAuPas.
enum { kArrondiBas = 0, kArrondiHaut = 1, kArrondiProche = 2 };

// `value` rounded to a multiple of `step`: down, up or to the nearest
// (halves up). A quotient within 1e-9 of a whole number counts as that
// number, so a value already on the step stays there. A step of 0 or
// less, or another mode, gives the value unchanged.
double ArrondirAuPas(double value, double step, int mode);

// Rounds `price` in place with method `code` (outside 1-12: to the price
// decimals only), from the former set when `formerMethods`. `difference`,
// when given, receives new price - old price rounded to the price decimals.
void ArrondirPrix(bool formerMethods, int code, double& price, double* difference);
// The current methods: codes 1-4 down to 1, 0.5, 0.1, 0.05; 5-8 up to
// 0.05, 0.1, 0.5, 1; 9-12 to the nearest 0.05, 0.1, 0.5, 1.
void ArrondirPrixPas(int code, double& price, double* difference);
// The former methods, on the decimal part of the price; a price without
// one is left as it is.
void ArrondirPrixAncien(int code, double& price, double* difference);
