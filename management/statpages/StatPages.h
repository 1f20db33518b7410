#pragma once
// What the record views do with the statistics and stock-state pages of
// their sheet: the page shown computes its figures again when the record
// changes or when it comes to the front.
// User-interface thread.
class QWidget;

// When `page` is a statistics or stock-state page, its figures are
// computed again for the record shown; false for any other page.
bool RafraichirStatistiques(QWidget* page);
