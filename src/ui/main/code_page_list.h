#pragma once

class QComboBox;

namespace pinvara {

// Fills a list with the single-byte code pages that texts of holiday packages can be counted in
// (1250 to 1258, as far as this system can convert them), each by its name in the user's language,
// and selects the given one. A code page outside that set is listed by its number, so that a value
// set by hand stays chosen.
void fill_code_page_list(QComboBox* list, int current);
// The code page of the entry chosen.
int chosen_code_page(const QComboBox* list);

} // namespace pinvara
