/*
 * Looks settings up by name and hands reads and writes to the row's functions; the table itself
 * stores no values.
 */
#include "services/forms/setting_table.h"

#include <stdexcept>

#include "services/forms/names.h"

namespace krx::forms {

const SettingTable::Row& SettingTable::row(std::string_view name) const {
    for (const Row& r : m_rows) {
        if (sameName(r.name, name)) return r;
    }
    throw std::logic_error(m_owner + " has no setting " + std::string(name));
}

Value SettingTable::read(std::string_view name) const { return row(name).read(); }

void SettingTable::write(std::string_view name, const Value& value) const {
    const Row& r = row(name);
    // Checked before the call, since std::get in the row's function would throw without naming the
    // setting.
    if (std::holds_alternative<std::string>(value) != r.text) {
        throw std::logic_error("setting " + std::string(r.name) + " of " + m_owner + " takes " +
                               (r.text ? "a text" : "a number"));
    }
    r.write(value);
}

}  // namespace krx::forms
