#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/forms/value.h"

namespace krx::forms {

// The settings one window or control has, by name: each row says how the setting is
// read and written. Every kind of window and control fills its own rows; a name that
// is not in the table, or a value of the other kind, is a programming error
// (std::logic_error), and this is the one place that says so.
class SettingTable {
public:
    // owner names what the table belongs to in error messages: "control Text1".
    explicit SettingTable(std::string owner) : m_owner(std::move(owner)) {}

    // Names are literals: a row keeps the view.
    template <class Read, class Write>
    void number(std::string_view name, Read read, Write write) {
        m_rows.push_back({name, false, [read] { return Value(read()); },
                          [write](const Value& value) { write(std::get<int>(value)); }});
    }
    template <class Read, class Write>
    void text(std::string_view name, Read read, Write write) {
        m_rows.push_back({name, true, [read] { return Value(std::string(read())); },
                          [write](const Value& value) { write(std::string_view(std::get<std::string>(value))); }});
    }
    // A yes/no setting, read as -1 or 0; any non-zero number writes yes.
    template <class Read, class Write>
    void flag(std::string_view name, Read read, Write write) {
        number(name, [read] { return read() ? -1 : 0; }, [write](int value) { write(value != 0); });
    }

    // Without regard to case.
    Value read(std::string_view name) const;
    void write(std::string_view name, const Value& value) const;

private:
    struct Row {
        std::string_view name;
        bool text;
        std::function<Value()> read;
        std::function<void(const Value&)> write;
    };

    const Row& row(std::string_view name) const;

    std::string m_owner;
    std::vector<Row> m_rows;
};

}  // namespace krx::forms
