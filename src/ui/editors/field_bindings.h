#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QList>

#include <functional>

namespace pinvara {

// The controls of an editor bound to the fields of its record, each with its conversion, so that
// showing a record and reading it back are one loop each.
template <typename Record> class FieldBindings {
public:
    using Show = std::function<void(const Record&)>;
    using Read = std::function<void(Record&)>;
    using Convert = QString (*)(const QString&);

    // Any control: how the field shows in it and how it is read back.
    void add(Show show, Read read) { bindings_.append({std::move(show), std::move(read)}); }

    void check(QAbstractButton* box, bool Record::*field)
    {
        add([box, field](const Record& r) { box->setChecked(r.*field); },
            [box, field](Record& r) { r.*field = box->isChecked(); });
    }

    // A text box; `shown` and `stored` convert between the field and what the box shows.
    void text(QLineEdit* box, QString Record::*field, Convert shown = nullptr, Convert stored = nullptr)
    {
        add([box, field, shown](const Record& r) { box->setText(shown ? shown(r.*field) : r.*field); },
            [box, field, stored](Record& r) { r.*field = stored ? stored(box->text()) : box->text(); });
    }

    // A list whose position is the number; a number beyond the list shows its nearest end.
    void position(QComboBox* list, int Record::*field)
    {
        add([list, field](const Record& r) { list->setCurrentIndex(qBound(0, r.*field, list->count() - 1)); },
            [list, field](Record& r) { r.*field = list->currentIndex(); });
    }

    void show(const Record& record) const
    {
        for (const Binding& binding : bindings_)
            binding.show(record);
    }
    void read(Record& record) const
    {
        for (const Binding& binding : bindings_)
            binding.read(record);
    }

private:
    struct Binding {
        Show show;
        Read read;
    };
    QList<Binding> bindings_;
};

} // namespace pinvara
