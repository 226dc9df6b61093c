/*
 * Fills a code page combo box with the known code pages from 1250 to 1258, each under its
 * translated name and keyed by its number, and reads the chosen number back.
 */
#include "code_page_list.h"

#include "core/language.h"
#include "store/code_page.h"

#include <QComboBox>

namespace pinvara {

void fill_code_page_list(QComboBox* list, int current)
{
    list->clear();
    for (int codePage = 1250; codePage <= 1258; ++codePage) {
        if (is_known_code_page(codePage))
            list->addItem(lang(QStringLiteral("cp_") + QString::number(codePage)), codePage);
    }
    // An unlisted current value is appended by its number, e.g. 874 as "874", so the findData
    // below always finds an entry to select.
    if (list->findData(current) < 0)
        list->addItem(QString::number(current), current);
    list->setCurrentIndex(list->findData(current));
}

int chosen_code_page(const QComboBox* list)
{
    return list->currentData().toInt();
}

} // namespace pinvara
