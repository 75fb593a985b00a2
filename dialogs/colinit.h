#pragma once

#include <string_view>

#include "services/forms/forms.h"
#include "services/settings/settings.h"
#include "services/settings/settings_keeper.h"

namespace krx::dos { class FileSystem; }
namespace krx::forms { class TextBox; }

namespace krx::dialogs {

// The colour dialog. The preview box's two colours are the working copy: set from the
// editing box (Editform's Text1) at each load, stepped by FOREGROUND and BACKGROUND,
// kept while the window stays loaded, and applied and stored only by ACCEPT.
class Colinit final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Colinit";

    Colinit(forms::Toolkit& toolkit, settings::SettingsKeeper& settings, const settings::Flags& flags);

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

private:
    forms::TextBox& editBox();
    void accept(forms::Window& dialog, const forms::TextBox& preview);

    forms::Toolkit& m_toolkit;
    settings::SettingsKeeper& m_settings;
    const settings::Flags& m_flags;
};

}  // namespace krx::dialogs
