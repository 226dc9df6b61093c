#pragma once

#include "exchange/address_book_import.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pinvara {

class AddressBookSource;

// The address-book import: the entries of a source in an editable grid (gr_outlook) where the user
// ticks the ones to take and may complete birth date, group and reminder; the ticked rows become
// new contacts.
class frm_import_outlook : public QDialog {
    Q_OBJECT

public:
    enum Column { Ck, Nume, Mail, Dn, Adresa, Telefon, Mobil, Servici, Detalii, Tipc, Alarma, ColumnCount };

    explicit frm_import_outlook(AddressBookSource& source, QWidget* parent = nullptr);

    // Reads the source into the grid; false (after the message) when it gave no entry.
    bool load();

    // The ticked rows as the import will take them.
    QList<AddressBookImportRow> tickedRows() const;
    // How many lines or entries the source skipped.
    int skipped() const { return skipped_; }

    QTableWidget* grid() const { return grid_; }

private:
    void fill(const QList<AddressBookEntry>& entries);
    void setAllTicks(bool ticked);
    void importTicked();
    void checkBirthDate(int row, int column);

    AddressBookSource& source_;
    QTableWidget* grid_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* importButton_ = nullptr;
    int skipped_ = 0;
};

} // namespace pinvara
