#pragma once

#include <string_view>

#include "services/forms/rect.h"
#include "services/forms/setting_table.h"

namespace krx::forms {

// A colour is 0..15; anything else is run-time error 380.
void checkColour(int colour);
// A negative height or width is run-time error 380.
void checkGeometry(const Rect& geometry);

// The rows that a window and each of its placed controls share, for an owner with
// geometry() and setGeometry(), or with the four colour calls.
template <class Owner>
void addGeometrySettings(SettingTable& table, Owner& owner) {
    struct Side {
        std::string_view name;
        int Rect::*field;
    };
    for (const Side side : {Side{"Top", &Rect::top}, Side{"Left", &Rect::left}, Side{"Height", &Rect::height},
                            Side{"Width", &Rect::width}}) {
        table.number(side.name, [&owner, field = side.field] { return owner.geometry().*field; },
                     [&owner, field = side.field](int value) {
                         Rect geometry = owner.geometry();
                         geometry.*field = value;
                         owner.setGeometry(geometry);
                     });
    }
}

template <class Owner>
void addColourSettings(SettingTable& table, Owner& owner) {
    table.number("ForeColor", [&owner] { return owner.foreColor(); }, [&owner](int v) { owner.setForeColor(v); });
    table.number("BackColor", [&owner] { return owner.backColor(); }, [&owner](int v) { owner.setBackColor(v); });
}

}  // namespace krx::forms
