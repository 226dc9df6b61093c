/*
 * Deleters that let std::unique_ptr own libical components, properties and recurrence iterators,
 * calling the matching libical free function when the owner goes out of scope, on every return
 * path.
 */
#pragma once

#include <libical/ical.h>

#include <memory>

namespace pinvara {

// Owners of libical's objects, so that no early return leaks one.
struct IcalComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

struct IcalPropertyFree {
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
using IcalPropertyPtr = std::unique_ptr<icalproperty, IcalPropertyFree>;

struct IcalRecurIteratorFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};
using IcalRecurIteratorPtr = std::unique_ptr<icalrecur_iterator, IcalRecurIteratorFree>;

} // namespace pinvara
